#pragma once
// Reads an AnimatorController from its JSON form (assets/Anim/*.json). The
// format is described in assets/Anim/README.md.
//
// The loader is strict (keys starting with "//" and "comment" are notes): an unknown field, a wrong type, a
// reference to a missing state, clip or parameter, or a transition that could never fire is an error naming
// the source and the JSON path. Every error is logged; when there is any, no controller is returned, so a
// broken asset is refused rather than played half-built.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorControllerLoader {
public:
    // `source` names the asset in messages (e.g. "Anim/Panel.json").
    // `errors`, when given, receives every message as well.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& document,
                                                        std::string_view source,
                                                        std::vector<std::string>* errors = nullptr);
    static std::shared_ptr<AnimatorController> FromText(std::string_view text, std::string_view source,
                                                        std::vector<std::string>* errors = nullptr);
    // `source` defaults to the file's path.
    static std::shared_ptr<AnimatorController> FromFile(const std::filesystem::path& file,
                                                        std::vector<std::string>* errors = nullptr,
                                                        std::string_view source = {});
};

}  // namespace engine
