/*
 * Builds a small game-like scene for the drawing tests: a camera with scrolling backgrounds, a row
 * of platforms, a coin and two cat figures. The figures come from one table of parts, which sets
 * where each part sits, its drawing order and its material. The world must already have a
 * RenderService, because materials are fetched from it by name and shared between the figures. The
 * same table also feeds the list of sprites, so a part added there turns up in both.
 */
#include "StarterScene.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace rendertest {
namespace {

// An empty `material` leaves the renderer with the one it starts with. `file` serves both as the
// picture's name and as the name of the part's object.
struct Part {
    const char* file;
    Vec2 fromRoot;  // pivot position relative to the figure's root, units, y up
    const char* material;
};

// The cat's rig, back to front.
const Part kCat[] = {
    {"tail", {-0.172f, 0.281f}, "Body"},     {"arm_back", {-0.156f, 0.422f}, "Body"},
    {"leg_back", {-0.086f, 0.242f}, "Body"}, {"leg_front", {0.086f, 0.242f}, "Body"},
    {"body", {0, 0.359f}, "Body"},           {"arm_front", {0.156f, 0.422f}, "Body"},
    {"ear_left", {-0.211f, 1.0f}, "Body"},   {"ear_right", {0.211f, 1.0f}, "Body"},
    {"head", {0, 0.766f}, "Body"},           {"eyes_round", {0.016f, 0.734f}, ""},
    {"pupil", {0.016f, 0.734f}, "Pupil"},    {"eyes_shine", {0.016f, 0.734f}, ""},
    {"mouth_smile", {0.016f, 0.602f}, ""},
};

std::string CatPath(const char* part) {
    return std::string("Art/Characters/Cat/") + part;
}

// Parts are children of the root, so moving or mirroring the root carries them all. Their place in
// the table becomes the sorting order: the tail gets 0, the body 4, the mouth 12.
GameObject& Cat(World& world, RenderService& render, const std::string& name, Vec2 root, bool mirrored) {
    GameObject& figure = world.CreateGameObject(name);
    figure.transform().SetPosition({root.x, root.y, 0});
    // A negative x scale flips the whole rig about its root: the tail at -0.172 ends up at +0.172.
    if (mirrored) figure.transform().SetLocalScale({-1, 1, 1});
    int order = 0;
    for (const Part& part : kCat) {
        GameObject& go = world.CreateGameObject(part.file, &figure.transform());
        go.transform().SetLocalPosition({part.fromRoot.x, part.fromRoot.y, 0});
        auto& r = go.AddComponent<SpriteRenderer>();
        r.sprite = Sprite(CatPath(part.file));
        r.sortingLayerName = "Characters";
        r.sortingOrder = order++;
        if (*part.material) r.SetSharedMaterial(render.materials().Get(part.material));
    }
    return figure;
}

// `at` is relative to `parent`; without one it is a world position. The object is named after its
// sprite path.
SpriteRenderer& Add(World& world, const std::string& path, Vec3 at, const char* layer, int order,
                    Transform* parent = nullptr) {
    GameObject& go = world.CreateGameObject(path, parent);
    go.transform().SetLocalPosition(at);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.sprite = Sprite(path);
    r.sortingLayerName = layer;
    r.sortingOrder = order;
    return r;
}

}  // namespace

