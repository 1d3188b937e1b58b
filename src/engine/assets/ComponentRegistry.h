#pragma once
// The table of component types templates can name, with each type's fields.
//
// Every module registers its components once at start-up from a function of
// its own (e.g. RegisterPhysicsComponents()) that the app calls; nothing
// registers itself during static initialisation, which a linker may drop
// from a static library. Registering again with the same type and name is a
// no-op, so tests may call those functions freely.
//
//   ComponentRegistry::Register<Coin>()            // name from HOPRUN_COMPONENT("Coin")
//       .Field("value", &Coin::value)               // member (any type FieldCodec reads)
//       .Field("tint", &Coin::SetTint)              // or a setter taking one value
//       .Field("target", &Coin::target)             // Handle<GameObject>: a relative path
//       .Field("sparkle", &Coin::sparkle)           // Handle<ParticleEmitter>: path to its object
//       .AssetPathField("icon", &Coin::iconPath, {".svg", ".png"});
//
// The builder returned by Register adds the finished type to the table when
// it goes out of scope (the end of the statement above), so a type is never
// seen half-declared; types are immutable afterwards and may be read from the
// asset worker thread.
//
// A registered type must be default-constructible and copyable through
// ComponentT<T> (templates and Instantiate both need copies); its
// constructor must not touch a World. Setters bound as fields run on a
// component that is attached to its (inactive, not yet awoken) object.
//
// Extension point: per-type data other modules attach with Attach<X>(value)
// and read back with ComponentType::Attachment<X>() — this is where a table of
// methods bindable from data (button presses, animation events) will live.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/ParseContext.h"
#include "engine/assets/TemplateNodes.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Ties a component class to its registered name: put it in the class body
// (what follows it is public). TypeName() then reports that name in logs,
// and Register<T>() needs no name.
#define HOPRUN_COMPONENT(NameLiteral)                          \
public:                                                        \
    static constexpr std::string_view kTypeName = NameLiteral; \
    std::string_view TypeName() const override {               \
        return kTypeName;                                      \
    }

namespace engine {

// One bindable field: reads its JSON value into the component description.
struct FieldBinding {
    std::string name;
    std::function<bool(const Json& value, ParseContext& ctx, ComponentSpec& out)> parse;
};

class ComponentType {
public:
    const std::string& name() const { return m_name; }
    std::type_index cppType() const { return m_cppType; }
    std::unique_ptr<Component> Create() const { return m_create(); }
    const std::vector<FieldBinding>& fields() const { return m_fields; }
    const FieldBinding* FindField(std::string_view name) const;
    // A default-constructed instance, used to check reference targets' types.
    const Component& probe() const { return *m_probe; }

    template <typename X>
    const X* Attachment() const {
        auto it = m_attachments.find(typeid(X));
        return it == m_attachments.end() ? nullptr : static_cast<const X*>(it->second.get());
    }

private:
    friend class ComponentRegistry;
    template <typename T>
    friend class ComponentTypeBuilder;
    ComponentType(std::string name, std::type_index cppType) : m_name(std::move(name)), m_cppType(cppType) {}

