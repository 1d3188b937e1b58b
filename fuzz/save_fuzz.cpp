// The stored save game read back from JSON. Every record that parses must
// store and re-read to the same text: ToJson -> FromJson -> ToJson is stable,
// otherwise a save would drift (or lose fields) each time the game stores it.
#include <string>

#include "FuzzSupport.h"
#include "game/progression/CharacterSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    const auto save = game::CharacterSave::FromJson(fuzz::AsText(data, size));
    if (!save) {
        fuzz::Refused("not a save game");
        return 0;
    }
    const std::string first = save->ToJson();
    const auto again = game::CharacterSave::FromJson(first);
    if (!again) fuzz::Fail("a stored save does not read back", first);
    const std::string second = again->ToJson();
    if (second != first) fuzz::Fail("a save changes when stored twice", first + "\n" + second);
    return 0;
}
