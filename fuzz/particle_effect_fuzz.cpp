// Particle effect JSON (Particles/*.json). An accepted effect is also asked
// for its size and colour over a life, where its gradient keys are used.
#include "FuzzSupport.h"
#include "engine/render/particles/ParticleEffect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    const auto result = engine::ParticleEffect::Parse(fuzz::AsText(data, size), "Particles/fuzz.json");
    if (!result.effect) {
        fuzz::Refused(result.error);
        if (result.error.empty()) fuzz::Fail("an effect was refused without a reason");
        return 0;
    }
    for (float life : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f}) {
        (void)result.effect->SizeAt(life);
        (void)result.effect->ColorAt(life);
    }
    return 0;
}