    std::string m_name;
    std::type_index m_cppType;
    std::function<std::unique_ptr<Component>()> m_create;
    std::unique_ptr<Component> m_probe;
    std::vector<FieldBinding> m_fields;
    std::unordered_map<std::type_index, std::shared_ptr<const void>> m_attachments;
};

namespace registrydetail {
template <typename H>
struct HandleOf : std::false_type {};
template <typename X>
struct HandleOf<Handle<X>> : std::true_type {
    using Target = X;
};
// A member that stands for a value it is assigned from (a field that tells
// its owner when written) names that value's type as FieldValue; the
// template's value is parsed as that type.
template <typename M>
struct FieldValueOf {
    using Type = M;
};
template <typename M>
requires requires { typename M::FieldValue; }
struct FieldValueOf<M> {
    using Type = typename M::FieldValue;
};
template <typename V>
struct HandleListOf : std::false_type {};
template <typename X>
struct HandleListOf<std::vector<Handle<X>>> : std::true_type {
    using Target = X;
};

template <typename X>
bool Accepts(const Component& probe) {
    return dynamic_cast<const X*>(&probe) != nullptr;
}

// Reads a reference value (a path string or null) into `ref`; false when the
// value is of the wrong kind (reported).
bool ReadTarget(const Json& value, ParseContext& ctx, RefSpec& ref);
bool ReadTargetList(const Json& value, ParseContext& ctx, RefSpec& ref);

template <typename X>
Handle<X> HandleTo(GameObject* target) {
    if (!target) return Handle<X>();
    if constexpr (std::is_same_v<X, GameObject>)
        return Handle<X>(target);
    else
        return Handle<X>(target->GetComponent<X>());
}
}  // namespace registrydetail

template <typename T>
class ComponentTypeBuilder {
public:
    ComponentTypeBuilder(ComponentTypeBuilder&& other) noexcept : m_type(std::move(other.m_type)) {}
    ComponentTypeBuilder(const ComponentTypeBuilder&) = delete;
    ComponentTypeBuilder& operator=(const ComponentTypeBuilder&) = delete;
    ComponentTypeBuilder& operator=(ComponentTypeBuilder&&) = delete;
    ~ComponentTypeBuilder();

    // A data member: a value type FieldCodec reads (or a member naming one
    // as its FieldValue), a Handle<GameObject> or Handle<SomeComponent>, or a
    // std::vector of handles.
    template <typename M, typename C>
    requires(!std::is_function_v<M>) ComponentTypeBuilder& Field(std::string_view name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type");
        if constexpr (registrydetail::HandleOf<M>::value) {
            using X = typename registrydetail::HandleOf<M>::Target;
            AddReference<X>(name, false, [member](Component& self, std::span<GameObject* const> targets) {
                static_cast<T&>(self).*member = registrydetail::HandleTo<X>(targets[0]);
            });
        } else if constexpr (registrydetail::HandleListOf<M>::value) {
            using X = typename registrydetail::HandleListOf<M>::Target;
            AddReference<X>(name, true, [member](Component& self, std::span<GameObject* const> targets) {
                auto& list = static_cast<T&>(self).*member;
                list.clear();
                for (GameObject* target : targets) list.push_back(registrydetail::HandleTo<X>(target));
            });
        } else {
            using V = typename registrydetail::FieldValueOf<M>::Type;
            AddValue<V>(name, [member](Component& self, const V& v) { static_cast<T&>(self).*member = v; });
        }
        return *this;
    }

    // A setter taking one value of a type FieldCodec reads.
    template <typename V, typename C>
    ComponentTypeBuilder& Field(std::string_view name, void (C::*setter)(V)) {
        static_assert(std::is_base_of_v<C, T>, "the setter must belong to the registered type");
        using M = std::remove_cvref_t<V>;
        AddValue<M>(name, [setter](Component& self, const M& v) { (static_cast<T&>(self).*setter)(v); });
        return *this;
    }

    // A plain string member holding the resource path of an asset that must
    // exist with one of the extensions (e.g. {".svg", ".png"}).
    template <typename C>
    ComponentTypeBuilder& AssetPathField(std::string_view name, std::string C::*member,
                                         std::vector<std::string> extensions) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type");
        FieldBinding b;
        b.name = std::string(name);
        b.parse = [member, extensions = std::move(extensions)](const Json& value, ParseContext& ctx,
                                                               ComponentSpec& out) {
            auto path = ctx.ReadAssetPath(value, extensions);
            if (!path) return false;
            out.values.push_back(
                [member, p = std::move(*path)](Component& self) { static_cast<T&>(self).*member = p; });
            return true;
        };
        AddBinding(std::move(b));
        return *this;
    }

    // Per-type data for other modules (see the header comment).
    template <typename X>
    ComponentTypeBuilder& Attach(X data) {
        if (m_type) m_type->m_attachments[typeid(X)] = std::make_shared<const X>(std::move(data));
        return *this;
    }

private:
    friend class ComponentRegistry;
    explicit ComponentTypeBuilder(std::shared_ptr<ComponentType> type) : m_type(std::move(type)) {}

