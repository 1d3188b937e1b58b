// The level-content check behind `hoprun check-assets`: the shipped content
// passes, and each kind of broken kit or milestone table is reported in one
// clear line.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "app/ComponentRegistration.h"
#include "app/KitValidation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/LevelTestWorld.h"
#include "game/level/Obstacle.h"
#include "game/level/Pickup.h"
#include "game/session/LevelKit.h"
#include "support/HeadlessGame.h"

namespace {

using app::KitValidation;
using leveltest::LevelTestWorld;

// Looks for a piece of a message rather than the whole, so the tests do not depend on the rest of
// its wording. An empty list contains nothing.
bool AnyContains(const std::vector<std::string>& lines, const std::string& fragment) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

// Puts each problem on its own line for a failure message.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Component types are registered before the check, as the templates it loads name them. A problem
// in shipped content fails here with its full text.
TEST(KitValidation, TheShippedLevelContentPasses) {
    app::RegisterAllComponents();
    const std::vector<std::string> problems = app::CheckLevelContent(testsupport::AssetDir());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// The rules of the shipped content, read once.
const KitValidation::Rules& ShippedRules() {
    // Read at the first call and shared by the tests after it. If reading fails, the failure shows
    // up in whichever test called first, and the later ones go on with the same incomplete rules.
    static const KitValidation::Rules rules = [] {
        std::vector<std::string> problems;
        KitValidation::Rules r = KitValidation::Rules::FromAssets(testsupport::AssetDir(), problems);
        EXPECT_TRUE(problems.empty()) << Joined(problems);
        return r;
    }();
    return rules;
}
// Nothing of the shipped content's check is skipped for want of data.
TEST(KitValidation, TheShippedRulesLeaveNothingUnchecked) {
    // Rules that could not be read are left unchecked, so a missing one would make kits pass
    // without being examined. A negative layer, an empty hop and an empty list are the signs of
    // that.
    const KitValidation::Rules& rules = ShippedRules();
    EXPECT_GE(rules.platformLayer, 0);
    EXPECT_GE(rules.obstacleLayer, 0);
    EXPECT_GE(rules.pickupLayer, 0);
    EXPECT_TRUE(rules.hop.has_value());
    EXPECT_FALSE(rules.soundItems.empty());
    EXPECT_FALSE(rules.pooledFX.empty());
}

// How far up the next platform may be: the character template's jumpHeight.
float Reach() {
    // Gives 0 when the hop is unknown. A test that builds a step from it should first make sure it
    // is above 0.
    return ShippedRules().hop ? ShippedRules().hop->reach : 0.0f;
}

// A kit of `columns` static platforms at height 0, its pivots in place;
// each case then breaks one thing.
struct KitUnderTest {
    // The world comes first because the constructor builds everything in it. The pointers below it
    // refer to objects that live in that world and are not owned here.
    LevelTestWorld t;
    engine::GameObject* root = nullptr;
    game::LevelKit* kit = nullptr;
    std::vector<engine::GameObject*> platforms;

    explicit KitUnderTest(int columns = 5) {
        root = &t.world.CreateGameObject("Kit");
        root->SetActive(false);
        kit = &root->AddComponent<game::LevelKit>();
        // Pivots hang under the kit's root, so their positions are in the kit's own coordinates.
        auto pivot = [&](const char* name, engine::Vec3 p) {
            auto& go = t.world.CreateGameObject(name, &root->transform());
            go.transform().SetLocalPosition(p);
            return &go;
        };
        kit->startPivot = pivot("StartPivot", {0, 0, 0});
        // The end pivot stands one column past the last platform: with 5 columns the platforms are
        // at 0 to 4 and the pivot is at 5.
        kit->endPivot = pivot("EndPivot", {float(columns), 0, 0});
        kit->spawnPivot = pivot("SpawnPivot", {0, 0.5f, 0});
        // The platform at index c stands in column c, and the cases below rely on that when they
        // pick a platform to break.
        for (int c = 0; c < columns; ++c) Add("P" + std::to_string(c), {float(c), 0, 0});
    }
    // Hangs a test platform under the root, as only what is in the kit's tree belongs to the kit.
    // It is appended to the list, so a platform added later has an index that says nothing about
    // its column.
    engine::GameObject& Add(const std::string& name, engine::Vec3 local) {
        engine::GameObject& p = t.Platform(name, local);
        p.transform().SetParent(&root->transform(), false);
        platforms.push_back(&p);
        return p;
    }
    // Works on a copy of the shipped rules. Layers and hop stay as shipped, while sounds and
    // effects are swapped for short fixed lists, so the cases know exactly which names exist.
    // SFX_Nope and SFX_Ouch are unknown, for instance, and BeachPlatformCrumble has no pool.
    std::vector<std::string> Check() const {
        KitValidation::Rules rules = ShippedRules();
        rules.soundItems = {"SFX_Block_Move_Start", "SFX_Block_Move_Stop", "SFX_Player_Impact_Gen"};
        rules.pooledFX = {services::FXTypes::CoinPickup, services::FXTypes::SmokePuff};
        rules.assetRoot = testsupport::AssetDir();
        return KitValidation::CheckKit(*root, "Kits/Test", rules, &summary);
    }
    // A hazard as the level's templates build it: a trigger box tagged and
    // layered as an obstacle, centred at `local`.
    game::Obstacle& Hazard(const std::string& name, engine::Vec3 local) {
        // Tag, layer and trigger are all things the check insists on, and the broken cases undo
        // them one at a time. The box reaches 0.2 from its centre on each side: at height 0.15 it
        // spans -0.05 to 0.35.
        engine::GameObject& go = t.world.CreateGameObject(name, &root->transform());
        go.SetTag("Obstacle");
        go.SetLayer(ShippedRules().obstacleLayer);
        go.transform().SetLocalPosition(local);
        go.AddComponent<engine::SpriteRenderer>();
        auto& box = go.AddComponent<engine::BoxCollider2D>();
        box.SetIsTrigger(true);
        box.SetSize({0.4f, 0.4f});
        return go.AddComponent<game::Obstacle>();
    }
    // A coin (or, changed by the caller, another pickup) centred at `local`.
    game::Pickup& Coin(const std::string& name, engine::Vec3 local) {
        // The counterpart of Hazard for pickups, with a circle of radius 0.18. The effect is part
        // of a valid coin: with SmokePuff instead, the check says the coin pays nothing.
        engine::GameObject& go = t.world.CreateGameObject(name, &root->transform());
        go.SetTag("Pickup");
        go.SetLayer(ShippedRules().pickupLayer);
        go.transform().SetLocalPosition(local);
        go.AddComponent<engine::SpriteRenderer>();
        auto& circle = go.AddComponent<engine::CircleCollider2D>();
        circle.SetIsTrigger(true);
        circle.SetRadius(0.18f);
        auto& pickup = go.AddComponent<game::Pickup>();
        pickup.pickupFX = services::FXTypes::CoinPickup;
        return pickup;
    }
    // Carries `obstacle` up and down through its place on the game clock.
    static void Bob(game::Obstacle& obstacle) {
        // A hazard's mover gets by without a standingPosition, which a platform's mover must have
        // because the character lands on it.
        auto& m = obstacle.gameObject().AddComponent<game::PlatformMovement>();
        m.movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        m.distance = 2;
    }
    // Filled by Check, which is const, hence mutable. Read it only after a call to Check.
    mutable KitValidation::KitSummary summary;
};

// The starting point for all the broken kits below: if this one had a problem of its own, theirs
// would prove little.
TEST(KitValidation, AWellFormedKitPasses) {
    KitUnderTest k;
    EXPECT_TRUE(k.Check().empty()) << Joined(k.Check());
}

// Changes only the first match. When the text is not found, the ASSERT fails the test but leaves
// just this function, so the caller goes on with its text unchanged.
void Replace(std::string& text, std::string_view from, std::string_view to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// A content folder of its own: a game scene naming a character template, the
// template and a layers file, each case changing one of them.
struct SmallContent {
    // The three texts start out valid and together describe a character that can hop. Nothing is
    // on disk until Read, so a case can edit them freely before that.
    testsupport::TempDataDir dir{"kit-rules"};
    std::string scene = R"({"roots": [{"name": "GameLogic",
        "components": [{"type": "GameLogic", "characterTemplate": "Characters/Runner"}]}]})";
    std::string character = R"({"name": "Runner", "components": [
        {"type": "BoxCollider2D", "size": [0.6, 1.4], "offset": [0, 0.6]},
        {"type": "Character", "jumpHeight": 3, "hopSpeed": 4, "hopHeight": 1.25,
         "hopCurve": {"keys": [[0, 0], [0.5, 1], [1, 0]]}}]})";
    std::string layers = R"({"layers": ["Default", "Pickup", "Obstacle", "Platform"]})";

    // Writes all three files and then reads the rules back through the real loader. The rules are
    // returned by value and can be used after this object is gone.
    KitValidation::Rules Read(std::vector<std::string>& problems) const {
        const auto write = [&](const char* file, const std::string& text) {
            std::filesystem::create_directories((dir.path() / file).parent_path());
            std::ofstream(dir.path() / file) << text;
        };
        write("Scenes/Game.json", scene);
        write("Characters/Runner.json", character);
        write("Physics/layers.json", layers);
        return KitValidation::Rules::FromAssets(dir.path(), problems);
    }
};

