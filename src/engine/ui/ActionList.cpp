/*
 * Turns action lists written as JSON, or built in code, into calls on game objects and their
 * components. Parse checks each entry against the component type's table of bindable methods and
 * stores the chosen method with its argument, but not yet a target. Resolve later walks the target
 * path from the owning object and fills in the handles, and Run goes through the entries and calls
 * those that are resolved. Entries made in code receive their handles at once and keep an empty
 * target path, which is how Resolve knows to leave them alone.
 */
#include "engine/ui/ActionList.h"

#include "engine/assets/TemplateNodes.h"

#include <cmath>
#include <limits>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/CustomFieldParsers.h"
#include "engine/assets/JsonPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/BindableMethods.h"

namespace engine::ui {
namespace {

constexpr std::string_view kGameObject = "GameObject";
constexpr std::string_view kSetActive = "SetActive";

// "<file>: <json path of the field>: " before a message, or nothing for an
// action made in code.
std::string Where(const BoundAction& a, std::string_view key) {
    if (a.file.empty()) return {};
    return jsonpath::Located(a.file, jsonpath::Child(a.jsonPath, key), "");
}

// "." self, ".." parent, "A/B" below; above the top object are the world's roots.
GameObject* FindRelative(GameObject& from, std::string_view path) {
    // Walks one path part at a time. From an object with a parent, "../Popup" steps to the parent
    // and then to its child Popup, so it names a sibling. From a root object the same path sets
    // `above`, and Popup is then looked up among the world's roots.
    GameObject* current = &from;
    bool above = false;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are passed over, so "A//B" and "A/B/" both lead to the same object as "A/B".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Nothing lies above the roots, so a second ".." from there fails instead of staying
            // where it is.
            if (above) return nullptr;
            Transform* parent = current->transform().parent();
            if (parent)
                current = &parent->gameObject();
            else
                above = true;
            continue;
        }
        GameObject* next = nullptr;
        if (above) {
            // An object already marked for destruction is not matched, so a live one with the same
            // name further on is found instead. With several live matches the first wins.
            for (GameObject* root : from.world().roots())
                if (root->name() == part && !root->IsDestroyPending()) {
                    next = root;
                    break;
                }
        } else {
            for (Transform* child : current->transform().children())
                if (child->gameObject().name() == part && !child->gameObject().IsDestroyPending()) {
                    next = &child->gameObject();
                    break;
                }
        }
        if (!next) return nullptr;
        current = next;
        above = false;
    }
    // A path that ends above the roots, such as ".." from a root object, names no object and
    // counts as not found.
    return above ? nullptr : current;
}

std::string ListMethods(const BindableMethods& table) {
    std::string out;
    for (const BindableMethod& m : table.methods()) {
        // Overloads share a name and are listed once. The quotes are part of the search, so 'Set'
        // is not mistaken for present because 'SetActive' is already in the text.
        if (out.find("'" + m.name + "'") != std::string::npos) continue;
        if (!out.empty()) out += ", ";
        out += "'" + m.name + "'";
    }
    return out.empty() ? "none" : out;
}

