#pragma once
// The pre-parsed form of a template: a flat list of object specs in tree
// order (each parent before its children), each with its component specs.
// Field values are already converted and bound to their members, and object
// references are already resolved to indices in the list, so instantiating
// does no parsing and no lookups by name.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Component;
class ComponentType;
class GameObject;

// One target of an object or component reference field.
struct RefTarget {
    static constexpr int kNone = -1;        // written as null
    static constexpr int kUnresolved = -2;  // path not looked up yet
    std::string path;                       // relative to the object holding the component
    std::string jsonPath;                   // where it was written, for errors
    int node = kUnresolved;
};

// A Handle field (or a list of them) of one component.
struct RefSpec {
    std::vector<RefTarget> targets;
    // For component references: whether a component (given as the registered
    // type's default instance) is of the wanted type; null for GameObject.
    bool (*accepts)(const Component&) = nullptr;
    std::type_index wanted = typeid(void);
    // Stores the resolved objects (one per target, null for none) in the field.
    std::function<void(Component& self, std::span<GameObject* const> targets)> apply;
};

struct ComponentSpec {
    std::shared_ptr<const ComponentType> type;
    bool enabled = true;
    // Bound field values, in document order; a template instance's override
    // takes the place of the value it replaces, a newly set field comes last.
    std::vector<std::function<void(Component&)>> values;
    std::vector<RefSpec> refs;
    // The field (index in type->fields()) that wrote each entry of `values`
    // and of `refs`; the parser keeps these in step with the two lists.
    std::vector<int> valueFields;
    std::vector<int> refFields;
};

struct ObjectSpec {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{};
    float rotation = 0;  // degrees
    Vec3 scale{1, 1, 1};
    int parent = -1;  // index in the list; -1 for a top object
    std::vector<ComponentSpec> components;
};

}  // namespace engine
