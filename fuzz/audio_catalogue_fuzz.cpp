// The audio catalogue (Audio/items.json): strict parsing, so a refused
// catalogue must say why.
#include "FuzzSupport.h"
#include "engine/audio/AudioCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    const auto result = engine::audio::AudioCatalogue::Parse(fuzz::AsText(data, size), "Audio/items.json");
    if (!result.catalogue) fuzz::Refused(result.error);
    if (!result.catalogue && result.error.empty()) fuzz::Fail("a catalogue was refused without a reason");
    return 0;
}
