#pragma once
// A small world with physics for the physics tests, and a component that
// records the contact callbacks its object receives.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physicstest {

using namespace engine;

// Layers used by the tests (a subset of the game's).
inline PhysicsLayers TestLayers() {
    PhysicsLayers layers;
    layers.SetLayerName(1, "Player");
    layers.SetLayerName(2, "Platform");
    layers.SetLayerName(4, "Enemy");
    layers.SetLayerName(6, "Obstacle");
    layers.IgnoreLayerCollision(1, 1);
    return layers;
}

struct ContactLog : ComponentT<ContactLog> {
    struct Entry {
        std::string what;   // "TriggerEnter", "TriggerExit", "CollisionEnter", "CollisionExit"
        std::string other;  // the other object's name
        Vec2 ownPosition;   // this object's position at the callback
        Collision2D collision;
    };
    std::vector<Entry> entries;

    void Note(const char* what, Collider2D& other, const Collision2D* c = nullptr) {
        entries.push_back(
            {what, other.gameObject().name(), transform().position().xy(), c ? *c : Collision2D{}});
    }
    void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override { Note("CollisionEnter", *c.collider, &c); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", *c.collider, &c); }

    // "TriggerEnter Other" lines, in order.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.what + " " + e.other);
        return out;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : entries) n += e.what == what ? 1 : 0;
        return n;
    }
};

// Moves its object by a fixed amount each physics step, as the game moves
// the character and level elements.
struct StepMover : ComponentT<StepMover> {
    Vec2 perStep;
    explicit StepMover(Vec2 d = {}) : perStep(d) {}
    void FixedUpdate() override { transform().Translate(Vec3(perStep)); }
};

using Lines = std::vector<std::string>;

struct PhysicsScene {
    World world;
    PhysicsWorld& physics;

    PhysicsScene() : physics(world.AddService<PhysicsWorld>(TestLayers())) {}

    GameObject& Make(const std::string& name, Vec2 position, int layer = 0) {
        GameObject& go = world.CreateGameObject(name);
        go.transform().SetPosition(Vec3(position));
        go.SetLayer(layer);
        return go;
    }
    // A static box (no body).
    BoxCollider2D& StaticBox(const std::string& name, Vec2 position, Vec2 size, bool trigger = false,
                             int layer = 0) {
        auto& box = Make(name, position, layer).AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }
    // A body the game moves by setting positions.
    Rigidbody2D& KinematicBody(GameObject& go) {
        auto& rb = go.AddComponent<Rigidbody2D>();
        rb.bodyType = RigidbodyType2D::Kinematic;
        return rb;
    }
    // One physics step through the frame loop (FixedUpdate, physics, contacts).
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world.Tick(world.time().fixedDeltaTime());
    }
    void Simulate(int count = 1) {
        for (int i = 0; i < count; ++i) world.Simulate(0.02f);
    }
};

}  // namespace physicstest
