/*
 * Turns a resource path into a shared controller, going to disk only when the normalised path is
 * not in the cache yet; Get and LoadFolder fill that cache from files, and Add writes to it
 * directly.
 */
#include "engine/anim/AnimatorControllerLibrary.h"

#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/assets/ResourcePath.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Get(std::string_view resourcePath) {
    std::string problem;
    std::optional<std::string> tidy = ResourcePath::Normalise(resourcePath, problem);
    if (!tidy) {
        Log::Errorf("Animator controller '{}' refused: {}", resourcePath, problem);
        return nullptr;
    }
    if (auto it = m_cache.find(*tidy); it != m_cache.end()) return it->second;
    std::shared_ptr<const AnimatorController> loaded =
        AnimatorControllerLoader::FromFile(m_root / (*tidy + ".json"), nullptr, *tidy + ".json");
    m_cache.emplace(*tidy, loaded);
    return loaded;
}

int AnimatorControllerLibrary::LoadFolder(std::string_view folder) {
    int read = 0;
    for (const std::string& path : ResourcePath::InFolder(m_root, folder, ".json")) {
        if (m_cache.find(path) != m_cache.end()) continue;
        Get(path);
        ++read;
    }
    return read;
}

void AnimatorControllerLibrary::Add(std::string resourcePath,
                                    std::shared_ptr<const AnimatorController> controller) {
    // The key is stored as given, so it must already be in normalised form for Get to find it. An
    // existing entry is replaced.
    m_cache[std::move(resourcePath)] = std::move(controller);
}

}  // namespace engine
