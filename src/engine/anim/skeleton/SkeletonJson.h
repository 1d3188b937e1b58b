#pragma once
// Reads skeleton data from the JSON files in assets/Skeletons.
//
// Format (world units, degrees, seconds; colours "#RRGGBB" or "#RRGGBBAA"):
// {
//   "name": "player",
//   "materials": ["Cat_Body", "Cat_Pupil"],   optional: fixes the first material slots
//   "bones": [ {"name": "root"},
//              {"name": "hip", "parent": "root", "x": 0, "y": 0.3,
//               "rotation": 0, "scaleX": 1, "scaleY": 1}, ... ],   parents first
//   "slots": [ {"name": "tail", "bone": "tail", "attachment": "tail",
//               "color": "#FFFFFF"}, ... ],                        back to front
//   "skins": [ {"name": "Species/Cat_White", "attachments": {
//                 "<slot>": { "<attachment name>": {
//                    "sprite": "Art/Characters/Cat/tail", "x": 0, "y": 0,
//                    "rotation": 0, "scaleX": 1, "scaleY": 1,
//                    "width": 0.72, "height": 1.03, "material": "Cat_Body" } } } },
//              ... ],                      a skin named "default" is the fallback
//   "animations": { "<name>": {
//        "duration": 1.2,                             optional: the last key's time
//        "bones": { "<bone>": { "translate": [ {"time": 0, "x": 0, "y": 0} ],
//                               "rotate":    [ {"time": 0, "angle": 0} ],
//                               "scale":     [ {"time": 0, "x": 1, "y": 1} ] } },
//        "slots": { "<slot>": { "attachment": [ {"time": 0, "name": "eyes_closed"} ],
//                               "color":      [ {"time": 0, "color": "#FFFFFF"} ] } } } }
// }
// Parsing is strict: an unknown field, a wrong type, a dangling bone or slot
// name, unsorted key times or a duplicate name fails the whole file with the
// file name and the JSON path of the fault.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/skeleton/SkeletonData.h"

namespace engine {

class SkeletonJson {
public:
    struct Result {
        std::shared_ptr<SkeletonData> data;  // null on failure
        std::string error;                   // "<file>: <json path>: <what>"
    };

    // Parses skeleton text; `source` names it in error messages.
    static Result Parse(std::string_view text, std::string_view source);
    static Result ReadFile(const std::filesystem::path& file, std::string_view source);
};

}  // namespace engine
