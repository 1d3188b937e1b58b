// Shared materials, renderer instances and property blocks.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/DrawList.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using rendertest::RenderWorld;
using rendertest::TempAssets;

namespace {

// Every test starts with its own headless world reading art from a temp folder. `assets` must stay
// declared before `scene`: the world is built from `assets.root()`, and members are destroyed in
// reverse order, so the world is gone before the folder is removed.
class MaterialTest : public ::testing::Test {
protected:
    TempAssets assets;
    RenderWorld scene{false, assets.root()};
    // Figures get the same "Body" object from the scene's library, so a test that wants one figure
    // to differ has to use an instance or a property block. The sprite path names the file written
    // in SetUp, without its extension.
    SpriteRenderer& Figure(const std::string& name) {
        GameObject& go = scene.world().CreateGameObject(name);
        auto& r = go.AddComponent<SpriteRenderer>();
        r.sprite.path = "Art/body";
        r.SetSharedMaterial(scene.render().materials().Get("Body"));
        return r;
    }
    // The colour the renderer's single quad is drawn with.
    static DrawItem Drawn(const Renderer& r, SpriteLoader& sprites) {
        DrawList list(nullptr, {-100, -100, 200, 200}, 128, &sprites);
        r.CollectDraws(list);
        EXPECT_EQ(list.size(), 1u);
        // EXPECT_EQ does not stop the test, so an empty list still reaches this line; the blank
        // item keeps the caller from indexing past the end.
        return list.size() ? list.items()[0] : DrawItem{};
    }
    // Runs after the members are constructed and before the test body, so the art is on disk by
    // the time Figure names it.
    void SetUp() override { assets.Write("Art/body.svg", rendertest::SolidSvg(64, 64, "#fff")); }
};

TEST_F(MaterialTest, TintOnASharedMaterialReachesEveryRendererUsingIt) {
    SpriteRenderer& first = Figure("First");
    SpriteRenderer& second = Figure("Second");
    second.color = {1, 1, 1, 0.5f};
    const Color skin = Color::FromBytes(77, 239, 195);
    // The tint is set after both renderers took the material, so the test passes only if they look
    // at the shared object when drawn.
    scene.render().materials().Get("Body")->SetColor("_Color", skin);

    EXPECT_EQ(Drawn(first, scene.render().sprites()).color, skin);
    // White leaves the skin's channels as they are, and the alpha works out as 0.5 x 1 = 0.5.
    const Color half = Drawn(second, scene.render().sprites()).color;
    EXPECT_EQ(half, (Color{skin.r, skin.g, skin.b, 0.5f})) << "the renderer's own colour multiplies in";
}

TEST_F(MaterialTest, AnInstanceChangesOnlyItsRenderer) {
    SpriteRenderer& first = Figure("First");
    SpriteRenderer& second = Figure("Second");
    // The first call to material() makes the renderer's own instance, later calls return that same
    // one. Comparing addresses proves it, since equal names would not.
    Material& own = first.material();
    EXPECT_EQ(own.name(), "Body (Instance)");
    EXPECT_EQ(&first.material(), &own) << "made once";
    own.SetColor(Color{1, 0, 0, 1});
    EXPECT_EQ(first.ResolveSurface().color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(second.ResolveSurface().color, Color::White());
    EXPECT_EQ(scene.render().materials().Get("Body")->color(), Color::White());
}

TEST_F(MaterialTest, PropertyBlocksOverrideWithoutTouchingTheMaterial) {
    SpriteRenderer& enemy = Figure("Enemy");
    SpriteRenderer& other = Figure("Other");
    MaterialPropertyBlock flash;
    flash.SetColor("_FillColor", Color{1, 0, 0, 1});
    flash.SetFloat("_FillPhase", 1);
    enemy.SetPropertyBlock(flash);

    const DrawItem item = Drawn(enemy, scene.render().sprites());
    EXPECT_EQ(item.fillPhase, 1);
    EXPECT_EQ(item.fillColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(Drawn(other, scene.render().sprites()).fillPhase, 0);
    // The override must not have been written through to the shared material, which other
    // renderers read.
    EXPECT_FALSE(scene.render().materials().Get("Body")->HasProperty("_FillPhase"));

    // Read back, change, apply again: the flash going off.
    MaterialPropertyBlock current;
    // The read brings the fill colour along with the phase. Starting from an empty block instead
    // would lose the red, because applying a block replaces the former one.
    enemy.GetPropertyBlock(current);
    EXPECT_EQ(current.GetFloat("_FillPhase"), 1);
    // Set by ID here but by name above: both must reach the same entry, or the old phase of 1
    // would survive.
    current.SetFloat(MaterialProperty::kFillPhase, 0);
    enemy.SetPropertyBlock(current);
    EXPECT_EQ(enemy.ResolveSurface().fillPhase, 0);
    EXPECT_EQ(enemy.ResolveSurface().fillColor, (Color{1, 0, 0, 1}));
}

TEST_F(MaterialTest, ASlotsOwnBlockWinsOverTheRendererWideOne) {
    SpriteRenderer& r = Figure("Figure");
    r.SetSharedMaterials({scene.render().materials().Get("Body"), scene.render().materials().Get("Hair")});
    MaterialPropertyBlock all, hair;
    all.SetColor("_Color", Color{0, 0, 1, 1});
    hair.SetColor("_Color", Color{0, 1, 0, 1});
    // The block without a slot number covers both slots; the one for slot 1 is looked at first
    // there, so slot 0 turns blue and slot 1 green.
    r.SetPropertyBlock(all);
    r.SetPropertyBlock(hair, 1);
    EXPECT_EQ(r.ResolveSurface(0).color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(r.ResolveSurface(1).color, (Color{0, 1, 0, 1}));
    r.SetPropertyBlock(MaterialPropertyBlock{}, 1);  // an empty block removes the slot's own
    EXPECT_EQ(r.ResolveSurface(1).color, (Color{0, 0, 1, 1}));
}

TEST_F(MaterialTest, MaterialsAreSharedByNameAndReadTheirDefaults) {
    // A library of its own, apart from the scene's, so "Hair" is known not to exist in it yet. Get
    // makes a missing material, Find only looks and returns null.
    MaterialLibrary library;
    auto body = library.Get("Body");
    EXPECT_EQ(library.Get("Body"), body);
    EXPECT_EQ(library.Find("Hair"), nullptr);
    EXPECT_EQ(body->GetColor("_Color"), Color::White());
    EXPECT_EQ(body->GetFloat("_FillPhase"), 0);
    EXPECT_EQ(body->GetTextureScale("_MainTex"), (Vec2{1, 1}));
    EXPECT_EQ(MaterialProperty::ToID("_FillPhase"), MaterialProperty::kFillPhase);
    // A name outside the built-in ones gets an ID on first use; asking again must give the same
    // number, and Name must lead back from it.
    const int custom = MaterialProperty::ToID("_Glow");
    EXPECT_EQ(MaterialProperty::ToID("_Glow"), custom);
    EXPECT_EQ(MaterialProperty::Name(custom), "_Glow");
}

TEST_F(MaterialTest, ACopiedRendererSharesButDoesNotOwnTheInstance) {
    SpriteRenderer& original = Figure("Original");
    original.material().SetColor(Color{1, 0, 0, 1});
    GameObject* copy = scene.world().Instantiate(original.gameObject());
    auto* copied = copy->GetComponent<SpriteRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->ResolveSurface().color, (Color{1, 0, 0, 1})) << "draws like the original";
    // Asking the copy for its material must make a second instance. If the copy took the
    // original's instance for its own, this green would show on the original too.
    copied->material().SetColor(Color{0, 1, 0, 1});
    EXPECT_EQ(original.ResolveSurface().color, (Color{1, 0, 0, 1})) << "the copy made its own instance";
    EXPECT_EQ(scene.render().rendererCount(), 2u);
}

TEST_F(MaterialTest, AnimatedColourAndAlpha) {
    SpriteRenderer& r = Figure("Figure");
    EXPECT_TRUE(r.SetAnimatedFloat("alpha", 0.25f));
    EXPECT_FLOAT_EQ(r.color.a, 0.25f);
    // Setting the whole colour replaces alpha as well, so the 0.25 from before goes back to 1.
    EXPECT_TRUE(r.SetAnimatedColor("color", Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(r.color, (Color{0, 0.5f, 1, 1}));
    EXPECT_TRUE(r.SetAnimatedFloat("color.g", 1));
    EXPECT_FLOAT_EQ(r.color.g, 1);
    // Names the renderer does not animate are reported by returning false.
    EXPECT_FALSE(r.SetAnimatedFloat("fillAmount", 1));
    EXPECT_FALSE(r.SetAnimatedColor("tint", Color{}));
}

}  // namespace