// Picks the declaration of `method` the written argument calls; reports why
// none fits.
bool Choose(const BindableMethods& table, BoundAction& a, const Json* argument, bool allowDynamic,
            ParseContext& ctx) {
    // All overloads of the name are fetched first, so a misspelt method and an argument of the
    // wrong kind get different messages.
    const std::vector<const BindableMethod*> named = table.Named(a.method);
    if (named.empty()) {
        ParseContext::Segment at(ctx, "method");
        ctx.Error("'" + a.component + "' has no bindable method '" + a.method +
                  "' (bindable: " + ListMethods(table) + ")");
        return false;
    }
    auto find = [&](ActionArgKind kind) -> const BindableMethod* {
        for (const BindableMethod* m : named)
            if (m->kind == kind) return m;
        return nullptr;
    };
    auto kinds = [&] {
        std::string out;
        for (const BindableMethod* m : named) {
            if (!out.empty()) out += " or ";
            out += std::string(ActionArgKindName(m->kind));
        }
        return out;
    };
    // A missing argument and a written null mean the same. An overload without arguments is
    // preferred, even in a list that allows dynamic entries. Only when there is none can a float
    // overload take the event's value.
    if (!argument || argument->is_null()) {
        if (const BindableMethod* m = find(ActionArgKind::None)) {
            a.bound = m;
            return true;
        }
        if (const BindableMethod* m = find(ActionArgKind::Float); m && allowDynamic) {
            a.bound = m;
            a.dynamic = true;
            // Only the kind is set and the stored value stays 0. Run replaces it with the event's
            // value when it is given one.
            a.argument.kind = ActionArgKind::Float;
            return true;
        }
        ctx.Error("'" + a.component + "." + a.method + "' needs an argument (" + kinds() + ")");
        return false;
    }
    ParseContext::Segment at(ctx, "argument");
    const Json& v = *argument;
    if (v.is_boolean()) {
        if (const BindableMethod* m = find(ActionArgKind::Bool)) {
            a.bound = m;
            a.argument = ActionArgument::Bool(v.get<bool>());
            return true;
        }
    } else if (v.is_number()) {
        const double d = v.get<double>();
        // Whole means written as an integer and within int range, which keeps the cast below from
        // losing digits. 5 qualifies, while 5.0 and 3000000000 do not and can only go to a float
        // overload.
        const bool whole = v.is_number_integer() && d >= std::numeric_limits<int>::min() &&
                           d <= std::numeric_limits<int>::max();
        // Int is tried before Float, so 5 picks the int overload where both exist and becomes 5.0f
        // where only the float one does. A number never selects an enum overload.
        if (const BindableMethod* m = find(ActionArgKind::Int); m && whole) {
            a.bound = m;
            a.argument = ActionArgument::Int(static_cast<int>(v.get<long long>()));
            return true;
        }
        if (const BindableMethod* m = find(ActionArgKind::Float); m && std::isfinite(d)) {
            a.bound = m;
            a.argument = ActionArgument::Float(static_cast<float>(d));
            return true;
        }
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Enum members are tried before a plain string. If "Shop" is a member, the enum overload
        // is bound. If it is not, the text goes to a string overload when there is one, and
        // otherwise the error lists the accepted names.
        if (const BindableMethod* m = find(ActionArgKind::Enum)) {
            for (const auto& [name, value] : m->enumMembers) {
                if (name == s) {
                    a.bound = m;
                    a.argument = ActionArgument::Enum(value, name);
                    return true;
                }
            }
            if (!find(ActionArgKind::String)) {
                std::string names;
                for (const auto& member : m->enumMembers) names += (names.empty() ? "" : ", ") + member.first;
                ctx.Error("unknown value '" + s + "' for '" + a.component + "." + a.method +
                          "', expected one of: " + names);
                return false;
            }
        }
        if (const BindableMethod* m = find(ActionArgKind::String)) {
            a.bound = m;
            a.argument = ActionArgument::String(s);
            return true;
        }
    }
    // Reached when the JSON type has no matching overload, and also for arrays and objects, which
    // no kind accepts.
    ctx.Error("'" + a.component + "." + a.method + "' takes " + kinds() + ", not this argument");
    return false;
}

// Reads the keys in whatever order they come, then validates them together, because the argument
// can only be judged once component and method are known. Returns false after reporting at least
// one error, and the caller then drops the entry.
bool ParseEntry(const Json& e, ParseContext& ctx, BoundAction& a, bool allowDynamic) {
    if (!e.is_object()) {
        ctx.Error("expected an action {\"target\", \"component\", \"method\", \"argument\"}");
        return false;
    }
    bool ok = true;
    // Points into the JSON entry and is used only during this call. It stays null when the key is
    // absent.
    const Json* argument = nullptr;
    for (const auto& [key, value] : e.items()) {
        if (IsCommentKey(key)) continue;
        ParseContext::Segment at(ctx, key);
        if (key == "target" || key == "component" || key == "method") {
            if (!value.is_string()) {
                ctx.Error("expected a string");
                // The loop goes on after a bad key, so one load reports every bad key of the
                // entry.
                ok = false;
                continue;
            }
            const std::string& s = value.get_ref<const std::string&>();
            (key == "target" ? a.targetPath : key == "component" ? a.component : a.method) = s;
        } else if (key == "argument") {
            argument = &value;
        } else {
            ctx.Error("unknown key '" + key + "' (an action has target, component, method, argument)");
            ok = false;
        }
    }
    if (!ok) return false;
    // An omitted target means the object holding the list. The path must not stay empty, since an
    // empty one marks an entry made in code and Resolve would skip it.
    if (a.targetPath.empty()) a.targetPath = ".";
    if (a.component.empty() || a.method.empty()) {
        ctx.Error(std::string("an action needs ") +
                  (a.component.empty() ? "a \"component\"" : "a \"method\""));
        return false;
    }
    // GameObject is handled before the registry lookup because SetActive has no method table. Such
    // an entry keeps `type` and `bound` null, and Run recognises it by the component name.
    if (a.component == kGameObject) {
        if (a.method != kSetActive) {
            ParseContext::Segment at(ctx, "method");
            ctx.Error("'GameObject' has no bindable method '" + a.method + "' (bindable: 'SetActive')");
            return false;
        }
        if (!argument || !argument->is_boolean()) {
            ctx.Error("'GameObject.SetActive' needs a bool argument");
            return false;
        }
        a.argument = ActionArgument::Bool(argument->get<bool>());
        return true;
    }
    a.type = ComponentRegistry::Find(a.component);
    if (!a.type) {
        ParseContext::Segment at(ctx, "component");
        ctx.Error("unknown component type '" + a.component + "'");
        return false;
    }
    const BindableMethods* table = a.type->Attachment<BindableMethods>();
    if (!table) {
        ParseContext::Segment at(ctx, "component");
        ctx.Error("'" + a.component + "' declares no bindable methods");
        return false;
    }
    return Choose(*table, a, argument, allowDynamic, ctx);
}

}  // namespace

