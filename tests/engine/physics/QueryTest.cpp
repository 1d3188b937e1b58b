// Ray casts, circle overlaps and closest points, as the hop search, the
// platform bind, weapons and explosions use them.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "engine/core/Log.h"

using namespace physicstest;

// Checks what the physics queries return for small scenes whose answers can be worked out by hand:
// nearest hit, surface point, normal, distance and fraction for rays, the order and number of
// colliders for circles, and the surface point for closest-point calls. Most tests run no step
// between building or changing a scene and querying it, so the queries themselves must take in
// new, moved, disabled or dying objects. Unusable input has to give an empty result, in several
// cases with a warning that LogCapture picks up.
TEST(Raycast, HitsTheNearestColliderOnTheMaskWithExactPointNormalAndDistance) {
    PhysicsScene s;
    const int platform = 2, enemy = 4;
    auto& low = s.StaticBox("Low", {1, -3}, {1, 0.5f}, false, platform);   // top at -2.75
    auto& high = s.StaticBox("High", {1, 0}, {1, 0.5f}, false, platform);  // top at 0.25
    s.StaticBox("Bat", {1, 1.5f}, {0.5f, 0.5f}, false, enemy);             // in the way, other layer
    const LayerMask platforms = LayerMask::Layer(platform);

    // Since y == 0 stands for a miss, no row may expect a surface at exactly y = 0.
    struct Case {
        const char* what;
        Vec2 origin;
        float length;
        LayerMask mask;
        const Collider2D* collider;  // nullptr: whichever
        float y;                     // 0: no hit
    };
    // The bat spans y = 1.25 to 1.75, between the start at y = 2 and the upper platform. A length
    // of 1.7 ends at y = 0.3, just 0.05 above that platform's top.
    const Case cases[] = {
        {"nearest platform below", {1, 2}, 10, platforms, &high, 0.25f},
        {"the enemy in the way when the mask allows it", {1, 2}, 10, LayerMask::Everything(), nullptr, 1.75f},
        {"too short to reach", {1, 2}, 1.7f, platforms, nullptr, 0},
        {"the lower one when the ray starts below the upper", {1, -1}, 10, platforms, &low, -2.75f},
        {"the game's 10,000 m hop probe stays exact", {1, 2}, 10000, platforms, &high, 0.25f},
        {"nothing on an empty mask", {1, 2}, 10, LayerMask::Nothing(), nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = s.physics.Raycast(c.origin, {0, -1}, c.length, c.mask);
        if (c.y == 0) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // An ASSERT, as the checks below dereference the hit.
        ASSERT_TRUE(hit.has_value());
        if (c.collider) {
            EXPECT_EQ(hit->collider, c.collider);
        }
        EXPECT_NEAR(hit->point.y, c.y, 1e-5f);
        EXPECT_NEAR(hit->point.x, 1.0f, 1e-6f);
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-6f);
        EXPECT_NEAR(hit->distance, c.origin.y - c.y, 1e-4f);
        // From y = 2 to 0.25 is 1.75 m, so a ray of length 10 gives a fraction of 0.175.
        EXPECT_NEAR(hit->fraction, hit->distance / c.length, 1e-6f);
    }
}

TEST(Raycast, SeesObjectsWhereTheyWereJustPut) {
    PhysicsScene s;
    auto& platform = s.StaticBox("Platform", {0, 0}, {1, 1});
    // The frame gives the platform a settled place in the simulation first, so the move below has
    // something stale to replace.
    s.Frame();
    platform.transform().SetPosition({5, -1, 0});  // moved, no step since
    // The old place must be empty as well; finding the platform only at its new place would not
    // rule out a leftover there.
    EXPECT_FALSE(s.physics.Raycast({0, 5}, {0, -1}, 10).has_value());
    const auto hit = s.physics.Raycast({5, 5}, {0, -1}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, -0.5f, 1e-5f);
}

