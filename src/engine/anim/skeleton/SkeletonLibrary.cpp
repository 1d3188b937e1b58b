/*
 * Serves skeleton data from one cache that also stores failures as null, so a bad path is not
 * tried again; LoadFolder fills it through Get, and Add writes to it directly.
 */
#include "engine/anim/skeleton/SkeletonLibrary.h"

#include "engine/anim/skeleton/SkeletonJson.h"
#include "engine/assets/ResourcePath.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const SkeletonData> SkeletonLibrary::Get(std::string_view resourcePath) {
    if (auto it = m_cache.find(resourcePath); it != m_cache.end()) return it->second;
    std::string problem;
    auto path = ResourcePath::Normalise(resourcePath, problem);
    if (!path) {
        Log::Errorf("Skeleton refused: {}", problem);
        m_cache.emplace(std::string(resourcePath), nullptr);
        return nullptr;
    }
    // Another spelling of the path may have loaded this file already.
    if (auto it = m_cache.find(*path); it != m_cache.end()) return it->second;
    auto result = SkeletonJson::ReadFile(m_root / (*path + ".json"), *path + ".json");
    if (!result.data) Log::Error(result.error);
    std::shared_ptr<const SkeletonData> data = std::move(result.data);
    m_cache.emplace(*path, data);
    // Also stored under the caller's spelling, so the next such request skips normalising.
    if (*path != resourcePath) m_cache.emplace(std::string(resourcePath), data);
    return data;
}

int SkeletonLibrary::LoadFolder(std::string_view folder) {
    int read = 0;
    for (const std::string& path : ResourcePath::InFolder(m_root, folder, ".json")) {
        if (m_cache.find(path) != m_cache.end()) continue;
        Get(path);
        // Counts files tried, including those that failed to parse.
        ++read;
    }
    return read;
}

void SkeletonLibrary::Add(std::string resourcePath, std::shared_ptr<const SkeletonData> data) {
    // Replaces an existing entry, even a stored failure; the path is not normalised.
    m_cache.insert_or_assign(std::move(resourcePath), std::move(data));
}

}  // namespace engine
