#pragma once
// Small components and a world fixture shared by the animator tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/World.h"

namespace animtest {

// Stands in for a sprite or canvas group: one number and one colour property.
struct Fader : engine::ComponentT<Fader> {
    float alpha = -1;
    engine::Color color{0, 0, 0, 0};
    int writes = 0;
    std::string_view TypeName() const override { return "Fader"; }
    bool SetAnimatedFloat(std::string_view property, float value) override {
        if (property != "alpha") return false;
        alpha = value;
        ++writes;
        return true;
    }
    bool SetAnimatedColor(std::string_view property, const engine::Color& value) override {
        if (property != "color") return false;
        color = value;
        return true;
    }
};

// Receives clip events by name and writes them to a shared log.
struct EventLog : engine::ComponentT<EventLog> {
    std::vector<std::string>* log = nullptr;
    std::vector<std::string> names;
    explicit EventLog(std::vector<std::string>* l, std::vector<std::string> n)
        : log(l), names(std::move(n)) {}
    void Awake() override {
        for (const std::string& name : names) {
            RegisterInvokable(name, [this, name] { log->push_back(name); });
        }
    }
};

inline std::shared_ptr<const engine::AnimatorController> Parse(const std::string& text,
                                                               const char* source = "Anim/Test.json") {
    std::vector<std::string> errors;
    auto controller = engine::AnimatorControllerLoader::FromText(text, source, &errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    return controller;
}

struct AnimWorld {
    engine::World world;
    engine::AnimatorSystem& system;
    AnimWorld() : system(world.AddService<engine::AnimatorSystem>()) {}
    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) world.Tick(dt);
    }
};

}  // namespace animtest
