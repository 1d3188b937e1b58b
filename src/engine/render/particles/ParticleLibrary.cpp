/*
 * Resolves a resource path to a shared effect, reading its JSON file on first request and
 * answering later ones from a map that also remembers failures as null.
 */
#include "engine/render/particles/ParticleLibrary.h"

#include "engine/assets/ResourcePath.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const ParticleEffect> ParticleLibrary::Get(std::string_view resourcePath) {
    if (auto it = m_cache.find(resourcePath); it != m_cache.end()) return it->second;
    std::string problem;
    auto path = ResourcePath::Normalise(resourcePath, problem);
    if (!path) {
        Log::Errorf("Particle effect refused: {}", problem);
        // A null entry under the raw spelling ends the next request at the first lookup, so the
        // refusal isn't logged again.
        m_cache.emplace(std::string(resourcePath), nullptr);
        return nullptr;
    }
    if (auto it = m_cache.find(*path); it != m_cache.end()) return it->second;
    auto result = ParticleEffect::ReadFile(m_root / (*path + ".json"), *path + ".json");
    if (!result.effect) Log::Error(result.error);
    std::shared_ptr<const ParticleEffect> effect = std::move(result.effect);
    m_cache.emplace(*path, effect);
    // Caches the spelling as given too, sparing later requests the normalising.
    if (*path != resourcePath) m_cache.emplace(std::string(resourcePath), effect);
    return effect;
}

void ParticleLibrary::Add(std::string resourcePath, std::shared_ptr<const ParticleEffect> effect) {
    m_cache.insert_or_assign(std::move(resourcePath), std::move(effect));
}

}  // namespace engine
