#pragma once
// The methods of a component type that data may call: button presses,
// panel actions and other editor-bound action lists name them as
// {component type, method, argument}.
//
// A type declares its table once, where it registers its fields:
//
//   ComponentRegistry::Register<Panel>()
//       .Field("id", &Panel::id)
//       .Attach(ui::BindableMethods::For<Panel>()
//                   .Method("PerformDefaultOnTransition", &Panel::PerformDefaultOnTransition)
//                   .Method("EnableScreen", &Panel::EnableScreen));   // void (PanelID) or (int)
//
// A method takes nothing, or one bool, int, float, string (by value, const
// reference or string_view) or enumeration with an EnumMembers table; its
// result, if any, is ignored. One name may be declared for several argument
// kinds (EnableScreen(PanelID) and EnableScreen(int)); the argument written
// in the data picks one. A derived type starts its table with Inherit, so
// bindings written for the base type work on it.
//
// Tables are immutable once attached and may be read from the asset worker.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/EnumMembers.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ActionArgument.h"

namespace engine::ui {

struct BindableMethod {
    std::string name;
    ActionArgKind kind = ActionArgKind::None;
    // For enumeration arguments: member names and values.
    std::vector<std::pair<std::string, int>> enumMembers;
    std::function<void(Component&, const ActionArgument&)> invoke;
};

class BindableMethods {
public:
    template <typename T>
    static BindableMethods For() {
        static_assert(std::is_base_of_v<Component, T>);
        BindableMethods table;
        table.m_accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return table;
    }

    // Copies the methods declared for a registered base type (its name, as
    // registered). Unknown names are logged.
    BindableMethods& Inherit(std::string_view baseTypeName);

    template <typename R, typename C, typename... A>
    BindableMethods& Method(std::string_view name, R (C::*fn)(A...)) {
        return Add<C, A...>(name, fn);
    }
    template <typename R, typename C, typename... A>
    BindableMethods& Method(std::string_view name, R (C::*fn)(A...) const) {
        return Add<C, A...>(name, fn);
    }

    // Whether `component` is of the declaring type (or derived from it).
    bool Accepts(const Component& component) const { return m_accepts && m_accepts(component); }
    // The first component on `object` of the declaring type.
    Component* FindOn(const GameObject& object) const;

    const std::vector<BindableMethod>& methods() const { return m_methods; }
    // Every declaration of `name` (one per argument kind).
    std::vector<const BindableMethod*> Named(std::string_view name) const;
    const BindableMethod* Find(std::string_view name, ActionArgKind kind) const;

private:
    template <typename C, typename... A, typename Fn>
    BindableMethods& Add(std::string_view name, Fn fn) {
        static_assert(sizeof...(A) <= 1, "bindable methods take at most one argument");
        static_assert(std::is_base_of_v<Component, C>);
        BindableMethod m;
        m.name = std::string(name);
        if constexpr (sizeof...(A) == 0) {
            m.kind = ActionArgKind::None;
            m.invoke = [fn](Component& c, const ActionArgument&) { std::invoke(fn, static_cast<C&>(c)); };
        } else {
            Bind<C, std::remove_cvref_t<A>...>(m, fn);
        }
        m_methods.push_back(std::move(m));
        return *this;
    }

    template <typename C, typename Arg, typename Fn>
    static void Bind(BindableMethod& m, Fn fn) {
        if constexpr (std::is_same_v<Arg, bool>) {
            m.kind = ActionArgKind::Bool;
            m.invoke = [fn](Component& c, const ActionArgument& a) {
                std::invoke(fn, static_cast<C&>(c), a.boolValue);
            };
        } else if constexpr (std::is_same_v<Arg, int>) {
            m.kind = ActionArgKind::Int;
            m.invoke = [fn](Component& c, const ActionArgument& a) {
                std::invoke(fn, static_cast<C&>(c), a.intValue);
            };
        } else if constexpr (std::is_same_v<Arg, float>) {
            m.kind = ActionArgKind::Float;
            m.invoke = [fn](Component& c, const ActionArgument& a) {
                std::invoke(fn, static_cast<C&>(c), a.floatValue);
            };
        } else if constexpr (std::is_same_v<Arg, std::string> || std::is_same_v<Arg, std::string_view>) {
            m.kind = ActionArgKind::String;
            m.invoke = [fn](Component& c, const ActionArgument& a) {
                std::invoke(fn, static_cast<C&>(c), a.stringValue);
            };
        } else if constexpr (std::is_enum_v<Arg>) {
            static_assert(HasEnumMembers<Arg>, "an enum argument needs an EnumMembers table (EnumMembers.h)");
            m.kind = ActionArgKind::Enum;
            for (const auto& member : EnumMembersOf<Arg>())
                m.enumMembers.emplace_back(std::string(member.name), static_cast<int>(member.value));
            m.invoke = [fn](Component& c, const ActionArgument& a) {
                std::invoke(fn, static_cast<C&>(c), static_cast<Arg>(a.intValue));
            };
        } else {
            static_assert(!sizeof(Arg*), "unsupported argument type for a bindable method");
        }
    }

    bool (*m_accepts)(const Component&) = nullptr;
    std::vector<BindableMethod> m_methods;
};

}  // namespace engine::ui
