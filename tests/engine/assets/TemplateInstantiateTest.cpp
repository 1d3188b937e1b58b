// Building objects from templates: every field kind lands in its member,
// references inside the template point into each new copy, and the copy is
// complete before anything in it wakes.
#include <gtest/gtest.h>

#include "AssetTestKit.h"

using namespace engine;
using namespace assettest;

namespace {

// One object carries nearly every field kind, so a single load covers them all. Reference paths
// start at the object that holds the component: "Body/Head" is read from the robot's root,
// "../Tail" from Body goes up one level and across, "." is the holder itself and "Body/Head/.."
// ends at Body again. The two Gadgets name each other as partner, so neither link can be made
// until both exist.
const char* kRobot = R"({
  "name": "Robot", "tag": "Enemy", "layer": 3,
  "transform": {"position": [1, 2], "rotation": 45, "scale": 2},
  "components": [
    {"type": "Gadget", "flag": true, "count": 7, "speed": 2.5, "label": "boss",
     "offset": [1, -1], "spot": {"x": 1, "y": 2, "z": 3}, "tint": "#FF800080", "mood": "Angry",
     "numbers": [1, 2, 3], "moods": ["Sleepy", "Calm"],
     "spawn": "Kits/Coin", "table": "CSVs/Table", "icon": "Art/Icon",
     "target": "Body/Head", "partner": "Body", "waypoints": ["Body", null, ".", "Body/Head/.."],
     "// note": "designers' notes are ignored"}
  ],
  "children": [
    {"name": "Body",
     "components": [{"type": "Gadget", "count": 1, "target": "../Tail", "partner": ".."}],
     "children": [
       {"name": "Head", "active": false,
        "components": [{"type": "Lamp", "colour": [1, 0, 0]},
                       {"type": "Mover", "enabled": false, "speed": 4}]}]},
    {"name": "Tail", "transform": {"position": [-1, 0, 0.5], "scale": [3, 0.5]}}
  ]
})";

// Gives each test its own folder, world and loaded robot. The coin, table and icon that the robot
// names are written before the robot is loaded, so every asset path in it has a file behind it.
// The icon holds plain text, which is enough because these tests look at its path and not its
// pixels.
struct RobotWorld : AssetWorld {
    std::shared_ptr<const Template> robot;
    RobotWorld() {
        Write("Kits/Coin.json", R"({"name": "Coin"})");
        Write("CSVs/Table.csv", "a,b\n");
        Write("Art/Icon.png", "not really a png");
        Write("Enemies/Robot.json", kRobot);
        robot = assets.LoadTemplate("Enemies/Robot");
    }
};

// Looks up a path relative to go, not to the world, so the same call works on any copy. The path
// is printed when nothing is found there.
GameObject& Child(GameObject& go, const char* path) {
    Transform* t = go.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
}

}  // namespace

