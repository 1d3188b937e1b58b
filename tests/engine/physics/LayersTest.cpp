// Layer names, masks by name, and the collision matrix from its config asset.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "support/TestSupport.h"

using namespace engine;

// Checks layer setup at three depths: the config file that ships with the game, config text with
// one fault per case, and a PhysicsLayers object filled in by hand. In each test names are turned
// into layer numbers or masks, and the collision matrix is then asked about those numbers. A
// LogCapture has to exist before the call under test, because the expected warnings, or their
// absence, are read back from it. Damaged input is expected to yield a usable object plus a log
// message rather than a failure the caller must handle.
TEST(PhysicsLayers, TheShippedConfigLoadsCleanlyWithTheGamesLayers) {
    LogCapture logs;
    const PhysicsLayers layers = PhysicsLayers::LoadFromFile(testsupport::AssetDir() / "Physics/layers.json");
    EXPECT_EQ(logs.Count(LogLevel::Warning) + logs.Count(LogLevel::Error), 0);

    for (const char* name : {"Default", "Player", "Platform", "Ground", "Enemy", "EnemySensor", "Obstacle",
                             "Pickup", "PlayerWeapon", "PlayerSensor", "EnemyProjectile", "UI"})
        EXPECT_GE(layers.NameToLayer(name), 0) << name;
    // Turns the matrix's "ignored" answer round, so the lists below read as "these two touch". The
    // names passed in should be among those looked up above, since an unknown name gives -1
    // instead of a layer.
    auto collide = [&](const char* a, const char* b) {
        return !layers.GetIgnoreLayerCollision(layers.NameToLayer(a), layers.NameToLayer(b));
    };
    // What the game's contacts need.
    EXPECT_TRUE(collide("Player", "Platform"));
    EXPECT_TRUE(collide("Player", "Obstacle"));
    EXPECT_TRUE(collide("Player", "Enemy"));
    EXPECT_TRUE(collide("Player", "Pickup"));
    EXPECT_TRUE(collide("Player", "EnemySensor"));
    EXPECT_TRUE(collide("Player", "EnemyProjectile"));
    EXPECT_TRUE(collide("PlayerWeapon", "Enemy"));
    EXPECT_TRUE(collide("PlayerSensor", "Pickup"));
    // And what must stay apart.
    EXPECT_FALSE(collide("Player", "PlayerWeapon"));
    EXPECT_FALSE(collide("PlayerSensor", "Obstacle"));
    EXPECT_FALSE(collide("EnemySensor", "Enemy"));
    // Runs over every layer number, named or not, and so includes Ground against itself: the
    // matrix lets this layer touch nothing.
    for (int other = 0; other < PhysicsLayers::kCount; ++other)
        EXPECT_TRUE(layers.GetIgnoreLayerCollision(layers.NameToLayer("Ground"), other)) << other;

    // Mask membership is separate from the matrix: Ground collides with nothing, yet it can still
    // be selected by a mask.
    const LayerMask ground = layers.GetMask({"Platform", "Ground"});
    EXPECT_TRUE(ground.Contains(layers.NameToLayer("Platform")));
    EXPECT_TRUE(ground.Contains(layers.NameToLayer("Ground")));
    EXPECT_FALSE(ground.Contains(layers.NameToLayer("Player")));
}

