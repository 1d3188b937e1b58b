#pragma once
// State machines by resource path ("Anim/Panel" is assets/Anim/Panel.json),
// loaded once per World and shared by every animator that plays them. A
// missing or broken file is logged once and gives no controller.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorControllerLibrary {
public:
    explicit AnimatorControllerLibrary(std::filesystem::path assetRoot) : m_root(std::move(assetRoot)) {}

    // Null when the path is refused, the file is missing or it does not load.
    std::shared_ptr<const AnimatorController> Get(std::string_view resourcePath);
    // Reads every state machine under `folder` ("Anim") not read yet, ahead of
    // play (a loading screen's job). Returns how many were read.
    int LoadFolder(std::string_view folder);
    // Makes a controller available under a path without a file (tests, tools).
    void Add(std::string resourcePath, std::shared_ptr<const AnimatorController> controller);
    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
    // Failures are cached as null so they are reported once.
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> m_cache;
};

}  // namespace engine
