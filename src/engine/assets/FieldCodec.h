#pragma once
// How a template's JSON value becomes a C++ field value, per field type:
//   bool                 true / false
//   int                  an integer (no fraction, within int's range)
//   float, double        any number
//   std::string          a string
//   Vec2                 [x, y] or {"x": .., "y": ..}
//   Vec3                 [x, y], [x, y, z] or {"x", "y", "z"}; z defaults to 0
//   Color                "#RRGGBB", "#RRGGBBAA", [r, g, b], [r, g, b, a] (0..1)
//                        or {"r", "g", "b", "a"}; alpha defaults to 1
//   enums                the member's name, through the type's EnumMembers table
//   AssetRef<T>          a resource path of an existing asset, or null
//   std::vector<V>       an array of V
//   anything else        a parser registered with CustomFieldParsers
// Object and component references (Handle<...>) are not values: the component
// registry binds them to paths that are resolved against the template's tree.
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/CustomFieldParsers.h"
#include "engine/assets/EnumMembers.h"
#include "engine/assets/ParseContext.h"
#include "engine/core/Math.h"

namespace engine {

// Each Parse reports its own problems to ctx and returns false on them.
template <typename T>
struct FieldCodec {
    static_assert(!std::is_arithmetic_v<T>, "number fields are bool, int, float or double");
    static bool Parse(const Json& value, ParseContext& ctx, T& out) {
        return CustomFieldParsers::Parse(typeid(T), value, ctx, &out);
    }
};

template <>
struct FieldCodec<bool> {
    static bool Parse(const Json& value, ParseContext& ctx, bool& out);
};
template <>
struct FieldCodec<int> {
    static bool Parse(const Json& value, ParseContext& ctx, int& out);
};
template <>
struct FieldCodec<float> {
    static bool Parse(const Json& value, ParseContext& ctx, float& out);
};
template <>
struct FieldCodec<double> {
    static bool Parse(const Json& value, ParseContext& ctx, double& out);
};
template <>
struct FieldCodec<std::string> {
    static bool Parse(const Json& value, ParseContext& ctx, std::string& out);
};
template <>
struct FieldCodec<Vec2> {
    static bool Parse(const Json& value, ParseContext& ctx, Vec2& out);
};
template <>
struct FieldCodec<Vec3> {
    static bool Parse(const Json& value, ParseContext& ctx, Vec3& out);
};
template <>
struct FieldCodec<Color> {
    static bool Parse(const Json& value, ParseContext& ctx, Color& out);
};

namespace fieldcodec {
// "one of: A, B, C" for error messages.
std::string ListNames(const std::vector<std::string_view>& names);
}  // namespace fieldcodec

template <typename E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static_assert(HasEnumMembers<E>,
                  "an enum field needs an EnumMembers(E) table next to the enum (see EnumMembers.h)");
    static bool Parse(const Json& value, ParseContext& ctx, E& out) {
        std::vector<std::string_view> names;
        for (const auto& m : EnumMembersOf<E>()) names.push_back(m.name);
        if (!value.is_string()) {
            ctx.Error("expected a name, " + fieldcodec::ListNames(names));
            return false;
        }
        const auto& text = value.get_ref<const std::string&>();
        for (const auto& m : EnumMembersOf<E>()) {
            if (m.name == text) {
                out = m.value;
                return true;
            }
        }
        ctx.Error("unknown value '" + text + "', expected " + fieldcodec::ListNames(names));
        return false;
    }
};

template <typename T>
struct FieldCodec<AssetRef<T>> {
    static bool Parse(const Json& value, ParseContext& ctx, AssetRef<T>& out) {
        auto path = ctx.ReadAssetPath(value, AssetRef<T>::Extensions());
        if (!path) return false;
        out = AssetRef<T>(std::move(*path));
        return true;
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static bool Parse(const Json& value, ParseContext& ctx, std::vector<T>& out) {
        if (!value.is_array()) {
            ctx.Error("expected an array");
            return false;
        }
        out.clear();
        out.reserve(value.size());
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            ParseContext::Segment at(ctx, i);
            T item{};
            if (FieldCodec<T>::Parse(value[i], ctx, item))
                out.push_back(std::move(item));
            else
                ok = false;  // keep going: report every bad element at once
        }
        return ok;
    }
};

}  // namespace engine
