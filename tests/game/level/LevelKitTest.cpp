// Level kits built in code: the authoring check, the restore after a
// continue, the hidden pivot markers, and the kit manager's choice of
// respawn point.
#include <gtest/gtest.h>

#include "LevelTestWorld.h"
#include "engine/core/Log.h"
#include "game/session/KitManager.h"
#include "game/session/LevelKit.h"

namespace {

using leveltest::LevelTestWorld;

// A kit root with its three pivots (local positions given) and `platforms`
// platforms below a "Platforms" child.
game::LevelKit& MakeKit(LevelTestWorld& t, const std::string& name, engine::Vec3 origin, engine::Vec3 end,
                        engine::Vec3 spawn, int platforms = 2) {
    engine::GameObject& root = t.world.CreateGameObject(name);
    // The root stays inactive while it is put together, so the kit does not wake until its pivots
    // are assigned and its platforms hang below it.
    root.SetActive(false);
    root.transform().SetPosition(origin);
    auto pivot = [&](const char* pivotName, engine::Vec3 local) {
        // Each pivot is a child of the root, so its position is relative to the kit: a spawn of
        // {1, 0.5, 0} under an origin of {8, 50, 0} lies at {9, 50.5, 0} in the world.
        engine::GameObject& p = t.world.CreateGameObject(pivotName, &root.transform());
        p.transform().SetLocalPosition(local);
        return &p;
    };
    auto& kit = root.AddComponent<game::LevelKit>();
    kit.startPivot = pivot("StartPivot", {0, 0, 0});
    kit.endPivot = pivot("EndPivot", end);
    kit.spawnPivot = pivot("SpawnPivot", spawn);
    engine::GameObject& holder = t.world.CreateGameObject("Platforms", &root.transform());
    for (int i = 0; i < platforms; ++i) {
        // Platforms are placed in world coordinates, so the origin is added by hand: with an
        // origin x of 8 they stand at 8, 9 and so on before they move below the holder.
        engine::GameObject& p =
            t.Platform(name + "_P" + std::to_string(i), origin + engine::Vec3{float(i), 0, 0});
        p.transform().SetParent(&holder.transform(), true);
    }
    // Last step on purpose: tests read the kit's lists right after this call without running a
    // frame, so everything the kit collects must already be in place.
    root.SetActive(true);
    return kit;
}

TEST(LevelKit, FillsItsListsFromWhatItHoldsAndHidesItsPivots) {
    LevelTestWorld t;
    game::LevelKit& kit = MakeKit(t, "Kit", {0, 50, 0}, {3, 0, 0}, {1, 0.5f, 0}, 3);
    EXPECT_EQ(kit.platforms.size(), 3u);
    EXPECT_TRUE(kit.enemies.empty());
    EXPECT_TRUE(kit.pickups.empty());
    // The lists above are expected as soon as the kit is active, but the pivots are only checked
    // after one frame has run.
    t.Frames(1);
    EXPECT_FALSE(kit.startPivot->activeSelf());
    EXPECT_FALSE(kit.endPivot->activeSelf());
    EXPECT_FALSE(kit.spawnPivot->activeSelf());
}

TEST(LevelKit, RecycleRestoresEveryPlatform) {
    LevelTestWorld t;
    game::LevelKit& kit = MakeKit(t, "Kit", {0, 50, 0}, {3, 0, 0}, {1, 0.5f, 0}, 3);
    for (auto& p : kit.platforms) p->Hide();
    // No frame runs between this call and the checks, so flag, collider and renderer must all be
    // restored by the time it returns.
    kit.RecycleLevelKit();
    for (auto& p : kit.platforms) {
        EXPECT_FALSE(p->isHidden);
        EXPECT_TRUE(p->collider->enabled());
        EXPECT_TRUE(p->renderer->enabled());
    }
}

TEST(LevelKit, ValidationPutsThePivotsInPlace) {
    struct Case {
        engine::Vec3 end;       // as authored
        engine::Vec3 expected;  // after the check
    };
    const Case cases[] = {
        {{2.5f, 0.25f, 0.7f}, {2, 0.25f, 0}},  // halves go to the even neighbour; y stays
        {{3.5f, 0, 0}, {4, 0, 0}},
        {{6.4f, -1, 0}, {6, -1, 0}},
        {{6.6f, 0, -2}, {7, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new world per case keeps the kits of earlier cases out of the check.
        LevelTestWorld t;
        game::LevelKit& kit = MakeKit(t, "Kit", {0, 0, 0}, c.end, {0, 0.5f, 0}, 1);
        // MakeKit leaves the start pivot at zero, so it is moved off on all three axes to show
        // that the check brings it back.
        kit.startPivot->transform().SetLocalPosition({0.3f, 0.2f, 1});
        const auto problems = kit.ValidateKit();
        // Pivots that are merely out of place are corrected silently; only missing ones count as
        // problems.
        EXPECT_TRUE(problems.empty());
        EXPECT_EQ(kit.endPivot->transform().localPosition(), c.expected);
        EXPECT_EQ(kit.startPivot->transform().localPosition(), (engine::Vec3{0, 0, 0}));
    }
}

TEST(LevelKit, ValidationReportsMissingPivotsAndStillFillsTheLists) {
    LevelTestWorld t;
    game::LevelKit& kit = MakeKit(t, "Kit", {0, 0, 0}, {3, 0, 0}, {0, 0.5f, 0}, 2);
    kit.startPivot = nullptr;
    kit.endPivot = nullptr;
    // Waking has already filled this list, so it is emptied to prove that the two platforms found
    // at the end come from ValidateKit itself.
    kit.platforms.clear();
    engine::LogCapture log;
    const auto problems = kit.ValidateKit();
    // The whole list is compared, so order matters: the end pivot is reported before the start
    // pivot, and the spawn pivot, still set, adds no entry.
    EXPECT_EQ(problems, (std::vector<std::string>{"Make sure the endPivot is specified on a levelKit",
                                                  "Make sure the startPivot is specified on a levelKit"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Make sure the endPivot is specified on a levelKit"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Make sure the startPivot is specified on a levelKit"));
    EXPECT_EQ(kit.platforms.size(), 2u);
}

// A kit manager with hand-made kits in its slots (no templates involved).
struct ManagerWithKits {
    // The world owns the manager's object, so the pointer below is good only as long as this
    // member lives.
    LevelTestWorld t;
    game::KitManager* manager = nullptr;
    ManagerWithKits() {
        engine::GameObject& go = t.world.CreateGameObject("KitManager");
        manager = &go.AddComponent<game::KitManager>();
    }
};

TEST(KitManagerSpawn, NearestSpawnPivotWinsAndTiesGoToTheEarlierSlot) {
    ManagerWithKits m;
    // Spawn pivots at x = 1, 9 and 17 (y 50.5).
    for (int i = 0; i < 3; ++i)
        m.manager->liveKits[static_cast<size_t>(i)] =
            &MakeKit(m.t, "Kit" + std::to_string(i), {8.0f * float(i), 50, 0}, {8, 0, 0}, {1, 0.5f, 0}, 1);
    // The pivot at x = 9 is 1 across and 5.5 up, about 5.6 away; the one at 17 is about 8.9 away
    // and the one at 1 about 10.5.
    EXPECT_EQ(m.manager->NearestSpawnPosition({10, 45, 0}), (engine::Vec3{9, 50.5f, 0}));
    // Exactly 4 units from the pivots at 1 and 9, so slot 0 wins; the next query is likewise 4
    // from those at 9 and 17, and slot 1 wins.
    EXPECT_EQ(m.manager->NearestSpawnPosition({5, 50.5f, 0}), (engine::Vec3{1, 50.5f, 0}))
        << "tie: earlier slot";
    EXPECT_EQ(m.manager->NearestSpawnPosition({13, 50.5f, 0}), (engine::Vec3{9, 50.5f, 0}))
        << "tie: earlier slot";
    // Far past the last kit, but about 85 units from its pivot is still within range, so no
    // fallback is used.
    EXPECT_EQ(m.manager->NearestSpawnPosition({100, 30, 0}), (engine::Vec3{17, 50.5f, 0}));
}

TEST(KitManagerSpawn, NoSpawnPivotInRangeFallsBackToTheRoundStart) {
    ManagerWithKits m;
    m.manager->liveKits[0] = &MakeKit(m.t, "Kit", {0, 50, 0}, {8, 0, 0}, {1, 0.5f, 0}, 1);
    // This is also where the kit's own spawn pivot lies, so the returned position alone does not
    // tell the two apart; the warning shows that the fallback was taken.
    m.manager->spawnPosition = {1, 50.5f, 0};
    engine::LogCapture log;
    // The only pivot is 4999 units away, beyond the limit of 1000.
    EXPECT_EQ(m.manager->NearestSpawnPosition({5000, 50, 0}), (engine::Vec3{1, 50.5f, 0}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no spawn pivot within 1000 units"));
}

TEST(KitManagerReset, RestoresEveryKitAndSwitchesThemBackOn) {
    ManagerWithKits m;
    std::vector<game::LevelKit*> kits;
    for (int i = 0; i < 3; ++i) {
        kits.push_back(
            &MakeKit(m.t, "Kit" + std::to_string(i), {8.0f * float(i), 50, 0}, {8, 0, 0}, {1, 0.5f, 0}));
        m.manager->liveKits[static_cast<size_t>(i)] = kits.back();
    }
    const engine::Vec3 where = kits[1]->transform().position();
    // One kit is switched off before all platforms are hidden, so the reset has to reach the
    // platforms of an inactive kit as well.
    kits[1]->gameObject().SetActive(false);
    for (auto* kit : kits)
        for (auto& p : kit->platforms) p->Hide();
    // Set directly, without a swap to a portal world, to show that the reset clears the flag.
    m.manager->inPortalWorld = true;

    m.manager->ResetAllKits();
    EXPECT_FALSE(m.manager->inPortalWorld);
    for (auto* kit : kits) {
        EXPECT_TRUE(kit->gameObject().activeSelf());
        for (auto& p : kit->platforms) EXPECT_FALSE(p->isHidden);
    }
    EXPECT_EQ(kits[1]->transform().position(), where) << "kits stay where they were laid";
}

TEST(KitManagerClear, DestroysEveryKitAndEmptiesTheSlots) {
    ManagerWithKits m;
    m.manager->liveKits[0] = &MakeKit(m.t, "Kit0", {0, 50, 0}, {8, 0, 0}, {1, 0.5f, 0});
    m.manager->liveKits[1] = &MakeKit(m.t, "Kit1", {8, 50, 0}, {8, 0, 0}, {1, 0.5f, 0});
    // Deliberately not the number of kits laid, so counting down once per destroyed kit would not
    // reach the expected zero.
    m.manager->spawnedKitCount = 7;
    m.manager->ClearKits();
    EXPECT_EQ(m.manager->spawnedKitCount, 0);
    for (const auto& slot : m.manager->liveKits) EXPECT_FALSE(slot);
    // Counter and slots are checked at once, while the lookup by name waits a frame for the
    // destruction to take effect.
    m.t.Frames(1);
    EXPECT_EQ(m.t.world.Find("Kit0"), nullptr);
    // Slots are emptied, not removed: the pool keeps its fixed size so that indexing by slot stays
    // valid.
    EXPECT_EQ(m.manager->liveKits.size(), static_cast<size_t>(game::KitManager::poolSize));
}

}  // namespace

namespace {

TEST(KitManagerPortal, WithoutAPortalWorldKitThePortalDoesNothing) {
    ManagerWithKits m;
    m.manager->liveKits[0] = &MakeKit(m.t, "Kit0", {0, 50, 0}, {8, 0, 0}, {1, 0.5f, 0});
    engine::LogCapture log;
    m.manager->SpawnPortalWorld(false);
    // A refused swap must leave the round as it was: the flag stays down and the laid kit stays
    // active, with the logged error as the only trace.
    EXPECT_FALSE(m.manager->inPortalWorld);
    EXPECT_TRUE(m.manager->liveKits[0]->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no portal world kit can be made"));
}

}  // namespace
