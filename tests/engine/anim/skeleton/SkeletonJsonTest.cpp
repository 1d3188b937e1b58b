// Reading skeleton files: the fixture's content, refusals that name the file
// and the JSON path, and the shipped figures.
#include "engine/anim/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

#include <string>

#include "SkeletonFixture.h"
#include "support/TestSupport.h"

namespace {

using engine::SkeletonJson;

TEST(SkeletonJson, ReadsBonesSlotsSkinsAndAnimations) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->name, "figure");
    ASSERT_EQ(data->bones.size(), 3u);
    // The arm is the third bone and names body as its parent; body is second, so the stored index
    // is 1.
    EXPECT_EQ(data->bones[2].parentIndex, 1);
    EXPECT_FLOAT_EQ(data->bones[2].rotation, 90.0f);
    ASSERT_EQ(data->slots.size(), 3u);
    EXPECT_EQ(data->slots[0].attachmentName, "torso");
    // The hand slot declares no attachment, which reads back as an empty name and is not refused.
    EXPECT_EQ(data->slots[2].attachmentName, "");
    ASSERT_EQ(data->GetSkins().size(), 5u);  // file order, default included
    EXPECT_EQ(data->GetSkins()[1]->name(), "Species/A");
    ASSERT_TRUE(data->defaultSkin);
    // Slot 0 is back. The attachment is looked up by slot index and name together, not by name
    // alone.
    const auto* torso = data->FindSkin("Species/A")->GetAttachment(0, "torso");
    ASSERT_NE(torso, nullptr);
    EXPECT_EQ(torso->material, "Test_Body");
    EXPECT_FLOAT_EQ(data->FindSkin("Hand/Stick")->GetAttachment(2, "item")->x, 0.25f);
    EXPECT_FLOAT_EQ(data->FindAnimation("Wave")->duration, 1.0f);  // from its last key
    // Still has no timelines, so its length can only come from the declared duration.
    EXPECT_FLOAT_EQ(data->FindAnimation("Still")->duration, 2.0f);
    // Names the skeleton does not have give a null result here and for the skin below.
    EXPECT_EQ(data->FindAnimation("Dance"), nullptr);
    EXPECT_FALSE(data->FindSkin("Eyes/Square"));
}

