// Reading state machines from their JSON form: a full document, and broken
// ones refused with the source and the JSON path of the fault.
#include "engine/anim/AnimatorControllerLoader.h"

#include "engine/anim/AnimatorControllerLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// One document covers the main forms: a clip shared by name and one written inline, a state named
// before it is declared, and a second layer that leaves nearly everything to defaults. The checks
// then follow each name to the index the loader turned it into.
TEST(AnimatorControllerLoader, ReadsParametersClipsLayersAndTransitions) {
    const char* text = R"({
      "comment": "a chest",
      "parameters": [
        {"name": "Tap", "type": "trigger"}, {"name": "open", "type": "bool", "default": true},
        {"name": "rate", "type": "float", "default": 1.5}, {"name": "stage", "type": "int", "default": 2}],
      "clips": {"Shake": {"loop": true, "tracks": [
          {"path": "Body", "property": "localRotation", "keys": [[0, -5], [0.1, 5], [0.2, -5]]}],
          "events": [{"time": 0.05, "function": "Rattle", "floatParameter": 0.5}]}},
      "layers": [
        {"name": "Base", "defaultState": "Idle", "states": [
          {"name": "Tapped", "clip": {"duration": 0.4, "tracks": [
              {"component": "Image", "property": "fillAmount", "curve": {"keys": [[0, 0], [0.4, 1]]}}]},
           "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.1}]},
          {"name": "Idle", "clip": "Shake", "speedParameter": "rate",
           "transitions": [{"to": "Tapped", "trigger": "Tap", "offset": 0.25}]}],
         "anyState": [{"to": "Idle", "conditions": [{"parameter": "stage", "mode": "notEqual", "value": 2}],
                       "canTransitionToSelf": false}]},
        {"name": "Glow", "states": [{"name": "Off"}]}]
    })";
    std::vector<std::string> errors;
    auto c = AnimatorControllerLoader::FromText(text, "Anim/Chest.json", &errors);
    // A failed load may leave the error list empty, and front() on an empty vector is undefined,
    // hence the test before it.
    ASSERT_TRUE(c) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(c->source, "Anim/Chest.json");
    ASSERT_EQ(c->parameters.size(), 4u);
    EXPECT_TRUE(c->parameters[1].defaultBool);
    EXPECT_FLOAT_EQ(c->parameters[2].defaultFloat, 1.5f);
    EXPECT_EQ(c->parameters[3].defaultInt, 2);

    ASSERT_EQ(c->layers.size(), 2u);
    const AnimatorLayer& base = c->layers[0];
    // State names become indexes into the layer's own list. "Idle" is written second, so it is 1;
    // the Glow layer names no default and gets its first state, 0.
    EXPECT_EQ(base.defaultState, 1);
    EXPECT_EQ(c->layers[1].defaultState, 0);
    const AnimatorState& idle = base.states[1];
    // "rate" is the third entry of the parameters, so index 2. These indexes follow the order in
    // the document, so moving a parameter in the text above changes the expected numbers.
    EXPECT_EQ(idle.speedParameter, 2);
    ASSERT_NE(c->StateClip(idle), nullptr);
    // No duration given: the clip lasts until its last key.
    EXPECT_FLOAT_EQ(c->StateClip(idle)->duration, 0.2f);
    EXPECT_TRUE(c->StateClip(idle)->loop);
    EXPECT_FLOAT_EQ(c->StateClip(idle)->events[0].floatParameter, 0.5f);
    ASSERT_EQ(idle.transitions.size(), 1u);
    EXPECT_EQ(idle.transitions[0].destination, 0);
    EXPECT_FLOAT_EQ(idle.transitions[0].offset, 0.25f);
    // The short form "trigger": "Tap" is turned into an ordinary condition on parameter 0, so a
    // transition has one list of conditions however it was written.
    ASSERT_EQ(idle.transitions[0].conditions.size(), 1u);
    EXPECT_EQ(idle.transitions[0].conditions[0].parameter, 0);

    const AnimatorState& tapped = base.states[0];
    ASSERT_NE(c->StateClip(tapped), nullptr);
    // The track gives a component and a single curve but no type, and is read as one float on that
    // component.
    EXPECT_EQ(c->StateClip(tapped)->tracks[0].target, AnimatedProperty::ComponentFloat);
    // The document has no flag for this: giving "exitTime" at all is what sets hasExitTime.
    EXPECT_TRUE(tapped.transitions[0].hasExitTime);
    EXPECT_FALSE(base.anyStateTransitions[0].canTransitionToSelf);
    EXPECT_EQ(base.anyStateTransitions[0].conditions[0].mode, AnimatorConditionMode::NotEqual);

    EXPECT_FLOAT_EQ(c->StateDuration(c->layers[1].states[0]), 1.0f);  // no clip: one second
}

