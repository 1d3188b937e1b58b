// Visibility callbacks against the cameras, in headless runs: once per
// change, to every component on the renderer's object.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/anim/skeleton/SkeletonJson.h"
#include "engine/anim/skeleton/SkeletonRenderer.h"
#include "engine/core/Random.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/particles/ParticleEmitter.h"

using namespace engine;
using rendertest::RenderWorld;
using rendertest::TempAssets;

namespace {

// Checks when renderers count as seen by a camera and how their objects hear about it. The fixture
// owns a windowless world, Box puts a quad and a callback counter on one object, and Frame ticks
// the world so that the visibility pass runs. Tests change a transform, renderer, camera, layer or
// skin, run a frame, then compare isVisible with the counters. Since the counters add up over a
// test, later expectations build on earlier frames. The last tests compare the pass with a
// brute-force answer and limit how many renderers it looks at.
struct VisibilityLog : ComponentT<VisibilityLog> {
    int visible = 0;
    int invisible = 0;
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};

// Tests built on this fixture get a fresh world without a window, so callbacks are checked without
// drawing a picture.
class VisibilityTest : public ::testing::Test {
protected:
    // Declared ahead of scene, whose initialiser calls assets.root(). Members are built in
    // declaration order, so swapping the two would read a folder object that does not exist yet.
    TempAssets assets;
    RenderWorld scene{false, assets.root()};
    World& world() { return scene.world(); }
    // Changes made between two calls are judged together at the next tick, so a test has to call
    // this before it reads isVisible or the counters.
    void Frame() { world().Tick(1.0f / 60); }

