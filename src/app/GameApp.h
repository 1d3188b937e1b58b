#pragma once
// Builds the game's World with its services for a run (windowed or headless)
// and owns it for the run's lifetime. Tests build one headless with a
// temporary data folder and drive it frame by frame.
#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "engine/core/World.h"

namespace engine {
class Input;
class RenderService;
class ScriptedInputSource;
class SdlInputSource;
}  // namespace engine

namespace app {

class GameApp {
public:
    GameApp(const Options& options, bool windowed);
    ~GameApp();

    // Sets up the data folder, the store, input, physics, drawing, assets and
    // sound. False means a fatal set-up error (already logged): the game must
    // not start.
    bool Init();

    engine::World& world() { return *m_world; }
    bool windowed() const { return m_windowed; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }
    const std::filesystem::path& assetDir() const { return m_assetDir; }
    engine::Input& input() { return *m_input; }
    engine::RenderService& render() { return *m_render; }
    // Headless runs take their input from a script (tests, the autoplay bot).
    engine::ScriptedInputSource* scriptedInput() { return m_scripted; }

private:
    Options m_options;
    bool m_windowed;
    std::filesystem::path m_dataDir;
    std::filesystem::path m_assetDir;
    std::unique_ptr<engine::World> m_world;
    engine::Input* m_input = nullptr;
    engine::RenderService* m_render = nullptr;
    engine::ScriptedInputSource* m_scripted = nullptr;
    engine::SdlInputSource* m_sdlInput = nullptr;  // windowed: the live source
};

// The asset root: --assets, else $HOPRUN_ASSETS, else the built-in folder.
std::filesystem::path ResolveAssetDir(const std::string& fromOptions);

}  // namespace app
