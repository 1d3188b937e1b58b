// Switching scenes: the old scene's objects go, DontDestroyOnLoad ones stay,
// and a broken scene is refused without touching the current one.
#include <gtest/gtest.h>

#include "AssetTestKit.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace assettest;

namespace {

struct Scenes : AssetWorld {
    Scenes() {
        // The AssetWorld base is built first, so the folder exists by now. These files are only
        // written; each test chooses what to load.
        Write("Characters/Player.json",
              R"({"name": "Player", "components": [{"type": "Mover", "speed": 6}]})");
        // References start at the object that holds the component: ".." steps from MenuCamera to
        // the level of the scene's roots, and Global is found there.
        Write("Scenes/Menu.json", R"({"roots": [
            {"name": "Global", "components": [{"type": "Gadget", "label": "kept"}]},
            {"name": "MenuCamera", "components": [{"type": "Gadget", "target": "../Global"}]}]})");
        // The key starting with // passes as a note although other unknown keys are refused.
        // Player's name comes from the template, and its two-number position leaves z at 0.
        Write("Scenes/Game.json", R"({"// what": "the round",
            "roots": [{"template": "Characters/Player", "transform": {"position": [0, 1]}},
                      {"name": "GameCamera", "components": [{"type": "Gadget", "target": "../Player"}]}]})");
    }
    bool Alive(const char* path) const {
        GameObject* go = world.FindByPath(path);
        // A destroyed object can still be found until the frame ends, so a pending one counts as
        // gone.
        return go && !go->IsDestroyPending();
    }
};

}  // namespace

TEST(SceneLoad, SwitchingKeepsDontDestroyOnLoadObjectsOnly) {
    Scenes s;
    ASSERT_TRUE(s.assets.LoadScene("Menu"));
    EXPECT_EQ(s.assets.activeSceneName(), "Menu");
    GameObject* global = s.world.FindByPath("Global");
    ASSERT_NE(global, nullptr);
    // Root objects of a scene may refer to each other.
    EXPECT_EQ(s.world.FindByPath("MenuCamera")->GetComponent<Gadget>()->target.Get(), global);

    // Must come before the switch, which spares only marked objects.
    s.world.DontDestroyOnLoad(*global);
    s.world.CreateGameObject("MadeAtRuntime");
    // A handle can be asked whether its object still lives; the raw pointer cannot.
    Handle<GameObject> kept(global);

    ASSERT_TRUE(s.assets.LoadScene("Game"));
    s.world.Tick(1.0f / 60);  // destruction takes effect at the end of the frame

    EXPECT_TRUE(kept.IsAlive());
    EXPECT_EQ(kept->GetComponent<Gadget>()->label, "kept");
    EXPECT_FALSE(s.Alive("MenuCamera"));
    EXPECT_FALSE(s.Alive("MadeAtRuntime"));
    ASSERT_TRUE(s.Alive("Player"));
    EXPECT_EQ(s.world.FindByPath("Player")->transform().localPosition(), Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(s.world.FindByPath("Player")->GetComponent<Mover>()->speed, 6);
    // GameCamera's reference reaches an object that came from a template instance.
    EXPECT_EQ(s.world.FindByPath("GameCamera")->GetComponent<Gadget>()->target.Get(),
              s.world.FindByPath("Player"));
    EXPECT_EQ(s.world.roots().size(), 3u);  // Global, Player, GameCamera
    EXPECT_EQ(s.assets.activeSceneName(), "Game");
}

TEST(SceneLoad, ABrokenOrMissingSceneLeavesTheCurrentOneStanding) {
    Scenes s;
    ASSERT_TRUE(s.assets.LoadScene("Menu"));
    // The first root is valid and the second is not, so a loader that built roots while reading
    // would leave Half behind.
    s.Write("Scenes/Broken.json", R"({"roots": [{"name": "Half"},
        {"name": "Wrong", "components": [{"type": "Mover", "speed": [1]}]}]})");
    s.Write("Scenes/NoRoots.json", R"({"objects": []})");

    struct Case {
        const char* scene;
        const char* logged;
    };
    const Case cases[] = {
        {"Broken", "assets/Scenes/Broken.json: /roots/1/components/0/speed: expected a number"},
        {"NoRoots", "assets/Scenes/NoRoots.json: /objects: unknown key 'objects' in a scene"},
        {"Nowhere", "assets/Scenes/Nowhere.json: /: no such scene file"},
        {"../Characters/Player", "may not contain '..'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        LogCapture log;
        EXPECT_FALSE(s.assets.LoadScene(c.scene));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the current scene stays"));
        // Runs a frame so that destruction queued by mistake would take effect before the checks.
        s.world.Tick(1.0f / 60);
        EXPECT_TRUE(s.Alive("Global"));
        EXPECT_TRUE(s.Alive("MenuCamera"));
        EXPECT_FALSE(s.Alive("Half"));  // nothing of the broken scene was built
        EXPECT_EQ(s.assets.activeSceneName(), "Menu");
    }

    // The same through the asynchronous path.
    auto handle = s.assets.LoadSceneAsync("Broken");
    TickUntilDone(s.world, *handle);
    ASSERT_TRUE(handle->isDone());
    EXPECT_FALSE(handle->succeeded());
    ASSERT_FALSE(handle->errors().empty());
    // jsonPath holds the pointer alone, while ToString puts the file name in front and the problem
    // after it.
    EXPECT_EQ(handle->errors()[0].jsonPath, "/roots/1/components/0/speed");
    EXPECT_TRUE(s.Alive("MenuCamera"));
}