TEST(Raycast, TriggersAndStartingInsideFollowTheSettings) {
    PhysicsScene s;
    auto& sensor = s.StaticBox("Sensor", {0, 0}, {1, 1}, true);
    auto& floor = s.StaticBox("Floor", {0, -3}, {1, 1});

    // Nothing is cached between calls: a changed setting counts from the next ray.
    auto down = [&](Vec2 from) { return s.physics.Raycast(from, {0, -1}, 10); };
    // The sensor's top at 0.5 lies above the floor's at -2.5, so whichever is returned shows
    // whether triggers were skipped.
    EXPECT_EQ(down({0, 2})->collider, &floor) << "triggers are passed through by default";
    s.physics.settings().queriesHitTriggers = true;
    EXPECT_EQ(down({0, 2})->collider, &sensor);
    s.physics.settings().queriesHitTriggers = false;

    // From inside the floor: it is hit at the origin, against the ray.
    const auto inside = down({0, -3});
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(inside->collider, &floor);
    EXPECT_EQ(inside->distance, 0.0f);
    EXPECT_EQ(inside->point, (Vec2{0, -3}));
    // The ray points down, so its reverse is (0, 1).
    EXPECT_EQ(inside->normal, (Vec2{0, 1}));
    s.physics.settings().queriesStartInColliders = false;
    // With the setting off, the collider around the origin is left out and nothing lies below it.
    EXPECT_FALSE(down({0, -3}).has_value());
}

TEST(Raycast, SkipsCollidersBeingDestroyedAndRejectsUnusableRays) {
    PhysicsScene s;
    auto& a = s.StaticBox("A", {0, 0}, {1, 1});
    s.world.Destroy(a.gameObject());
    // No frame has run since Destroy, so the query itself must pass over an object that is waiting
    // to be removed.
    EXPECT_FALSE(s.physics.Raycast({0, 5}, {0, -1}, 10).has_value());

    LogCapture logs;
    EXPECT_FALSE(s.physics.Raycast({0, 5}, {0, 0}, 10).has_value());
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "has no direction"));
    EXPECT_FALSE(s.physics.Raycast({NAN, 5}, {0, -1}, 10).has_value());
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "not a usable ray"));
    EXPECT_FALSE(s.physics.Raycast({0, 5}, {0, -1}, 0).has_value());
}

