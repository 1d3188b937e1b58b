// Collider shapes: polygons of any outline, scale, and shapes or poses that
// cannot be simulated.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "engine/core/Log.h"
#include "engine/physics/PolygonDecomposition.h"

using namespace physicstest;

// Turns outlines, sizes, scales and poses into simulated shapes and probes the result with rays
// and circles at places where a wrong shape would answer differently. The decomposition tests call
// the geometry functions directly and check that pieces stay convex and within the corner limit,
// and that the quick ordering agrees exactly with the full hull. Shapes that can't be simulated
// must warn once, stay out of the simulation and come back when their values are usable again.
TEST(PolygonCollider, ConcaveOutlineKeepsItsNotchOpen) {
    PhysicsScene s;
    // A U: two 1 m posts on a 3 m base, the notch between x = -0.5 and 0.5.
    auto& u = s.Make("U", {0, 0}).AddComponent<PolygonCollider2D>();
    // The corners at (0.5, 1) and (-0.5, 1) turn inwards, so one convex shape can't hold this
    // outline.
    u.SetPoints({{-1.5f, 0}, {1.5f, 0}, {1.5f, 2}, {0.5f, 2}, {0.5f, 1}, {-0.5f, 1}, {-0.5f, 2}, {-1.5f, 2}});

    // A convex hull around the U would stop this ray at y = 2.
    const auto intoNotch = s.physics.Raycast({0, 5}, {0, -1}, 10);
    ASSERT_TRUE(intoNotch.has_value());
    EXPECT_NEAR(intoNotch->point.y, 1.0f, 1e-5f) << "the notch floor, not the posts' tops";
    const auto ontoPost = s.physics.Raycast({1, 5}, {0, -1}, 10);
    ASSERT_TRUE(ontoPost.has_value());
    EXPECT_NEAR(ontoPost->point.y, 2.0f, 1e-5f);
    // The circle is 0.5 from either post and 0.6 above the notch floor, so a radius of 0.3 touches
    // nothing.
    EXPECT_EQ(s.physics.OverlapCircle({0, 1.6f}, 0.3f), nullptr);
    EXPECT_EQ(s.physics.OverlapCircle({1, 1.6f}, 0.3f), &u);
    Collider2D* found[4] = {};
    EXPECT_EQ(s.physics.OverlapCircleNonAlloc({0, 0.5f}, 2.0f, found, 4), 1) << "many pieces, one collider";
}

TEST(PolygonCollider, OutlinesThatCannotBeSimulatedAreLoggedAndNeverCrash) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        const char* logged;
        bool simulated;
    };
    // The crossing outline is the one row that is both logged and simulated. The others come down
    // to fewer than three usable corners or hold a NaN, and get no shape.
    const Case cases[] = {
        {"too few points", {{0, 0}, {1, 0}}, "needs at least 3", false},
        {"all on a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "needs at least 3", false},
        {"repeated points", {{0, 0}, {0, 0}, {0, 0}}, "needs at least 3", false},
        {"an outline crossing itself", {{0, 0}, {2, 2}, {2, 0}, {0, 1}}, "crosses itself", true},
        {"not a number", {{0, 0}, {NAN, 1}, {1, 0}}, "not a finite number", false},
        {"a sliver", {{0, 0}, {1, 0}, {0.5f, 1e-7f}}, "needs at least 3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each row, so an earlier row's polygon can't add warnings to this one.
        PhysicsScene s;
        LogCapture logs;
        auto& poly = s.Make("Poly", {0, 0}).AddComponent<PolygonCollider2D>();
        poly.SetPoints(c.points);
        s.Simulate();
        EXPECT_TRUE(logs.Contains(LogLevel::Warning, c.logged));
        EXPECT_EQ(poly.isSimulated(), c.simulated);
        // Drops the expected warning, so whatever is counted below comes from the three later
        // steps.
        logs.Clear();
        s.Simulate(3);
        EXPECT_EQ(logs.Count(LogLevel::Warning), 0) << "logged once, not every step";
    }
}

TEST(PolygonDecomposition, PiecesAreConvexSmallEnoughAndCoverTheOutline) {
    // A 12-point star (concave) and a 20-gon (convex, more corners than Box2D takes).
    std::vector<Vec2> star, circle;
    // Radii alternate between 2 and 1 every 30 degrees, which makes every second corner turn
    // inwards.
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * kPi / 6.0f;
        const float r = i % 2 ? 1.0f : 2.0f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int i = 0; i < 20; ++i) {
        const float a = static_cast<float>(i) * kPi / 10.0f;
        circle.push_back({std::cos(a), std::sin(a)});
    }
    for (const auto* outline : {&star, &circle}) {
        std::string problem;
        // 8 is the most corners a piece may have, checked for each piece below.
        const auto pieces = PolygonDecomposition::Decompose(*outline, 8, problem);
        EXPECT_TRUE(problem.empty()) << problem;
        float area = 0;
        for (const auto& piece : pieces) {
            EXPECT_LE(piece.size(), 8u);
            // The hull drops corners that lie inside or along an edge, so equal counts mean that
            // every corner of the piece is a true hull corner.
            const auto hull = PolygonDecomposition::ConvexHull(piece, 1e-6f);
            EXPECT_EQ(hull.size(), piece.size()) << "convex";
            // The function returns twice the area, hence the half. The sign follows the winding,
            // so a piece turned the wrong way would subtract and spoil the sum.
            area += PolygonDecomposition::DoubleSignedArea(piece) * 0.5f;
        }
        // The star's area is 6 (twelve triangles of 0.5 * 2 * 1 * sin 30). Missing or overlapping
        // pieces would shift the sum away from the outline's.
        EXPECT_NEAR(area, PolygonDecomposition::DoubleSignedArea(*outline) * 0.5f, 1e-4f);
    }
}

