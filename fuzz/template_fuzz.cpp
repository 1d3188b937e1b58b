// Template JSON parsed from text, with every component of the engine and the
// game registered, against the real asset folder so references to other
// templates and assets resolve as they do in the game. A broken document must
// come back as no template with at least one reported problem.
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "app/ComponentRegistration.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"

namespace {

struct Host {
    engine::World world;
    engine::Assets& assets;
    Host() : assets((app::RegisterAllComponents(), world.AddService<engine::Assets>(world))) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    static Host host;
    std::vector<engine::AssetError> errors;
    const auto parsed = host.assets.ParseTemplate(fuzz::AsText(data, size), "Fuzz/Input.json", &errors);
    for (const auto& e : errors) fuzz::Refused(e.ToString());
    if (!parsed && errors.empty()) fuzz::Fail("a template was refused without a reason");
    // Templates it pulled in stay cached; forget them so memory stays flat
    // and every input sees the same starting state.
    host.assets.ClearCache();
    return 0;
}
