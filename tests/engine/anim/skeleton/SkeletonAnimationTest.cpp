// The skeletal figure in a scene: drawing through shared materials (a tint
// on one reaches every figure using it; a slot's property block only its
// own), placement of the parts, and animating only while on screen.
#include "engine/anim/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/skeleton/SkeletonComponents.h"
#include "engine/anim/skeleton/SkeletonLibrary.h"
#include "engine/anim/skeleton/SkeletonRenderer.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"
#include "support/TestSupport.h"

namespace {

using engine::Color;
using engine::SkeletonAnimation;
using engine::SkeletonRenderer;

// One figure: its animation and its renderer, on one object.
struct Fig {
    SkeletonAnimation* animation;
    SkeletonRenderer* renderer;
    SkeletonAnimation* operator->() const { return animation; }
};

class FigureWorld : public ::testing::Test {
protected:
    FigureWorld() {
        engine::RenderSettings settings;
        settings.headless = true;
        settings.assetRoot = testsupport::AssetDir();
        render = &world.AddService<engine::RenderService>(settings);
        world.AddService<engine::SkeletonLibrary>(testsupport::AssetDir());
        auto& cam = world.CreateGameObject("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>().orthographicSize = 3;
    }

    Fig Figure(const char* name, engine::Vec3 at, bool alwaysAnimate = true, bool rendererFirst = true) {
        auto& go = world.CreateGameObject(name);
        go.transform().SetPosition(at);
        go.SetActive(false);  // fields first, then wake, as a template does
        SkeletonRenderer* renderer = rendererFirst ? &go.AddComponent<SkeletonRenderer>() : nullptr;
        auto& figure = go.AddComponent<SkeletonAnimation>();
        if (!renderer) renderer = &go.AddComponent<SkeletonRenderer>();
        figure.skeletonDataAsset = "Skeletons/player";
        figure.animationName = "Idle";
        figure.alwaysAnimate = alwaysAnimate;
        go.SetActive(true);
        auto live = std::make_shared<engine::Skin>("Live Skin");
        for (const char* skin : {"Species/Cat_White", "Eyes/Round", "Mouth/Cat_None"}) {
            live->AddSkin(*figure.skeletonData()->FindSkin(skin));
        }
        figure.skeleton()->SetSkin(live);
        figure.skeleton()->SetSlotsToSetupPose();
        return {&figure, renderer};
    }

    // The quads a figure hands to the drawing, keyed by sprite path.
    std::map<std::string, engine::DrawItem> Draws(const Fig& figure) {
        engine::DrawList list(nullptr, {-100, -100, 200, 200}, 128, &render->sprites());
        figure.renderer->CollectDraws(list);
        std::map<std::string, engine::DrawItem> out;
        for (const auto& item : list.items()) out[render->sprites().Get(item.texture)->path] = item;
        order.clear();
        for (const auto& item : list.items()) order.push_back(render->sprites().Get(item.texture)->path);
        return out;
    }

    engine::World world;
    engine::RenderService* render = nullptr;
    std::vector<std::string> order;
};

const std::string kArt = "Art/Characters/Cat/";
const std::string kEyes = "Art/Characters/Eyes/";

TEST_F(FigureWorld, ATintOnASharedMaterialReachesEveryFigureUsingIt) {
    Fig a = Figure("A", {0, 0, 0});
    Fig b = Figure("B", {2, 0, 0}, true, false);  // components added the other way round
    // The costume's colour step: tint the materials whose names hold "Body"
    // through one figure's renderer.
    for (const auto& material : a.renderer->sharedMaterials()) {
        if (material->name().find("Body") != std::string::npos)
            material->SetColor(Color::FromBytes(77, 239, 195));
    }
    ASSERT_FALSE(a.renderer->sharedMaterials().empty());
    ASSERT_EQ(a.renderer->sharedMaterials(), b.renderer->sharedMaterials());
    for (const Fig* figure : {&a, &b}) {
        auto draws = Draws(*figure);
        ASSERT_TRUE(draws.count(kArt + "head"));
        EXPECT_EQ(draws[kArt + "head"].color, Color::FromBytes(77, 239, 195));
        EXPECT_EQ(draws[kArt + "tail"].color, Color::FromBytes(77, 239, 195));
        EXPECT_EQ(draws[kEyes + "round"].color, Color::White());        // eye whites are never tinted
        EXPECT_EQ(draws[kEyes + "round_pupil"].color, Color::White());  // their own material, untouched
    }
    // A flash through one figure's property block on the body slot stays on it.
    engine::MaterialPropertyBlock flash;
    flash.SetColor(engine::MaterialProperty::kFillColor, Color(1, 0, 0));
    flash.SetFloat(engine::MaterialProperty::kFillPhase, 1);
    a.renderer->SetPropertyBlock(flash, a->skeletonData()->FindMaterialIndex("Player_Body"));
    EXPECT_FLOAT_EQ(Draws(a)[kArt + "body"].fillPhase, 1.0f);
    EXPECT_FLOAT_EQ(Draws(a)[kEyes + "round_pupil"].fillPhase, 0.0f);
    EXPECT_FLOAT_EQ(Draws(b)[kArt + "body"].fillPhase, 0.0f);
    // The skeleton colour (the player's flash) multiplies everything it draws.
    a->skeleton()->color = Color(1, 0.5f, 0.5f);
    EXPECT_EQ(Draws(a)[kEyes + "round"].color, Color(1, 0.5f, 0.5f));
    EXPECT_EQ(Draws(b)[kEyes + "round"].color, Color::White());
}

TEST_F(FigureWorld, PartsDrawBackToFrontAtTheirBonesAndSizes) {
    Fig figure = Figure("Cat", {3, 1, 0});
    figure->state()->ClearTracks();
    figure->skeleton()->SetToSetupPose();
    figure->skeleton()->UpdateWorldTransform();
    auto draws = Draws(figure);
    const std::vector<std::string> expected = {
        kArt + "tail",         kArt + "arm_back",     kArt + "leg_back",  kArt + "leg_front", kArt + "body",
        kArt + "arm_front",    kArt + "ear_left",     kArt + "ear_right", kArt + "head",      kEyes + "round",
        kEyes + "round_pupil", kEyes + "round_shine", kArt + "mouth_none"};
    EXPECT_EQ(order, expected);
    // The head's pivot (its centre) is 98 px above the root; it is 0.81 x 0.72.
    const auto& head = draws[kArt + "head"].corners;
    const engine::Vec2 centre = (head[0] + head[2]) * 0.5f;
    EXPECT_NEAR(centre.x, 3.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 1.0f + 98 / 128.0f, 1e-4f);
    EXPECT_NEAR(head[1].x - head[0].x, 0.8125f, 1e-4f);
    EXPECT_NEAR(head[3].y - head[0].y, 0.71875f, 1e-4f);
    // Mirrored figures (facing left) draw their parts mirrored about the root.
    figure->transform().SetLocalScale({-1, 1, 1});
    draws = Draws(figure);
    const auto& tail = draws[kArt + "tail"].corners;
    EXPECT_GT((tail[0].x + tail[2].x) * 0.5f, 3.0f);  // the tail is now on the right
    // The renderer's bounds cover every part: the legs' art ends 5 px below
    // the soles, the ears' 40 px above their pivots at 1 unit.
    const engine::Rect b = figure.renderer->bounds();
    EXPECT_LE(b.y, 1.0f - 5 / 128.0f + 1e-4f);
    EXPECT_GE(b.y + b.height, 1.0f + 1.0f + 40 / 128.0f - 1e-4f);
}

TEST_F(FigureWorld, FiguresOffScreenStandStillUnlessTheyAlwaysAnimate) {
    Fig onScreen = Figure("Near", {0, 0, 0}, false);
    Fig offScreen = Figure("Far", {50, 0, 0}, false);
    Fig player = Figure("Player", {50, 0, 0}, true);
    for (int i = 0; i < 10; ++i) world.Tick(0.05f);
    EXPECT_TRUE(onScreen.renderer->isVisible());
    EXPECT_FALSE(offScreen.renderer->isVisible());
    EXPECT_GT(onScreen->state()->GetCurrent(0)->trackTime(), 0.3f);
    EXPECT_FLOAT_EQ(offScreen->state()->GetCurrent(0)->trackTime(), 0.0f);
    EXPECT_GT(player->state()->GetCurrent(0)->trackTime(), 0.3f);
    // Coming into view starts it; leaving again stops it where it was.
    offScreen->transform().SetPosition({1, 0, 0});
    for (int i = 0; i < 4; ++i) world.Tick(0.05f);
    EXPECT_GT(offScreen->state()->GetCurrent(0)->trackTime(), 0.0f);
    offScreen->transform().SetPosition({50, 0, 0});
    world.Tick(0.05f);  // one more Update ran while it was still seen
    const float frozen = offScreen->state()->GetCurrent(0)->trackTime();
    for (int i = 0; i < 4; ++i) world.Tick(0.05f);
    EXPECT_FLOAT_EQ(offScreen->state()->GetCurrent(0)->trackTime(), frozen);
}

// What an enemy figure does: its animation waits switched off until its
// renderer is seen. The figure must still draw and report being seen.
class WakeWhenSeen : public engine::ComponentT<WakeWhenSeen> {
public:
    void OnBecameVisible() override { gameObject().GetComponent<SkeletonAnimation>()->SetEnabled(true); }
    void OnBecameInvisible() override { gameObject().GetComponent<SkeletonAnimation>()->SetEnabled(false); }
};

TEST_F(FigureWorld, AnAnimationSwitchedOffStillDrawsAndIsWokenByItsRenderer) {
    Fig enemy = Figure("Enemy", {50, 0, 0}, false);
    enemy.animation->SetEnabled(false);
    enemy->gameObject().AddComponent<WakeWhenSeen>();
    for (int i = 0; i < 3; ++i) world.Tick(0.05f);
    EXPECT_FALSE(enemy.renderer->isVisible());
    enemy->transform().SetPosition({0, 0, 0});
    for (int i = 0; i < 4; ++i) world.Tick(0.05f);
    EXPECT_TRUE(enemy.renderer->isVisible());
    EXPECT_TRUE(enemy.animation->enabled());
    EXPECT_GT(enemy->state()->GetCurrent(0)->trackTime(), 0.0f);
    EXPECT_FALSE(Draws(enemy).empty());
}

TEST_F(FigureWorld, PausedGameTimeHoldsTheFigure) {
    Fig figure = Figure("Cat", {0, 0, 0});
    world.Tick(0.05f);
    world.Tick(0.05f);
    const float before = figure->state()->GetCurrent(0)->trackTime();
    world.time().SetTimeScale(0);
    for (int i = 0; i < 5; ++i) world.Tick(0.05f);
    EXPECT_FLOAT_EQ(figure->state()->GetCurrent(0)->trackTime(), before);
}

TEST_F(FigureWorld, BrokenOrMissingDataIsLoggedAndDrawsNothing) {
    engine::LogCapture log;
    auto& go = world.CreateGameObject("Broken");
    go.SetActive(false);
    auto& renderer = go.AddComponent<SkeletonRenderer>();
    auto& figure = go.AddComponent<SkeletonAnimation>();
    figure.skeletonDataAsset = "Skeletons/does_not_exist";
    go.SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Skeletons/does_not_exist"));
    EXPECT_EQ(figure.skeleton(), nullptr);
    engine::DrawList list(nullptr, {-10, -10, 20, 20}, 128, &render->sprites());
    renderer.CollectDraws(list);
    EXPECT_EQ(list.size(), 0u);
    // A renderer on its own draws nothing either.
    auto& lone = world.CreateGameObject("Lone").AddComponent<SkeletonRenderer>();
    lone.CollectDraws(list);
    EXPECT_EQ(list.size(), 0u);
    for (int i = 0; i < 3; ++i) world.Tick(0.05f);  // and frames run on
}

TEST_F(FigureWorld, ACopyHasItsOwnSkeletonWithTheSameLook) {
    Fig original = Figure("Cat", {0, 0, 0});
    engine::GameObject* copy = world.Instantiate(original->gameObject());
    ASSERT_NE(copy, nullptr);
    Fig twin{copy->GetComponent<SkeletonAnimation>(), copy->GetComponent<SkeletonRenderer>()};
    ASSERT_NE(twin.animation, nullptr);
    ASSERT_NE(twin.renderer, nullptr);
    ASSERT_NE(twin->skeleton(), original->skeleton());
    EXPECT_EQ(twin->skeleton()->skin(), original->skeleton()->skin());
    twin->skeleton()->color = Color(0, 0, 0);
    EXPECT_EQ(original->skeleton()->color, Color::White());
    EXPECT_EQ(twin->state()->GetCurrent(0)->animationName(), "Idle");
    // The copy draws its own skeleton.
    EXPECT_EQ(Draws(twin)[kArt + "head"].color, Color(0, 0, 0));
    EXPECT_EQ(Draws(original)[kArt + "head"].color, Color::White());
}

TEST_F(FigureWorld, ATemplateBuildsAPlayingFigure) {
    engine::RegisterSkeletonComponents();
    auto& assets = world.AddService<engine::Assets>(world, testsupport::AssetDir());
    std::vector<engine::AssetError> errors;
    auto figure = assets.ParseTemplate(R"({"name": "Enemy", "components": [
        {"type": "SkeletonAnimation", "skeletonDataAsset": "Skeletons/player", "initialSkinName": "Species/Cat_White",
         "animationName": "Fall", "loop": true, "timeScale": 2},
        {"type": "SkeletonRenderer", "sortingLayerName": "Characters", "sortingOrder": 3}]})",
                                       "Templates/enemy.json", &errors);
    ASSERT_TRUE(figure) << (errors.empty() ? "" : errors[0].ToString());
    auto* go = assets.Instantiate(*figure);
    ASSERT_NE(go, nullptr);
    auto* animation = go->GetComponent<SkeletonAnimation>();
    auto* renderer = go->GetComponent<SkeletonRenderer>();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(animation->skeleton(), nullptr);
    EXPECT_EQ(animation->skeleton()->skin()->name(), "Species/Cat_White");
    EXPECT_EQ(animation->state()->GetCurrent(0)->animationName(), "Fall");
    EXPECT_FLOAT_EQ(animation->timeScale, 2.0f);
    EXPECT_FALSE(animation->alwaysAnimate);
    EXPECT_EQ(renderer->sortingLayerName, "Characters");
    EXPECT_EQ(renderer->sortingOrder, 3);
    EXPECT_EQ(renderer->materialCount(), 3);  // body, hair, pupils

    // A path to a skeleton that is not there is the template's error.
    errors.clear();
    EXPECT_FALSE(assets.ParseTemplate(
        R"({"name": "Bad", "components": [{"type": "SkeletonAnimation", "skeletonDataAsset": "Skeletons/nope"}]})",
        "Templates/bad.json", &errors));
    EXPECT_FALSE(errors.empty());
}

}  // namespace