TEST(PolygonDecomposition, OrderAsHullGivesConvexHullsOwnAnswerOrDeclines) {
    // Fixtures are built from the hull's corners in the hull's order (the
    // physics library's contacts depend on that order): the shortcut must
    // match it exactly, or leave the work to ConvexHull.
    const float weld = 0.0025f;
    std::vector<std::vector<Vec2>> shortcut = {
        {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}},               // box, counter-clockwise
        {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}},               // box, clockwise
        {{0.5f, 0}, {2, 0.25f}, {0, 3}},                    // triangle
        {{3, 1}, {4, 2}, {3, 3}, {2, 2}},                   // diamond
        {{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}, {-1, 1}},  // hexagon
    };
    // Boxes at many angles and places, as a rotated kit's platforms are.
    for (int i = 0; i < 40; ++i) {
        // Angles run from 0 to about 6.12 radians, nearly a full turn, so different corners get to
        // be the lowest or leftmost.
        const float a = 0.157f * static_cast<float>(i), c = std::cos(a), s = std::sin(a);
        const Vec2 at{37.5f * static_cast<float>(i % 7), -3.25f * static_cast<float>(i)};
        std::vector<Vec2> box;
        for (Vec2 corner :
             {Vec2{-0.5f, -0.125f}, Vec2{0.5f, -0.125f}, Vec2{0.5f, 0.125f}, Vec2{-0.5f, 0.125f}})
            box.push_back(at + Vec2{corner.x * c - corner.y * s, corner.x * s + corner.y * c});
        shortcut.push_back(box);
    }
    for (const auto& points : shortcut) {
        // OrderAsHull reorders in place, so it gets a copy and `points` stays as the input for
        // ConvexHull.
        std::vector<Vec2> ordered = points;
        ASSERT_TRUE(
            PolygonDecomposition::OrderAsHull(ordered.data(), static_cast<int>(ordered.size()), weld));
        const std::vector<Vec2> hull = PolygonDecomposition::ConvexHull(points, weld);
        ASSERT_EQ(ordered.size(), hull.size());
        for (size_t i = 0; i < hull.size(); ++i) {
            // Exact equality on purpose: the shortcut may only reorder corners, not recompute
            // them.
            EXPECT_EQ(ordered[i].x, hull[i].x) << i;
            EXPECT_EQ(ordered[i].y, hull[i].y) << i;
        }
    }
    // The welded pair is 0.001 apart, less than the weld distance of 0.0025.
    const std::vector<std::vector<Vec2>> declined = {
        {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.2f}},  // not convex
        {{0, 0}, {1, 0}, {2, 0}, {1, 1}},        // three in line
        {{0, 0}, {1, 0}, {1, 1}, {1.001f, 1}},   // two corners welded
        {{0, 0}, {1, 1}, {1, 0}, {0, 1}},        // crosses itself
        {{0, 0}, {1, 0}},                        // too few
    };
    for (const auto& points : declined) {
        std::vector<Vec2> left = points;
        EXPECT_FALSE(PolygonDecomposition::OrderAsHull(left.data(), static_cast<int>(left.size()), weld));
        // Declining must leave the points where they were, so the caller can still pass them on.
        for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(left[i].x, points[i].x);
    }
}