TEST(KitValidation, TheRulesFollowTheCharacterTemplateAndTheLayersFile) {
    std::vector<std::string> problems;
    const KitValidation::Rules rules = SmallContent().Read(problems);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // A layer's number is its position in the file's list, counted from 0: Default 0, Pickup 1,
    // Obstacle 2, Platform 3.
    EXPECT_EQ(rules.platformLayer, 3);
    EXPECT_EQ(rules.obstacleLayer, 2);
    EXPECT_EQ(rules.pickupLayer, 1);
    ASSERT_TRUE(rules.hop.has_value());
    // The reach is the template's jumpHeight. It is separate from hopHeight, which only shapes the
    // arc.
    EXPECT_FLOAT_EQ(rules.hop->reach, 3);
    // 0.08 progress per fixed step: 13 steps to pass 1, landing at the 14th.
    EXPECT_FLOAT_EQ(rules.hop->seconds, 14 * engine::Time().fixedDeltaTime());
    // The arc is the curve's value times hopHeight: halfway the curve gives 1, so 1 * 1.25 = 1.25,
    // and at the end it is back at 0.
    EXPECT_FLOAT_EQ(rules.hop->Arc(0.5f), 1.25f);
    EXPECT_FLOAT_EQ(rules.hop->Arc(1), 0);
    // The body comes from the box of 0.6 by 1.4 with its centre 0.6 up. Half of 0.6 is 0.3 to each
    // side, the bottom is at 0.6 - 0.7 = -0.1 and the top at 0.6 + 0.7 = 1.3.
    EXPECT_NEAR(rules.hop->bodyHalfWidth, 0.3f, 1e-6);
    EXPECT_NEAR(rules.hop->bodyBottom, -0.1f, 1e-6);
    EXPECT_NEAR(rules.hop->bodyTop, 1.3f, 1e-6);
}