TEST(PhysicsLayers, BrokenConfigsAreLoggedAndFallBackPieceByPiece) {
    struct Case {
        const char* what;
        const char* text;
        // Consulted only when a message is expected; cases with a null text require that neither
        // warnings nor errors appear.
        LogLevel level;
        const char* logged;  // nullptr: nothing logged
        int playerLayer;     // where "Player" ends up (-1: nowhere)
        bool playerIgnoresItself;
    };
    // The layer number shows how much of the list survived. A bad entry still uses up its place,
    // so Player after the 7 lands on 2, not 1. A repeated name keeps its first number. In the last
    // case a to z and A to F fill 0..31, which leaves Player as the 33rd name with no layer. A
    // malformed pair is dropped on its own: the names stay and Player still collides with itself.
    const Case cases[] = {
        {"valid", R"({"layers": ["Default", "Player"], "ignoreCollisions": [["Player", "Player"]]})",
         LogLevel::Warning, nullptr, 1, true},
        {"not JSON", R"({"layers": [)", LogLevel::Error, "is not valid JSON", -1, false},
        {"not an object", R"([1, 2])", LogLevel::Error, "must hold a JSON object", -1, false},
        {"layers not a list", R"({"layers": "Player"})", LogLevel::Error, "/layers must be an array", -1,
         false},
        {"a name that is not text", R"({"layers": ["Default", 7, "Player"]})", LogLevel::Warning,
         "/layers/1 is not a string", 2, false},
        {"a name used twice", R"({"layers": ["Default", "Player", "Player"]})", LogLevel::Warning,
         "already used by layer 1", 1, false},
        {"an unknown name in a pair",
         R"({"layers": ["Default", "Player"], "ignoreCollisions": [["Player", "Nope"]]})", LogLevel::Warning,
         "names an unknown layer", 1, false},
        {"a pair of three",
         R"({"layers": ["Default", "Player"], "ignoreCollisions": [["Player", "Player", "x"]]})",
         LogLevel::Warning, "must be a pair", 1, false},
        {"the wildcard", R"({"layers": ["Default", "Player"], "ignoreCollisions": [["*", "Player"]]})",
         LogLevel::Warning, nullptr, 1, true},
        {"an unknown field", R"({"layers": ["Default", "Player"], "colour": 3})", LogLevel::Warning,
         "/colour is not a known field", 1, false},
        {"too many layers",
         R"({"layers": ["a","b","c","d","e","f","g","h","i","j","k","l","m","n","o","p","q","r","s","t","u","v",
                        "w","x","y","z","A","B","C","D","E","F","Player"]})",
         LogLevel::Warning, "only the first 32 are used", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each case, so a message from an earlier case cannot satisfy or spoil
        // this one.
        LogCapture logs;
        const PhysicsLayers layers = PhysicsLayers::Parse(c.text, "test.json");
        if (c.logged) {
            EXPECT_TRUE(logs.Contains(c.level, c.logged));
        } else {
            EXPECT_EQ(logs.Count(LogLevel::Warning) + logs.Count(LogLevel::Error), 0);
        }
        EXPECT_EQ(layers.NameToLayer("Player"), c.playerLayer);
        // With Player at -1 there is no matrix row to ask about, so the check is skipped.
        if (c.playerLayer >= 0) {
            EXPECT_EQ(layers.GetIgnoreLayerCollision(c.playerLayer, c.playerLayer), c.playerIgnoresItself);
        }
    }

    LogCapture logs;
    const PhysicsLayers missing = PhysicsLayers::LoadFromFile("/nonexistent/layers.json");
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "cannot read"));
    // Even with no file to read, layer 0 is named Default and the matrix ignores nothing for the
    // pair 0 and 31.
    EXPECT_EQ(missing.NameToLayer("Default"), 0);
    EXPECT_FALSE(missing.GetIgnoreLayerCollision(0, 31));
}

TEST(PhysicsLayers, MasksByNameLeaveOutUnknownNamesAndTheMatrixStaysSymmetric) {
    PhysicsLayers layers;
    layers.SetLayerName(2, "Platform");
    layers.SetLayerName(6, "Obstacle");
    LogCapture logs;
    // The unknown name adds no bit and does not stop the ones after it: 4 for layer 2 plus 64 for
    // layer 6 gives 68.
    EXPECT_EQ(layers.GetMask({"Platform", "Typo", "Obstacle"}).value, (1u << 2) | (1u << 6));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "no layer is named 'Typo'"));
    EXPECT_EQ(layers.GetMask(std::vector<std::string>{"Obstacle"}), LayerMask::Layer(6));

    // Only growth is checked, not a step size, so a change to the matrix may raise the version by
    // any amount.
    const auto before = layers.version();
    layers.IgnoreLayerCollision(2, 6);
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(6, 2));
    EXPECT_GT(layers.version(), before);
    // Set as (2, 6) and read as (6, 2), then cleared as (6, 2) and read as (2, 6), so a matrix
    // that stored one direction only would fail.
    layers.IgnoreLayerCollision(6, 2, false);
    EXPECT_FALSE(layers.GetIgnoreLayerCollision(2, 6));
    layers.IgnoreLayerCollision(2, 40);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "must be in 0..31"));
}