    template <typename M, typename Apply>
    void AddValue(std::string_view name, Apply apply) {
        static_assert(std::is_default_constructible_v<M> && std::is_copy_constructible_v<M>,
                      "field values must be default-constructible and copyable");
        FieldBinding b;
        b.name = std::string(name);
        b.parse = [apply](const Json& value, ParseContext& ctx, ComponentSpec& out) {
            M parsed{};
            if (!FieldCodec<M>::Parse(value, ctx, parsed)) return false;
            out.values.push_back([apply, v = std::move(parsed)](Component& self) { apply(self, v); });
            return true;
        };
        AddBinding(std::move(b));
    }

    template <typename X, typename Apply>
    void AddReference(std::string_view name, bool many, Apply apply) {
        static_assert(std::is_same_v<X, GameObject> || std::is_base_of_v<Component, X>,
                      "references point at a GameObject or a Component");
        FieldBinding b;
        b.name = std::string(name);
        b.parse = [apply, many](const Json& value, ParseContext& ctx, ComponentSpec& out) {
            RefSpec ref;
            if (many ? !registrydetail::ReadTargetList(value, ctx, ref)
                     : !registrydetail::ReadTarget(value, ctx, ref))
                return false;
            if constexpr (!std::is_same_v<X, GameObject>) ref.accepts = &registrydetail::Accepts<X>;
            ref.wanted = typeid(X);
            ref.apply = apply;
            out.refs.push_back(std::move(ref));
            return true;
        };
        AddBinding(std::move(b));
    }

    void AddBinding(FieldBinding binding);

    std::shared_ptr<ComponentType> m_type;  // null: registration refused, fields ignored
};

class ComponentRegistry {
public:
    template <typename T>
    static ComponentTypeBuilder<T> Register(std::string_view name) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        static_assert(std::is_default_constructible_v<T>, "registered components need a default constructor");
        static_assert(std::is_copy_constructible_v<T>, "registered components must be copyable (ComponentT)");
        auto type = std::shared_ptr<ComponentType>(new ComponentType(std::string(name), typeid(T)));
        type->m_create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        type->m_probe = type->m_create();
        if constexpr (requires { T::kTypeName; }) {
            if (T::kTypeName != name) {
                RefuseMismatchedName(name, T::kTypeName);
                type.reset();
            }
        }
        return ComponentTypeBuilder<T>(std::move(type));
    }
    // Uses the name given with HOPRUN_COMPONENT in the class.
    template <typename T>
    static ComponentTypeBuilder<T> Register() {
        return Register<T>(T::kTypeName);
    }

    static std::shared_ptr<const ComponentType> Find(std::string_view name);
    static std::shared_ptr<const ComponentType> Find(std::type_index type);
    static std::vector<std::string> Names();
    // The registered name of a C++ type, else its readable C++ name.
    static std::string DisplayName(std::type_index type);

private:
    template <typename T>
    friend class ComponentTypeBuilder;
    // Adds a finished type unless its name or C++ type is already taken by
    // another registration (logged) or it cannot be copied.
    static void Commit(std::shared_ptr<ComponentType> type);
    static void RefuseMismatchedName(std::string_view name, std::string_view typeName);
    static void RefuseField(std::string_view type, std::string_view field);
};

template <typename T>
ComponentTypeBuilder<T>::~ComponentTypeBuilder() {
    if (m_type) ComponentRegistry::Commit(std::move(m_type));
}

template <typename T>
void ComponentTypeBuilder<T>::AddBinding(FieldBinding binding) {
    if (!m_type) return;
    if (binding.name.empty() || binding.name == "type" || binding.name == "enabled" ||
        IsCommentKey(binding.name) || m_type->FindField(binding.name)) {
        ComponentRegistry::RefuseField(m_type->name(), binding.name);
        return;
    }
    m_type->m_fields.push_back(std::move(binding));
}

}  // namespace engine