    // A 1 x 1 unit quad with a log beside it.
    GameObject& Box(Vec3 at, const std::string& name = "Box") {
        GameObject& go = world().CreateGameObject(name);
        go.transform().SetPosition(at);
        go.AddComponent<QuadRenderer>().size = {1, 1};
        // The counter sits on the quad's own object, because callbacks go to the components beside
        // the renderer.
        go.AddComponent<VisibilityLog>();
        return go;
    }
};

// Camera at (0, 0), size 5: the view is x in [-8.89, 8.89], y in [-5, 5].
TEST_F(VisibilityTest, CrossingTheCameraEdgeRaisesEachCallbackOnce) {
    scene.AddCamera(0, 0, 5);
    GameObject& box = Box({20, 0, 0});
    auto& log = *box.GetComponent<VisibilityLog>();
    auto& renderer = *box.GetComponent<QuadRenderer>();

    Frame();
    EXPECT_FALSE(renderer.isVisible());
    // A new renderer starts out as not visible, so a first pass that finds it outside the view has
    // nothing to report.
    EXPECT_EQ(log.visible + log.invisible, 0) << "starting out of view is not a change";

    // Walk in across the right edge and out through the left one, a little
    // each frame, so the edge is crossed between two frames.
    for (float x = 20; x >= -20; x -= 0.25f) {
        box.transform().SetPosition({x, 0, 0});
        Frame();
        // The quad is one unit wide, so its edges lie 0.5 from x. Walking in, 9.5 leaves the left
        // edge at 9.0, beyond 8.89, while 9.25 brings it to 8.75 and into view. The 0.25 steps
        // never land exactly on the view's edge, so rounding cannot tip the comparison.
        const bool inView = x - 0.5f <= 16.0f / 9.0f * 5 && x + 0.5f >= -16.0f / 9.0f * 5;
        EXPECT_EQ(renderer.isVisible(), inView) << "x = " << x;
    }
    // The walk takes 161 frames, many of them with the box in view, so a callback raised per frame
    // instead of per change would show up here.
    EXPECT_EQ(log.visible, 1);
    EXPECT_EQ(log.invisible, 1);
}

TEST_F(VisibilityTest, EveryComponentOnTheObjectIsTold) {
    scene.AddCamera(0, 0, 5);
    GameObject& box = Box({0, 0, 0});
    // Box has already added one log, so the object now carries two components of the same type.
    // The reference is kept because GetComponent hands back just one of them.
    auto& second = box.AddComponent<VisibilityLog>();
    Frame();
    EXPECT_EQ(box.GetComponent<VisibilityLog>()->visible, 1);
    EXPECT_EQ(second.visible, 1);
}

TEST_F(VisibilityTest, AnyEnabledCameraCounts) {
    Camera& left = scene.AddCamera(0, 0, 5, "Left");
    // The two views do not overlap: the left ends at x = 8.89 and the right starts at 100 - 8.89 =
    // 91.11. A box is therefore seen by one camera at most.
    Camera& right = scene.AddCamera(100, 0, 5, "Right");
    GameObject& box = Box({100, 0, 0});
    auto& log = *box.GetComponent<VisibilityLog>();
    Frame();
    EXPECT_EQ(log.visible, 1) << "seen by the right-hand camera";

    right.SetEnabled(false);
    Frame();
    EXPECT_EQ(log.invisible, 1) << "the only camera seeing it was switched off";

    // The right camera is off by now, so the move to the origin brings the box into the left
    // camera's view and counts as a second appearance.
    box.transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(log.visible, 2);
    // This switches off the camera's object rather than the component, the other way a camera can
    // stop counting. With the right camera disabled, no view is left.
    left.gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(log.invisible, 2) << "a camera on an inactive object sees nothing";
}

TEST_F(VisibilityTest, CullingMaskHidesLayers) {
    Camera& camera = scene.AddCamera(0, 0, 5);
    // Clears bit 5 and leaves the others set, so this camera sees objects on any layer but 5.
    camera.cullingMask = ~(1u << 5);
    GameObject& box = Box({0, 0, 0});
    box.SetLayer(5);
    Frame();
    EXPECT_FALSE(box.GetComponent<QuadRenderer>()->isVisible());
    // The box has not moved, so the layer change by itself must make the next pass look at the
    // renderer again.
    box.SetLayer(0);
    Frame();
    EXPECT_TRUE(box.GetComponent<QuadRenderer>()->isVisible());
}

TEST_F(VisibilityTest, SwitchedOffRendererBecomesInvisibleAndComesBack) {
    scene.AddCamera(0, 0, 5);
    GameObject& box = Box({0, 0, 0});
    auto& log = *box.GetComponent<VisibilityLog>();
    auto& renderer = *box.GetComponent<QuadRenderer>();
    Frame();
    ASSERT_EQ(log.visible, 1);

    renderer.SetEnabled(false);
    Frame();
    // A second frame with the renderer still off shows that the invisible callback is not
    // repeated.
    Frame();
    EXPECT_EQ(log.invisible, 1);
    EXPECT_FALSE(renderer.isVisible());
    renderer.SetEnabled(true);
    Frame();
    EXPECT_EQ(log.visible, 2);

    box.SetActive(false);
    Frame();
    // The log sits on the object that was just deactivated and is still told, so the callback has
    // to reach components of an inactive object.
    EXPECT_EQ(log.invisible, 2) << "deactivating the object hides it too";
    box.SetActive(true);
    Frame();
    EXPECT_EQ(log.visible, 3);
}

TEST_F(VisibilityTest, WithoutCamerasNothingIsVisible) {
    GameObject& box = Box({0, 0, 0});
    Frame();
    EXPECT_FALSE(box.GetComponent<QuadRenderer>()->isVisible());
    // With no camera the box keeps its starting state, so no callback of either kind is due.
    EXPECT_EQ(box.GetComponent<VisibilityLog>()->visible, 0);
}

// A callback that destroys its own object and creates another renderer must
// not disturb the rest of the pass.
struct DestroyWhenSeen : ComponentT<DestroyWhenSeen> {
    // The method goes on using world() after destroying its own object, so it relies on Destroy
    // leaving this component alive until the callback has returned.
    void OnBecameVisible() override {
        world().Destroy(gameObject());
        // The new object is created at the origin, inside the camera's view, while the pass that
        // raised this callback is still running.
        GameObject& spawned = world().CreateGameObject("Spawned");
        spawned.AddComponent<QuadRenderer>();
        spawned.AddComponent<VisibilityLog>();
    }
};

TEST_F(VisibilityTest, CallbacksMayDestroyAndCreate) {
    scene.AddCamera(0, 0, 5);
    GameObject& doomed = world().CreateGameObject("Doomed");
    doomed.AddComponent<QuadRenderer>();
    doomed.AddComponent<DestroyWhenSeen>();
    // Created after Doomed and also in view, so it has to get its own callback in the very pass
    // that destroys one object and adds another.
    GameObject& other = Box({1, 0, 0}, "Other");
    Frame();
    EXPECT_EQ(other.GetComponent<VisibilityLog>()->visible, 1);
    EXPECT_EQ(world().Find("Doomed"), nullptr);
    Frame();
    GameObject* spawned = world().Find("Spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetComponent<VisibilityLog>()->visible, 1) << "joins the pass in the next frame";
    // Other and Spawned remain. A count of 3 would mean that the destroyed object's renderer was
    // still registered.
    EXPECT_EQ(scene.render().rendererCount(), 2u);
}

TEST_F(VisibilityTest, SpriteBoundsFollowThePivotAndTransform) {
    // 256 x 128 art px at 128 px per unit: 2 x 1 units, pivot at the
    // left-bottom corner (its viewBox starts at (0, -128)).
    assets.Write("Art/plank.svg", rendertest::SolidSvg(256, 128, "#fff", 0, 128));
    GameObject& go = world().CreateGameObject("Plank");
    go.transform().SetPosition({3, 4, 0});
    // The scale doubles the width alone: 2 units become 4, so the plank runs from x = 3 to 7 and
    // from y = 4 to 5.
    go.transform().SetLocalScale({2, 1, 1});
    auto& sprite = go.AddComponent<SpriteRenderer>();
    sprite.sprite.path = "Art/plank";
    const Rect b = sprite.bounds();
    EXPECT_FLOAT_EQ(b.x, 3);
    EXPECT_FLOAT_EQ(b.y, 4);
    EXPECT_FLOAT_EQ(b.width, 4);
    EXPECT_FLOAT_EQ(b.height, 1);

    sprite.flipX = true;  // mirrors about the pivot
    // The pivot is the left edge at x = 3, so mirroring swings the four units to the other side
    // and the bounds run from -1 to 3.
    EXPECT_FLOAT_EQ(sprite.bounds().x, -1);
    go.transform().SetLocalRotation(90);
    const Rect r = sprite.bounds();
    // Seen from the pivot, the flipped plank covers x from -4 to 0 and y from 0 to 1. A quarter
    // turn maps x, y to -y, x, giving -1 to 0 and -4 to 0. Added to the pivot at 3, 4, that starts
    // the bounds at 2, 0 with size 1 x 4. The tolerance absorbs rounding in the rotation.
    EXPECT_NEAR(r.x, 2, 1e-5);
    EXPECT_NEAR(r.y, -0, 1e-5);
    EXPECT_NEAR(r.width, 1, 1e-5);
    EXPECT_NEAR(r.height, 4, 1e-5);
}

// Every input of a renderer's bounds, changed alone while the renderer sits
// just outside the view (its object at x = 12, the view ends at 8.89): the
// renderer must be visible in that very frame, and be told once.
TEST_F(VisibilityTest, ABoundsInputReachingIntoViewShowsTheRendererThatFrame) {
    scene.AddCamera(0, 0, 5);
    // 2 x 1 units, pivot at the left-bottom corner; 0.125 units square; 10 x 1 units.
    assets.Write("Art/plank.svg", rendertest::SolidSvg(256, 128, "#fff", 0, 128));
    assets.Write("Art/dot.svg", rendertest::SolidSvg(16, 16, "#fff"));
    assets.Write("Art/wide.svg", rendertest::SolidSvg(1280, 128, "#fff"));
    const auto parsed = SkeletonJson::Parse(R"({"name": "block",
        "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
        "slots": [{"name": "hand", "bone": "arm", "attachment": "block"}],
        "skins": [{"name": "default", "attachments": {"hand": {"block": {"sprite": "Art/dot", "width": 1, "height": 1}}}}]})",
                                            "Skeletons/block.json");
    // Parsing reports failure through an empty data pointer and an error text, so this has to pass
    // before the data is handed to a skeleton.
    ASSERT_TRUE(parsed.data) << parsed.error;
    const auto figureData = parsed.data;