// A rule that cannot be read must do two things: leave a message, and stay empty so that the kit
// checks skip it instead of using made-up numbers.
TEST(KitValidation, RulesThatCannotBeReadAreReportedAndLeftUnchecked) {
    struct Case {
        const char* what;
        std::function<void(SmallContent&)> breakIt;
        const char* expected;
        // Whether the hop can still be worked out. A fault in the layers file must not cost the
        // hop rules, as the last case shows.
        bool hopKnown;
    };
    const Case cases[] = {
        {"no character template named",
         [](SmallContent& c) { c.scene = R"({"roots": [{"components": [{"type": "GameLogic"}]}]})"; },
         "Scenes/Game: its GameLogic names no usable characterTemplate", false},
        {"a template path out of the asset folder",
         [](SmallContent& c) {
             // A path climbing out of the asset folder is turned down like a missing name, before
             // any file is looked for.
             c.scene = R"({"roots": [{"components": [{"type": "GameLogic", "characterTemplate": "../x"}]}]})";
         },
         "names no usable characterTemplate", false},
        {"a missing template",
         [](SmallContent& c) {
             // Here the name itself is acceptable, so the message is about the file that cannot be
             // read.
             c.scene = R"({"roots": [{"components": [{"type": "GameLogic", "characterTemplate": "Nope"}]}]})";
         },
         "Nope: cannot be read", false},
        {"no jump height",
         [](SmallContent& c) { Replace(c.character, "\"jumpHeight\"", "\"jump\""); },
         "Characters/Runner: the Character's jumpHeight must be a number above 0", false},
        {"a hop that never moves",
         [](SmallContent& c) { Replace(c.character, "\"hopSpeed\": 4", "\"hopSpeed\": 0"); },
         "hopSpeed must be a number above 0", false},
        {"no body",
         [](SmallContent& c) { Replace(c.character, "BoxCollider2D", "Rigidbody2D"); },
         "has no capsule or box collider at its root", false},
        {"no pickup layer",
         [](SmallContent& c) { c.layers = R"({"layers": ["Default", "Player", "Obstacle", "Platform"]})"; },
         "Physics/layers.json: has no \"Pickup\" layer for pickup triggers", true},
    };
    // Every case gets a fresh set of texts and a folder of its own, so no damage carries over.
    for (const Case& c : cases) {
        SmallContent content;
        c.breakIt(content);
        std::vector<std::string> problems;
        const KitValidation::Rules rules = content.Read(problems);
        EXPECT_TRUE(AnyContains(problems, c.expected)) << c.what << ":\n" << Joined(problems);
        EXPECT_EQ(rules.hop.has_value(), c.hopKnown) << c.what;
    }
}

