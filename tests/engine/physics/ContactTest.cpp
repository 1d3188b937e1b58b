// Trigger and collision contacts: when they begin and end, who hears them,
// and what happens when colliders change or leave mid-contact.
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Log.h"

using namespace physicstest;

namespace {

// The character's shape: a kinematic capsule moved by position.
struct Runner {
    GameObject* object;
    CapsuleCollider2D* capsule;
    ContactLog* log;
};

Runner MakeRunner(PhysicsScene& s, Vec2 position, Vec2 perStep = {}) {
    GameObject& go = s.Make("Runner", position, 1);
    go.SetTag("Player");
    s.KinematicBody(go);
    auto& capsule = go.AddComponent<CapsuleCollider2D>();
    capsule.SetSize({0.5f, 1.0f});
    auto& log = go.AddComponent<ContactLog>();
    if (perStep != Vec2{}) go.AddComponent<StepMover>(perStep);
    return {&go, &capsule, &log};
}

}  // namespace

TEST(Contacts, BodyMovedByPositionEntersAndLeavesATriggerOnceInTheStepsItOverlaps) {
    PhysicsScene s;
    // The runner is 0.5 wide and moves 0.5 per step; the coin spans 4.5..5.5,
    // so the shapes first overlap at x = 4.5 and last at x = 5.5.
    auto& coin = s.StaticBox("Coin", {5, 0}, {1, 1}, true);
    auto& coinLog = coin.gameObject().AddComponent<ContactLog>();
    Runner r = MakeRunner(s, {0, 0}, {0.5f, 0});

    s.Frame(30);

    EXPECT_EQ(r.log->Lines(), (Lines{"TriggerEnter Coin", "TriggerExit Coin"}));
    EXPECT_EQ(coinLog.Lines(), (Lines{"TriggerEnter Runner", "TriggerExit Runner"}));
    ASSERT_EQ(r.log->entries.size(), 2u);
    EXPECT_FLOAT_EQ(r.log->entries[0].ownPosition.x, 4.5f) << "enter in the step the overlap starts";
    EXPECT_FLOAT_EQ(r.log->entries[1].ownPosition.x, 6.0f) << "exit in the step the overlap ends";
}

TEST(Contacts, FallingBodyLandsOnAPlatformWithOneCollisionEnter) {
    PhysicsScene s;
    auto& platform = s.StaticBox("Platform", {0, 0}, {4, 1}, false, 2);  // top at y = 0.5
    auto& platformLog = platform.gameObject().AddComponent<ContactLog>();
    GameObject& ball = s.Make("Ball", {0, 3});
    ball.AddComponent<Rigidbody2D>();  // dynamic, falls under gravity
    ball.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    auto& ballLog = ball.AddComponent<ContactLog>();

    s.Simulate(150);  // 3 s: long enough to land and settle

    ASSERT_EQ(ballLog.Lines(), (Lines{"CollisionEnter Platform"}));
    EXPECT_EQ(platformLog.Lines(), (Lines{"CollisionEnter Ball"}));
    const Collision2D& hit = ballLog.entries[0].collision;
    ASSERT_GE(hit.contactCount, 1);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.5f, 0.05f);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f)
        << "the ball's normal points from the platform to it";
    EXPECT_GT(hit.relativeVelocity.y, 3.0f) << "approach speed of a 2 m drop (~6 m/s), seen from the ball";
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(platformLog.entries[0].collision.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_LT(platformLog.entries[0].collision.relativeVelocity.y, -3.0f);
    // It rests on the platform and its transform followed the simulation.
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
}

TEST(Contacts, KinematicBodyReportsCollisionsWithStaticCollidersAndIsNeverPushed) {
    PhysicsScene s;
    auto& platform = s.StaticBox("Platform", {0, 0}, {4, 1}, false, 2);
    platform.gameObject().SetTag("Platform");
    // Placed sinking into the platform: a dynamic body would be pushed out.
    Runner r = MakeRunner(s, {0, 0.6f});

    s.Frame(10);

    EXPECT_EQ(r.log->Lines(), (Lines{"CollisionEnter Platform"}));
    EXPECT_EQ(r.object->transform().position().xy(), (Vec2{0, 0.6f}));
    EXPECT_EQ(r.log->entries[0].collision.collider->gameObject().tag(), "Platform");
}

