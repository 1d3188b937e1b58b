// Skeleton JSON (Skeletons/*.json): bones, slots, skins and animations.
#include "FuzzSupport.h"
#include "engine/anim/skeleton/SkeletonJson.h"

// Hands the raw input to the skeleton parser and checks one rule: a result without data must carry
// a non-empty error text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    const auto result = engine::SkeletonJson::Parse(fuzz::AsText(data, size), "Skeletons/fuzz.json");
    if (!result.data) fuzz::Refused(result.error);
    if (!result.data && result.error.empty()) fuzz::Fail("a skeleton was refused without a reason");
    return 0;
}
