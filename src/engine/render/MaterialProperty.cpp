/*
 * Interns property names as small integers, with a map for name to id and a vector for id to name,
 * both guarded by one mutex.
 */
#include "engine/render/MaterialProperty.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine::MaterialProperty {
namespace {

// Property names are a vocabulary of the whole process (like sorting layer
// names), so one table serves every World.
struct Table {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
    Table() {
        // The order fixes the ids: it must match kColor = 0 through kMainTex = 3.
        for (const char* n : {"_Color", "_FillPhase", "_FillColor", "_MainTex"}) {
            ids.emplace(n, static_cast<int>(names.size()));
            names.emplace_back(n);
        }
    }
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

int ToID(std::string_view name) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

std::string Name(int id) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (id < 0 || static_cast<size_t>(id) >= t.names.size()) return {};
    // Returned by value, because a later ToID may reallocate the vector.
    return t.names[static_cast<size_t>(id)];
}

}  // namespace engine::MaterialProperty