// The limit itself is allowed: from -0.5 up to Reach() - 0.5 the step is exactly Reach(). Starting
// from a lowered column keeps the upper platform half a unit lower than it would otherwise be.
TEST(KitValidation, AStepUpToWhereTheHopProbeStartsIsCrossable) {
    KitUnderTest k;
    ASSERT_GT(Reach(), 0.0f);
    k.platforms[2]->transform().SetLocalPosition({2, -0.5f, 0});
    k.platforms[3]->transform().SetLocalPosition({3, Reach() - 0.5f, 0});
    EXPECT_TRUE(k.Check().empty()) << Joined(k.Check());
}

// Each case takes the well-formed kit and spoils one thing. A spoiled kit may give further lines
// as a consequence, so the expected message only has to be among them.
TEST(KitValidation, EachBrokenKitIsReportedInOneLine) {
    struct Case {
        const char* what;
        std::function<void(KitUnderTest&)> breakIt;
        std::string expected;
    };
    // A gap is made by taking a platform out of the root's tree. The object lives on in the world,
    // but it no longer counts as part of the kit.
    const Case cases[] = {
        {"no end pivot", [](KitUnderTest& k) { k.kit->endPivot = nullptr; },
         "Make sure the endPivot is specified on a levelKit"},
        {"no start pivot", [](KitUnderTest& k) { k.kit->startPivot = nullptr; },
         "Make sure the startPivot is specified on a levelKit"},
        {"start pivot off the origin",
         [](KitUnderTest& k) {
             k.kit->startPivot->transform().SetLocalPosition({0.5f, 0, 0});
         },
         "the startPivot must be at the kit's origin"},
        {"end pivot between columns",
         [](KitUnderTest& k) {
             // Kits are laid out in whole columns, so an end at 4.5 is reported.
             k.kit->endPivot->transform().SetLocalPosition({4.5f, 0, 0});
         },
         "the endPivot must be on a whole column"},
        {"end pivot in depth",
         [](KitUnderTest& k) {
             k.kit->endPivot->transform().SetLocalPosition({5, 0, 1});
         },
         "the endPivot must have z 0"},
        {"end pivot changes the level's height",
         [](KitUnderTest& k) {
             k.kit->endPivot->transform().SetLocalPosition({5, 1, 0});
         },
         "the endPivot must stay at the startPivot's height"},
        {"no spawn pivot", [](KitUnderTest& k) { k.kit->spawnPivot = nullptr; }, "has no spawnPivot"},
        {"spawn over a gap",
         [](KitUnderTest& k) {
             // Column 7 lies beyond the five columns of this kit, so nothing is there to stand on.
             k.kit->spawnPivot->transform().SetLocalPosition({7, 0.5f, 0});
         },
         "the spawnPivot (column 7) must stand over a static platform"},
        {"a gap", [](KitUnderTest& k) { k.platforms[2]->transform().SetParent(nullptr); },
         "column 2 has no platform"},
        {"a step higher than the hop probe starts",
         [](KitUnderTest& k) {
             // The step is (Reach() - 0.25) - (-0.5) = Reach() + 0.25, a quarter above the limit
             // that the test before this one allows.
             k.platforms[2]->transform().SetLocalPosition({2, -0.5f, 0});
             k.platforms[3]->transform().SetLocalPosition({3, Reach() - 0.25f, 0});
         },
         fmt::format("the step up from column 2 to 3 is {:g}; a hop finds platforms at most {:g} up",
                     Reach() + 0.25f, Reach())},
        {"a platform between columns",
         [](KitUnderTest& k) {
             // Columns are whole numbers along x, and 1.3 belongs to neither 1 nor 2.
             k.platforms[1]->transform().SetLocalPosition({1.3f, 0, 0});
         },
         "is between columns"},
        {"a platform out of the camera's band",
         [](KitUnderTest& k) {
             k.platforms[2]->transform().SetLocalPosition({2, -1.5f, 0});
         },
         "outside the camera's band"},
        {"a kit starting high",
         [](KitUnderTest& k) {
             k.platforms[0]->transform().SetLocalPosition({0, 1, 0});
         },
         "column 0 starts 1 up"},
        {"a platform on the wrong layer", [](KitUnderTest& k) { k.platforms[1]->SetLayer(0); },
         fmt::format("belong on layer {} (Platform)", ShippedRules().platformLayer)},
        {"an untagged platform", [](KitUnderTest& k) { k.platforms[1]->SetTag("Untagged"); },
         "must be tagged \"Platform\""},
        {"a platform without a collider",
         [](KitUnderTest& k) { k.t.world.Destroy(*k.platforms[4]->GetComponent<engine::BoxCollider2D>()); },
         "has no collider"},
        {"a blinking platform never solid",
         [](KitUnderTest& k) {
             // Each entry says whether the collider is on during one step of the pattern. With no
             // true in it, there is never a moment to land.
             auto& v = k.platforms[2]->AddComponent<game::PlatformVanisher>();
             v.colliderActiveSequence = {false, false};
         },
         "is never solid"},
        {"a blinking platform without animations",
         [](KitUnderTest& k) {
             // The pattern is fine this time, so what is left to report is the missing Animator.
             auto& v = k.platforms[2]->AddComponent<game::PlatformVanisher>();
             v.colliderActiveSequence = {true, false};
         },
         "needs an Animator"},
        {"a mover with sounds but no cues",
         [](KitUnderTest& k) {
             // The mover is complete apart from its cues: it has a curve and a standing point, so
             // the message is about the empty cue list.
             auto& m = k.platforms[2]->AddComponent<game::PlatformMovement>();
             m.movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
             m.standingPosition = k.platforms[2];
             m.useSounds = true;
         },
         "uses sounds but has no platformMoveSoundEvents"},
        {"a mover with an unknown cue",
         [](KitUnderTest& k) {
             auto& m = k.platforms[2]->AddComponent<game::PlatformMovement>();
             m.movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
             m.standingPosition = k.platforms[2];
             m.useSounds = true;
             // The cue's name is not among the sounds that Check allows. The mover would otherwise
             // be acceptable.
             m.platformMoveSoundEvents = {{0.3f, false, "SFX_Nope"}};
         },
         "sound cue 'SFX_Nope' is not in the sound catalogue"},
        {"a mover with cues out of order",
         [](KitUnderTest& k) {
             auto& m = k.platforms[2]->AddComponent<game::PlatformMovement>();
             m.movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
             m.standingPosition = k.platforms[2];
             // Both names are known, so only the times are at fault: 0.6 comes before 0.2.
             m.platformMoveSoundEvents = {{0.6f, false, "SFX_Block_Move_Start"},
                                          {0.2f, false, "SFX_Block_Move_Stop"}};
         },
         "sound cues must be in increasing time order"},
        {"a mover without a standing point",
         [](KitUnderTest& k) {
             auto& m = k.platforms[2]->AddComponent<game::PlatformMovement>();
             m.movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
         },
         "has no standingPosition"},
    };
    for (const Case& c : cases) {
        KitUnderTest k;
        c.breakIt(k);
        // Some cases destroy a collider. The flush carries that out before the check, which would
        // otherwise still find it.
        k.t.world.FlushDestroyed();
        const auto problems = k.Check();
        EXPECT_TRUE(AnyContains(problems, c.expected)) << c.what << ":\n" << Joined(problems);
        // Every line, expected or not, must begin with the kit's path so that a reader can find
        // the file. Searching backwards from position 0 can match only at the very start.
        for (const auto& line : problems) EXPECT_EQ(line.rfind("Kits/Test: ", 0), 0u) << line;
    }
}