TEST(ColliderShapes, FollowTheObjectsScaleAndRotation) {
    PhysicsScene s;
    auto& box = s.StaticBox("Box", {0, 0}, {1, 1});
    box.SetOffset({0.5f, 0});
    box.transform().SetLocalScale({2, 3, 1});
    // Scaled: 2 x 3, centred at x = 1 (the offset scales too).
    EXPECT_NEAR(s.physics.Raycast({1, 5}, {0, -1}, 10)->point.y, 1.5f, 1e-5f);
    // 1 wide at scale 2, centred at x = 1, reaches from 0 to 2.
    EXPECT_NEAR(s.physics.Raycast({5, 0}, {-1, 0}, 10)->point.x, 2.0f, 1e-5f);
    // The offset turns with the object: (1, 0) becomes (0, 1), and the two sides change places.
    box.transform().SetRotation(90);  // now 3 wide, 2 tall, centred at (0, 1)
    EXPECT_NEAR(s.physics.Raycast({5, 1}, {-1, 0}, 10)->point.x, 1.5f, 1e-5f);
    EXPECT_NEAR(s.physics.Raycast({0, 5}, {0, -1}, 10)->point.y, 2.0f, 1e-5f);

    auto& circle = s.Make("Circle", {10, 0}).AddComponent<CircleCollider2D>();
    // Radius 0.5 times the larger factor 3 is 1.5, so the right edge lies at 11.5.
    circle.transform().SetLocalScale({1, 3, 1});  // a circle takes the larger scale
    EXPECT_NEAR(s.physics.Raycast({15, 0}, {-1, 0}, 10)->point.x, 11.5f, 1e-5f);

    // A child collider of a body is placed through the parent's scale as well.
    GameObject& parent = s.Make("Parent", {20, 0});
    parent.transform().SetLocalScale({2, 2, 1});
    s.KinematicBody(parent);
    GameObject& child = s.world.CreateGameObject("Child", &parent.transform());
    // Through the parent's scale of 2 the local 1 becomes 2 m, which puts the centre at x = 22.
    child.transform().SetLocalPosition({1, 0, 0});
    child.AddComponent<CircleCollider2D>().SetRadius(0.25f);  // world: centre 22, radius 0.5
    EXPECT_NEAR(s.physics.Raycast({25, 0}, {-1, 0}, 10)->point.x, 22.5f, 1e-5f);
    // Moved, and given one more shape before anything synced the body.
    parent.transform().SetPosition({30, 0, 0});
    GameObject& second = s.world.CreateGameObject("Second", &parent.transform());
    // The parent's new place and scale both count: 30 across, and 2 * 2 = 4 up.
    second.transform().SetLocalPosition({0, 2, 0});
    second.AddComponent<CircleCollider2D>().SetRadius(0.25f);  // world: centre (30, 4)
    EXPECT_NEAR(s.physics.Raycast({35, 4}, {-1, 0}, 10)->point.x, 30.5f, 1e-5f);
    // The first child must have followed the same move: 30 + 2 + 0.5 = 32.5.
    EXPECT_NEAR(s.physics.Raycast({35, 0}, {-1, 0}, 10)->point.x, 32.5f, 1e-5f);
}

TEST(ColliderShapes, SizesAndPosesThatCannotBeSimulatedWaitUntilTheyCan) {
    PhysicsScene s;
    LogCapture logs;
    // A width of 0 encloses no area, so no shape can be made from it.
    auto& box = s.StaticBox("Flat", {0, 0}, {0, 1});
    s.Simulate();
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "must be positive"));
    EXPECT_FALSE(box.isSimulated());
    // The refusal isn't final: a usable size is picked up at the next step without adding the
    // collider again.
    box.SetSize({1, 1});
    s.Simulate();
    EXPECT_TRUE(box.isSimulated());

    auto& ring = s.Make("Ring", {5, 0}).AddComponent<CircleCollider2D>();
    ring.SetRadius(-1);
    s.Simulate();
    EXPECT_FALSE(ring.isSimulated());

    logs.Clear();
    box.transform().SetPosition({NAN, 0, 0});
    s.Simulate(3);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "not usable"));
    // One warning for three steps. The ring still has its bad radius, but its own warning came
    // before the Clear and must not return.
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1);
    box.transform().SetPosition({3, 0, 0});
    // No step since the repair: the query alone brings the collider back, at the new place.
    EXPECT_NEAR(s.physics.Raycast({3, 5}, {0, -1}, 10)->point.y, 0.5f, 1e-5f);

    // 1e30 is finite, yet far too large a position for a body; the warning names the object.
    GameObject& body = s.Make("Body", {1e30f, 0});
    auto& rb = s.KinematicBody(body);
    body.AddComponent<BoxCollider2D>();
    s.Simulate();
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Rigidbody2D on 'Body'"));
    rb.SetVelocity({NAN, 0});
    // The velocity is checked inside the call, so the warning is there before the next step.
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "velocity (nan, 0) is not usable"));
}
