/*
 * Keeps one shared Material per name: Get creates the entry on first request and hands out that
 * same pointer afterwards, while Find never creates one.
 */
#include "engine/render/MaterialLibrary.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) {
    auto it = m_materials.find(std::string(name));
    if (it != m_materials.end()) return it->second;
    auto material = std::make_shared<Material>(std::string(name));
    m_materials.emplace(std::string(name), material);
    return material;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) const {
    auto it = m_materials.find(std::string(name));
    return it == m_materials.end() ? nullptr : it->second;
}

std::vector<std::string> MaterialLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(m_materials.size());
    for (const auto& [name, material] : m_materials) names.push_back(name);
    // Hash map order is unspecified, so sorting gives callers a repeatable list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
