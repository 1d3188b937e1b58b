/*
 * Holds the names of the 32 layers and a matrix of which layers collide, one bit row per layer.
 * Loading goes from file to text to JSON, and each stage falls back to the default table with a
 * logged error when its input is unusable. Smaller mistakes inside the document cost just the
 * entry concerned. Changes to the matrix go through one method that keeps it symmetric and counts
 * real changes in a version number.
 */
#include "engine/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
// LayerToName returns a reference, so the empty result needs an object that outlives the call.
const std::string kEmpty;

bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsLayers::kCount;
}
}  // namespace

// By default layer 0 has a name and every layer collides with every other and with itself.
PhysicsLayers::PhysicsLayers() {
    m_names[0] = "Default";
    m_collides.fill(0xFFFFFFFFu);
}

PhysicsLayers PhysicsLayers::LoadFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Errorf("Physics layers: cannot read '{}'; using the default layers", file.string());
        return PhysicsLayers();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

PhysicsLayers PhysicsLayers::Parse(std::string_view text, std::string_view source) {
    // The last argument turns exceptions off; bad text gives a discarded value, which is tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Errorf("Physics layers: '{}' is not valid JSON; using the default layers", source);
        return PhysicsLayers();
    }
    return FromJson(doc, source);
}

// Names are read before ignoreCollisions because the pairs are looked up by name. Either field may
// be absent, which leaves its defaults in place.
PhysicsLayers PhysicsLayers::FromJson(const nlohmann::json& doc, std::string_view source) {
    PhysicsLayers layers;
    if (!doc.is_object()) {
        Log::Errorf("Physics layers: '{}' must hold a JSON object; using the default layers", source);
        return layers;
    }

    for (const auto& [key, value] : doc.items()) {
        if (key != "layers" && key != "ignoreCollisions" && key != "notes")
            Log::Warningf("Physics layers: '{}': /{} is not a known field; ignored", source, key);
    }

    if (auto it = doc.find("layers"); it != doc.end()) {
        if (!it->is_array()) {
            Log::Errorf("Physics layers: '{}': /layers must be an array of names", source);
        } else {
            if (it->size() > static_cast<size_t>(kCount))
                Log::Warningf("Physics layers: '{}': /layers has {} entries; only the first {} are used",
                              source, it->size(), kCount);
            // A given list replaces the default names entirely, so "Default" is gone unless the
            // list has it. When /layers is not an array, the defaults stay.
            layers.m_names.fill(std::string());
            // The position in the array is the layer number. Skipped entries still use up their
            // position, so the layers after them keep their numbers.
            for (size_t i = 0; i < it->size() && i < static_cast<size_t>(kCount); ++i) {
                const nlohmann::json& entry = (*it)[i];
                if (!entry.is_string()) {
                    Log::Warningf("Physics layers: '{}': /layers/{} is not a string; layer left unnamed",
                                  source, i);
                    continue;
                }
                std::string name = entry.get<std::string>();
                // The first use of a name wins: with ["A", "B", "A"], layer 2 stays unnamed. Empty
                // names may repeat, as they simply mark unnamed layers.
                if (!name.empty() && name != "*" && layers.NameToLayer(name) >= 0) {
                    Log::Warningf(
                        "Physics layers: '{}': /layers/{}: name '{}' is already used by layer {}; "
                        "layer left unnamed",
                        source, i, name, layers.NameToLayer(name));
                    continue;
                }
                // MaskOf reads "*" as every layer, so a layer of that name could not be picked by
                // itself in a pair.
                if (name == "*") {
                    Log::Warningf("Physics layers: '{}': /layers/{}: '*' is reserved; layer left unnamed",
                                  source, i);
                    continue;
                }
                layers.m_names[i] = std::move(name);
            }
        }
    }

    if (auto it = doc.find("ignoreCollisions"); it != doc.end()) {
        if (!it->is_array()) {
            Log::Errorf("Physics layers: '{}': /ignoreCollisions must be an array of name pairs", source);
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const nlohmann::json& pair = (*it)[i];
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                    Log::Warningf(
                        "Physics layers: '{}': /ignoreCollisions/{} must be a pair of layer names; skipped",
                        source, i);
                    continue;
                }
                // MaskOf gives an empty mask for an unknown name, which is how the check below
                // finds it.
                const LayerMask a = layers.MaskOf(pair[0].get<std::string>());
                const LayerMask b = layers.MaskOf(pair[1].get<std::string>());
                if (a.IsEmpty() || b.IsEmpty()) {
                    Log::Warningf(
                        "Physics layers: '{}': /ignoreCollisions/{} names an unknown layer; skipped", source,
                        i);
                    continue;
                }
                // Each side may stand for several layers, so every combination is set. A pair of
                // "*" and layer 3 clears row 3 and bit 3 of every row; a layer paired with itself
                // stops colliding with its own kind.
                for (int x = 0; x < kCount; ++x) {
                    if (!a.Contains(x)) continue;
                    for (int y = 0; y < kCount; ++y) {
                        if (b.Contains(y)) layers.IgnoreLayerCollision(x, y, true);
                    }
                }
            }
        }
    }
    return layers;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    // Searches upward, so the lowest layer wins if two share a name.
    for (int i = 0; i < kCount; ++i) {
        if (m_names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    return ValidLayer(layer) ? m_names[static_cast<size_t>(layer)] : kEmpty;
}

void PhysicsLayers::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Log::Warningf("Physics layers: layer {} is out of range 0..31; name '{}' not set", layer, name);
        return;
    }
    m_names[static_cast<size_t>(layer)] = std::move(name);
}

bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) const {
    // Out-of-range layers count as ignoring everything, in line with CollisionMask, which gives
    // them an empty row.
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return (m_collides[static_cast<size_t>(a)] & (1u << b)) == 0;
}

// Changes both directions at once: ignoring layers 2 and 5 clears bit 5 in row 2 and bit 2 in row
// 5. When a equals b, both references name the same row and the second change has no further
// effect.
void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Warningf("Physics layers: layers {} and {} must be in 0..31; collision setting ignored", a, b);
        return;
    }
    // The matrix stays symmetric: Box2D needs both sides to agree.
    auto& rowA = m_collides[static_cast<size_t>(a)];
    auto& rowB = m_collides[static_cast<size_t>(b)];
    const std::uint32_t oldA = rowA, oldB = rowB;
    if (ignore) {
        rowA &= ~(1u << b);
        rowB &= ~(1u << a);
    } else {
        rowA |= 1u << b;
        rowB |= 1u << a;
    }
    // The version moves just when a bit really changed, so repeating a setting does not look like
    // a change to code that compares versions.
    if (rowA != oldA || rowB != oldB) ++m_version;
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) const {
    return ValidLayer(layer) ? m_collides[static_cast<size_t>(layer)] : 0u;
}

LayerMask PhysicsLayers::MaskOf(std::string_view name) const {
    if (name == "*") return LayerMask::Everything();
    // An unknown name gives -1, which Layer turns into the empty mask without a warning; the
    // caller decides what to report.
    return LayerMask::Layer(NameToLayer(name));
}

// Unknown names are logged and left out, and the rest still count. Names go straight to
// NameToLayer, so "*" has no special meaning here.
LayerMask PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warningf("Physics layers: no layer is named '{}'; left out of the mask", name);
            continue;
        }
        mask = mask | LayerMask::Layer(layer);
    }
    return mask;
}

LayerMask PhysicsLayers::GetMask(const std::vector<std::string>& names) const {
    LayerMask mask;
    // Passes one name at a time to the other overload, so warnings are the same; an empty vector
    // gives the empty mask.
    for (const std::string& name : names) mask = mask | GetMask({std::string_view(name)});
    return mask;
}

}  // namespace engine
