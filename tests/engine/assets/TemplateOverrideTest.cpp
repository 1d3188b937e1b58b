// Variants of a template without copies: an instance changes fields of the
// copy's components, and only that copy changes.
#include <gtest/gtest.h>

#include "AssetTestKit.h"

using namespace engine;
using namespace assettest;

namespace {

struct VariantWorld : AssetWorld {
    VariantWorld() {
        Write("Kits/Blinker.json", R"({"name": "Blinker",
            "components": [{"type": "Gadget", "count": 1, "speed": 2, "label": "base", "target": "Glow",
                            "waypoints": ["Glow"]},
                           {"type": "Lamp", "colour": [1, 0, 0]}],
            "children": [{"name": "Glow", "active": false, "components": [{"type": "Mover", "speed": 3}]}]})");
        // A variant file holding nothing but an instance with overrides.
        Write("Kits/FastBlinker.json",
              R"({"template": "Kits/Blinker", "components": {"Gadget": {"speed": 8, "label": "fast"}}})");
        Write("Kits/Row.json", R"({"name": "Row", "children": [
            {"name": "Spot"},
            {"template": "Kits/Blinker", "name": "B1", "transform": {"position": [3, 0]},
             "components": {"Gadget": {"count": 5, "flag": true, "target": "../Spot"},
                            "Lamp": {"colour": [0, 1, 0]}},
             "children": {"Glow": {"active": true,
                                   "components": {"Mover": {"speed": 9, "enabled": false}}}}},
            {"template": "Kits/Blinker", "name": "B2"},
            {"template": "Kits/FastBlinker", "name": "F1", "components": {"Gadget": {"count": 4}}}]})");
    }
};

GameObject& Child(GameObject& go, const char* path) {
    Transform* t = go.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
}

}  // namespace

TEST(TemplateOverrides, AnInstanceChangesOnlyTheFieldsItNames) {
    VariantWorld w;
    auto row = w.assets.LoadTemplate("Kits/Row");
    ASSERT_NE(row, nullptr);
    GameObject* root = w.assets.Instantiate(row);
    ASSERT_NE(root, nullptr);

    GameObject& b1 = Child(*root, "B1");
    const Gadget& g = *b1.GetComponent<Gadget>();
    EXPECT_EQ(g.count, 5);
    EXPECT_TRUE(g.flag);
    EXPECT_FLOAT_EQ(g.speed, 2);  // not named: the template's value
    EXPECT_EQ(g.label, "base");
    EXPECT_EQ(g.countAtAwake, 5);  // in place before anything woke
    // An overriding reference is a path from the instance, like any other;
    // the template's own references still point into this copy.
    EXPECT_EQ(g.target.Get(), &Child(*root, "Spot"));
    EXPECT_EQ(g.targetAtAwake, &Child(*root, "Spot"));
    ASSERT_EQ(g.waypoints.size(), 1u);
    EXPECT_EQ(g.waypoints[0].Get(), &Child(b1, "Glow"));
    // The override takes the template value's place: a setter runs once.
    const Lamp& lamp = *b1.GetComponent<Lamp>();
    EXPECT_EQ(lamp.colour, Color(0, 1, 0, 1));
    EXPECT_EQ(lamp.setterCalls, 1);
    EXPECT_EQ(b1.transform().localPosition(), Vec3(3, 0, 0));
    // A child of the copy, reached by its path.
    GameObject& glow = Child(b1, "Glow");
    EXPECT_TRUE(glow.activeSelf());
    EXPECT_FLOAT_EQ(glow.GetComponent<Mover>()->speed, 9);
    EXPECT_FALSE(glow.GetComponent<Mover>()->enabled());

    // The plain instance next to it, and the template itself, are untouched.
    auto blinker = w.assets.LoadTemplate("Kits/Blinker");
    ASSERT_NE(blinker, nullptr);
    GameObject* alone = w.assets.Instantiate(blinker);
    for (GameObject* plain : {&Child(*root, "B2"), alone}) {
        SCOPED_TRACE(plain->name());
        const Gadget& p = *plain->GetComponent<Gadget>();
        EXPECT_EQ(p.count, 1);
        EXPECT_FALSE(p.flag);
        EXPECT_EQ(p.target.Get(), &Child(*plain, "Glow"));
        EXPECT_EQ(plain->GetComponent<Lamp>()->colour, Color(1, 0, 0, 1));
        EXPECT_FALSE(Child(*plain, "Glow").activeSelf());
        EXPECT_FLOAT_EQ(Child(*plain, "Glow").GetComponent<Mover>()->speed, 3);
        EXPECT_TRUE(Child(*plain, "Glow").GetComponent<Mover>()->enabled());
    }
}

TEST(TemplateOverrides, VariantsOfVariantsStackTheirChanges) {
    VariantWorld w;
    GameObject* root = w.assets.Instantiate(w.assets.LoadTemplate("Kits/Row"));
    ASSERT_NE(root, nullptr);
    const Gadget& f = *Child(*root, "F1").GetComponent<Gadget>();
    EXPECT_EQ(f.count, 4);        // from the instance
    EXPECT_FLOAT_EQ(f.speed, 8);  // from the variant file
    EXPECT_EQ(f.label, "fast");
    EXPECT_EQ(f.target.Get(), &Child(*root, "F1/Glow"));  // from the original

    GameObject* fast = w.assets.Instantiate(w.assets.LoadTemplate("Kits/FastBlinker"));
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->name(), "Blinker");
    EXPECT_EQ(fast->GetComponent<Gadget>()->count, 1);
    EXPECT_FLOAT_EQ(fast->GetComponent<Gadget>()->speed, 8);
}
