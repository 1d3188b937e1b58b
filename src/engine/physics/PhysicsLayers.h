#pragma once
// The 32 physics layers: their names and which pairs of layers collide.
//
// Loaded from the config asset Physics/layers.json:
//   {
//     "layers": ["Default", "Player", "Platform", ...],   // index = layer, "" = unnamed
//     "ignoreCollisions": [["Player", "Player"], ["Ground", "*"], ...],
//     "notes": { ... }                                    // for people; not read
//   }
// Every pair collides unless listed; "*" stands for every layer. The matrix
// also governs triggers. Problems in the file are logged and skipped; a file
// that cannot be read at all leaves the defaults (layer 0 "Default", every
// pair colliding).
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/LayerMask.h"

namespace engine {

class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    PhysicsLayers();

    static PhysicsLayers LoadFromFile(const std::filesystem::path& file);
    // `source` names the text in log lines.
    static PhysicsLayers Parse(std::string_view text, std::string_view source);
    static PhysicsLayers FromJson(const nlohmann::json& document, std::string_view source);

    // The layer with this name, or -1.
    int NameToLayer(std::string_view name) const;
    // The name of a layer; "" when unnamed or out of range.
    const std::string& LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);

    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // The layers that layer `layer` collides with.
    std::uint32_t CollisionMask(int layer) const;

    // The mask of the named layers; unknown names are logged and left out.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;
    LayerMask GetMask(const std::vector<std::string>& names) const;

    // Grows with every change of the collision matrix (physics re-filters then).
    std::uint64_t version() const { return m_version; }

private:
    LayerMask MaskOf(std::string_view name) const;

    std::array<std::string, kCount> m_names;
    std::array<std::uint32_t, kCount> m_collides;
    std::uint64_t m_version = 1;
};

}  // namespace engine