bool ActionList::Parse(const Json& value, ParseContext& ctx, ActionList& out, bool allowDynamic) {
    // The old entries go first, so even a failed parse leaves none of them behind. A null value
    // gives an empty list and counts as success.
    out.m_entries.clear();
    if (value.is_null()) return true;
    if (!value.is_array()) {
        ctx.Error("expected a list of actions");
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
        ParseContext::Segment at(ctx, i);
        BoundAction a;
        a.file = ctx.file();
        // Taken while the index segment is open, so the stored path leads to this very entry and
        // later messages from Resolve and Run can point at it.
        a.jsonPath = ctx.path();
        if (!ParseEntry(value[i], ctx, a, allowDynamic)) {
            // A bad entry is left out but the rest are still read, so `out` can hold usable
            // entries although the result is false.
            ok = false;
            continue;
        }
        // In a template the target path is checked with the template's other
        // references, so a dangling target is an asset error at load.
        if (ComponentSpec* spec = ctx.currentComponent(); spec && !a.targetPath.empty()) {
            RefSpec ref;
            ref.targets.push_back(RefTarget{a.targetPath, jsonpath::Child(a.jsonPath, "target"), RefTarget::kUnresolved});
            ref.wanted = typeid(GameObject);
            ref.apply = [](Component&, std::span<GameObject* const>) {};  // resolved again in Resolve()
            spec->refs.push_back(std::move(ref));
        }
        out.m_entries.push_back(std::move(a));
    }
    return ok;
}

void ActionList::RegisterFieldParsers() {
    // Both list types share one parser. Only the float list allows an entry to leave out the
    // argument of a float method, because only its Invoke has a value to supply.
    CustomFieldParsers::Register<ActionList>(
        [](const Json& value, ParseContext& ctx, ActionList& out) { return Parse(value, ctx, out, false); });
    CustomFieldParsers::Register<FloatActionList>(
        [](const Json& value, ParseContext& ctx, FloatActionList& out) {
            return Parse(value, ctx, out, true);
        });
}

bool ActionList::Add(Component& target, std::string_view method, ActionArgument argument) {
    BoundAction a;
    a.component = std::string(target.TypeName());
    a.method = std::string(method);
    a.type = ComponentRegistry::Find(std::type_index(typeid(target)));
    const BindableMethods* table = a.type ? a.type->Attachment<BindableMethods>() : nullptr;
    // The kind must match exactly here, with none of the conversion Parse does: an Int argument
    // does not find a method declared with float.
    const BindableMethod* m = table ? table->Find(method, argument.kind) : nullptr;
    if (!m) {
        Log::Errorf("'{}.{}' ({}) is not a bindable method; the action on '{}' was not added", a.component,
                    method, ActionArgKindName(argument.kind), target.gameObject().name());
        return false;
    }
    a.bound = m;
    a.argument = std::move(argument);
    a.target = Handle<Component>(&target);
    a.targetObject = Handle<GameObject>(&target.gameObject());
    // The handles are already set, so the entry can run without a call to Resolve.
    a.resolved = true;
    m_entries.push_back(std::move(a));
    return true;
}