// Hazards and pickups in a kit of five static columns: the well-formed ones
// pass (a moving hazard may cross the hop's path, a still one may sit below
// it), each broken one is reported in one line.
TEST(KitValidation, HazardsAndPickupsThatWorkPass) {
    // Guards against false alarms: each object here resembles one that is reported in the test
    // below, but differs in what makes it fair to the player.
    KitUnderTest k;
    KitUnderTest::Bob(k.Hazard("Ball", {1.5f, 0.8f, 0}));  // in the hop's path, but on a clock
    k.Hazard("Pit", {3, -0.8f, 0});                        // under the shelves, out of every path
    k.Coin("Coin", {2, 0.75f, 0});
    // A portal is built from the coin helper and then changed. Having no effect is fine for a
    // portal, as the rule about paying applies to coins.
    auto& portal = k.Coin("Portal", {3, 0.7f, 0});
    portal.type = game::PickupType::Portal;
    portal.pickupFX = services::FXTypes::None;
    const auto problems = k.Check();
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // The summary was filled by the Check call above, and the one portal appears in both counts.
    EXPECT_EQ(k.summary.portals, 1);
    EXPECT_EQ(k.summary.sureExits, 1);
}

// Stricter than the test for broken kits: there must be exactly one line. Hazards that are broken
// in some other way than their place sit at height -0.8, the same as the harmless pit above, so no
// unavoidable hit is reported besides.
TEST(KitValidation, EachBrokenHazardOrPickupIsReportedInOneLine) {
    struct Case {
        const char* what;
        std::function<void(KitUnderTest&)> breakIt;
        std::string expected;
    };
    const Case cases[] = {
        {"a hazard without a collider",
         [](KitUnderTest& k) {
             // The collider is removed at the flush in the loop, not here.
             auto& o = k.Hazard("Spikes", {2, -0.8f, 0});
             k.t.world.Destroy(*o.gameObject().GetComponent<engine::BoxCollider2D>());
         },
         "obstacle 'Spikes' has no collider: the character can never touch it"},
        {"a solid hazard",
         [](KitUnderTest& k) {
             k.Hazard("Spikes", {2, -0.8f, 0}).gameObject().GetComponent<engine::BoxCollider2D>()->SetIsTrigger(
                 false);
         },
         "collider must be a trigger"},
        {"an untagged hazard",
         [](KitUnderTest& k) {
             k.Hazard("Spikes", {2, -0.8f, 0}).gameObject().SetTag("Untagged");
         },
         "tagged \"Obstacle\""},
        {"a hazard on the platform layer",
         [](KitUnderTest& k) {
             // The layer exists and is valid for platforms, so the check must compare with the
             // obstacle layer and not merely ask for a known one.
             k.Hazard("Spikes", {2, -0.8f, 0}).gameObject().SetLayer(ShippedRules().platformLayer);
         },
         fmt::format("hazards belong on layer {} (Obstacle)", ShippedRules().obstacleLayer)},
        {"a harmless hazard",
         [](KitUnderTest& k) {
             k.Hazard("Spikes", {2, -0.8f, 0}).damage = 0;
         },
         "neither kills nor hurts"},
        {"a hazard repeating every frame",
         [](KitUnderTest& k) {
             k.Hazard("Fire", {2, -0.8f, 0}).timeInterval = 0;
         },
         "it would hit every frame"},
        {"an unknown hit sound",
         [](KitUnderTest& k) {
             k.Hazard("Spikes", {2, -0.8f, 0}).hitPlayerSound = "SFX_Ouch";
         },
         "hitPlayerSound 'SFX_Ouch' is not in the sound catalogue"},
        {"a brick breaking into an effect with no pool",
         [](KitUnderTest& k) {
             // The effect matters because the brick is destroyed on touch. BeachPlatformCrumble is
             // not among the two effects that Check treats as pooled.
             auto& o = k.Hazard("Brick", {2, -0.8f, 0});
             o.destroyOnTouch = true;
             o.vanishFX = services::FXTypes::BeachPlatformCrumble;
         },
         "vanishFX BeachPlatformCrumble has no pool"},
        {"still spikes on the only platform of a column",
         [](KitUnderTest& k) {
             // The box covers x 1.8 to 2.2 and height -0.05 to 0.35, right where the character
             // lands. Column 2 has no other platform, so there is no way around it.
             k.Hazard("Spikes", {2, 0.15f, 0});
         },
         "an unavoidable hit"},
        {"a still saw in the hop's path",
         [](KitUnderTest& k) {
             // The saw hangs halfway between columns 1 and 2, in the hop's arc. The ball of the
             // test above is at the same x and passes because it moves and can be timed. Instant
             // death turns the message from a hit into a death.
             k.Hazard("Saw", {1.5f, 1.0f, 0}).instaDeath = true;
         },
         "an unavoidable death"},
        {"a hazard on the spawn pivot",
         [](KitUnderTest& k) {
             // Column 0 is where the spawn pivot stands, so this is reported as a fault of the
             // spawn and not as an unavoidable hit.
             k.Hazard("Spikes", {0, 0.2f, 0});
         },
         "stands on the spawnPivot"},
        {"a pickup without a collider",
         [](KitUnderTest& k) {
             auto& p = k.Coin("Coin", {2, 0.75f, 0});
             k.t.world.Destroy(*p.gameObject().GetComponent<engine::CircleCollider2D>());
         },
         "pickup 'Coin' has no collider on its object"},
        {"an untagged pickup",
         [](KitUnderTest& k) {
             k.Coin("Coin", {2, 0.75f, 0}).gameObject().SetTag("Untagged");
         },
         "must be tagged \"Pickup\""},
        {"a chance above one",
         [](KitUnderTest& k) {
             k.Coin("Coin", {2, 0.75f, 0}).spawnChance = 1.5f;
         },
         "spawnChance 1.5 is not a chance in [0, 1]"},
        {"a coin that pays nothing",
         [](KitUnderTest& k) {
             // SmokePuff does have a pool, so the effect itself is accepted and only the missing
             // pay is reported.
             k.Coin("Coin", {2, 0.75f, 0}).pickupFX = services::FXTypes::SmokePuff;
         },
         "coin 'Coin' pays nothing"},
        {"an empty chest",
         [](KitUnderTest& k) {
             // A chest with an empty item list, as opposed to the next case, where there is an
             // item but its count is 0.
             auto& chest = k.Coin("Chest", {2, 0.3f, 0});
             chest.type = game::PickupType::Chest;
         },
         "chest 'Chest' holds nothing"},
        {"a chest of nothing",
         [](KitUnderTest& k) {
             auto& chest = k.Coin("Chest", {2, 0.3f, 0});
             chest.type = game::PickupType::Chest;
             // The new item keeps its default count, and naming the reward does not change that.
             chest.chestItems.resize(1);
             chest.chestItems[0].rewardItem = game::RewardItem::Gems;
         },
         "holds an item of count 0"},
        {"two coins in one place",
         [](KitUnderTest& k) {
             // The centres are 0.2 apart in x and 0.05 in y, about 0.21 in all, which is less than
             // the two radii together, 0.36.
             k.Coin("CoinA", {2, 0.75f, 0});
             k.Coin("CoinB", {2.2f, 0.8f, 0});
         },
         "pickups 'CoinA' and 'CoinB' overlap"},
    };
    for (const Case& c : cases) {
        KitUnderTest k;
        c.breakIt(k);
        k.t.world.FlushDestroyed();
        const auto problems = k.Check();
        EXPECT_TRUE(AnyContains(problems, c.expected)) << c.what << ":\n" << Joined(problems);
        // A second line would mean that one mistake is reported twice, or that the case breaks
        // more than it says.
        EXPECT_EQ(problems.size(), 1u) << c.what << ":\n" << Joined(problems);
    }
}