namespace {

TEST_F(FigureWorld, ATemplateCanCombineSeveralSkinsIntoItsLook) {
    engine::RegisterSkeletonComponents();
    auto& assets = world.AddService<engine::Assets>(world, testsupport::AssetDir());
    engine::LogCapture log;
    auto figure = assets.ParseTemplate(R"({"name": "Giant", "components": [
        {"type": "SkeletonAnimation", "skeletonDataAsset": "Skeletons/player",
         "initialSkinNames": ["Species/Cat_White", "Eyes/Round", "Species/Dog_White", "No/Such"],
         "animationName": "Run"},
        {"type": "SkeletonRenderer", "sortingLayerName": "Characters"}]})",
                                       "Templates/giant.json");
    ASSERT_TRUE(figure);
    auto* go = assets.Instantiate(*figure);
    ASSERT_NE(go, nullptr);
    auto* animation = go->GetComponent<SkeletonAnimation>();
    ASSERT_NE(animation->skeleton(), nullptr);
    const auto& data = *animation->skeletonData();
    const auto& skeleton = *animation->skeleton();
    // In order: the dog's head replaces the cat's, the cat's eyes stay.
    EXPECT_EQ(skeleton.GetSlotAttachment(data.FindSlotIndex("head")),
              data.FindSkin("Species/Dog_White")->GetAttachment(data.FindSlotIndex("head"), "head"));
    EXPECT_EQ(skeleton.GetSlotAttachment(data.FindSlotIndex("eyes")),
              data.FindSkin("Eyes/Round")->GetAttachment(data.FindSlotIndex("eyes"), "eyes"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No/Such"));
}

TEST_F(FigureWorld, AFigureDrawnLargeIsRasterisedAtItsDrawnSize) {
    Fig small = Figure("Small", {0, 0, 0});
    Fig giant = Figure("Giant", {0, 0, 0});
    giant->transform().SetLocalScale({3, 3, 1});
    const auto normal = Draws(small)[kArt + "head"];
    const auto large = Draws(giant)[kArt + "head"];
    // Three times the size on screen needs three times the art pixels per
    // world unit's worth of raster: the picture's pixels per unit drop to a third.
    EXPECT_NEAR(large.corners[1].x - large.corners[0].x, 3 * (normal.corners[1].x - normal.corners[0].x),
                1e-3f);
    EXPECT_NEAR(large.pixelsPerUnit, normal.pixelsPerUnit / 3, normal.pixelsPerUnit * 1e-3f);
    // Mirrored parts count their size, not their sign; a few percent of
    // squash and stretch keep the raster the figure has (no new rasterising
    // every frame), and a figure drawn smaller keeps its authored raster.
    const struct {
        engine::Vec3 scale;
        float rasterGrowth;
    } cases[] = {{{-3, 3, 1}, 3}, {{1.1f, 0.9f, 1}, 1}, {{0.5f, 0.5f, 1}, 1}, {{2.9f, 3.1f, 1}, 3}};
    for (const auto& c : cases) {
        giant->transform().SetLocalScale(c.scale);
        EXPECT_NEAR(Draws(giant)[kArt + "head"].pixelsPerUnit, normal.pixelsPerUnit / c.rasterGrowth,
                    normal.pixelsPerUnit * 1e-3f)
            << c.scale.x << " x " << c.scale.y;
    }
}

}  // namespace
