#include "game/session/GameLogic.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/skeleton/SkeletonLibrary.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/StorageService.h"
#include "game/character/Character.h"
#include "game/character/CharacterArea.h"
#include "game/progression/GameTables.h"
#include "game/level/Enemy.h"
#include "game/level/Slime.h"
#include "game/session/Global.h"
#include "game/level/Round.h"
#include "game/session/KitManager.h"
#include "game/session/LevelCam.h"
#include "game/session/Session.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "ui/screens/HudPanel.h"
#include "ui/screens/IngameFTUEManager.h"

namespace game {

engine::Handle<GameLogic> GameLogic::instance;

namespace {

// The tutorial's forced stages are chop (1), hop (2) and block (3).
constexpr int kLastForcedTutorialStage = 3;

// Hands a table's text to its reader; a missing table is logged and the
// reader is not called (the tables it feeds stay empty).
template <typename Reader>
void ReadTable(engine::Assets* assets, const char* path, Reader reader) {
    if (!assets) return;
    if (auto text = assets->LoadText(path)) {
        reader(text->text);
    } else {
        engine::Log::Warningf("Table '{}' not found; it stays empty", path);
    }
}

}  // namespace

engine::Assets* GameLogic::assets() const {
    return world().GetService<engine::Assets>();
}

void GameLogic::Awake() {
    if (instance && instance.Get() != this) {
        engine::Log::Warning("A second GameLogic was created; it replaces the first");
    }
    instance = this;
    if (Round* round = Round::Of(world())) {
        round->host = this;
        round->groundLayer = groundLayer;
    }
    if (Session* session = Session::Of(world())) session->gameLogic = this;
    if (auto* tables = world().GetService<GameTables>()) {
        ReadTable(assets(), "CSVs/WeaponData", [tables](const std::string& t) { tables->weapons.ReadFromString(t); });
        ReadTable(assets(), "CSVs/CostumeData",
                  [tables](const std::string& t) { tables->costumes.ReadFromString(t); });
    }
    world().time().SetTargetFrameRate(kMenuFrameRate);
    world().time().SetMultiTouchEnabled(false);
    services::AdManager::Init();
    services::AnalyticsManager::OnSessionStart();
    if (auto* storage = world().GetService<engine::StorageService>()) {
        Global::highestIngameFTUEAchieved =
            static_cast<int>(storage->store().GetInt("highestIngameFTUEAchieved", 0));
    }
}

void GameLogic::Start() {
    if (!services::AdManager::RewardedAdAvailable()) services::AdManager::FetchRewardedAd();
}

void GameLogic::Update() {
    // Advertisement callbacks arrive on other threads and only set these
    // flags; their handlers run here, interstitial first.
    if (services::AdManager::shouldHandleInterstitialAdClosed.load())
        services::AdManager::MainThreadHandleInterstitialAdClosed();
    if (services::AdManager::shouldHandleRewardedAdClosed.load())
        services::AdManager::MainThreadHandleRewardedAdClosed();
}

void GameLogic::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
    if (Round* round = Round::Of(world()); round != nullptr && round->host == this) round->host = nullptr;
}

void GameLogic::ResetAllKits() {
    if (KitManager* kits = KitManager::instance.Get())
        kits->ResetAllKits();
    else
        engine::Log::Warning("Extra life without a kit manager: the level's kits are not restored");
}

void GameLogic::BeginSpawningPortalWorld() {
    if (KitManager* kits = KitManager::instance.Get()) kits->BeginSpawningPortalWorld();
}

void GameLogic::ForceCameraOffset() {
    if (LevelCam* cam = LevelCam::instance.Get()) cam->ForceOffset();
}

void GameLogic::ShowTumoHugeBackground(bool shown) {
    if (LevelCam* cam = LevelCam::instance.Get()) cam->ShowTumoHugeBackground(shown);
}

void GameLogic::OnApplicationQuit() {
    services::AnalyticsManager::OnSessionEnd();
}

std::string GameLogic::KitManagerPath() const {
    if (currentLevelIndex < 0 || currentLevelIndex >= static_cast<int>(levels.size())) {
        engine::Log::Errorf("Level index {} is outside the level table ({} levels)", currentLevelIndex,
                            levels.size());
        return {};
    }
    return "KitManagers/" + levels[static_cast<size_t>(currentLevelIndex)];
}

void GameLogic::BeginLoad() {
    StartRoutine(LoadRoutine());
}

engine::Routine GameLogic::LoadRoutine() {
    m_loading = true;
    // The old level goes before the new one is asked for.
    if (KitManager* old = KitManager::instance.Get()) {
        engine::GameObject& oldObject = old->gameObject();
        world().Destroy(*old);
        world().Destroy(oldObject);
        KitManager::instance = nullptr;
    }
    const std::string path = KitManagerPath();
    engine::Assets* loader = assets();
    if (path.empty() || !loader) {
        m_loading = false;
        co_return;
    }
    std::shared_ptr<engine::LoadHandle> handle = loader->LoadTemplateAsync(path);
    while (!handle->isDone()) co_await engine::NextFrame{};
    if (!handle->succeeded()) {
        engine::Log::Errorf("The level '{}' could not be loaded", path);
        m_loading = false;
        co_return;
    }
    // Figures (the character's, enemies') and animated objects are built in
    // the round's first frames; their skeleton and state machine files are
    // read now, while the level loads.
    if (auto* skeletons = world().GetService<engine::SkeletonLibrary>()) skeletons->LoadFolder("Skeletons");
    if (auto* animators = world().GetService<engine::AnimatorSystem>())
        animators->controllers().LoadFolder("Anim");
    loader->Instantiate(handle->result());
    m_loading = false;
    // A player past the forced chop, hop and block stages goes through the
    // screens, which start the round themselves.
    if (Global::highestIngameFTUEAchieved > 3) co_return;
    // One frame for the kit manager's first activation (it sets up the
    // level background).
    co_await engine::NextFrame{};
    if (ScreenSwitcher* panels = screens())
        panels->EnableOnlyScreen(PanelID::HUD);
    StartGame();
}

