// Static colliders on a layer the matrix pairs with nothing (the game's level
// geometry seen only by probes) are kept outside the contact simulation; the
// queries must not be able to tell.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>

#include "PhysicsScene.h"

using namespace physicstest;

namespace {

// Builds one small level twice, once on a layer that collides as usual and once on a layer paired
// with nothing, and asks both worlds the same ray, overlap and closest-point questions. The
// answers must agree down to the last bit, although the second world keeps most of its colliders
// out of the contact simulation. The other tests follow a single collider through moves,
// switching, resizing and layer changes, and pin down which changes a query sees at once and which
// wait for the next Simulate.
constexpr int kGround = 3;  // query-only in QueryLayers()

// The loop also covers kGround against itself, so not even two colliders on this layer pair up.
PhysicsLayers QueryLayers() {
    PhysicsLayers layers = TestLayers();
    layers.SetLayerName(kGround, "Ground");
    for (int l = 0; l < PhysicsLayers::kCount; ++l) layers.IgnoreLayerCollision(kGround, l);
    return layers;
}

// The world has to be declared before the reference: members are initialised in declaration order,
// and AddService needs a finished world.
struct Scene {
    World world;
    PhysicsWorld& physics;
    explicit Scene(PhysicsLayers layers) : physics(world.AddService<PhysicsWorld>(std::move(layers))) {}
};

// The same little level on `layer`: loose boxes, a turned polygon, a capsule,
// and a rotated, scaled kit whose platforms share their parent's body.
void BuildLevel(World& world, int layer) {
    // The parent is set before the local pose, so `at` and `degrees` are read in the parent's
    // space.
    auto make = [&](const char* name, Vec2 at, float degrees, Transform* parent = nullptr) -> GameObject& {
        GameObject& go = world.CreateGameObject(name);
        if (parent) go.transform().SetParent(parent, false);
        go.transform().SetLocalPosition(Vec3(at));
        go.transform().SetLocalRotation(degrees);
        go.SetLayer(layer);
        return go;
    };
    make("Box", {0, 0}, 0).AddComponent<BoxCollider2D>().SetSize({2, 0.5f});
    make("Tilted", {3, 0.3f}, 17).AddComponent<BoxCollider2D>().SetSize({1.3f, 0.4f});
    auto& poly = make("Wedge", {6, 0}, -33).AddComponent<PolygonCollider2D>();
    poly.SetPoints({{-1, 0}, {1, 0}, {0.2f, 0.9f}, {0.0f, 0.3f}});  // concave: two pieces
    auto& capsule = make("Capsule", {8.5f, 0.5f}, 8).AddComponent<CapsuleCollider2D>();
    capsule.SetSize({0.6f, 1.8f});
    GameObject& kit = make("Kit", {12, -0.4f}, 11);
    // Unequal scale above children turned by 0, 5 and 10 degrees, so the platforms' corners take
    // the full parent transform and not just a shift.
    kit.transform().SetLocalScale({1.5f, 0.8f, 1});
    for (int i = 0; i < 3; ++i) {
        auto& box = make("Platform", {1.7f * static_cast<float>(i), 0.2f * static_cast<float>(i)}, 5.0f * i,
                         &kit.transform())
                        .AddComponent<BoxCollider2D>();
        box.SetSize({1.2f, 0.3f});
        box.SetOffset({0.1f, -0.05f});
    }
    make("Ball", {4.7f, 1.1f}, 0).AddComponent<CircleCollider2D>().SetRadius(0.45f);
}

// Comparing bit patterns is stricter than comparing floats: 0.0f and -0.0f are equal as floats but
// differ here.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

}  // namespace

