// Rigidbody2D: how each body type moves, forces against mass, run-time
// changes, and copies made by Instantiate.
#include <gtest/gtest.h>

#include "PhysicsScene.h"

using namespace physicstest;

TEST(Rigidbody2D, EachBodyTypeMovesAsItShouldOverOneSecond) {
    struct Case {
        const char* what;
        RigidbodyType2D type;
        float gravityScale;
        Vec2 velocity;
        Vec2 expected;  // position after 1 s, starting at the origin
        float tolerance;
    };
    // Free fall over 50 steps of 0.02 s with symplectic Euler: 9.81 * 0.02^2 * (1 + ... + 50).
    const float fall = 9.81f * 0.0004f * (50.0f * 51.0f / 2.0f);
    const Case cases[] = {
        {"dynamic falls", RigidbodyType2D::Dynamic, 1, {}, {0, -fall}, 1e-3f},
        {"dynamic with no gravity keeps its velocity", RigidbodyType2D::Dynamic, 0, {2, 1}, {2, 1}, 1e-4f},
        {"kinematic ignores gravity", RigidbodyType2D::Kinematic, 1, {}, {0, 0}, 0},
        {"kinematic follows its velocity", RigidbodyType2D::Kinematic, 1, {3, 0}, {3, 0}, 1e-4f},
        {"static stays", RigidbodyType2D::Static, 1, {3, 0}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        GameObject& go = s.Make("Body", {0, 0});
        auto& rb = go.AddComponent<Rigidbody2D>();
        rb.bodyType = c.type;
        rb.gravityScale = c.gravityScale;
        go.AddComponent<BoxCollider2D>();
        rb.SetVelocity(c.velocity);
        s.Simulate(50);
        EXPECT_NEAR(go.transform().position().x, c.expected.x, c.tolerance);
        EXPECT_NEAR(go.transform().position().y, c.expected.y, c.tolerance);
        EXPECT_EQ(rb.position(), go.transform().position().xy());
    }
}

TEST(Rigidbody2D, ForcesRespectMassAndOnlyMoveDynamicBodies) {
    PhysicsScene s;
    GameObject& go = s.Make("Crate", {0, 0});
    auto& rb = go.AddComponent<Rigidbody2D>();
    rb.gravityScale = 0;
    rb.mass = 2;
    go.AddComponent<CapsuleCollider2D>();  // three pieces: the mass is still 2 kg
    rb.AddForce({4, 0}, ForceMode2D::Impulse);
    s.Simulate();
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-4f);

    rb.bodyType = RigidbodyType2D::Kinematic;
    s.Simulate();
    rb.AddForce({100, 0}, ForceMode2D::Impulse);
    s.Simulate();
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-4f) << "kinematic bodies take no forces";

    // Switched off, the body keeps its velocity and goes on with it.
    rb.SetEnabled(false);
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-4f);
    const float x = go.transform().position().x;
    s.Simulate(10);
    EXPECT_EQ(go.transform().position().x, x);
    rb.SetEnabled(true);
    s.Simulate(10);
    EXPECT_NEAR(go.transform().position().x, x + 0.4f, 1e-4f);

    // Made dynamic at run time, it starts to fall.
    rb.bodyType = RigidbodyType2D::Dynamic;
    rb.gravityScale = 1;
    s.Simulate(10);
    EXPECT_LT(rb.velocity().y, -1.0f);
}

TEST(Rigidbody2D, SetPositionMovesBodyAndObjectAtOnceAndCopiesSimulateOnTheirOwn) {
    PhysicsScene s;
    s.StaticBox("Coin", {5, 0}, {0.5f, 0.5f}, true);
    GameObject& original = s.Make("Shot", {0, 0}, 1);  // a layer that ignores itself: shots pass each other
    auto& rb = s.KinematicBody(original);
    original.AddComponent<CircleCollider2D>().SetRadius(0.2f);
    auto& log = original.AddComponent<ContactLog>();

    rb.SetPosition({5, 0});
    EXPECT_EQ(original.transform().position().xy(), (Vec2{5, 0}));
    EXPECT_EQ(rb.position(), (Vec2{5, 0}));
    s.Frame();
    EXPECT_EQ(log.Lines(), (Lines{"TriggerEnter Coin"}));

    // A copy of a live, touching object is a body of its own, starting afresh.
    GameObject* copy = s.world.Instantiate(original);
    ASSERT_NE(copy, nullptr);
    auto* copyBody = copy->GetComponent<Rigidbody2D>();
    auto* copyLog = copy->GetComponent<ContactLog>();
    copyLog->entries.clear();
    copyBody->SetPosition({-5, 0});
    s.Frame();
    EXPECT_TRUE(copyLog->Lines().empty());
    EXPECT_EQ(s.physics.bodyCount(), 2);
    copyBody->SetPosition({5, 0.1f});
    s.Frame();
    EXPECT_EQ(copyLog->Lines(), (Lines{"TriggerEnter Coin"}));
    s.world.Destroy(*copy);
    s.Frame();
    EXPECT_EQ(log.Lines(), (Lines{"TriggerEnter Coin"})) << "the original is untouched by its copy's end";
    EXPECT_EQ(s.physics.bodyCount(), 1);
}