// A platform that moves sideways counts for every column along its way. The kit has columns 0 to 5
// so that static ground remains on both sides of the gap.
TEST(KitValidation, ALeftRightMoverCoversTheColumnsItCrosses) {
    KitUnderTest k(6);
    // Columns 2 to 4 are bridged by one ferry.
    for (int c : {2, 3, 4}) k.platforms[static_cast<size_t>(c)]->transform().SetParent(nullptr);
    k.t.world.FlushDestroyed();
    // Shows that the gap is really there before the ferry closes it.
    EXPECT_TRUE(AnyContains(k.Check(), "column 3 has no platform"));
    engine::GameObject& ferry = k.Add("Ferry", {2, 0, 0});
    auto& m = ferry.AddComponent<game::PlatformMovement>();
    m.movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    m.direction = game::PlatformDirection::LeftRight;
    // From column 2 a distance of 2 reaches column 4, so columns 2, 3 and 4 are covered by this
    // one platform.
    m.distance = 2;
    m.standingPosition = &ferry;
    EXPECT_TRUE(k.Check().empty()) << Joined(k.Check());
}

// Makes column `c` of `k` a platform of the given kind (replacing the static one).
game::PlatformVanisher& Vanishing(KitUnderTest& k, int c, game::VanishType type) {
    // The platform object stays and only gains the component, so its place, layer and tag remain
    // valid.
    auto& v = k.platforms[static_cast<size_t>(c)]->AddComponent<game::PlatformVanisher>();
    v.vanishType = type;
    return v;
}
// The offset counts steps of the pattern, not seconds: at 0.25 seconds a step, an offset of 2 puts
// the platform half a second ahead.
game::PlatformVanisher& Blinking(KitUnderTest& k, int c, std::vector<bool> pattern, float offset) {
    auto& v = Vanishing(k, c, game::VanishType::Reappearing);
    v.colliderActiveSequence = std::move(pattern);
    v.timePerSequence = 0.25f;
    v.timeOffset = offset;
    // A blinking platform without an Animator is reported, so it gets one here to keep that
    // message out of these cases.
    k.platforms[static_cast<size_t>(c)]->AddComponent<engine::Animator>().controllerPath =
        "Anim/PlatformBlink";
    return v;
}
// Stands for a platform that has to be waited for. It is its own standing point, without which the
// check would complain about the mover itself.
void Moving(KitUnderTest& k, int c) {
    auto& m = k.platforms[static_cast<size_t>(c)]->AddComponent<game::PlatformMovement>();
    m.movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    m.standingPosition = k.platforms[static_cast<size_t>(c)];
}

