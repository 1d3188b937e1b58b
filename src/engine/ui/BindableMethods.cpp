/*
 * Looks up the methods that data may call on a component type, and finds the component on an
 * object to call them on. Inherit copies a base type's entries into a derived table, so lookups
 * search one flat list.
 */
#include "engine/ui/BindableMethods.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace engine::ui {

BindableMethods& BindableMethods::Inherit(std::string_view baseTypeName) {
    const auto type = ComponentRegistry::Find(baseTypeName);
    // The base type must be registered with its table before this runs. Otherwise the error is
    // logged and the table stays as it was.
    const BindableMethods* base = type ? type->Attachment<BindableMethods>() : nullptr;
    if (!base) {
        Log::Errorf("Bindable methods cannot be inherited from '{}': it is not registered with any",
                    baseTypeName);
        return *this;
    }
    // Only the methods are copied. The type test stays that of this table, so FindOn still looks
    // for the derived type.
    for (const BindableMethod& m : base->m_methods) m_methods.push_back(m);
    return *this;
}

Component* BindableMethods::FindOn(const GameObject& object) const {
    for (const auto& c : object.components()) {
        if (!c->IsDestroyPending() && Accepts(*c)) return c.get();
    }
    return nullptr;
}

std::vector<const BindableMethod*> BindableMethods::Named(std::string_view name) const {
    std::vector<const BindableMethod*> out;
    // The pointers refer to this table's own vector and hold only while no method is added to it.
    for (const BindableMethod& m : m_methods)
        if (m.name == name) out.push_back(&m);
    return out;
}

const BindableMethod* BindableMethods::Find(std::string_view name, ActionArgKind kind) const {
    for (const BindableMethod& m : m_methods)
        if (m.name == name && m.kind == kind) return &m;
    return nullptr;
}

}  // namespace engine::ui
