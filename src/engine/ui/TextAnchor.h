/*
 * Pairs each text setting with a table of its names and splits an anchor into a column and a row
 * by arithmetic on its number. The EnumMembers overloads ignore the value passed in; its type
 * alone picks the table. The tables are static, so the returned spans stay valid after the call.
 */
#pragma once
// Alignment and overflow settings of UI text.
#include <span>

#include "engine/assets/EnumMembers.h"

namespace engine::ui {

// The order matters: three anchors per row, left to right, rows from top to bottom. MiddleRight is
// 5, so its column is 5 % 3 = 2 and its row is 5 / 3 = 1. Reordering breaks both helpers.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The compiler does not compare this table with the enum, so a new enumerator needs an entry added
// by hand.
inline std::span<const EnumMember<TextAnchor>> EnumMembers(TextAnchor) {
    static constexpr EnumMember<TextAnchor> kMembers[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
    return kMembers;
}

// 0 left, 1 centre, 2 right.
inline int HorizontalPart(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
// 0 top, 1 middle, 2 bottom.
inline int VerticalPart(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

// These are separate choices, so a test for bold has to accept both Bold and BoldAndItalic, as
// Text::Input does.
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

inline std::span<const EnumMember<FontStyle>> EnumMembers(FontStyle) {
    static constexpr EnumMember<FontStyle> kMembers[] = {{FontStyle::Normal, "Normal"},
                                                         {FontStyle::Bold, "Bold"},
                                                         {FontStyle::Italic, "Italic"},
                                                         {FontStyle::BoldAndItalic, "BoldAndItalic"}};
    return kMembers;
}

// Text::Layout passes the rectangle's width as the wrap width for Wrap and 0 for Overflow.
enum class HorizontalWrapMode { Wrap, Overflow };

inline std::span<const EnumMember<HorizontalWrapMode>> EnumMembers(HorizontalWrapMode) {
    static constexpr EnumMember<HorizontalWrapMode> kMembers[] = {{HorizontalWrapMode::Wrap, "Wrap"},
                                                                  {HorizontalWrapMode::Overflow, "Overflow"}};
    return kMembers;
}

// With Overflow the lines are all kept, and the block may reach beyond the rectangle.
enum class VerticalWrapMode { Truncate, Overflow };

inline std::span<const EnumMember<VerticalWrapMode>> EnumMembers(VerticalWrapMode) {
    static constexpr EnumMember<VerticalWrapMode> kMembers[] = {{VerticalWrapMode::Truncate, "Truncate"},
                                                                {VerticalWrapMode::Overflow, "Overflow"}};
    return kMembers;
}

}  // namespace engine::ui