bool FloatActionList::AddDynamic(Component& target, std::string_view method) {
    // The placeholder 0 is there to select the float overload. Add appends only on success, so
    // back() is the entry just made.
    if (!Add(target, method, ActionArgument::Float(0))) return false;
    m_entries.back().dynamic = true;
    return true;
}

bool ActionList::AddSetActive(GameObject& target, bool active) {
    BoundAction a;
    a.component = std::string(kGameObject);
    a.method = std::string(kSetActive);
    a.argument = ActionArgument::Bool(active);
    a.targetObject = Handle<GameObject>(&target);
    a.resolved = true;
    m_entries.push_back(std::move(a));
    return true;
}

bool ActionList::Resolve(GameObject& owner) {
    bool ok = true;
    for (BoundAction& a : m_entries) {
        if (a.targetPath.empty()) continue;  // given in code
        // Cleared before the search, so a repeated call cannot leave an entry pointing at an
        // earlier target. An entry that fails stays unresolved and Run skips it with a warning,
        // while the remaining entries are still bound.
        a.resolved = false;
        a.target = nullptr;
        a.targetObject = nullptr;
        GameObject* object = FindRelative(owner, a.targetPath);
        if (!object) {
            Log::Errorf("{}no object at '{}' from '{}' for the action {}.{}", Where(a, "target"),
                        a.targetPath, owner.name(), a.component, a.method);
            ok = false;
            continue;
        }
        a.targetObject = Handle<GameObject>(object);
        if (a.component != kGameObject) {
            const BindableMethods* table = a.type ? a.type->Attachment<BindableMethods>() : nullptr;
            // The table finds the component by type and also accepts derived ones, so a binding
            // written for a base type works on an object carrying a subclass.
            Component* c = table ? table->FindOn(*object) : nullptr;
            if (!c) {
                Log::Errorf("{}'{}' has no {} component for the action {}.{}", Where(a, "target"),
                            a.targetPath, a.component, a.component, a.method);
                ok = false;
                continue;
            }
            a.target = Handle<Component>(c);
        }
        a.resolved = true;
    }
    return ok;
}

void ActionList::Remap(const CloneMap& map) {
    // Only the handles change. The method, argument and resolved flag do not depend on which copy
    // of the tree is targeted.
    for (BoundAction& a : m_entries) {
        map.Remap(a.target);
        map.Remap(a.targetObject);
    }
}

void ActionList::Invoke() const {
    // With no event value, an entry marked dynamic falls back to its stored argument.
    Run(nullptr);
}

void FloatActionList::Invoke(float value) const {
    const ActionArgument dynamicValue = ActionArgument::Float(value);
    Run(&dynamicValue);
}

void ActionList::Run(const ActionArgument* dynamicValue) const {
    // By index: an action may add to or clear this very list.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // This reference points into the vector and may dangle once an action changes the list, so
        // nothing below reads it after making a call. Entries appended by an action run in the
        // same pass, and clearing the list ends the loop.
        const BoundAction& a = m_entries[i];
        if (!a.resolved) {
            Log::Warningf("{}action {}.{} skipped: its target '{}' was not found when it was loaded",
                          Where(a, "target"), a.component, a.method, a.targetPath);
            continue;
        }
        if (a.component == kGameObject) {
            if (GameObject* go = a.targetObject.Get(); go && !go->IsDestroyPending())
                go->SetActive(a.argument.boolValue);
            else
                Log::Warningf("Action GameObject.SetActive skipped: its target was destroyed");
            continue;
        }
        Component* c = a.target.Get();
        // Targets can go away between Resolve and the press, so each one is checked again right
        // before its call.
        if (!c || c->IsDestroyPending()) {
            Log::Warningf("Action {}.{} skipped: its target was destroyed", a.component, a.method);
            continue;
        }
        const BindableMethod* m = a.bound;
        if (!m || !m->invoke) continue;
        // A copy: the call may change this list.
        const ActionArgument arg = a.dynamic && dynamicValue ? *dynamicValue : a.argument;
        // The callable is copied as well, so the call below uses only locals and the component.
        const auto invoke = m->invoke;
        invoke(*c, arg);
    }
}

}  // namespace engine::ui
