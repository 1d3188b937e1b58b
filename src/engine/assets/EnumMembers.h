#pragma once
// Enumerations in templates are written by member name ("Left", not 0). A
// type makes its enumeration readable by providing, next to the enum (found
// by argument-dependent lookup), a table of its members:
//
//   enum class Side { Left, Right };
//   inline std::span<const engine::EnumMember<Side>> EnumMembers(Side) {
//       static constexpr engine::EnumMember<Side> kMembers[] = {{Side::Left, "Left"},
//                                                             {Side::Right, "Right"}};
//       return kMembers;
//   }
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename E>
struct EnumMember {
    E value;
    std::string_view name;
};

template <typename E>
concept HasEnumMembers = std::is_enum_v<E> && requires(E e) {
    { EnumMembers(e) } -> std::convertible_to<std::span<const EnumMember<E>>>;
};

template <typename E>
requires HasEnumMembers<E> std::span<const EnumMember<E>> EnumMembersOf() {
    return EnumMembers(E{});
}

// The member's name, or "" for a value the table does not list.
template <typename E>
requires HasEnumMembers<E> std::string_view EnumName(E value) {
    for (const auto& m : EnumMembersOf<E>())
        if (m.value == value) return m.name;
    return {};
}

}  // namespace engine
