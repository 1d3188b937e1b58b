#pragma once
// Loads particle effects by resource path ("Particles/landing_dust" is
// assets/Particles/landing_dust.json) once per World and shares them between
// emitters. A broken or missing file is logged once and gives no effect.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Service.h"
#include "engine/render/particles/ParticleEffect.h"

namespace engine {

class ParticleLibrary : public Service {
public:
    explicit ParticleLibrary(std::filesystem::path assetRoot) : m_root(std::move(assetRoot)) {}

    std::shared_ptr<const ParticleEffect> Get(std::string_view resourcePath);
    // Makes an effect available under a path without a file (tests, tools).
    void Add(std::string resourcePath, std::shared_ptr<const ParticleEffect> effect);

private:
    std::filesystem::path m_root;
    std::map<std::string, std::shared_ptr<const ParticleEffect>, std::less<>> m_cache;
};

}  // namespace engine