void BuildStarterScene(World& world, float cameraX) {
    RenderService& render = *world.GetService<RenderService>();
    GameObject& camObject = world.CreateGameObject("LevelCam");
    camObject.SetTag("MainCamera");
    // The height equals the half-height of the view, so the view runs from y = 0 at the bottom to
    // 5.625 at the top.
    camObject.transform().SetPosition({cameraX, 2.8125f, -10});
    Camera& camera = camObject.AddComponent<Camera>();
    camera.orthographicSize = 2.8125f;  // 10 x 5.625 units, the reference view
    camera.backgroundColor = Color::Black();

    // Background layers ride on the camera (top-left pivot at the view's
    // top-left corner) and scroll by texture offset: u = x x multiplier.
    const struct {
        const char* file;
        float multiplier;
    } layers[] = {{"far", 0.005f}, {"mid", 0.015f}, {"near", 0.03f}};
    int order = 0;
    for (const auto& layer : layers) {
        // Relative to the camera, (-5, 2.8125) is the top-left corner of a view 10 wide and 5.625
        // high. The depth of 20 puts the layers at z = 10 in the world, as the camera is at -10.
        SpriteRenderer& r = Add(world, std::string("Art/Backgrounds/Home/") + layer.file, {-5, 2.8125f, 20},
                                "Background", order++, &camObject.transform());
        // material() gives the layer an instance of its own; on a shared material the last offset
        // would win for all three. With cameraX = 10 the middle layer is shifted by 10 x 0.015 =
        // 0.15 of its texture.
        r.material().SetTextureOffset("_MainTex", {cameraX * layer.multiplier, 0});
    }

    // Shelves at the reference floor, one per column, and a coin above one.
    for (int column = -5; column <= 5; ++column) {
        const char* file = column == 2    ? "platform_crumble"
                           : column == -3 ? "platform_moving"
                                          : "platform_static";
        // Eleven shelves, one unit apart and centred on the camera, so the outer two are placed
        // right on the view's side edges.
        Add(world, std::string("Art/Platforms/Home/") + file, {cameraX + static_cast<float>(column), 1.5f, 0},
            "Platforms", 0);
    }
    SpriteRenderer& coin = Add(world, "Art/Pickups/coin", {cameraX + 1, 2.2f, 0}, "Default", 0);
    coin.transform().SetLocalRotation(20);  // exercises the rotated path

    // The player's cat, tinted through the shared materials.
    Cat(world, render, "Player", {cameraX - 1, 1.5f}, false);
    // This changes the shared material, so the enemy built further down, which fetches the same
    // "Body" and "Pupil", gets these colours too.
    render.materials().Get("Body")->SetColor(Color::FromBytes(77, 239, 195));
    render.materials().Get("Pupil")->SetColor(Color::FromBytes(120, 70, 200));

    // A second figure facing left, half-way through a white damage flash on
    // its body only (a property block per renderer, the material untouched).
    GameObject& enemy = Cat(world, render, "Enemy", {cameraX + 3, 1.5f}, true);
    MaterialPropertyBlock flash;
    flash.SetColor("_FillColor", Color::White());
    flash.SetFloat("_FillPhase", 0.5f);
    // Found by the part names Cat gave the children. Renaming "body" or "head" in the table means
    // changing these two lookups, whose results are used directly.
    enemy.transform().Find("body")->gameObject().GetComponent<SpriteRenderer>()->SetPropertyBlock(flash);
    enemy.transform().Find("head")->gameObject().GetComponent<SpriteRenderer>()->SetPropertyBlock(flash);
}

// Lists 26 sprites: 13 cat parts, 3 backgrounds, 9 platform pictures and the coin. The platform
// list goes beyond what the scene places, taking in the blink, crumble piece and explode pictures.
std::vector<Sprite> StarterSprites() {
    std::vector<Sprite> sprites;
    for (const Part& part : kCat) sprites.emplace_back(CatPath(part.file));
    for (const char* layer : {"far", "mid", "near"})
        sprites.emplace_back(std::string("Art/Backgrounds/Home/") + layer);
    for (const char* file : {"platform_static", "platform_moving", "platform_blink", "platform_blink_off",
                             "platform_crumble", "platform_crumble_piece_1", "platform_crumble_piece_2",
                             "platform_crumble_piece_3", "platform_explode"})
        sprites.emplace_back(std::string("Art/Platforms/Home/") + file);
    sprites.emplace_back("Art/Pickups/coin");
    return sprites;
}

}  // namespace rendertest