TEST(Contacts, EveryComponentOnTheObjectHearsTheContactEvenSwitchedOff) {
    PhysicsScene s;
    auto& spike = s.StaticBox("Spike", {0, 0}, {1, 1}, true);
    auto& first = spike.gameObject().AddComponent<ContactLog>();
    auto& second = spike.gameObject().AddComponent<ContactLog>();
    second.SetEnabled(false);  // a component may switch itself on from a contact
    MakeRunner(s, {0, 0});

    s.Frame();

    EXPECT_EQ(first.Lines(), (Lines{"TriggerEnter Runner"}));
    EXPECT_EQ(second.Lines(), (Lines{"TriggerEnter Runner"}));
}

TEST(Contacts, LeavingTheSimulationMidContactEndsItWithExitsAndComingBackStartsItAgain) {
    struct Case {
        const char* what;
        void (*leave)(PhysicsScene&, BoxCollider2D&);
        void (*comeBack)(PhysicsScene&, BoxCollider2D&);
        bool exitAtOnce;  // before any further step
    };
    const Case cases[] = {
        {"collider switched off", [](PhysicsScene&, BoxCollider2D& c) { c.SetEnabled(false); },
         [](PhysicsScene&, BoxCollider2D& c) { c.SetEnabled(true); }, true},
        {"object deactivated", [](PhysicsScene&, BoxCollider2D& c) { c.gameObject().SetActive(false); },
         [](PhysicsScene&, BoxCollider2D& c) { c.gameObject().SetActive(true); }, true},
        {"collider's parent deactivated",
         [](PhysicsScene&, BoxCollider2D& c) { c.transform().parent()->gameObject().SetActive(false); },
         [](PhysicsScene&, BoxCollider2D& c) { c.transform().parent()->gameObject().SetActive(true); }, true},
        {"object destroyed", [](PhysicsScene& s, BoxCollider2D& c) { s.world.Destroy(c.gameObject()); },
         nullptr, false},
        {"collider destroyed", [](PhysicsScene& s, BoxCollider2D& c) { s.world.Destroy(c); }, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        GameObject& holder = s.Make("Holder", {0, 0});
        auto& obstacle = s.StaticBox("Obstacle", {0, 0}, {1, 1}, true);
        obstacle.transform().SetParent(&holder.transform());
        auto& obstacleLog = obstacle.gameObject().AddComponent<ContactLog>();
        Runner r = MakeRunner(s, {0, 0});
        s.Frame();
        ASSERT_EQ(r.log->Lines(), (Lines{"TriggerEnter Obstacle"}));

        c.leave(s, obstacle);
        if (c.exitAtOnce) {
            EXPECT_EQ(r.log->Lines(), (Lines{"TriggerEnter Obstacle", "TriggerExit Obstacle"}));
            EXPECT_EQ(obstacleLog.Lines(), (Lines{"TriggerEnter Runner", "TriggerExit Runner"}));
        }
        s.Frame(3);
        EXPECT_EQ(r.log->Lines(), (Lines{"TriggerEnter Obstacle", "TriggerExit Obstacle"}));
        EXPECT_EQ(s.physics.touchingPairCount(), 0);

        if (c.comeBack) {
            c.comeBack(s, obstacle);
            s.Frame();
            EXPECT_EQ(r.log->Lines(),
                      (Lines{"TriggerEnter Obstacle", "TriggerExit Obstacle", "TriggerEnter Obstacle"}));
        }
    }
}

TEST(Contacts, ACallbackSwitchingColliderOffDuringDeliveryGetsItsExitAfterTheEnter) {
    // A pickup that switches its object off when touched, as collected pickups do.
    struct SelfHiding : ComponentT<SelfHiding> {
        void OnTriggerEnter2D(Collider2D&) override { gameObject().SetActive(false); }
    };
    PhysicsScene s;
    auto& a = s.StaticBox("CoinA", {0, 0}, {0.4f, 0.4f}, true);
    a.gameObject().AddComponent<SelfHiding>();
    auto& b = s.StaticBox("CoinB", {0.1f, 0}, {0.4f, 0.4f}, true);
    b.gameObject().AddComponent<SelfHiding>();
    Runner r = MakeRunner(s, {0, 0});

    s.Frame(3);

    // Both coins were touched in the same step; each enter is followed by its
    // exit, and nothing is heard twice.
    EXPECT_EQ(r.log->Count("TriggerEnter"), 2);
    EXPECT_EQ(r.log->Count("TriggerExit"), 2);
    const Lines lines = r.log->Lines();
    for (const char* coin : {"CoinA", "CoinB"}) {
        auto enter = std::find(lines.begin(), lines.end(), std::string("TriggerEnter ") + coin);
        auto exit = std::find(lines.begin(), lines.end(), std::string("TriggerExit ") + coin);
        ASSERT_NE(enter, lines.end());
        ASSERT_NE(exit, lines.end());
        EXPECT_LT(enter, exit);
    }
}

TEST(Contacts, CapsuleResizedAtRunTimeTakesItsNewSizeWithoutRestartingContacts) {
    PhysicsScene s;
    // A trigger 0.7..0.9 to the right of the runner: out of reach of the
    // normal capsule (half width 0.25), inside the giant one (0.75).
    s.StaticBox("Hazard", {0.8f, 0}, {0.2f, 0.2f}, true, 6);
    Runner r = MakeRunner(s, {0, 0});
    auto reach = [&] { return s.physics.Raycast({5, 0}, {-1, 0}, 10, LayerMask::Layer(1))->point.x; };
    EXPECT_NEAR(reach(), 0.25f, 1e-5f);
    s.Frame();
    ASSERT_TRUE(r.log->Lines().empty());

    r.capsule->SetSize({1.5f, 3.0f});  // giant mode: three times the size
    s.physics.SyncTransforms();
    EXPECT_NEAR(reach(), 0.75f, 1e-5f) << "queries see the new size once synced, before any step";
    s.Frame();
    EXPECT_EQ(r.log->Lines(), (Lines{"TriggerEnter Hazard"}));

    r.capsule->SetSize({1.6f, 3.2f});  // resized again while touching: the contact goes on
    r.capsule->SetOffset({0.0f, 0.1f});
    s.Frame(2);
    EXPECT_EQ(r.log->Lines(), (Lines{"TriggerEnter Hazard"}));

    r.capsule->SetSize({0.5f, 1.0f});  // back to normal: the contact ends
    r.capsule->SetOffset({});
    s.Frame();
    EXPECT_EQ(r.log->Lines(), (Lines{"TriggerEnter Hazard", "TriggerExit Hazard"}));
    EXPECT_EQ(s.physics.OverlapCircle({0.6f, 0}, 0.1f, LayerMask::Layer(1)), nullptr);
}

TEST(Contacts, CollisionMatrixAndLayerChangesDecideWhichPairsTouch) {
    PhysicsScene s;
    s.physics.layers().IgnoreLayerCollision(1, 4);  // Player and Enemy pass through each other
    auto& enemy = s.StaticBox("Enemy", {0, 0}, {1, 1}, false, 4);
    Runner r = MakeRunner(s, {0, 0});

    s.Frame(2);
    EXPECT_TRUE(r.log->Lines().empty()) << "ignored layer pair";

    enemy.gameObject().SetLayer(0);  // moved to a layer that collides: contact at the next step
    s.Frame();
    EXPECT_EQ(r.log->Lines(), (Lines{"CollisionEnter Enemy"}));

    s.physics.layers().IgnoreLayerCollision(1, 0);  // the matrix changes under a live contact
    s.Frame();
    EXPECT_EQ(r.log->Lines(), (Lines{"CollisionEnter Enemy", "CollisionExit Enemy"}));
}

TEST(Contacts, ChildCollidersMoveWithTheirBodyAndReportToTheirOwnObject) {
    PhysicsScene s;
    auto& pickup = s.StaticBox("Pickup", {3, 0}, {0.2f, 0.2f}, true);
    auto& pickupLog = pickup.gameObject().AddComponent<ContactLog>();

    // A projectile moved by its velocity, with its hit shape on a child.
    GameObject& projectile = s.Make("Projectile", {0, 0});
    auto& rb = s.KinematicBody(projectile);
    rb.SetVelocity({5, 0});
    GameObject& tip = s.world.CreateGameObject("Tip", &projectile.transform());
    tip.transform().SetLocalPosition({0.5f, 0, 0});
    auto& tipShape = tip.AddComponent<CircleCollider2D>();
    tipShape.SetRadius(0.1f);
    auto& tipLog = tip.AddComponent<ContactLog>();
    auto& bodyLog = projectile.AddComponent<ContactLog>();
    EXPECT_EQ(tipShape.attachedRigidbody(), &rb);

    s.Frame(40);  // 0.8 s at 5 m/s: the tip passes the pickup at x = 3

    EXPECT_NEAR(projectile.transform().position().x, 4.0f, 1e-4f)
        << "the body's motion reaches its Transform";
    EXPECT_EQ(tipLog.Lines(), (Lines{"TriggerEnter Pickup", "TriggerExit Pickup"}));
    EXPECT_EQ(pickupLog.Lines(), (Lines{"TriggerEnter Tip", "TriggerExit Tip"}));
    EXPECT_TRUE(bodyLog.Lines().empty()) << "contacts go to the collider's own object";
}

TEST(Contacts, BodyAddedAfterItsCollidersAndRemovedAgainCarriesThemAndThenLeavesThemStatic) {
    PhysicsScene s;
    GameObject& go = s.Make("Crate", {0, 5});
    auto& box = go.AddComponent<BoxCollider2D>();
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    auto& rb = go.AddComponent<Rigidbody2D>();  // dynamic, falls
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    s.Simulate(10);
    EXPECT_LT(go.transform().position().y, 5.0f);
    const float stoppedAt = go.transform().position().y;

    rb.SetEnabled(false);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    s.Simulate(10);
    EXPECT_EQ(go.transform().position().y, stoppedAt);
    EXPECT_NE(s.physics.OverlapCircle({0, stoppedAt}, 0.1f), nullptr) << "still there as a static collider";
}

TEST(Contacts, ManualSimulateStepsPhysicsAndDeliversContactsAtOnce) {
    PhysicsScene s;
    auto& portal = s.StaticBox("Portal", {10, 0}, {1, 1}, true);
    Runner r = MakeRunner(s, {0, 0});
    // The portal world swap moves things and advances physics at once,
    // outside the fixed-step cadence.
    r.object->transform().SetPosition({10, 0, 0});
    s.world.Simulate(0.0f);
    EXPECT_EQ(r.log->Lines(), (Lines{"TriggerEnter Portal"}));
    portal.transform().SetPosition({20, 0, 0});
    s.world.Simulate(0.02f);
    EXPECT_EQ(r.log->Lines(), (Lines{"TriggerEnter Portal", "TriggerExit Portal"}));
}

TEST(Contacts, WorldTornDownWithLiveContactsSendsNothing) {
    LogCapture logs;
    int calls = 0;
    struct Counter : ComponentT<Counter> {
        int* calls = nullptr;
        void OnTriggerExit2D(Collider2D&) override { ++*calls; }
    };
    {
        PhysicsScene s;
        s.StaticBox("Coin", {0, 0}, {1, 1}, true).gameObject().AddComponent<Counter>().calls = &calls;
        Runner r = MakeRunner(s, {0, 0});
        r.object->AddComponent<Counter>().calls = &calls;
        s.Frame();
        ASSERT_EQ(s.physics.touchingPairCount(), 1);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(logs.Count(LogLevel::Error), 0);
}

TEST(Contacts, StaticCollidersUnderAParentShareItsBodyUntilOneMovesOnItsOwn) {
    PhysicsScene s;
    // A kit of platforms, made and sized in code and placed afterwards, as
    // the level build does.
    GameObject& kit = s.Make("Kit", {0, 0});
    std::vector<BoxCollider2D*> platforms;
    for (int i = 0; i < 10; ++i) {
        GameObject& p = s.world.CreateGameObject("Platform" + std::to_string(i), &kit.transform());
        auto& box = p.AddComponent<BoxCollider2D>();
        box.SetSize({0.9f, 0.5f});
        p.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
        platforms.push_back(&box);
    }
    kit.transform().SetPosition({100, 0, 0});
    s.Frame();
    EXPECT_EQ(s.physics.simulationBodyCount(), 1) << "one shared body for the kit";
    EXPECT_NEAR(s.physics.Raycast({105, 5}, {0, -1}, 10)->point.y, 0.25f, 1e-5f);
    EXPECT_EQ(s.physics.Raycast({105, 5}, {0, -1}, 10)->collider, platforms[5]);

    // One platform starts moving inside the kit; a runner stands on it.
    GameObject& mover = platforms[3]->gameObject();
    auto& lift = mover.AddComponent<StepMover>(Vec2{0, 0.1f});
    Runner r = MakeRunner(s, {103, 0.8f});  // feet at 0.3: on the platform's top
    s.Frame();
    EXPECT_EQ(s.physics.simulationBodyCount(), 3) << "kit, the moving platform, the runner";
    EXPECT_EQ(r.log->Lines(), (Lines{"CollisionEnter Platform3"}));
    s.Frame(20);  // it rises through the runner and out above, to y = 2.1
    lift.SetEnabled(false);
    EXPECT_EQ(r.log->Lines(), (Lines{"CollisionEnter Platform3", "CollisionExit Platform3"}));
    EXPECT_NEAR(s.physics.Raycast({103, 5}, {0, -1}, 10)->point.y, 2.35f, 1e-4f);

    // Moving the kit carries every platform, shared or not, and a platform
    // added right after the move lands where it was put.
    kit.transform().SetPosition({200, 0, 0});
    GameObject& late = s.world.CreateGameObject("Late", &kit.transform());
    late.transform().SetLocalPosition({20, 0, 0});
    late.AddComponent<BoxCollider2D>();
    EXPECT_NEAR(s.physics.Raycast({220, 5}, {0, -1}, 10)->point.y, 0.5f, 1e-5f);
    EXPECT_NEAR(s.physics.Raycast({220.45f, 5}, {0, -1}, 10)->point.y, 0.5f, 1e-5f);
    EXPECT_FALSE(s.physics.Raycast({120, 5}, {0, -1}, 10).has_value());
    EXPECT_NEAR(s.physics.Raycast({207, 5}, {0, -1}, 10)->point.y, 0.25f, 1e-5f);
    EXPECT_NEAR(s.physics.Raycast({203, 5}, {0, -1}, 10)->point.y, 2.35f, 1e-4f);

    // A platform taken out of the kit leaves its group.
    GameObject& other = s.Make("OtherKit", {0, -10});
    platforms[0]->transform().SetParent(&other.transform(), false);
    EXPECT_NEAR(s.physics.Raycast({0, 0}, {0, -1}, 20)->point.y, -9.75f, 1e-5f);
    EXPECT_FALSE(s.physics.Raycast({200, 5}, {0, -1}, 10).has_value());
    s.world.Destroy(kit);
    s.Frame();
    EXPECT_FALSE(s.physics.Raycast({207, 5}, {0, -1}, 10).has_value());
    EXPECT_EQ(s.physics.simulationBodyCount(), 2) << "the other kit and the runner";
}