TEST(KitValidation, APlayerWhoCannotWaitFindsTheNextColumnReady) {
    // Eight steps of 0.25 seconds make a cycle of 2 seconds, solid for the first second and gone
    // for the next.
    const std::vector<bool> half = {true, true, true, true, false, false, false, false};
    struct Case {
        const char* what;
        std::function<void(KitUnderTest&)> build;
        const char* expected;  // nullptr: passes
    };
    const Case cases[] = {
        {"crumble then static", [](KitUnderTest& k) { Vanishing(k, 1, game::VanishType::Crumbles); },
         nullptr},
        {"crumble then a lift to wait for",
         [](KitUnderTest& k) {
             // The crumbling platform gives way under the player, who therefore cannot stand there
             // until the lift arrives.
             Vanishing(k, 1, game::VanishType::Crumbles);
             Moving(k, 2);
         },
         "column 1 cannot be waited on, but column 2 must be waited for"},
        {"blinking platforms in turn",
         [&](KitUnderTest& k) {
             // Column 1 is solid from 0 to 1 second. Offset 6 starts column 2 on its last two
             // empty steps, so it is solid from 0.5 to 1.5, still there when column 1 goes.
             Blinking(k, 1, half, 0);
             Blinking(k, 2, half, 6);  // solid half a second after the first
         },
         nullptr},
        {"blinking platforms out of turn",
         [&](KitUnderTest& k) {
             // Offset 2 starts column 2 halfway through its solid steps: it is gone from 0.5 to
             // 1.5 seconds, just when column 1 disappears at 1.
             Blinking(k, 1, half, 0);
             Blinking(k, 2, half, 2);  // solid half a second before the first
         },
         "the blinking platforms of columns 1 and 2 are never solid in turn"},
        {"a bomb, then a platform to wait for where the blast cannot reach",
         [](KitUnderTest& k) {
             // Column 2 is static but goes with the blast, so the player needs column 3 at once,
             // and that one is moving.
             Vanishing(k, 1, game::VanishType::Exploding);
             Moving(k, 3);
         },
         "column 1 explodes and blows column 2 away: column 3 must be ready to land on"},
        {"a kit starting on a blinking platform",
         [&](KitUnderTest& k) {
             // The spawn moves to the static column 1; otherwise the kit would also break the rule
             // that the spawn stands over a static platform.
             Blinking(k, 0, half, 0);
             k.kit->spawnPivot->transform().SetLocalPosition({1, 0.5f, 0});
         },
         "column 0 must be a static, crumbling or exploding platform"},
    };
    for (const Case& c : cases) {
        KitUnderTest k;
        c.build(k);
        const auto problems = k.Check();
        // A case that should pass must have no problems at all, not merely lack a certain one.
        if (c.expected == nullptr)
            EXPECT_TRUE(problems.empty()) << c.what << ":\n" << Joined(problems);
        else
            EXPECT_TRUE(AnyContains(problems, c.expected)) << c.what << ":\n" << Joined(problems);
    }
}