TEST(QueryOnlyLayer, QueriesAnswerBitForBitAsForCollidersInTheContactSimulation) {
    Scene simulated(TestLayers());  // layer 3 collides there like any other
    Scene queryOnly(QueryLayers());
    BuildLevel(simulated.world, kGround);
    BuildLevel(queryOnly.world, kGround);
    simulated.world.Simulate(0.02f);
    queryOnly.world.Simulate(0.02f);
    EXPECT_EQ(queryOnly.physics.simulationBodyCount(), 1) << "only the kit's shared body stays in Box2D";
    // Five loose colliders (box, tilted box, wedge, capsule, ball) plus the kit's shared body make
    // six.
    EXPECT_GT(simulated.physics.simulationBodyCount(), 5);

    int hits = 0, overlaps = 0;
    // 102 positions with three directions each give 306 rays, starting left of the first box and
    // ending beyond the last platform's centre.
    for (float x = -1.5f; x < 16.0f; x += 0.173f) {
        for (const Vec2 dir : {Vec2{0, -1}, Vec2{0.6f, -0.8f}, Vec2{-1, -0.2f}}) {
            const Vec2 origin{x, 2.5f};
            const auto a = simulated.physics.Raycast(origin, dir, 6);
            const auto b = queryOnly.physics.Raycast(origin, dir, 6);
            // Must be an ASSERT: the lines below dereference both results after testing only `a`.
            ASSERT_EQ(a.has_value(), b.has_value()) << x;
            if (!a) continue;
            ++hits;
            // The two worlds own separate objects, so pointers can't match and names are compared
            // instead.
            EXPECT_EQ(a->collider->gameObject().name(), b->collider->gameObject().name());
            EXPECT_EQ(Bits(a->point.x), Bits(b->point.x)) << x;
            EXPECT_EQ(Bits(a->point.y), Bits(b->point.y)) << x;
            EXPECT_EQ(Bits(a->normal.x), Bits(b->normal.x)) << x;
            EXPECT_EQ(Bits(a->distance), Bits(b->distance)) << x;
        }
        Collider2D* inA[8];
        Collider2D* inB[8];
        const Vec2 centre{x, 0.2f};
        const int na = simulated.physics.OverlapCircleNonAlloc(centre, 0.6f, inA, 8);
        const int nb = queryOnly.physics.OverlapCircleNonAlloc(centre, 0.6f, inB, 8);
        // Stops here on a mismatch, because the loop below reads inB up to na.
        ASSERT_EQ(na, nb) << x;
        overlaps += na;
        // Comparing slot by slot also demands the same order of results, not just the same set.
        for (int i = 0; i < na; ++i) {
            EXPECT_EQ(inA[i]->gameObject().name(), inB[i]->gameObject().name()) << x;
            const Vec2 pa = simulated.physics.ClosestPoint(*inA[i], {x, 3});
            const Vec2 pb = queryOnly.physics.ClosestPoint(*inB[i], {x, 3});
            EXPECT_EQ(Bits(pa.x), Bits(pb.x));
            EXPECT_EQ(Bits(pa.y), Bits(pb.y));
        }
    }
    // Lower bounds on what was compared, so the test can't pass on rays and circles that all
    // missed.
    EXPECT_GT(hits, 100);
    EXPECT_GT(overlaps, 50);
}