TEST(TemplateInstantiate, EveryFieldKindLandsInItsMember) {
    RobotWorld w;
    ASSERT_NE(w.robot, nullptr);
    GameObject* root = w.assets.Instantiate(w.robot);
    ASSERT_NE(root, nullptr);
    const Gadget& g = *root->GetComponent<Gadget>();
    EXPECT_TRUE(g.flag);
    EXPECT_EQ(g.count, 7);
    EXPECT_FLOAT_EQ(g.speed, 2.5f);
    EXPECT_EQ(g.label, "boss");
    EXPECT_EQ(g.offset, Vec2(1, -1));
    EXPECT_EQ(g.spot, Vec3(1, 2, 3));
    // The hex digits are red, green, blue, then alpha: FF is 255, 80 is 128, 00 is 0 and the last
    // 80 gives an alpha of 128.
    EXPECT_EQ(g.tint, Color::FromBytes(255, 128, 0, 128));
    EXPECT_EQ(g.mood, Mood::Angry);
    EXPECT_EQ(g.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(g.moods, (std::vector<Mood>{Mood::Sleepy, Mood::Calm}));
    // Asset fields keep the path as written in the template, without a file extension. The spawn
    // and table fields wrap it in an object with path(), while icon is compared as plain text.
    EXPECT_EQ(g.spawn.path(), "Kits/Coin");
    EXPECT_EQ(g.table.path(), "CSVs/Table");
    EXPECT_EQ(g.icon, "Art/Icon");

    // Setter-bound field: run once, on a component already on its object.
    const Lamp& lamp = *Child(*root, "Body/Head").GetComponent<Lamp>();
    // The template gives three numbers, [1, 0, 0], so alpha is filled in as 1.
    EXPECT_EQ(lamp.colour, Color(1, 0, 0, 1));
    EXPECT_EQ(lamp.setterCalls, 1);
    EXPECT_TRUE(lamp.hadOwnerInSetter);
    const Mover& mover = *Child(*root, "Body/Head").GetComponent<Mover>();
    EXPECT_FLOAT_EQ(mover.speed, 4);
    // The "enabled" key belongs to the component, not to its object: it sits beside speed in the
    // same entry and switches off this Mover alone.
    EXPECT_FALSE(mover.enabled());
}

TEST(TemplateInstantiate, ObjectsKeepNamesTagsLayersPosesAndActiveFlags) {
    RobotWorld w;
    GameObject& holder = w.world.CreateGameObject("Spawner");
    holder.transform().SetPosition({10, 0, 0});
    // This overload takes the template by reference with a position and a parent. The position
    // replaces the template's own [1, 2], while its rotation and scale still apply.
    GameObject* root = w.assets.Instantiate(*w.robot, Vec3{5, 5, 0}, &holder.transform());
    ASSERT_NE(root, nullptr);

    EXPECT_EQ(root->name(), "Robot");
    EXPECT_EQ(root->tag(), "Enemy");
    EXPECT_EQ(root->layer(), 3);
    EXPECT_EQ(root->transform().parent(), &holder.transform());
    EXPECT_EQ(root->transform().localPosition(), Vec3(5, 5, 0));  // placed by the caller
    // The position is local to the parent: 10 from the spawner plus 5 gives 15. The spawner is
    // neither turned nor scaled here, so plain addition holds.
    EXPECT_EQ(root->transform().position(), Vec3(15, 5, 0));
    EXPECT_FLOAT_EQ(root->transform().localRotation(), 45);
    // A single number for scale spreads to all three axes, so 2 becomes (2, 2, 2).
    EXPECT_EQ(root->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(Child(*root, "Tail").transform().localPosition(), Vec3(-1, 0, 0.5f));
    EXPECT_EQ(Child(*root, "Tail").transform().localScale(), Vec3(3, 0.5f, 1));  // a 2D scale keeps depth
    // Counts direct children only, Body and Tail. Head sits under Body and is not included.
    EXPECT_EQ(root->transform().childCount(), 2);

    EXPECT_TRUE(root->activeInHierarchy());
    GameObject& head = Child(*root, "Body/Head");
    EXPECT_FALSE(head.activeSelf());
    // Head never became active, so its components have not woken.
    EXPECT_EQ(root->GetComponent<Gadget>()->countAtAwake, 7);
    EXPECT_EQ(w.world.objectCount(), 1u + 4u);  // the spawner and the robot's four objects
}

TEST(TemplateInstantiate, ReferencesPointIntoEachCopyAndAreSetBeforeAwake) {
    RobotWorld w;
    // Two copies of one template are alive together, so a reference that leaked from one into the
    // other would show up as a wrong pointer.
    GameObject* first = w.assets.Instantiate(w.robot);
    GameObject* second = w.assets.Instantiate(w.robot);
    ASSERT_TRUE(first && second);

    for (GameObject* copy : {first, second}) {
        SCOPED_TRACE(copy == first ? "first copy" : "second copy");
        GameObject& body = Child(*copy, "Body");
        GameObject& head = Child(*copy, "Body/Head");
        GameObject& tail = Child(*copy, "Tail");
        Gadget& top = *copy->GetComponent<Gadget>();
        Gadget& inner = *body.GetComponent<Gadget>();

        // Both fields are written as object paths but resolve to different things: target yields
        // the GameObject itself, partner yields the Gadget found on that object.
        EXPECT_EQ(top.target.Get(), &head);
        EXPECT_EQ(top.partner.Get(), &inner);
        ASSERT_EQ(top.waypoints.size(), 4u);
        EXPECT_EQ(top.waypoints[0].Get(), &body);
        // A null entry keeps its place in the list, so the entries after it do not shift and the
        // size stays 4.
        EXPECT_EQ(top.waypoints[1].Get(), nullptr);
        EXPECT_EQ(top.waypoints[2].Get(), copy);
        EXPECT_EQ(top.waypoints[3].Get(), &body);
        EXPECT_EQ(inner.target.Get(), &tail);
        // The ".." in Body's Gadget climbs to the copy's root and picks the Gadget there, which
        // closes the loop between the two partners.
        EXPECT_EQ(inner.partner.Get(), &top);

        // Awake (parents first) already saw wired, configured neighbours.
        EXPECT_EQ(top.targetAtAwake, &head);
        EXPECT_EQ(top.partnerAtAwake, &inner);
        // Parents wake first, so top is already awake when inner wakes. The harder direction is
        // top's, which must see inner before inner has woken.
        EXPECT_EQ(inner.partnerAtAwake, &top);
        EXPECT_EQ(inner.countAtAwake, 1);
    }
    EXPECT_NE(first->GetComponent<Gadget>()->target.Get(), second->GetComponent<Gadget>()->target.Get());

    // A reference to a destroyed object reads as none.
    w.world.Destroy(Child(*first, "Body/Head"));
    // The reference is read after the flush, when the destruction has been carried through. The
    // second copy's Head must survive it.
    w.world.FlushDestroyed();
    EXPECT_EQ(first->GetComponent<Gadget>()->target.Get(), nullptr);
    EXPECT_NE(second->GetComponent<Gadget>()->target.Get(), nullptr);
}

TEST(TemplateInstantiate, TemplatesAreCachedAndShared) {
    RobotWorld w;
    // Comparing the shared pointers checks that the very same parsed template comes back, not
    // merely an equal one.
    EXPECT_EQ(w.assets.LoadTemplate("Enemies/Robot"), w.robot);
    EXPECT_EQ(w.assets.LoadTemplate("./Enemies//Robot"), w.robot);  // same file, tidied path
    // The resource path is relative to the asset root and has no extension; the source file has
    // both the root and the extension.
    EXPECT_EQ(w.robot->resourcePath(), "Enemies/Robot");
    EXPECT_EQ(w.robot->sourceFile(), "assets/Enemies/Robot.json");
    EXPECT_EQ(w.robot->objectCount(), 4u);
}

TEST(TemplateInstantiate, ReleasingUnusedKeepsWhatWasAskedForSinceTheLastRelease) {
    AssetWorld w;
    w.Write("Kits/Heart.json", R"({"name": "Heart"})");
    w.Write("Kits/Chest.json", R"({"name": "Chest"})");
    // Holding these pointers does not count as asking for the template again. They also keep the
    // old objects alive, so a later address comparison cannot be confused by reused memory.
    const auto heart = w.assets.LoadTemplate("Kits/Heart");
    const auto chest = w.assets.LoadTemplate("Kits/Chest");
    ASSERT_NE(heart, nullptr);
    ASSERT_NE(chest, nullptr);
    // The failed load comes before the file is written, so there is a failure on record when the
    // release happens.
    EXPECT_EQ(w.assets.LoadTemplate("Kits/Missing"), nullptr);
    w.Write("Kits/Missing.json", R"({"name": "Found"})");

    // Everything was asked for since loading: the templates stay parsed, a
    // failure is forgotten so a mended file is read.
    w.assets.ReleaseUnused();
    // This request marks the heart as used since the release. The chest gets no such request, and
    // that difference decides what the next release drops.
    EXPECT_EQ(w.assets.LoadTemplate("Kits/Heart"), heart);
    EXPECT_NE(w.assets.LoadTemplate("Kits/Missing"), nullptr);

    // The chest was not asked for since: it goes and is read afresh.
    w.assets.ReleaseUnused();
    EXPECT_EQ(w.assets.LoadTemplate("Kits/Heart"), heart);
    const auto chestAgain = w.assets.LoadTemplate("Kits/Chest");
    ASSERT_NE(chestAgain, nullptr);
    EXPECT_NE(chestAgain, chest);
}

TEST(TemplateInstantiate, InstancesOfOtherTemplatesAreCopiedInWithOverrides) {
    AssetWorld w;
    // The eye points at its own pupil; the face overrides the instance's
    // name and pose and points into it from outside.
    w.Write("Parts/Eye.json", R"({"name": "Eye",
        "components": [{"type": "Gadget", "target": "Pupil", "count": 2}],
        "children": [{"name": "Pupil", "components": [{"type": "Mover"}]}]})");
    // The outer paths use the overriding names, LeftEye and RightEye, so the names must be in
    // place before references are resolved. Both instances come from one file and would otherwise
    // share the name Eye.
    w.Write("Face.json", R"({"name": "Face",
        "components": [{"type": "Gadget", "waypoints": ["LeftEye/Pupil", "RightEye/Pupil"], "partner": "LeftEye"}],
        "children": [
          {"template": "Parts/Eye", "name": "LeftEye", "transform": {"position": [-1, 0]}},
          {"template": "Parts/Eye", "name": "RightEye", "transform": {"position": [1, 0]}, "active": false}]})");
    auto face = w.assets.LoadTemplate("Face");
    ASSERT_NE(face, nullptr);
    GameObject* root = w.assets.Instantiate(face);
    GameObject& left = Child(*root, "LeftEye");
    GameObject& right = Child(*root, "RightEye");
    EXPECT_EQ(left.transform().localPosition(), Vec3(-1, 0, 0));
    EXPECT_EQ(right.transform().localPosition(), Vec3(1, 0, 0));
    EXPECT_FALSE(right.activeSelf());

    // "Pupil" was written inside the nested template and is still read from the eye that holds it,
    // so each eye finds its own.
    EXPECT_EQ(left.GetComponent<Gadget>()->target.Get(), &Child(left, "Pupil"));
    EXPECT_EQ(right.GetComponent<Gadget>()->target.Get(), &Child(right, "Pupil"));
    const Gadget& g = *root->GetComponent<Gadget>();
    ASSERT_EQ(g.waypoints.size(), 2u);
    EXPECT_EQ(g.waypoints[0].Get(), &Child(left, "Pupil"));
    EXPECT_EQ(g.waypoints[1].Get(), &Child(right, "Pupil"));
    // The Gadget found here came in with the nested template, so a component reference can reach
    // across the boundary between the two files.
    EXPECT_EQ(g.partner.Get(), left.GetComponent<Gadget>());

    // The nested template itself is untouched by the overrides.
    GameObject* eye = w.assets.Instantiate(w.assets.LoadTemplate("Parts/Eye"));
    EXPECT_EQ(eye->name(), "Eye");
    EXPECT_TRUE(eye->activeSelf());
}

TEST(TemplateInstantiate, InCodeTemplatesParseWithoutFiles) {
    AssetWorld w;
    std::vector<AssetError> errors;
    // Nothing is written to disk. The second argument only stands in for a file path, and its stem
    // later supplies the object's name.
    auto tpl = w.assets.ParseTemplate(R"({"components": [{"type": "Mover", "speed": 3}]})",
                                      "code/Runner.json", &errors);
    ASSERT_NE(tpl, nullptr) << (errors.empty() ? "" : errors[0].ToString());
    GameObject* go = w.assets.Instantiate(*tpl);
    EXPECT_EQ(go->name(), "Runner");  // named after its source when the JSON gives no name
    EXPECT_FLOAT_EQ(go->GetComponent<Mover>()->speed, 3);
}