// Each row breaks one thing and must give no data, plus an error holding both the file name and
// the place of the fault.
TEST(SkeletonJson, RefusesBrokenFilesNamingTheFileAndPath) {
    // Valid fragments without outer braces. Rows join them as "{" + bones + "," + slots and then
    // append a tail that starts with a comma and closes the object, so the tail holds the only
    // fault.
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "body", "parent": "root"}])";
    const std::string slots = R"("slots": [{"name": "back", "bone": "body"}])";
    struct Case {
        std::string text;
        // Matched as a substring, so a row may give just the start of a message, as the one ending
        // in "is outside" does.
        std::string expected;
    };
    const Case cases[] = {
        {"{\n  \"bones\": [", "invalid JSON: parse error at line 2, column 13"},
        {"[]", "/: expected an object"},
        {R"({"slots": []})", "/bones: missing"},
        {R"({"bones": []})", "/bones: a skeleton needs at least one bone"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "/bones/0/parent: unknown bone 'b'"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "/bones/1/name: duplicate bone"},
        {R"({"bones": [{"name": "a", "lenght": 2}]})", "/bones/0/lenght: unknown field"},
        {R"({"bones": [{"name": "a", "x": "1"}]})", "/bones/0/x: expected a number"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "hip"}]})",
         "/slots/0/bone: unknown bone 'hip'"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "#12345"}]})",
         "/slots/0/color: expected \"#RRGGBB\""},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "#GG0000"}]})",
         "/slots/0/color: not a hexadecimal colour"},
        {"{" + bones + "," + slots + R"(, "skins": [{"name": "A", "attachments": {"tail": {}}}]})",
         "/skins/0/attachments/tail: unknown slot 'tail'"},
        {"{" + bones + "," + slots + R"(, "skins": [{"name": "Eyes/Round"}, {"name": "Eyes/Round"}]})",
         "/skins/1/name: duplicate skin"},
        {"{" + bones + "," + slots +
             R"(, "skins": [{"name": "Eyes/Round", "attachments": {"back": {"a": {}}}}]})",
         "/skins/0/attachments/back/a/sprite: missing"},
        {"{" + bones + "," + slots +
             R"(, "skins": [{"name": "A", "attachments": {"back": {"a": {"sprite": "../../etc/passwd"}}}}]})",
         "/skins/0/attachments/back/a/sprite: resource path '../../etc/passwd' may not contain '..'"},
        {"{" + bones + "," + slots + R"(, "animations": {"Idle": {"bones": {"hip": {}}}}})",
         "/animations/Idle/bones/hip: unknown bone 'hip'"},
        {"{" + bones + "," + slots +
             R"(, "animations": {"Idle": {"bones": {"body": {"rotate": [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}}}}})",
         "/animations/Idle/bones/body/rotate/1/time: key times must not decrease"},
        {"{" + bones + "," + slots +
             R"(, "animations": {"Idle": {"bones": {"body": {"rotate": [{"time": 0}]}}}}})",
         "/animations/Idle/bones/body/rotate/0/angle: missing"},
        {"{" + bones + "," + slots + R"(, "animations": {"Idle": {"bones": {"body": {"rotate": []}}}}})",
         "/animations/Idle/bones/body/rotate: a timeline needs at least one key"},
        {"{" + bones + "," + slots +
             R"(, "animations": {"Idle": {"duration": 0.5, "bones": {"body": {"translate": [{"time": 1}]}}}}})",
         "/animations/Idle/duration: duration 0.5 is shorter than the last key at 1"},
        {"{" + bones + "," + slots +
             R"(, "animations": {"Idle": {"slots": {"back": {"attachment": [{"time": 0, "name": 3}]}}}}})",
         "/animations/Idle/slots/back/attachment/0/name: expected a string or null"},
        {"{" + bones + "," + slots +
             R"(, "animations": {"Idle": {"slots": {"back": {"attachment": [{"time": -1, "name": null}]}}}}})",
         "/animations/Idle/slots/back/attachment/0/time: value -1 is outside"},
    };
    for (const auto& c : cases) {
        // Prints the row's JSON with a failure, since the rows share the same assertions.
        SCOPED_TRACE(c.text);
        const auto result = SkeletonJson::Parse(c.text, "Skeletons/broken.json");
        // A refused file yields no partly built skeleton.
        EXPECT_FALSE(result.data);
        // The name passed to Parse comes back as a prefix ending in a colon. It is checked apart
        // from the path, so a row need not repeat it.
        EXPECT_NE(result.error.find("Skeletons/broken.json: "), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

// Error paths follow JSON Pointer escaping, where a slash inside a key is written ~1. The slashed
// key here is the attachment name "a/b", which must appear as a~1b; unescaped, it would read as a
// step "a" followed by a step "b". The skin itself appears by its index, 0. The number given for
// sprite is what triggers the error.
TEST(SkeletonJson, SkinNamesWithSlashesStayOneStepOfTheErrorPath) {
    const auto result = SkeletonJson::Parse(
        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
            "skins": [{"name": "x", "attachments": {"s": {"a/b": {"sprite": 1}}}}]})",
        "f.json");
    EXPECT_NE(result.error.find("/skins/0/attachments/s/a~1b/sprite: expected a string"), std::string::npos)
        << result.error;
}

TEST(SkeletonJson, MissingFileIsAnErrorNotACrash) {
    // The first argument is the path to open and the second is the name used in messages, so the
    // error shows the second.
    const auto result = SkeletonJson::ReadFile("/nonexistent/skeleton.json", "Skeletons/none.json");
    EXPECT_FALSE(result.data);
    EXPECT_NE(result.error.find("Skeletons/none.json: cannot open"), std::string::npos);
}

}  // namespace
