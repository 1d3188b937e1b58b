#pragma once
// Loads skeleton data by resource path ("Skeletons/player" is
// assets/Skeletons/player.json) once per World and shares it between figures.
// A broken or missing file is logged once and gives no data.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/skeleton/SkeletonData.h"
#include "engine/core/Service.h"

namespace engine {

class SkeletonLibrary : public Service {
public:
    explicit SkeletonLibrary(std::filesystem::path assetRoot) : m_root(std::move(assetRoot)) {}

    std::shared_ptr<const SkeletonData> Get(std::string_view resourcePath);
    // Reads every skeleton file under `folder` ("Skeletons") that is not read
    // yet: a loading screen's job, so that figures created in the middle of
    // play never parse a file. Returns how many were read.
    int LoadFolder(std::string_view folder);
    // Makes data available under a path without a file (tests, tools).
    void Add(std::string resourcePath, std::shared_ptr<const SkeletonData> data);

private:
    std::filesystem::path m_root;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> m_cache;
};

}  // namespace engine
