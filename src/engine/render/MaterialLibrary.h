#pragma once
// The shared materials of a World, by name. Assets name materials ("Body",
// "Hair", "Pupil", "Background_Home_Far" ...); every renderer naming the same
// material draws with the same object, so one tint reaches all of them.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.h"

namespace engine {

class MaterialLibrary {
public:
    // The material of this name, made with default values the first time.
    std::shared_ptr<Material> Get(std::string_view name);
    // The material of this name, or nullptr.
    std::shared_ptr<Material> Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    size_t size() const { return m_materials.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<Material>> m_materials;
};

}  // namespace engine
