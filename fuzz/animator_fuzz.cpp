// Animator controller JSON (Anim/*.json): states, clips, parameters and
// transitions. Every refusal must come with at least one message.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/anim/AnimatorControllerLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    std::vector<std::string> errors;
    const auto controller =
        engine::AnimatorControllerLoader::FromText(fuzz::AsText(data, size), "Anim/Fuzz.json", &errors);
    for (const auto& e : errors) fuzz::Refused(e);
    if (!controller && errors.empty()) fuzz::Fail("a controller was refused without a reason");
    return 0;
}
