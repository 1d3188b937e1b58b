#pragma once
// TypeCast<T>(p): dynamic_cast<T*>(p) with the answers remembered.
//
// GetComponent<T> and its kin ask "is this component a T?" tens of thousands
// of times while a level is laid. dynamic_cast answers each time by walking
// the class hierarchy and comparing type names. The answer depends only on
// the object's concrete class, so each T keeps the answers it has seen: the
// concrete class (the address of its type_info) and where its T part sits in
// it, or that it has none. A concrete class lays its bases out once for all
// its objects, so that offset is the same for every object of the class.
//
// Each T has 256 entries; a class is looked for in the four from a hash of
// its type_info's address on (a new one takes the first free of those, or
// the first of them when all four are taken). An entry is one 64-bit word
// (address and offset together), read and written atomically, so threads
// share the memory without locks or torn entries. A class not remembered,
// or pushed out by another, is simply asked again, and a class the packing
// cannot hold is never remembered. Two type_info objects for one class
// (possible across shared libraries) only cost a second entry: each is
// answered by dynamic_cast itself.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace typecastdetail {
inline constexpr int kSlotBits = 8;
inline constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
inline constexpr std::size_t kProbes = 4;
inline constexpr std::uint64_t kOffsetMask = 0xffff;
// The low 16 bits of an entry hold the offset biased by 0x8000; 0 there
// means "not a T". The high 48 bits hold the type_info's address.
inline constexpr std::int64_t kBias = 0x8000;

inline std::size_t SlotOf(std::uintptr_t type) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(type) * 0x9E3779B97F4A7C15ull) >>
                                    (64 - kSlotBits));
}

// The word remembering `offset` for `type` (or "not a T" when `isA` is
// false); 0 when the pair does not pack.
inline std::uint64_t Pack(std::uintptr_t type, bool isA, std::ptrdiff_t offset) {
    if (type >> 48 != 0) return 0;
    std::uint64_t low = 0;
    if (isA) {
        if (offset <= -kBias || offset >= kBias) return 0;
        low = static_cast<std::uint64_t>(offset + kBias);
    }
    return (static_cast<std::uint64_t>(type) << 16) | low;
}

template <typename T>
struct Memory {
    static inline std::atomic<std::uint64_t> entries[kSlots];
};
}  // namespace typecastdetail

template <typename T, typename From>
T* TypeCast(From* from) {
    static_assert(std::is_polymorphic_v<From>, "TypeCast needs a class with virtual functions");
    namespace d = typecastdetail;
    if (!from) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    const auto type = reinterpret_cast<std::uintptr_t>(&typeid(*from));
    std::atomic<std::uint64_t>* entries = d::Memory<std::remove_cv_t<T>>::entries;
    const std::size_t first = d::SlotOf(type);
    // Entries are never emptied, so the class is not beyond an empty one.
    std::atomic<std::uint64_t>* empty = nullptr;
    for (std::size_t i = 0; i < d::kProbes; ++i) {
        std::atomic<std::uint64_t>& entry = entries[(first + i) % d::kSlots];
        const std::uint64_t word = entry.load(std::memory_order_relaxed);
        if (word == 0) {
            empty = &entry;
            break;
        }
        if ((word >> 16) != type) continue;
        const std::uint64_t low = word & d::kOffsetMask;
        if (low == 0) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(from) +
                                    (static_cast<std::int64_t>(low) - d::kBias));
    }
    T* to = dynamic_cast<T*>(from);
    const std::ptrdiff_t offset =
        to ? reinterpret_cast<const char*>(to) - reinterpret_cast<const char*>(from) : 0;
    if (const std::uint64_t packed = d::Pack(type, to != nullptr, offset))
        (empty ? *empty : entries[first]).store(packed, std::memory_order_relaxed);
    return to;
}

}  // namespace engine
