#pragma once
// TypeCast<T>(p): dynamic_cast<T*>(p) with the answers remembered.
//
// GetComponent<T> and its kin ask "is this component a T?" tens of thousands
// of times while a level is laid. dynamic_cast answers each time by walking
// the class hierarchy and comparing type names. The answer depends only on
// the object's concrete class, so each T keeps the answers it has seen: the
// concrete class (its type_info) and where its T part sits in it, or that it
// has none. A concrete class lays its bases out once for all its objects, so
// the offset is the same for every object of that class.
//
// The memory is per thread (no locks, no torn entries) and small: eight
// classes per T, direct-mapped on the type_info's address. A class that is
// not remembered, or pushed out by another, is simply asked again. Two
// type_info objects for one class (possible across shared libraries) only
// cost a second entry: each is answered by dynamic_cast itself.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace typecastdetail {
struct Entry {
    const std::type_info* type;
    std::ptrdiff_t offset;  // where the T part starts, or kNone
};
inline constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
inline constexpr std::size_t kWays = 8;

inline std::size_t SlotOf(const std::type_info* type) {
    // type_info objects are at least pointer-aligned: skip the zero bits.
    return (reinterpret_cast<std::uintptr_t>(type) >> 4) % kWays;
}

template <typename T>
struct Memory {
    static inline thread_local Entry entries[kWays];
};
}  // namespace typecastdetail

template <typename T, typename From>
T* TypeCast(From* from) {
    static_assert(std::is_polymorphic_v<From>, "TypeCast needs a class with virtual functions");
    if (!from) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    using Memory = typecastdetail::Memory<std::remove_cv_t<T>>;
    const std::type_info* type = &typeid(*from);
    typecastdetail::Entry& entry = Memory::entries[typecastdetail::SlotOf(type)];
    if (entry.type == type) {
        if (entry.offset == typecastdetail::kNone) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(from) + entry.offset);
    }
    T* to = dynamic_cast<T*>(from);
    entry.type = type;
    entry.offset =
        to ? reinterpret_cast<const char*>(to) - reinterpret_cast<const char*>(from) : typecastdetail::kNone;
    return to;
}

}  // namespace engine
