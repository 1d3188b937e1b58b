/*
 * Holds one skeleton as JSON text and a loader that passes it through the same parser the engine
 * code uses, so tests need no file on disk. Tests address its parts by position as well as by
 * name: bones root, body, arm are 0, 1, 2 and slots back, eyes, hand are 0, 1, 2. Reordering or
 * inserting entries therefore breaks expectations elsewhere.
 */
#pragma once
// A small figure for the skeleton tests: three bones, three slots, a default
// skin and a few costume skins, and short animations with round numbers.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/anim/skeleton/SkeletonData.h"
#include "engine/anim/skeleton/SkeletonJson.h"

namespace skeletontest {

// The gaps matter as much as the values. Species/B has no eyes, the default skin covers only the
// back slot, hand names no attachment, and Wave gives no duration while Still has no keys.
inline constexpr std::string_view kFigureJson = R"({
  "name": "figure",
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 1},
    {"name": "arm", "parent": "body", "x": 0.5, "rotation": 90}
  ],
  "slots": [
    {"name": "back", "bone": "body", "attachment": "torso"},
    {"name": "eyes", "bone": "body", "attachment": "eyes", "color": "#FFFFFF"},
    {"name": "hand", "bone": "arm"}
  ],
  "skins": [
    {"name": "default", "attachments": {"back": {"torso": {"sprite": "Art/Test/torso_plain"}}}},
    {"name": "Species/A", "attachments": {
       "back": {"torso": {"sprite": "Art/Test/torso_a", "material": "Test_Body"}},
       "eyes": {"eyes": {"sprite": "Art/Test/eyes_a"}}}},
    {"name": "Species/B", "attachments": {"back": {"torso": {"sprite": "Art/Test/torso_b", "material": "Test_Body"}}}},
    {"name": "Eyes/Round", "attachments": {"eyes": {
       "eyes": {"sprite": "Art/Test/eyes_round", "material": "Test_Pupil"},
       "eyes_closed": {"sprite": "Art/Test/eyes_closed"}}}},
    {"name": "Hand/Stick", "attachments": {"hand": {"item": {"sprite": "Art/Test/stick", "x": 0.25}}}}
  ],
  "animations": {
    "Wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "Hop": {"duration": 0.5, "bones": {"body": {
       "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 1}],
       "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 2, "y": 0.5}]}}},
    "Blink": {"duration": 1, "slots": {"eyes": {
       "attachment": [{"time": 0.25, "name": "eyes_closed"}, {"time": 0.5, "name": "eyes"}],
       "color": [{"time": 0, "color": "#FFFFFF"}, {"time": 1, "color": "#000000"}]}}},
    "Hide": {"duration": 0.2, "slots": {"hand": {"attachment": [{"time": 0, "name": null}]}}},
    "Still": {"duration": 2}
  }
})";

// Returns null when parsing fails, so callers assert on the result before using it.
inline std::shared_ptr<engine::SkeletonData> LoadFigure() {
    auto result = engine::SkeletonJson::Parse(kFigureJson, "Skeletons/figure.json");
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(result.data) << result.error;
    return result.data;
}

}  // namespace skeletontest