    struct Case {
        const char* name;
        std::function<void(GameObject&)> setup;   // adds the renderer (object at x = 12)
        std::function<void(GameObject&)> change;  // changes one input, not the object's transform
    };
    // Lives outside the case table because one case's setup creates the skin and its change edits
    // the same skin later. Both lambdas capture this variable by reference.
    std::shared_ptr<Skin> liveSkin;
    // A 10 x 1 bar: an attachment reaching far to the side.
    auto wideBar = [](const char* name) {
        auto bar = std::make_shared<Attachment>();
        bar->name = name;
        bar->sprite = "Art/dot";
        bar->width = 10;
        bar->height = 1;
        return bar;
    };
    auto skeleton = [](GameObject& go) { return go.GetComponent<SkeletonAnimation>()->skeleton(); };
    // Adds the animation with its data first, then the renderer that draws its skeleton. Three
    // cases start from this same figure.
    auto addFigure = [&](GameObject& go) {
        go.AddComponent<SkeletonAnimation>().SetSkeletonData(figureData);
        go.AddComponent<SkeletonRenderer>();
    };
    // The changes are sized to reach past 8.89 from x = 12. A quad grown to 10 units begins at 12
    // - 5 = 7, and the 16 px dot at 2 px per unit becomes 8 units wide and begins at 12 - 4 = 8.
    const std::vector<Case> cases = {
        {"quad size", [](GameObject& go) { go.AddComponent<QuadRenderer>().size = {1, 1}; },
         [](GameObject& go) { go.GetComponent<QuadRenderer>()->size = {10, 1}; }},
        {"quad pivot", [](GameObject& go) { go.AddComponent<QuadRenderer>(); },
         [](GameObject& go) { go.GetComponent<QuadRenderer>()->pivot = {4, 0.5f}; }},
        {"sprite flipped about its pivot",
         [](GameObject& go) {
             // Moved closer than the usual 12, because the plank is just 2 units long. From 9.5 it
             // covers 9.5 to 11.5, and flipped it covers 7.5 to 9.5, which is in view. From 12 the
             // flip would stop at 10 and stay outside.
             go.transform().SetPosition({9.5f, 0, 0});
             go.AddComponent<SpriteRenderer>().sprite.path = "Art/plank";
         },
         [](GameObject& go) { go.GetComponent<SpriteRenderer>()->flipX = true; }},
        {"sprite art path", [](GameObject& go) { go.AddComponent<SpriteRenderer>().sprite.path = "Art/dot"; },
         [](GameObject& go) { go.GetComponent<SpriteRenderer>()->sprite.path = "Art/wide"; }},
        {"whole sprite (pixels per unit)",
         [](GameObject& go) { go.AddComponent<SpriteRenderer>().sprite = Sprite("Art/dot"); },
         [](GameObject& go) { go.GetComponent<SpriteRenderer>()->sprite = Sprite("Art/dot", {}, {}, 2); }},
        {"parent moved",
         [this](GameObject& go) {
             // The renderer goes on a child, so moving the parent changes its bounds without
             // touching the child's own transform.
             GameObject& child = world().CreateGameObject("Child", &go.transform());
             child.AddComponent<QuadRenderer>();
         },
         [](GameObject& go) { go.transform().SetPosition({0, 0, 0}); }},
        {"reparented",
         [this](GameObject& go) {
             GameObject& child = world().CreateGameObject("Child", &go.transform());
             child.AddComponent<QuadRenderer>();
         },
         [this](GameObject& go) {
             GameObject& home = world().CreateGameObject("Home");
             // Passing false keeps the child's local position instead of its place in the world.
             // Under Home, at the origin, the child therefore jumps from x = 12 to 0.
             go.transform().GetChild(0)->SetParent(&home.transform(), false);
         }},
        {"skeleton pose", addFigure,
         [&](GameObject& go) {
             skeleton(go)->FindBone("arm")->x = -6;
             // Setting x changes the bone's local pose alone. The world transforms have to be
             // recomputed before the block, drawn around 12 - 6 = 6, has moved.
             skeleton(go)->UpdateWorldTransform();
         }},
        {"skeleton attachment switched", addFigure,
         [&](GameObject& go) {
             auto skin = std::make_shared<Skin>("Live");
             skin->SetAttachment(0, "wide", wideBar("wide"));
             // The skin has to be worn before the slot is switched, because the name "wide" exists
             // in this skin and not in the figure's own data.
             skeleton(go)->SetSkin(skin);
             skeleton(go)->SetSlotAttachment(0, "wide");
         }},
        {"worn skin edited",
         [&](GameObject& go) {
             addFigure(go);
             liveSkin = std::make_shared<Skin>("Live");  // empty: the block still shows
             skeleton(go)->SetSkin(liveSkin);
         },
         [&](GameObject& /*go*/) {
             // Nothing is called on the skeleton here: the skin it already wears gets a wider
             // "block". The renderer has to notice the edit in the shared skin itself.
             liveSkin->SetAttachment(0, "block", wideBar("block"));
         }},
        {"particles emitted",
         [](GameObject& go) {
             auto effect = std::make_shared<ParticleEffect>();
             // Keeps the emitter empty until the change calls Emit, so it has nothing to show in
             // the first frame.
             effect->playOnAwake = false;
             effect->startSize = {10, 10};
             // A long life and zero speed keep the single particle alive and in place at x = 12,
             // where its 10 units reach back to x = 7.
             effect->lifetime = {10, 10};
             effect->startSpeed = {0, 0};
             go.AddComponent<ParticleEmitter>().SetEffect(effect);
         },
         [](GameObject& go) { go.GetComponent<ParticleEmitter>()->Emit(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& go = world().CreateGameObject(c.name);
        go.transform().SetPosition({12, 0, 0});
        c.setup(go);
        // Two setups put the renderer on a child. It is looked up before the change runs, because
        // the reparenting case takes that child away from go.
        GameObject& shown = go.transform().childCount() > 0 ? go.transform().GetChild(0)->gameObject() : go;
        auto& log = shown.AddComponent<VisibilityLog>();
        // Asking for the base type finds whichever renderer the setup added, so the loop needs no
        // knowledge of the case.
        Renderer* renderer = shown.GetComponent<Renderer>();
        ASSERT_NE(renderer, nullptr);
        Frame();
        ASSERT_FALSE(renderer->isVisible()) << "starts outside the view";
        c.change(go);
        // Just one frame runs between the change and the check, so bounds refreshed a frame late
        // would fail here.
        Frame();
        EXPECT_TRUE(renderer->isVisible());
        EXPECT_EQ(log.visible, 1);
        Frame();
        EXPECT_EQ(log.visible + log.invisible, 1) << "no change, no callback";
    }
}

// A long run of random changes to renderers and cameras, each frame checked
// against the plain answer: seen by an enabled camera whose culling mask has
// the object's layer and whose view overlaps the renderer's bounds.
TEST_F(VisibilityTest, EveryFrameAgreesWithLookingAtEverything) {
    Camera* cameras[2] = {&scene.AddCamera(0, 0, 5, "Left"), &scene.AddCamera(30, 0, 3, "Right")};
    // The fixed seed repeats the same run of changes, so a failure at a given frame can be
    // reproduced.
    Random random(20261226);
    struct Tracked {
        GameObject* go;
        QuadRenderer* renderer;
        VisibilityLog* log;
    };
    std::vector<Tracked> boxes;
    for (int i = 0; i < 80; ++i) {
        GameObject& go = Box({random.Range(-60.0f, 60.0f), random.Range(-20.0f, 20.0f), 0});
        boxes.push_back({&go, go.GetComponent<QuadRenderer>(), go.GetComponent<VisibilityLog>()});
    }
    // One wide strip, far wider than the grid takes, on the big list.
    GameObject& strip = Box({0, -4, 0}, "Strip");
    strip.GetComponent<QuadRenderer>()->size = {1000, 0.5f};
    boxes.push_back({&strip, strip.GetComponent<QuadRenderer>(), strip.GetComponent<VisibilityLog>()});

    // The results index cameras and boxes, so the upper end must be excluded: pick(2) gives 0 or
    // 1.
    auto pick = [&](int n) { return random.Range(0, n); };
    for (int frame = 0; frame < 600; ++frame) {
        // Four changes go into one frame, so a box can be moved, resized and hidden before the
        // pass sees it. Over 600 frames that makes 2400 changes.
        for (int op = 0; op < 4; ++op) {
            Camera& camera = *cameras[pick(2)];
            Tracked& box = boxes[static_cast<size_t>(pick(static_cast<int>(boxes.size())))];
            switch (pick(10)) {
                case 0: {  // the camera runs on, or jumps
                    const Vec3 p = camera.transform().position();
                    // One time in four the camera jumps by up to 40 units, which can replace the
                    // whole view. Otherwise it creeps by at most 0.3, so that just the edges of
                    // the view change.
                    const float step = pick(4) == 0 ? random.Range(-40.0f, 40.0f) : random.Range(-0.3f, 0.3f);
                    camera.transform().SetPosition({p.x + step, p.y + step * 0.25f, p.z});
                    break;
                }
                case 1:
                    camera.orthographicSize = random.Range(0.5f, 12.0f);
                    break;
                case 2:
                    // One time in three the camera is switched on or off. Otherwise its mask
                    // becomes either all layers or all but layer 3, the layer that boxes are moved
                    // to and from below.
                    if (pick(3) == 0) camera.SetEnabled(!camera.enabled());
                    else camera.cullingMask = pick(2) ? 0xFFFFFFFFu : ~(1u << 3);
                    break;
                case 3:
                case 4:
                    box.go->transform().SetPosition(
                        {random.Range(-60.0f, 60.0f), random.Range(-20.0f, 20.0f), 0});
                    break;
                case 5:
                    box.renderer->size = {random.Range(0.1f, 30.0f), random.Range(0.1f, 6.0f)};
                    break;
                case 6:
                    box.renderer->SetEnabled(!box.renderer->enabled());
                    break;
                case 7:
                    // This can also hide other boxes, since boxes may be parented to one another
                    // and children of an inactive object are inactive too.
                    box.go->SetActive(!box.go->activeSelf());
                    break;
                case 8:
                    box.go->SetLayer(box.go->layer() == 3 ? 0 : 3);
                    break;
                default: {  // under another box, or back to the top
                    Tracked& other = boxes[static_cast<size_t>(pick(static_cast<int>(boxes.size())))];
                    // A box that already has a parent is released. The second test keeps a box
                    // from being made its own parent.
                    if (box.go->transform().parent() || other.go == box.go)
                        box.go->transform().SetParent(nullptr);
                    else
                        box.go->transform().SetParent(&other.go->transform());
                    break;
                }
            }
        }
        Frame();
        for (const Tracked& box : boxes) {
            bool expected = false;
            // Uses the combined state rather than the renderer's own switch, because the object or
            // one of its parents may be inactive.
            if (box.renderer->isActiveAndEnabled()) {
                for (Camera* camera : cameras) {
                    // The reference answer is worked out afresh from public state for both
                    // cameras, with nothing remembered from earlier frames, so it cannot go stale
                    // the way cached bounds could.
                    if (camera->isActiveAndEnabled() && camera->Sees(box.go->layer()) &&
                        box.renderer->bounds().Overlaps(camera->viewRect()))
                        expected = true;
                }
            }
            ASSERT_EQ(box.renderer->isVisible(), expected) << "frame " << frame << ", " << box.go->name();
            // A renderer starts invisible and the two callbacks must alternate, so the difference
            // is 1 while it is seen and 0 otherwise. A missed or doubled callback upsets it for
            // good.
            ASSERT_EQ(box.log->visible - box.log->invisible, expected ? 1 : 0) << "callbacks come in pairs";
        }
    }
}

// The pass costs what changed: nothing in a still frame, one look for one
// moved renderer, a few for a camera running on along a long level.
TEST_F(VisibilityTest, OnlyWhatChangedIsLookedAt) {
    Camera& camera = scene.AddCamera(0, 0, 5);
    // Lays the boxes two units apart from x = -400 to 398, with y cycling through -2 to 2. They
    // all fit the view's height, so x alone decides which are seen.
    for (int i = 0; i < 400; ++i) Box({static_cast<float>(i) * 2 - 400, static_cast<float>(i % 5) - 2, 0});
    Frame();
    // The first frame has to take in 400 new renderers. The second has no changes, and the count
    // read below belongs to that one.
    Frame();
    RenderService& render = scene.render();
    EXPECT_EQ(render.visibilityLookedAt(), 0u) << "a still frame";

    // All 400 objects are named Box, and it does not matter which one is found: moving any single
    // one should cost one look.
    world().Find("Box")->transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(render.visibilityLookedAt(), 1u) << "one renderer moved";

    camera.transform().SetPosition({0.1f, 0, -10});
    Frame();
    // The camera's small step shifts the view from 8.89 to 8.99 on the right, so renderers near
    // the edges need a look even though none of them moved.
    EXPECT_GT(render.visibilityLookedAt(), 0u);
    // Far below the 400 in the level, so a pass that went through all renderers whenever a camera
    // moved would fail.
    EXPECT_LT(render.visibilityLookedAt(), 40u) << "only the strips at the view's edges";
}

}  // namespace