// Four tracks show how plain key lists become one curve per channel, and how the channel mask
// records which channels a track drives. Bit 0 is the first channel, so red or x, and bit 3 is
// alpha.
TEST(AnimatorControllerLoader, LinearKeysBecomeExactLinesAndColoursGetAlpha) {
    const char* text = R"({
      "clips": {"C": {"tracks": [
        {"component": "SpriteRenderer", "property": "color", "keys": [[0, 1, 0, 0], [2, 0, 1, 0]]},
        {"component": "SpriteRenderer", "property": "color", "type": "color",
         "curves": {"a": [[0, 0], [1, 1]]}},
        {"property": "localScale", "keys": [[0, 1, 1], [1, 3, 2], [2, 3, 0]]},
        {"property": "active", "keys": [[0, 0], [1, 1]]}]}},
      "layers": [{"states": [{"name": "S", "clip": "C"}]}]
    })";
    auto c = AnimatorControllerLoader::FromText(text, "t");
    ASSERT_TRUE(c);
    const auto& tracks = c->clips[0].tracks;
    ASSERT_EQ(tracks.size(), 4u);
    // Neither a type nor a fourth value is given here: the property and its three values per key
    // are enough to make it a colour, and alpha is filled in as a constant 1, which is why all
    // four mask bits are set.
    EXPECT_EQ(tracks[0].target, AnimatedProperty::ComponentColor);
    EXPECT_EQ(tracks[0].channelMask, 0b1111);
    // Red falls from 1 to 0 over two seconds, so a quarter of the way it is 0.75. A curve flat at
    // both ends would still be at 0.84375 there, so this tells a straight line from an eased one.
    EXPECT_NEAR(tracks[0].channels[0].Evaluate(0.5f), 0.75f, 1e-6f);
    EXPECT_FLOAT_EQ(tracks[0].channels[3].Evaluate(1), 1);
    EXPECT_EQ(tracks[1].target, AnimatedProperty::ComponentColor);
    // Only curve "a" is given, so only bit 3 is set. Unlike the key list above, separate curves do
    // not fill in the channels left out.
    EXPECT_EQ(tracks[1].channelMask, 0b1000);
    EXPECT_EQ(tracks[2].channelMask, 0b011);  // x and y only: z left alone
    EXPECT_NEAR(tracks[2].channels[0].Evaluate(0.25f), 1.5f, 1e-6f);
    // Y climbs from 1 to 2 and then drops to 0, so the key at time 1 needs a slope of 1 coming in
    // and -2 going out. One slope shared by both sides would bend the lines; halfway down the
    // second one the value is exactly 1.
    EXPECT_NEAR(tracks[2].channels[1].Evaluate(1.5f), 1.0f, 1e-6f);
    // Activity steps at key times, never by halves.
    EXPECT_FLOAT_EQ(tracks[3].channels[0].Evaluate(0.99f), 0);
    EXPECT_FLOAT_EQ(tracks[3].channels[0].Evaluate(1), 1);
    // With no duration written, the clip lasts until the latest key of all its tracks: two of them
    // stop at 1, the others at 2.
    EXPECT_FLOAT_EQ(c->clips[0].duration, 2);
}