// The checker works on text in memory and uses the given name only in its messages, so no files
// are needed.
TEST(KitValidation, MilestoneTables) {
    const std::string header =
        "Milestone,Distance,Prize,Amount1,Amount2,Amount3,Amount4,Amount5,RepeatableForever\n";
    struct Case {
        const char* what;
        std::string body;
        const char* expected;  // nullptr: passes
    };
    // The good rows also show what is tolerated: CRLF line ends, an empty line at the end, and
    // "gems" and "false" in lower case. An empty line between rows is different and is reported,
    // because the rows after it would no longer match the saved progress.
    const Case cases[] = {
        {"good rows, CRLF and a trailing empty line",
         "A,10,Coins,10,20,30,40,50,True\r\nB,20,gems,1,1,1,1,1,false\r\n\r\n", nullptr},
        {"too few fields", "A,10,Coins,10,20,30,40,True\n", "8 fields, a milestone row has 9"},
        {"distance not a number", "A,ten,Coins,10,20,30,40,50,True\n", "Distance 'ten'"},
        {"unknown prize", "A,10,Diamonds,10,20,30,40,50,True\n", "Prize 'Diamonds'"},
        {"prize None", "A,10,None,0,0,0,0,0,False\n", "Prize None gives nothing"},
        {"amount not whole", "A,10,Coins,10,2.5,30,40,50,True\n", "Amount2 '2.5'"},
        {"unlock of no level", "A,10,LevelUnlock,4,0,0,0,0,False\n", "LevelUnlock names level 4"},
        {"bad repeat flag", "A,10,Coins,10,20,30,40,50,Yes\n", "RepeatableForever 'Yes'"},
        {"blank line between rows", "A,10,Coins,1,1,1,1,1,True\n\nB,20,Coins,1,1,1,1,1,True\n",
         "shifts the saved progress"},
    };
    for (const Case& c : cases) {
        // The header goes in front of each body, so the cases contain only rows.
        const auto problems = KitValidation::CheckMilestoneTable(header + c.body, "CSVs/Milestones/Test");
        if (c.expected == nullptr)
            EXPECT_TRUE(problems.empty()) << c.what << ":\n" << Joined(problems);
        else
            EXPECT_TRUE(AnyContains(problems, c.expected)) << c.what << ":\n" << Joined(problems);
    }
    // The rows are valid one by one, with distances rising from 10 to 210, so it is their number
    // that gets reported.
    std::string many = header;
    for (int i = 1; i <= 21; ++i) many += "M," + std::to_string(i * 10) + ",Coins,1,1,1,1,1,True\n";
    EXPECT_TRUE(AnyContains(KitValidation::CheckMilestoneTable(many, "T"), "21 rows"));
    // An empty text has no header either, and it must give a message rather than count as a table
    // without faults.
    EXPECT_TRUE(AnyContains(KitValidation::CheckMilestoneTable("", "T"), "needs a header line"));
}

}  // namespace
