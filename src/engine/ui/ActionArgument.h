#pragma once
// The optional argument of an editor-bound action: nothing, a bool, an int, a
// float, a string or an enumeration member (kept as its value and name).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::ui {

enum class ActionArgKind : std::uint8_t { None, Bool, Int, Float, String, Enum };

inline std::string_view ActionArgKindName(ActionArgKind k) {
    switch (k) {
        case ActionArgKind::None:
            return "no argument";
        case ActionArgKind::Bool:
            return "bool";
        case ActionArgKind::Int:
            return "int";
        case ActionArgKind::Float:
            return "float";
        case ActionArgKind::String:
            return "string";
        case ActionArgKind::Enum:
            return "enum";
    }
    return "?";
}

struct ActionArgument {
    ActionArgKind kind = ActionArgKind::None;
    bool boolValue = false;
    int intValue = 0;  // also the value of an enum member
    float floatValue = 0;
    std::string stringValue;  // also the name of an enum member

    static ActionArgument None() { return {}; }
    static ActionArgument Bool(bool v) {
        ActionArgument a;
        a.kind = ActionArgKind::Bool;
        a.boolValue = v;
        return a;
    }
    static ActionArgument Int(int v) {
        ActionArgument a;
        a.kind = ActionArgKind::Int;
        a.intValue = v;
        return a;
    }
    static ActionArgument Float(float v) {
        ActionArgument a;
        a.kind = ActionArgKind::Float;
        a.floatValue = v;
        return a;
    }
    static ActionArgument String(std::string v) {
        ActionArgument a;
        a.kind = ActionArgKind::String;
        a.stringValue = std::move(v);
        return a;
    }
    static ActionArgument Enum(int value, std::string name) {
        ActionArgument a;
        a.kind = ActionArgKind::Enum;
        a.intValue = value;
        a.stringValue = std::move(name);
        return a;
    }
};

}  // namespace engine::ui
