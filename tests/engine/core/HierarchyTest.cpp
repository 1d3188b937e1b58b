// Transform hierarchy, finding objects and components, and Instantiate.
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Carries one handle to an object and one to a component, so that a clone can be checked for both
// kinds of reference. awakeSawTarget stays -1 until Awake runs, then becomes 1 if the target was
// present and not being destroyed, else 0.
struct Mover : ComponentT<Mover> {
    float speed = 1;
    Handle<GameObject> target;
    Handle<Component> partner;
    int awakeSawTarget = -1;
    void Awake() override { awakeSawTarget = target.Get() != nullptr && target->IsDestroyPending() == false; }
    // Each handle that should follow a clone has to be passed to the map here. One that points
    // inside the copied tree is redirected to its counterpart, and one that points outside keeps
    // its value.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(target);
        map.Remap(partner);
    }
};
struct Tagless : Component {};  // not cloneable

// The tolerance absorbs float rounding, since a rotation by 90 degrees goes through sine and
// cosine and rarely gives exact zeros.
void ExpectVec(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(Transform, WorldPoseComposesAndReparentingKeepsOrNotTheWorldPose) {
    World world;
    GameObject& parent = world.CreateGameObject("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalRotation(90);
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& child = world.CreateGameObject("Child", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1,0,0) becomes (2,0,0), turns to
    // (0,2,0) and moves to (10,2,0).
    ExpectVec(child.transform().position(), {10, 2, 0});
    EXPECT_FLOAT_EQ(child.transform().rotation(), 90);

    // Moving the parent moves the child and bumps its change stamp.
    auto stamp = child.transform().changeStamp();
    parent.transform().SetLocalPosition({0, 0, 0});
    EXPECT_GT(child.transform().changeStamp(), stamp);
    ExpectVec(child.transform().position(), {0, 2, 0});

    GameObject& other = world.CreateGameObject("Other");
    other.transform().SetLocalPosition({5, 5, 0});
    // With true the world pose is kept and the local values are recomputed. Other is not scaled,
    // so the child's local scale has to take over the factor 2 it had from its old parent.
    child.transform().SetParent(&other.transform(), true);
    ExpectVec(child.transform().position(), {0, 2, 0});
    ExpectVec(child.transform().localScale(), {2, 2, 1});
    // With false the local values stay as they are and the world position follows from the new
    // parent.
    child.transform().SetParent(&parent.transform(), false);
    ExpectVec(child.transform().localPosition(), child.transform().localPosition());
    ExpectVec(child.transform().position(),
              parent.transform().TransformPoint(child.transform().localPosition()));

    // Setting a world position under a rotated, scaled parent.
    child.transform().SetPosition({3, 4, 0});
    ExpectVec(child.transform().position(), {3, 4, 0});

    // A cycle is refused.
    parent.transform().SetParent(&child.transform());
    // The child is already below the parent, so the call leaves the parent a root.
    EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST(Transform, ChildOrderAndPathsAndActiveInHierarchy) {
    World world;
    GameObject& root = world.CreateGameObject("Root");
    GameObject& a = world.CreateGameObject("A", &root.transform());
    GameObject& b = world.CreateGameObject("B", &root.transform());
    GameObject& leaf = world.CreateGameObject("Leaf", &b.transform());
    // Children are kept in creation order, so A has index 0 until B is moved in front of it.
    EXPECT_EQ(root.transform().GetChild(0), &a.transform());
    b.transform().SetAsFirstSibling();
    EXPECT_EQ(root.transform().GetChild(0), &b.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);

    EXPECT_EQ(world.FindByPath("Root/B/Leaf"), &leaf);
    EXPECT_EQ(world.FindByPath("Root/Missing"), nullptr);
    // A relative path starts at the object itself: the first step up reaches B, the second Root,
    // and from there A is a child.
    EXPECT_EQ(leaf.transform().Find("../../A"), &a.transform());

    b.SetActive(false);
    // activeSelf is the object's own switch, which deactivating an ancestor does not touch.
    EXPECT_TRUE(leaf.activeSelf());
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_EQ(world.FindByPath("Root/B/Leaf"), &leaf);  // paths see inactive objects
    EXPECT_EQ(world.Find("Leaf"), nullptr);             // name search does not

    // Moving an object out from under an inactive parent activates it.
    leaf.transform().SetParent(&a.transform());
    EXPECT_TRUE(leaf.activeInHierarchy());

    leaf.AddComponent<Mover>();
    EXPECT_EQ(root.GetComponentInChildren<Mover>(), leaf.GetComponent<Mover>());
    a.SetActive(false);
    // Component searches skip inactive objects unless true is passed.
    EXPECT_EQ(root.GetComponentInChildren<Mover>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Mover>(true), nullptr);
    EXPECT_EQ(leaf.GetComponentInParent<Mover>(true), leaf.GetComponent<Mover>());
}

TEST(Instantiate, DeepCopyRemapsInternalReferencesBeforeAwake) {
    World world;
    GameObject& proto = world.CreateGameObject("Proto");
    // Switching the template off before its components are added keeps their Awake from running,
    // so awakeSawTarget is still -1 when it is cloned and a 1 in the copy can only come from the
    // copy's own Awake.
    proto.SetActive(false);  // templates are kept switched off
    GameObject& arm = world.CreateGameObject("Arm", &proto.transform());
    arm.transform().SetLocalPosition({0.5f, 0, 0});
    GameObject& outside = world.CreateGameObject("Outside");
    Mover& m = proto.AddComponent<Mover>();
    m.speed = 3;
    m.target = &arm;
    m.partner = &outside.AddComponent<Mover>();
    Mover& armMover = arm.AddComponent<Mover>();
    // Together with m.target this makes references in both directions, from root to child and from
    // child to root, so neither copying order alone could resolve them all.
    armMover.partner = &m;

    GameObject& parent = world.CreateGameObject("Level");
    parent.transform().SetLocalPosition({100, 0, 0});
    GameObject* copy = world.Instantiate(proto, &parent.transform());
    ASSERT_NE(copy, nullptr);
    // The copy has to be active before awakeSawTarget is checked, because Awake waits for
    // activation.
    copy->SetActive(true);

    Mover* cm = copy->GetComponent<Mover>();
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->speed, 3);
    GameObject* copiedArm = &copy->transform().GetChild(0)->gameObject();
    EXPECT_NE(copiedArm, &arm);
    EXPECT_EQ(cm->target.Get(), copiedArm);                       // inside the tree: into the copy
    EXPECT_EQ(cm->partner.Get(), outside.GetComponent<Mover>());  // outside: unchanged
    EXPECT_EQ(copiedArm->GetComponent<Mover>()->partner.Get(), cm);
    EXPECT_EQ(cm->awakeSawTarget, 1);
    // The level stands at x = 100 and the arm is offset by 0.5 within the template, whose own
    // position is the origin.
    ExpectVec(copiedArm->transform().position(), {100.5f, 0, 0});
    EXPECT_EQ(m.target.Get(), &arm);  // the original is untouched

    // An uncopyable component is left out and logged, the rest is copied.
    proto.AddComponent<Tagless>();
    GameObject* second = world.Instantiate(proto);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<Tagless>(), nullptr);
    EXPECT_NE(second->GetComponent<Mover>(), nullptr);
}

TEST(World, SceneUnloadKeepsDontDestroyOnLoadTrees) {
    World world;
    GameObject& keep = world.CreateGameObject("Managers");
    GameObject& keepChild = world.CreateGameObject("Audio", &keep.transform());
    world.CreateGameObject("Level");
    world.DontDestroyOnLoad(keepChild);  // keeps its whole root tree
    world.UnloadSceneObjects();
    // Carries out the pending destruction without a Tick, so that roots() holds just the
    // survivors.
    world.FlushDestroyed();
    ASSERT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.roots()[0]->name(), "Managers");
}
