#pragma once
// An editor-bound action list: what a button press, a slider change or a
// panel transition calls, written as data.
//
// In a template each entry is
//   { "target": "../Popup", "component": "Panel", "method": "EnableScreen", "argument": "Shop" }
// target: path from the object holding the list ("." itself, ".." its parent,
// "A/B" below it); component: a registered type with bindable methods
// (BindableMethods.h), or "GameObject" for SetActive(bool); argument: none, a
// bool, a number or a string (an enumeration member's name for enum methods).
//
// Checking happens before press time: the component type, the method, the
// argument and the target path (that it names an object of the template) are
// checked when the template is read, reported with the file and JSON path
// like every asset error. The target is bound when the component owning the
// list wakes (Resolve, called from its Awake); a target object without the
// named component is logged then as an error with the same file and JSON
// path, and that entry is skipped at press time with a warning.
//
// In a FloatActionList (slider changes) an entry whose float method has no
// argument receives the changed value.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ParseContext.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/ActionArgument.h"

namespace engine {
class ComponentType;
}

namespace engine::ui {

struct BindableMethod;

struct BoundAction {
    std::string targetPath;  // "" when the target was given in code
    std::string component;   // registered type name, or "GameObject"
    std::string method;
    ActionArgument argument;
    bool dynamic = false;  // takes the event's value (FloatActionList)
    // Where it was written, for messages ("" when made in code).
    std::string file, jsonPath;

    std::shared_ptr<const ComponentType> type;
    const BindableMethod* bound = nullptr;  // null for GameObject.SetActive
    Handle<Component> target;
    Handle<GameObject> targetObject;
    bool resolved = false;
};

class ActionList {
public:
    // Entries made in code; false (logged) when the method is not bindable
    // on that component's registered type with that argument.
    bool Add(Component& target, std::string_view method, ActionArgument argument = {});
    bool AddSetActive(GameObject& target, bool active);

    // Points the entries written with paths at objects below (or above)
    // `owner`. Call from the owning component's Awake. Returns false when an
    // entry found nothing (logged with file and JSON path).
    bool Resolve(GameObject& owner);
    // Runs every entry in order.
    void Invoke() const;
    // Instantiate support: entries pointing into the copied tree follow it.
    void Remap(const CloneMap& map);

    const std::vector<BoundAction>& entries() const { return m_entries; }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void Clear() { m_entries.clear(); }

    // Reads the JSON form; problems go to ctx. Used by the field parsers.
    static bool Parse(const Json& value, ParseContext& ctx, ActionList& out, bool allowDynamic);
    // Makes ActionList and FloatActionList template fields. Called by
    // RegisterUiComponents; safe to call again.
    static void RegisterFieldParsers();

protected:
    void Run(const ActionArgument* dynamicValue) const;
    std::vector<BoundAction> m_entries;
};

class FloatActionList : public ActionList {
public:
    // Runs every entry; dynamic entries get `value`.
    void Invoke(float value) const;
    // Code entry taking the event's value.
    bool AddDynamic(Component& target, std::string_view method);
};

}  // namespace engine::ui