void GameLogic::StartGame() {
    KitManager* kits = KitManager::instance.Get();
    if (!kits) {
        engine::Log::Error("StartGame: no level is loaded (BeginLoad first)");
        return;
    }
    // This build has no in-game tutorial: with no tutorial manager in the
    // scene, a player who has not passed its forced stages (chop, hop,
    // block) counts them as passed once a round starts, so the round plays
    // as for any other player (the rising slime included). The stage is held
    // for this session only and never stored, so a player keeps the
    // tutorial for the day it exists. The first round still starts straight
    // from loading, as a new player's round does.
    if (Global::highestIngameFTUEAchieved <= kLastForcedTutorialStage && !IngameFTUEManager::instance)
        Global::highestIngameFTUEAchieved = kLastForcedTutorialStage + 1;
    kits->BuildLevel();
    world().time().SetMultiTouchEnabled(true);
    world().time().SetTargetFrameRate(kRoundFrameRate);
    if (Character* old = Character::instance.Get()) world().Destroy(old->gameObject());

    liveCharacter = nullptr;
    engine::Assets* loader = assets();
    std::shared_ptr<const engine::Template> tpl =
        loader && characterTemplate ? loader->LoadTemplate(characterTemplate.path()) : nullptr;
    if (!tpl) {
        engine::Log::Error("StartGame: the character template is missing or broken");
    } else if (engine::GameObject* created = loader->Instantiate(*tpl, kits->spawnPosition)) {
        liveCharacter = created->GetComponent<Character>();
        if (!liveCharacter) {
            engine::Log::Errorf("StartGame: '{}' has no Character", characterTemplate.path());
            world().Destroy(*created);
        }
    }
    if (Character* character = liveCharacter.Get()) character->QueuePlatformBind(true);

    if (CharacterArea* area = CharacterArea::instance.Get()) area->ShowCharacterArea(false);
    services::AnalyticsManager::OnStartRound();
    if (HudPanel* hud = HudPanel::instance.Get()) hud->Init();
    if (LevelCam* cam = LevelCam::instance.Get()) cam->ShowLevel(true);
    // A new round starts with the slime at rest under the camera, however
    // high the last round left it.
    if (Slime* slime = Slime::instance.Get()) slime->Reset();
    if (!services::AdManager::RewardedAdAvailable()) services::AdManager::FetchRewardedAd();
}

ScreenSwitcher* GameLogic::screens() const {
    const Session* session = Session::Of(world());
    return session ? session->screens.Get() : nullptr;
}

PanelID GameLogic::ChooseEORScreen() const {
    const Character* character = Character::instance.Get();
    if (!character || character->hasContinued) return PanelID::EOR;
    if (services::AdManager::RewardedAdAvailable()) return PanelID::Continue;
    const CharacterSave* save = Global::characterSave(world());
    const int savedCoins = save ? save->coins : 0;
    if (savedCoins + character->coinsCollected < kContinueCoinThreshold) return PanelID::EOR;
    return PanelID::Continue;
}

void GameLogic::ShowEOR() {
    world().time().SetMultiTouchEnabled(false);
    const PanelID screen = ChooseEORScreen();
    if (ScreenSwitcher* panels = screens()) {
        panels->Transition(screen);
        return;
    }
    if (onRoundOverWithoutScreens) {
        onRoundOverWithoutScreens(screen);
        return;
    }
    engine::Log::Info("No end-of-round screens in this build: the round restarts");
    EndGame();
    StartGame();
}

void GameLogic::ContinueGame() {
    world().time().SetMultiTouchEnabled(true);
    if (KitManager* kits = KitManager::instance.Get()) kits->ResetAllKits();
    Enemy::ResetAll();
    if (Slime* slime = Slime::instance.Get()) slime->Reset();
    if (Character* character = Character::instance.Get()) character->Respawn();
    if (ScreenSwitcher* panels = screens())
        panels->SwitchToScreen(PanelID::Continue, PanelID::HUD);
}

void GameLogic::EndGame() {
    if (Character* character = liveCharacter.Get()) world().Destroy(character->gameObject());
    liveCharacter = nullptr;
    world().time().SetMultiTouchEnabled(false);
    if (KitManager* kits = KitManager::instance.Get()) {
        kits->ClearKits();
        kits->ClearMemory();
    }
    if (CharacterArea* area = CharacterArea::instance.Get()) area->ShowCharacterArea(true);
    world().time().SetTargetFrameRate(kMenuFrameRate);
}

}  // namespace game