TEST(OverlapCircle, FindsOneColliderOrNoneExactlyAtTheShapesEdge) {
    PhysicsScene s;
    // A trigger on purpose: circle overlaps report it under the default settings, whereas rays
    // pass through triggers by default.
    auto& spike = s.StaticBox("Spike", {0, 0}, {1, 1}, true, 6);  // right face at x = 0.5
    auto& ring = s.Make("Ring", {3, 0}).AddComponent<CircleCollider2D>();
    ring.SetRadius(0.5f);

    struct Case {
        Vec2 at;
        float radius;
        LayerMask mask;
        const Collider2D* expected;
    };
    // Each edge is tested 0.01 to either side of contact. The ring's right edge is at x = 3.5, so
    // 3.79 is 0.29 away and 3.81 is 0.31. The last circle covers 1.3 to 1.7, in the gap between
    // both shapes.
    const Case cases[] = {
        {{0.79f, 0}, 0.3f, LayerMask::Everything(), &spike},   // 0.29 from the face
        {{0.81f, 0}, 0.3f, LayerMask::Everything(), nullptr},  // 0.31 away: no skin counted
        {{0, 0}, 0.1f, LayerMask::Everything(), &spike},       // centre inside: triggers count
        {{0, 0}, 0.1f, LayerMask::Layer(2), nullptr},          // masked out
        {{3.79f, 0}, 0.3f, LayerMask::Everything(), &ring},
        {{3.81f, 0}, 0.3f, LayerMask::Everything(), nullptr},
        {{1.5f, 0}, 0.2f, LayerMask::Everything(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x << " r " << c.radius);
        EXPECT_EQ(s.physics.OverlapCircle(c.at, c.radius, c.mask), c.expected);
    }
}

TEST(OverlapCircle, NonAllocFillsTheCallersBufferNearestFirstAndCountsACapsuleOnce) {
    PhysicsScene s;
    auto& a = s.StaticBox("A", {-0.5f, 0}, {0.5f, 0.5f}, false, 2);
    GameObject& capsuleObject = s.Make("Capsule", {0, 0}, 2);
    auto& capsule = capsuleObject.AddComponent<CapsuleCollider2D>();
    capsule.SetSize({0.5f, 2.0f});  // three pieces inside, all under the circle
    auto& c = s.StaticBox("C", {0.5f, 0}, {0.5f, 0.5f}, false, 2);
    s.StaticBox("Far", {5, 0}, {0.5f, 0.5f}, false, 2);

    Collider2D* buffer[8] = {};
    // Three colliders, although the capsule alone brings several pieces; `Far` is out of reach.
    EXPECT_EQ(s.physics.OverlapCircleNonAlloc({0, 0}, 1.0f, buffer, 8), 3);
    EXPECT_EQ(buffer[0], &capsule) << "the centre is inside it";
    // Boxes a and c are equally far from the centre, so the order of registration decides.
    EXPECT_EQ(buffer[1], &a) << "0.25 away, registered before c";
    EXPECT_EQ(buffer[2], &c);
    // From x = 0.4 the centre is inside c (0.25 to 0.75), the capsule is 0.15 away and a is 0.65
    // away.
    EXPECT_EQ(s.physics.OverlapCircle({0.4f, 0}, 1.0f), &c) << "the nearest one";

    Collider2D* two[2] = {};
    // All three are in reach, but the result counts what was written. The farthest, a, is dropped.
    EXPECT_EQ(s.physics.OverlapCircleNonAlloc({0.4f, 0}, 1.0f, two, 2), 2) << "capped at the capacity";
    EXPECT_EQ(two[0], &c);
    EXPECT_EQ(two[1], &capsule);
    // A null buffer is fine with a capacity of 0, as there is nothing to write.
    EXPECT_EQ(s.physics.OverlapCircleNonAlloc({0, 0}, 1.0f, nullptr, 0), 0);

    LogCapture logs;
    EXPECT_EQ(s.physics.OverlapCircleNonAlloc({0, 0}, -1.0f, buffer, 8), 0);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "not a usable circle"));
}

TEST(ClosestPoint, IsOnTheSurfaceFromOutsideAndThePointItselfInside) {
    PhysicsScene s;
    auto& box = s.StaticBox("Box", {0, 0}, {2, 1});
    auto& capsule = s.Make("Capsule", {10, 0}).AddComponent<CapsuleCollider2D>();
    capsule.SetSize({1, 3});  // caps of radius 0.5 centred at y = +-1
    auto& rotated = s.StaticBox("Rotated", {20, 0}, {2, 2});
    // Turned by 45 degrees, the 2 x 2 square has its corners sqrt(2) from its centre.
    rotated.transform().SetRotation(45);

    struct Case {
        const Collider2D* collider;
        Vec2 from, expected;
    };
    const float h = std::sqrt(2.0f);
    // In the slanted capsule row the point is (3, 4) from the upper cap's centre, a distance of 5.
    // Scaled to the radius of 0.5 that becomes (0.3, 0.4). A point inside the box comes back
    // unchanged.
    const Case cases[] = {
        {&box, {3, 0}, {1, 0}},
        {&box, {3, 2}, {1, 0.5f}},
        {&box, {0.2f, 0.1f}, {0.2f, 0.1f}},
        {&capsule, {10, 5}, {10, 1.5f}},
        {&capsule, {13, 0}, {10.5f, 0}},
        {&capsule, {10 + 3, 1 + 4}, {10 + 0.3f, 1 + 0.4f}},
        {&rotated, {25, 0}, {20 + h, 0}},  // a diamond's right corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.collider->gameObject().name() << " from " << c.from.x << "," << c.from.y);
        const Vec2 p = s.physics.ClosestPoint(*c.collider, c.from);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    }

    LogCapture logs;
    box.SetEnabled(false);
    // While enabled the box answered (1, 0) for this point. Switched off, it gives (0, 0) and a
    // warning, with no step needed.
    EXPECT_EQ(box.ClosestPoint({3, 0}), (Vec2{0, 0}));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "not in the physics simulation"));
}
