#include "app/GameApp.h"

#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <system_error>

#include "app/ComponentRegistration.h"
#include "app/MemorySettings.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/skeleton/SkeletonLibrary.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderService.h"
#include "engine/render/particles/ParticleLibrary.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/StorageService.h"
#include "engine/ui/UiSystem.h"
#include "game/session/GameServices.h"
#include "localisation/LocService.h"
#include "services/AdManager.h"
#include "ui/framework/FrameworkState.h"

namespace app {

std::filesystem::path ResolveAssetDir(const std::string& fromOptions) {
    if (!fromOptions.empty()) return fromOptions;
    if (const char* env = std::getenv("HOPRUN_ASSETS"); env && *env) return env;
    return engine::Assets::DefaultRoot();
}

GameApp::GameApp(const Options& options, bool windowed)
    : m_options(options), m_windowed(windowed), m_world(std::make_unique<engine::World>()) {}

GameApp::~GameApp() = default;

bool GameApp::Init() {
    KeepFreedMemoryForNextRound();
    m_assetDir = ResolveAssetDir(m_options.assetDir);
    std::error_code ec;
    if (!std::filesystem::is_directory(m_assetDir, ec)) {
        engine::Log::Errorf("Asset folder not found: {}", m_assetDir.string());
        return false;
    }
    if (m_options.seed) m_world->random().SetSeed(*m_options.seed);
    // The asset check's fingerprint (a look at every file under the asset
    // folder) is taken on a thread of its own while the services below are
    // set up; the check itself waits for it. Without a thread it is taken
    // there instead.
    std::future<std::optional<std::string>> fingerprint;
    try {
        fingerprint = std::async(std::launch::async,
                                 [root = m_assetDir] { return engine::Assets::FingerprintOf(root); });
    } catch (const std::system_error&) {
        fingerprint = {};
    }
    RegisterAllComponents();

    std::optional<std::filesystem::path> overrideDir;
    if (!m_options.dataDir.empty()) overrideDir = m_options.dataDir;
    m_dataDir = engine::DataFolder::Resolve(overrideDir);
    auto& storage = m_world->AddService<engine::StorageService>(
        engine::KeyValueStore::Open(engine::DataFolder::StoreFile(m_dataDir)));
    // The game's own state lives in world services, loaded here once.
    game::AddGameServices(*m_world, &storage.store());
    localisation::AddLocalisationServices(*m_world);
    ui::AddFrameworkServices(*m_world);
    // The house-ad network and its remote switch (ads.cfg in the data
    // folder, unless --ads decides).
    m_world->AddService<services::AdManager>().Init(m_dataDir, AdSettings(m_options),
                                                    AdSwitchOverride(m_options));

    // Services run their frame hooks in the order they are added: input
    // first, so the frame sees this frame's touches.
    if (m_windowed) {
        auto sdl = std::make_unique<engine::SdlInputSource>();
        m_sdlInput = sdl.get();
        if (m_options.autoplay) {
            // The bot plays through a script; the window still closes.
            auto scripted = std::make_unique<engine::ScriptedInputSource>(std::move(sdl));
            m_scripted = scripted.get();
            m_input = &m_world->AddService<engine::Input>(std::move(scripted));
        } else {
            m_input = &m_world->AddService<engine::Input>(std::move(sdl));
        }
    } else {
        auto scripted = std::make_unique<engine::ScriptedInputSource>();
        m_scripted = scripted.get();
        m_input = &m_world->AddService<engine::Input>(std::move(scripted));
    }

    m_world->AddService<engine::PhysicsWorld>(
        engine::PhysicsLayers::LoadFromFile(m_assetDir / "Physics" / "layers.json"));

    // Animators advance after Update, before LateUpdate.
    m_world->AddService<engine::AnimatorSystem>(m_assetDir);
    // Shared skeleton and particle data, read once per world.
    m_world->AddService<engine::SkeletonLibrary>(m_assetDir);
    m_world->AddService<engine::ParticleLibrary>(m_assetDir);

    engine::RenderSettings render;
    render.headless = !m_windowed;
    render.assetRoot = m_assetDir;
    render.width = m_options.windowWidth;
    render.height = m_options.windowHeight;
    m_render = &m_world->AddService<engine::RenderService>(render);
    if (m_windowed && m_render->headless()) {
        engine::Log::Error("The game window could not be opened");
        return false;
    }
    if (engine::SdlInputSource* sdl = m_sdlInput) {
        sdl->SetWindow(m_render->window());
        engine::RenderService* r = m_render;
        sdl->SetEventListener([r](const SDL_Event& e) { r->HandleEvent(e); });
    }

    // The UI canvas draws over the cameras and takes the pointer first.
    m_world->AddService<engine::ui::UiSystem>(*m_world, engine::ui::UiSettings{m_assetDir});

    // Assets: a broken template or scene stops the start rather than letting
    // the game run half-built.
    auto& assets = m_world->AddService<engine::Assets>(*m_world, m_assetDir);
    const std::filesystem::path stamp = m_dataDir / "AssetCheck.stamp";
    const bool checked = fingerprint.valid() ? assets.ValidateForStartup(stamp, fingerprint.get())
                                             : assets.ValidateForStartup(stamp);
    if (!checked) {
        engine::Log::Error("The game's assets have problems (run 'hoprun check-assets' for the list)");
        return false;
    }

    // Sound: the real mixer in a window, the recording null backend headless.
    auto& audio = m_world->AddService<engine::audio::AudioSystem>(
        m_world->random(), m_windowed ? std::make_unique<engine::audio::SdlMixerBackend>() : nullptr);
    audio.SetCacheFolder(m_dataDir / "AudioCache");
    // The first frame does not wait for sound: it is made in the background
    // in a window; a headless run makes it only when asked (and then waits).
    if (!audio.LoadCatalogueInBackground(m_assetDir, m_windowed || m_options.headlessSound)) {
        engine::Log::Errorf("The sound catalogue is broken: {}", audio.LastLoadError());
        return false;
    }
    if (!m_windowed) audio.AdoptSounds(true);
    engine::audio::Audio::SetCurrent(&audio);

    engine::Log::Infof("Hop Runner {} ({}{}), data in {}", HOPRUN_VERSION,
                       m_windowed ? "windowed, " : "headless",
                       m_windowed ? m_render->rendererName() : std::string(), m_dataDir.string());
    return true;
}

}  // namespace app