TEST(QueryOnlyLayer, MovingSwitchingAndResizingShowAtOnceOrAtTheNextStepAsElsewhere) {
    Scene s(QueryLayers());
    GameObject& go = s.world.CreateGameObject("Ledge");
    go.SetLayer(kGround);
    auto& box = go.AddComponent<BoxCollider2D>();
    box.SetSize({1, 1});
    s.world.Simulate(0.02f);
    // Casts from y = 5 down to y = -5, so -100 can't be mistaken for a real surface.
    const auto topAt = [&](float x) {
        const auto hit = s.physics.Raycast({x, 5}, {0, -1}, 10);
        return hit ? hit->point.y : -100.0f;
    };
    EXPECT_FLOAT_EQ(topAt(0), 0.5f);

    go.transform().SetPosition({4, 1, 0});  // moved, no step since
    EXPECT_FLOAT_EQ(topAt(0), -100.0f);
    EXPECT_FLOAT_EQ(topAt(4), 1.5f);
    for (int i = 0; i < 40; ++i) {  // to and fro, as a moving ledge goes
        // x runs from 4 to 4.45 and then jumps back to 4. The probe stays 0.05 inside the ledge's
        // right face.
        go.transform().SetPosition({4.0f + 0.05f * static_cast<float>(i % 10), 1, 0});
        s.world.Simulate(0.02f);
        ASSERT_FLOAT_EQ(topAt(4.0f + 0.05f * static_cast<float>(i % 10) + 0.45f), 1.5f) << i;
    }

    box.SetEnabled(false);
    EXPECT_FALSE(box.isSimulated());
    // The loop left the ledge at x = 4.45, covering 3.95 to 4.95, so a ray at x = 4 would hit if
    // the collider still answered.
    EXPECT_FLOAT_EQ(topAt(4), -100.0f);
    box.SetEnabled(true);  // unchanged: back at once
    EXPECT_TRUE(box.isSimulated());
    EXPECT_FLOAT_EQ(topAt(4.2f), 1.5f);

    box.SetEnabled(false);
    box.SetSize({1, 3});                      // changed while off
    go.transform().SetPosition({7, 0, 0});  // and moved
    box.SetEnabled(true);
    // Both changes made while off count as soon as it is on again: 3 high around y = 0 puts the
    // top at 1.5.
    EXPECT_FLOAT_EQ(topAt(7), 1.5f);
    EXPECT_FLOAT_EQ(topAt(4.2f), -100.0f);

    s.world.Simulate(0.02f);
    box.SetSize({1, 1});  // a new size counts from the next step
    // Still the old height of 3; the new one would give 0.5.
    EXPECT_FLOAT_EQ(topAt(7), 1.5f);
    s.world.Simulate(0.02f);
    EXPECT_FLOAT_EQ(topAt(7), 0.5f);

    box.SetSize({1, 3});
    go.transform().SetPosition({8, 0, 0});  // the query below syncs the move, not the size
    // The ledge is found at its new place with its old height of 1. Syncing a move must not let a
    // waiting resize through early.
    EXPECT_FLOAT_EQ(topAt(8), 0.5f);
    s.world.Simulate(0.02f);
    EXPECT_FLOAT_EQ(topAt(8), 1.5f) << "the new size still counts from the step";
}

TEST(QueryOnlyLayer, AColliderMovedOntoACollidingLayerMeetsBodiesAndLeavesThemWhenMovedBack) {
    Scene s(QueryLayers());
    GameObject& wall = s.world.CreateGameObject("Wall");
    wall.SetLayer(kGround);
    wall.AddComponent<BoxCollider2D>().SetSize({1, 1});
    GameObject& mover = s.world.CreateGameObject("Mover");
    mover.transform().SetPosition({0.5f, 0, 0});
    mover.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    mover.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    auto& log = mover.AddComponent<ContactLog>();
    s.world.Simulate(0.02f);
    // The circle reaches left to x = 0.2 and the wall right to 0.5, so they do overlap; only the
    // layers keep them apart.
    EXPECT_TRUE(log.entries.empty()) << "nothing pairs with the query-only layer";

    wall.SetLayer(0);
    s.world.Simulate(0.02f);
    EXPECT_EQ(log.Lines(), (Lines{"CollisionEnter Wall"}));
    wall.SetLayer(kGround);
    s.world.Simulate(0.02f);
    // The log isn't cleared in between, so the earlier enter is still listed before the exit.
    EXPECT_EQ(log.Lines(), (Lines{"CollisionEnter Wall", "CollisionExit Wall"}));
    // The mask leaves just the wall's layer, which shows that the wall answers queries again after
    // its return.
    const auto hit = s.physics.Raycast({-3, 0}, {1, 0}, 10, LayerMask::Layer(kGround));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->gameObject(), &wall);
}