// Each row holds one fault and a piece of the message it must cause, either the JSON path or the
// wording. A refused document gives a null controller, at least one error, and the same number of
// error lines in the log.
TEST(AnimatorControllerLoader, RefusesBrokenDocumentsNamingSourceAndPath) {
    // Wraps a layer's states (and optional extras) into a document.
    auto doc = [](const std::string& states, const std::string& extra = "") {
        // The extra text goes in front of "layers" inside the same object, so it must end with its
        // own comma, as the parameter strings below do.
        return "{" + extra + R"("layers": [{"states": )" + states + "}]}";
    };
    const std::string trigger =
        R"("parameters": [{"name": "Go", "type": "trigger"}, {"name": "n", "type": "int"}],)";
    struct Case {
        std::string text;
        const char* fragment;
    };
    // The first row also pins the position reported by the JSON parser: after the brace, "n" could
    // begin null, so the fault is found at the "o", column 3. Several later rows differ only in
    // whether parameters are passed: trigger "Go" fails because nothing declares it, while "n" is
    // declared but is an int.
    const Case cases[] = {
        {"{not json", "invalid JSON: parse error at line 1, column 3"},
        {"[]", "must be an object"},
        {R"({"layers": []})", "/layers"},
        {R"({"layer": [], "layers": [{"states": [{"name": "A"}]}]})", "/layer: unknown field"},
        {doc(R"([])"), "/layers/0/states"},
        {doc(R"([{"name": ""}])"), "/layers/0/states/0"},
        {doc(R"([{"name": "A"}, {"name": "A"}])"), "appears twice"},
        {doc(R"([{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}])"),
         "/states/0/transitions/0/to"},
        {doc(R"([{"name": "A", "transitions": [{"to": "A"}]}])"), "needs an exit time"},
        {doc(R"([{"name": "A", "transitions": [{"to": "A", "trigger": "Go"}]}])"), "/transitions/0/trigger"},
        {doc(R"([{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "n", "mode": "if"}]}]}])",
             trigger),
         "/conditions/0/mode"},
        {doc(R"([{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "n", "mode": "less"}]}]}])",
             trigger),
         "/conditions/0/value"},
        {doc(R"([{"name": "A", "transitions": [{"to": "A", "trigger": "n"}]}])", trigger),
         "no trigger parameter"},
        {doc(R"([{"name": "A", "clip": "Nope"}])"), "/states/0/clip"},
        {doc(R"([{"name": "A", "speed": "fast"}])"), "/states/0/speed"},
        {doc(R"([{"name": "A"}])",
             R"("parameters": [{"name": "x", "type": "trigger"}, {"name": "x", "type": "bool"}],)"),
         "declared twice"},
        {doc(R"([{"name": "A"}])", R"("parameters": [{"name": "x", "type": "string"}],)"),
         "/parameters/0/type"},
        {doc(R"([{"name": "A", "clip": {"tracks": [{"property": "localScale", "curve": [[0, 1]]}]}}])"),
         "several channels"},
        {doc(R"([{"name": "A", "clip": {"tracks": [{"property": "alpha", "keys": [[0, 1]]}]}}])"),
         "/clip/tracks/0/component"},
        {doc(R"([{"name": "A", "clip": {"tracks": [{"property": "localPosition", "keys": [[1, 0, 0], [0, 1, 1]]}]}}])"),
         "time order"},
        {doc(R"([{"name": "A", "clip": {"tracks": [{"property": "localPosition", "keys": [[0, 1]]}]}}])"),
         "/clip/tracks/0/keys/0"},
        {doc(R"([{"name": "A", "clip": {"tracks": [{"property": "active"}]}}])"), "exactly one of"},
        {doc(R"([{"name": "A", "clip": {"tracks": [{"property": "active", "component": "Image", "keys": [[0, 1]]}]}}])"),
         "belongs to GameObject"},
        {doc(R"([{"name": "A", "clip": {"duration": 0.5, "events": [{"time": 0.7, "function": "F"}]}}])"),
         "/clip/events/0/time"},
        {doc(R"([{"name": "A", "clip": {"events": [{"time": 0.1}]}}])"), "/clip/events/0/function"},
        {doc(R"([{"name": "A", "clip": {"duration": -1}}])"), "/clip/duration"},
        {doc(R"([{"name": "A", "clip": {"loops": true}}])"), "/clip/loops: unknown field"},
        {R"({"layers": [{"defaultState": "Z", "states": [{"name": "A"}]}]})", "/layers/0/defaultState"},
        {R"({"layers": [{"states": [{"name": "A"}], "anyState": [{"to": "A", "exitTime": 1}]}]})",
         "/anyState/0/exitTime: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> errors;
        // The capture has to exist before the load to see its messages. It is made anew for each
        // row, so the count below holds that row's errors alone.
        LogCapture capture;
        EXPECT_EQ(AnimatorControllerLoader::FromText(c.text, "Anim/Broken.json", &errors), nullptr);
        ASSERT_FALSE(errors.empty());
        bool found = false;
        // Every message must start with the source name, but only one has to hold the fragment,
        // since a single fault may lead to more than one message.
        for (const auto& e : errors) {
            EXPECT_EQ(e.rfind("Anim/Broken.json: ", 0), 0u) << e;
            if (e.find(c.fragment) != std::string::npos) found = true;
        }
        EXPECT_TRUE(found) << errors.front();
        EXPECT_EQ(capture.Count(LogLevel::Error), static_cast<int>(errors.size()));
    }
}

TEST(AnimatorControllerLoader, MissingFileIsAnErrorNotACrash) {
    std::vector<std::string> errors;
    EXPECT_EQ(AnimatorControllerLoader::FromFile("/nonexistent/Anim/None.json", &errors), nullptr);
    // Exactly one error, naming the file, so a missing file is not also reported as broken JSON.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("None.json"), std::string::npos);
}

// Every state machine the game ships must load cleanly.
TEST(AnimatorControllerLoader, ShippedAssetsLoad) {
    const auto dir = testsupport::AssetDir() / "Anim";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    // Counts the files tried, so that a folder without any JSON fails at the end instead of
    // passing with nothing checked.
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        std::vector<std::string> errors;
        EXPECT_TRUE(AnimatorControllerLoader::FromFile(entry.path(), &errors));
        // Reports each loader message as its own failure, so one run shows all the faults of a
        // file.
        for (const auto& e : errors) ADD_FAILURE() << e;
        ++loaded;
    }
    EXPECT_GT(loaded, 0);
}

}  // namespace

// The shipped state machines read ahead of play: every file once; a second
// pass reads nothing and the cached controller is the one handed out.
TEST(AnimatorControllerLibraryFolder, ReadsEveryShippedStateMachineOnceAhead) {
    // A new library starts with nothing cached, which the first count relies on. Names are
    // relative to the asset folder, and Get takes them without the .json ending.
    engine::AnimatorControllerLibrary library(testsupport::AssetDir());
    EXPECT_GE(library.LoadFolder("Anim"), 5);
    // LoadFolder returns how many files it read on this call, not how many are held, so a repeat
    // gives 0.
    EXPECT_EQ(library.LoadFolder("Anim"), 0);
    auto heart = library.Get("Anim/EnemyHeart");
    EXPECT_TRUE(heart);
    EXPECT_EQ(library.Get("Anim/EnemyHeart"), heart);
}
