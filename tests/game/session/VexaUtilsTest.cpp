/*
 * Checks the VexaUtils helpers in three groups: CSV text cut into rows, the names, layers and
 * parents of objects in a world, and touch queries. The CSV tests pass text straight in and need
 * no world. The other two build a World of their own, so no objects or touches carry over between
 * tests. The touch test feeds a scripted source into the Input service and ticks the world after
 * each change before it asks anything.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/session/VexaUtils.h"

using namespace engine;
namespace VU = game::VexaUtils;
using Rows = VU::CSV::Rows;

TEST(VexaUtilsCsv, SplitsRowsBelowTheHeader) {
    struct Case {
        const char* what;
        std::string text;
        bool tabs;
        Rows expected;
    };
    // The first line of each text is a header and yields no row. Only lines of zero length are
    // skipped, and that is decided before the carriage return comes off: in "h\r\na\r\n\r\nb" the
    // third line still holds "\r", so it survives and turns into one empty field.
    const std::vector<Case> cases = {
        {"plain rows", "h1,h2\na,b\nc,d", false, {{"a", "b"}, {"c", "d"}}},
        {"empty middle field", "h\na,,b\n", false, {{"a", "", "b"}}},
        {"empty lines skipped", "h\n\na\n\n\nb\n", false, {{"a"}, {"b"}}},
        {"windows line ends lose their carriage return", "h\r\na,b\r\nc\r\n", false, {{"a", "b"}, {"c"}}},
        {"a lone carriage return is a row with one empty field",
         "h\r\na\r\n\r\nb",
         false,
         {{"a"}, {""}, {"b"}}},
        {"tabs: commas are ordinary", "h\ta\nx,y\tz\n", true, {{"x,y", "z"}}},
        {"no trimming", "h\n a , b \n", false, {{" a ", " b "}}},
        {"trailing separator gives an empty last field", "h\na,\n", false, {{"a", ""}}},
    };
    for (const auto& c : cases) {
        auto rows = VU::CSV::PopulateFromCSV("Table", c.text, c.tabs);
        // Must stop the test here, because the next line dereferences the optional.
        ASSERT_TRUE(rows.has_value()) << c.what;
        EXPECT_EQ(*rows, c.expected) << c.what;
    }
}

TEST(VexaUtilsCsv, NoDataRowsLogsAnErrorAndGivesNothing) {
    for (const char* text : {"header only", "header\n\n\n", ""}) {
        // A new capture for each text, so a message logged for an earlier one cannot satisfy the
        // check.
        LogCapture capture;
        EXPECT_FALSE(VU::CSV::PopulateFromCSV("CSVs/Empty", text, false).has_value()) << text;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "There was no data in this CSV: CSVs/Empty")) << text;
    }
}

TEST(VexaUtilsTransforms, FullNamesLayersAndChildren) {
    World world;
    GameObject& root = world.CreateGameObject("Root");
    GameObject& mid = world.CreateGameObject("Mid", &root.transform());
    GameObject& leaf = world.CreateGameObject("Leaf", &mid.transform());
    EXPECT_EQ(VU::Transforms::GetFullName(&leaf), "Root/Mid/Leaf");
    EXPECT_EQ(VU::Transforms::GetFullName(&root.transform()), "Root");
    // The cast picks the overload: GetFullName takes transforms as well, so a bare nullptr would
    // be ambiguous.
    EXPECT_EQ(VU::Transforms::GetFullName(static_cast<const GameObject*>(nullptr)), "");

    // With Mid inactive, the layer reaches Leaf only if the recursion also goes through inactive
    // children.
    mid.SetActive(false);
    VU::Transforms::SetLayerRecursively(root, 5);
    EXPECT_EQ(leaf.layer(), 5);

    // The odd position and scale tell a real reset from a plain change of parent. Keeping local
    // values would leave Leaf at (9, 9, 0), and keeping its world place would give (9 - 3) / 2 = 3
    // on x and y.
    GameObject& other = world.CreateGameObject("Other");
    other.transform().SetLocalPosition({3, 3, 0});
    other.transform().SetLocalScale({2, 2, 2});
    leaf.transform().SetLocalPosition({9, 9, 0});
    VU::Transforms::ParentAndResetTransform(leaf.transform(), other.transform());
    EXPECT_EQ(leaf.transform().parent(), &other.transform());
    EXPECT_EQ(leaf.transform().localPosition(), VU::Consts::Vec3Zero);
    EXPECT_EQ(leaf.transform().localScale(), VU::Consts::Vec3One);

    world.CreateGameObject("A", &root.transform());
    world.CreateGameObject("B", &root.transform());
    VU::Transforms::RemoveAllChildren(root.transform());
    // Destruction is deferred, so the children are counted after the flush. Leaf survives because
    // it moved to Other before Root was emptied.
    world.FlushDestroyed();
    EXPECT_EQ(root.transform().childCount(), 0);
    EXPECT_NE(world.FindByPath("Other/Leaf"), nullptr);
}

TEST(VexaUtilsInput, OneFingerTwoFingersAndNone) {
    World world;
    auto source = std::make_unique<ScriptedInputSource>();
    // Taken before the move below empties the unique_ptr. The service then owns the source, so
    // this reference is good only as long as the service lives.
    ScriptedInputSource& script = *source;
    engine::Input& input = world.AddService<engine::Input>(std::move(source));
    namespace In = VU::Input;
    Vec3 pos;

    world.Tick(0.016f);
    EXPECT_TRUE(In::JustTouchedUp(input));  // no touch: every such frame
    EXPECT_FALSE(In::IsTouching(input));

    script.Press(0, {100, 200});
    world.Tick(0.016f);
    EXPECT_TRUE(In::JustTouchedDown(input));
    EXPECT_TRUE(In::IsTouching(input));
    EXPECT_TRUE(In::GetTouchPosition(input, pos));
    EXPECT_EQ(pos, Vec3(100, 200, 0));

    world.Tick(0.016f);
    EXPECT_FALSE(In::JustTouchedDown(input));  // only in its first frame
    EXPECT_TRUE(In::IsTouching(input));

    // Two fingers: none of the single-touch answers hold, the last position stays.
    script.Press(1, {500, 50});
    world.Tick(0.016f);
    EXPECT_EQ(In::GetTouchCount(input), 2);
    EXPECT_FALSE(In::IsTouching(input));
    EXPECT_FALSE(In::JustTouchedDown(input));
    EXPECT_FALSE(In::JustTouchedUp(input));
    EXPECT_FALSE(In::GetTouchPosition(input, pos));
    EXPECT_EQ(pos, Vec3(100, 200, 0));
}
