/*
 * Keeps one process-wide table of component types, indexed by name and by C++ type, and turns JSON
 * object paths into reference targets. A builder going out of scope hands its type to Commit,
 * which checks it and enters it in both maps or in neither. Lookups take the same mutex and return
 * shared pointers to const types, so a result stays usable after the lock is released. The mutex
 * is not recursive, so code holding it must not call Find, Names or DisplayName.
 */
#include "engine/assets/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Table {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ComponentType>, std::less<>> byName;
    std::unordered_map<std::type_index, std::shared_ptr<const ComponentType>> byType;
};
// Built on first use, so it exists whenever the first registration or lookup comes; C++ makes that
// construction thread-safe.
Table& table() {
    static Table t;
    return t;
}

// Falls back to the raw name when demangling fails. The ABI call allocates its result with malloc,
// hence the free, which accepts null.
std::string Demangle(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : name;
    std::free(readable);
    return out;
}
}  // namespace

const FieldBinding* ComponentType::FindField(std::string_view name) const {
    for (const auto& f : m_fields)
        if (f.name == name) return &f;
    return nullptr;
}

void ComponentRegistry::Commit(std::shared_ptr<ComponentType> type) {
    // A copy must be a whole copy of the registered type: a subclass that
    // inherits Clone from its base's ComponentT would be sliced by Instantiate.
    std::unique_ptr<Component> copy = type->m_probe->Clone();
    // If B derives from A and A from ComponentT<A>, B's inherited Clone yields an A, and the
    // typeid comparison refuses B here.
    if (!copy || std::type_index(typeid(*copy)) != type->m_cppType) {
        Log::Errorf(
            "Component type '{}' not registered: it cannot be copied; derive {} through ComponentT<{}>",
            type->m_name, Demangle(type->m_cppType.name()), Demangle(type->m_cppType.name()));
        return;
    }
    // Only a warning: the type is still registered, and found, under m_name.
    if (type->m_probe->TypeName() != type->m_name) {
        Log::Warningf("Component type '{}' reports TypeName() '{}'; declare HOPRUN_COMPONENT(\"{}\") in it",
                      type->m_name, type->m_probe->TypeName(), type->m_name);
    }
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.byName.find(type->m_name); it != t.byName.end()) {
        if (it->second->cppType() != type->m_cppType)
            Log::Errorf("Component type name '{}' is already taken by {}; {} not registered", type->m_name,
                        Demangle(it->second->cppType().name()), Demangle(type->m_cppType.name()));
        return;  // same type again: keep the first registration
    }
    // The name is new at this point, so a hit means a second name for one class. Refusing it keeps
    // names and C++ types one-to-one.
    if (auto it = t.byType.find(type->m_cppType); it != t.byType.end()) {
        Log::Errorf("{} is already registered as '{}'; not registered again as '{}'",
                    Demangle(type->m_cppType.name()), it->second->name(), type->m_name);
        return;
    }
    std::shared_ptr<const ComponentType> finished = std::move(type);
    t.byName.emplace(finished->name(), finished);
    t.byType.emplace(finished->cppType(), finished);
}

void ComponentRegistry::RefuseMismatchedName(std::string_view name, std::string_view typeName) {
    Log::Errorf("Component type '{}' not registered: the class declares itself as '{}'", name, typeName);
}

void ComponentRegistry::RefuseField(std::string_view type, std::string_view field) {
    Log::Errorf("Component type '{}': field '{}' refused (empty, reserved or declared twice)", type, field);
}

std::shared_ptr<const ComponentType> ComponentRegistry::Find(std::string_view name) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

std::shared_ptr<const ComponentType> ComponentRegistry::Find(std::type_index type) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

// Sorted by name, since byName is an ordered map.
std::vector<std::string> ComponentRegistry::Names() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    std::vector<std::string> out;
    for (const auto& [name, type] : t.byName) out.push_back(name);
    return out;
}

std::string ComponentRegistry::DisplayName(std::type_index type) {
    if (type == std::type_index(typeid(GameObject))) return "GameObject";
    if (auto registered = Find(type)) return registered->name();
    return Demangle(type.name());
}

namespace registrydetail {

// Only records the path; no object is looked up here. On failure nothing is added to `ref`.
bool ReadTarget(const Json& value, ParseContext& ctx, RefSpec& ref) {
    RefTarget target;
    target.jsonPath = ctx.path();
    if (value.is_null()) {
        target.node = RefTarget::kNone;
    } else if (value.is_string()) {
        target.path = value.get<std::string>();
        if (target.path.empty()) {
            ctx.Error("empty object path: write \".\" for the object itself or null for none");
            return false;
        }
    } else {
        ctx.Error("expected an object path (a string) or null");
        return false;
    }
    ref.targets.push_back(std::move(target));
    return true;
}

// An empty array succeeds with no targets.
bool ReadTargetList(const Json& value, ParseContext& ctx, RefSpec& ref) {
    if (!value.is_array()) {
        ctx.Error("expected an array of object paths");
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
        ParseContext::Segment at(ctx, i);
        // ReadTarget stands before `&& ok` so that it runs even after a failure: ["A", 5, ""]
        // reports both bad elements, then returns false.
        ok = ReadTarget(value[i], ctx, ref) && ok;
    }
    return ok;
}

}  // namespace registrydetail

}  // namespace engine
