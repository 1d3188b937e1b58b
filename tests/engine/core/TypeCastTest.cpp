// TypeCast must give dynamic_cast's answer every time, including for a base
// that does not start at the object's address and after its memory of a
// class has been pushed out by others.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/TypeCast.h"

namespace {

struct Base {
    virtual ~Base() = default;
    int base = 1;
};
struct Listener {
    virtual ~Listener() = default;
    virtual int Heard() const { return 7; }
};
struct Plain : Base {};
struct Derived : Plain {};
// Listener sits after Base in this class: casting to it moves the pointer.
struct Both : Base, Listener {
    double pad = 0;
    int Heard() const override { return 42; }
};

// More unrelated classes than a T has entries: some push others out.
template <int N>
struct Filler : Base {};

template <int... Ns>
void AddFillers(std::vector<std::unique_ptr<Base>>& out, std::integer_sequence<int, Ns...>) {
    (out.push_back(std::make_unique<Filler<Ns>>()), ...);
}

TEST(TypeCastTest, AgreesWithDynamicCastForEveryKindOfClass) {
    std::vector<std::unique_ptr<Base>> objects;
    objects.push_back(std::make_unique<Plain>());
    objects.push_back(std::make_unique<Derived>());
    objects.push_back(std::make_unique<Both>());
    AddFillers(objects, std::make_integer_sequence<int, 300>{});
    objects.push_back(std::make_unique<Both>());  // a second object of a class seen before
    objects.push_back(std::make_unique<Derived>());

    // Three rounds: the first asks, the later ones are answered from memory
    // (or asked again where a filler pushed a class out).
    for (int round = 0; round < 3; ++round) {
        for (const auto& object : objects) {
            Base* p = object.get();
            EXPECT_EQ(engine::TypeCast<Plain>(p), dynamic_cast<Plain*>(p));
            EXPECT_EQ(engine::TypeCast<Derived>(p), dynamic_cast<Derived*>(p));
            EXPECT_EQ(engine::TypeCast<Both>(p), dynamic_cast<Both*>(p));
            EXPECT_EQ(engine::TypeCast<Listener>(p), dynamic_cast<Listener*>(p));
            const Base* cp = p;
            EXPECT_EQ(engine::TypeCast<const Listener>(cp), dynamic_cast<const Listener*>(cp));
        }
    }
}

TEST(TypeCastTest, ACrossCastLandsOnTheRightPart) {
    Both both;
    Base* asBase = &both;
    for (int i = 0; i < 2; ++i) {
        Listener* listener = engine::TypeCast<Listener>(asBase);
        ASSERT_NE(listener, nullptr);
        EXPECT_NE(static_cast<void*>(listener), static_cast<void*>(asBase));
        EXPECT_EQ(listener->Heard(), 42);
    }
    Base* none = nullptr;
    EXPECT_EQ(engine::TypeCast<Listener>(none), nullptr);
}

}  // namespace
