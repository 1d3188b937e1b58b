#include "game/session/GameLogic.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/skeleton/SkeletonLibrary.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/StorageService.h"
#include "game/character/Character.h"
#include "game/character/CharacterArea.h"
#include "game/character/MenuStage.h"
#include "game/progression/Currency.h"
#include "game/progression/GameTables.h"
#include "game/progression/SaveGame.h"
#include "game/progression/TutorialStages.h"
#include "game/level/Enemy.h"
#include "game/level/Slime.h"
#include "game/level/Round.h"
#include "game/session/KitManager.h"
#include "game/session/LevelCam.h"
#include "game/session/Session.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"

namespace game {

namespace {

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

CharacterArea* GameLogic::characterArea() const {
    const MenuStage* stage = world().GetService<MenuStage>();
    return stage ? stage->characterArea.Get() : nullptr;
}

engine::Assets* GameLogic::assets() const {
    return world().GetService<engine::Assets>();
}

bool GameLogic::shouldUpdate() const {
    return world().runSwitch();
}

void GameLogic::SetShouldUpdate(bool on) {
    world().SetRunSwitch(on);
}

Round* GameLogic::round() const {
    return Round::Of(world());
}

void GameLogic::Awake() {
    if (Session* session = Session::Of(world())) {
        if (session->gameLogic && session->gameLogic.Get() != this)
            engine::Log::Warning("A second GameLogic was created; it replaces the first");
        session->gameLogic = this;
    }
    if (Round* r = round()) {
        r->host = this;
        r->groundLayer = groundLayer;
    }
    if (auto* tables = world().GetService<GameTables>()) {
        tables->unlockAllCostumes = unlockAllCostumes;
        tables->unlockAllWeapons = unlockAllWeapons;
        ReadTable(assets(), "CSVs/WeaponData", [tables](const std::string& t) { tables->weapons.ReadFromString(t); });
        ReadTable(assets(), "CSVs/CostumeData",
                  [tables](const std::string& t) { tables->costumes.ReadFromString(t); });
    }
    world().time().SetTargetFrameRate(kMenuFrameRate);
    world().time().SetMultiTouchEnabled(false);
    services::AnalyticsManager::OnSessionStart();
    auto* storage = world().GetService<engine::StorageService>();
    if (Round* r = round(); r != nullptr && storage != nullptr)
        r->highestIngameFTUEAchieved = static_cast<int>(storage->store().GetInt("highestIngameFTUEAchieved", 0));
}

void GameLogic::Start() {
    if (services::AdManager* ads = services::AdManager::Of(world()); ads && !ads->RewardedAdAvailable())
        ads->FetchRewardedAd();
}

void GameLogic::Update() {
    // The ad network reports on its own thread by flags only; the screens'
    // actions, the pause and the mute of a shown ad are handled here.
    if (services::AdManager* ads = services::AdManager::Of(world())) ads->Poll(world());
}

void GameLogic::OnDestroy() {
    if (Session* session = Session::Of(world()); session != nullptr && session->gameLogic == this)
        session->gameLogic = nullptr;
    if (Round* r = round(); r != nullptr && r->host == this) r->host = nullptr;
}

KitManager* GameLogic::kitManager() const {
    const Session* session = Session::Of(world());
    KitManager* kits = session ? session->kitManager.Get() : nullptr;
    return kits != nullptr && !kits->IsDestroyPending() ? kits : nullptr;
}

LevelCam* GameLogic::levelCam() const {
    const Session* session = Session::Of(world());
    return session ? session->levelCam.Get() : nullptr;
}

ScreenSwitcher* GameLogic::screens() const {
    const Session* session = Session::Of(world());
    return session ? session->screens.Get() : nullptr;
}

void GameLogic::ResetAllKits() {
    if (KitManager* kits = kitManager())
        kits->ResetAllKits();
    else
        engine::Log::Warning("Extra life without a kit manager: the level's kits are not restored");
}

void GameLogic::BeginSpawningPortalWorld() {
    if (KitManager* kits = kitManager()) kits->BeginSpawningPortalWorld();
}

bool GameLogic::InPortalWorld() const {
    const KitManager* kits = kitManager();
    return kits != nullptr && kits->inPortalWorld;
}

void GameLogic::LeavePortalWorld() {
    if (KitManager* kits = kitManager()) kits->SpawnPortalWorld(true);
}

std::optional<engine::Vec3> GameLogic::NearestSpawnPosition(engine::Vec3 origin) const {
    const KitManager* kits = kitManager();
    if (kits == nullptr) return std::nullopt;
    return kits->NearestSpawnPosition(origin);
}

void GameLogic::ForceCameraOffset() {
    if (LevelCam* cam = levelCam()) cam->ForceOffset();
}

void GameLogic::ShowTumoHugeBackground(bool shown) {
    if (LevelCam* cam = levelCam()) cam->ShowTumoHugeBackground(shown);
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
    if (KitManager* old = kitManager()) {
        engine::GameObject& oldObject = old->gameObject();
        world().Destroy(*old);
        world().Destroy(oldObject);
        Session::Of(world())->kitManager = nullptr;
    }
    const std::string path = KitManagerPath();
    // Music with a variant per level (the gameplay loop) plays the loaded
    // level's: its variants are keyed by the level's name.
    if (!path.empty()) engine::audio::Audio::SetVariantKey(levels[static_cast<size_t>(currentLevelIndex)]);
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
    if (const Round* r = round(); r == nullptr || !IsInForcedTutorial(r->highestIngameFTUEAchieved)) co_return;
    // One frame for the kit manager's first activation (it sets up the
    // level background).
    co_await engine::NextFrame{};
    if (ScreenSwitcher* panels = screens()) panels->EnableOnlyScreen(PanelID::HUD);
    StartGame();
}

void GameLogic::StartGame() {
    KitManager* kits = kitManager();
    Round* r = round();
    if (!kits || !r) {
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
    if (IsInForcedTutorial(r->highestIngameFTUEAchieved) && !r->tutorial)
        r->highestIngameFTUEAchieved = kLastForcedTutorialStage + 1;
    // A new round counts from nothing; a continue keeps the counters.
    r->stats = {};
    m_roundCredited = false;
    // The counts a previous round raised take effect now, also when the
    // level was not loaded again.
    if (GameTables* tables = world().GetService<GameTables>()) {
        const SaveGame* saves = world().GetService<SaveGame>();
        Milestone::ApplyProgress(tables->milestones,
                                 saves != nullptr ? saves->record().LevelMilestoneProgress(tables->milestoneLevel)
                                                  : nullptr);
    }
    kits->BuildLevel();
    world().time().SetMultiTouchEnabled(true);
    world().time().SetTargetFrameRate(kRoundFrameRate);
    if (LevelPlayer* old = r->player.Get()) world().Destroy(old->gameObject());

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

    if (CharacterArea* area = characterArea()) area->ShowCharacterArea(false);
    services::AnalyticsManager::OnStartRound();
    r->events.RoundStarted();
    if (LevelCam* cam = levelCam()) cam->ShowLevel(true);
    // The round's music from its first frame, from the top, in the loaded
    // level's variant (a loop left from the round before may be another level's).
    engine::audio::Audio::Stop("MUS_Gameplay_Lp");
    engine::audio::Audio::Play("MUS_Gameplay_Lp");
    // A new round starts with the slime at rest under the camera, however
    // high the last round left it.
    if (Slime* slime = r->slime.Get()) slime->Reset();
    if (services::AdManager* ads = services::AdManager::Of(world()); ads && !ads->RewardedAdAvailable())
        ads->FetchRewardedAd();
}

PanelID GameLogic::ChooseEORScreen() const {
    const Session* session = Session::Of(world());
    const Character* character = session ? session->character() : nullptr;
    if (!character || character->hasContinued()) return PanelID::EOR;
    if (const services::AdManager* ads = services::AdManager::Of(world()); ads && ads->RewardedAdAvailable())
        return PanelID::Continue;
    const SaveGame* save = world().GetService<SaveGame>();
    const int savedCoins = save ? save->record().coins : 0;
    // Wide sum: a saved balance at the limit plus the round's coins.
    if (SaturatingAdd(savedCoins, round()->stats.coinsCollected) < kContinueCoinThreshold) return PanelID::EOR;
    return PanelID::Continue;
}

void GameLogic::ShowEOR() {
    world().time().SetMultiTouchEnabled(false);
    const PanelID screen = ChooseEORScreen();
    // A driver that plays rounds without screens (the simulator) decides
    // the round's end itself, even in a scene that has them.
    if (onRoundOverWithoutScreens) {
        onRoundOverWithoutScreens(screen);
        return;
    }
    ScreenSwitcher* panels = screens();
    if (panels != nullptr && roundEndScreens) {
        panels->Transition(screen);
        return;
    }
    // A world without the round-end screens (no interface at all) has no
    // one to ask: the next round starts at once. Only the end-of-round
    // screen's leave pays a round, so this one is not credited.
    engine::Log::Info("No end-of-round screens: the next round starts; this one is not credited");
    ForfeitRound();
    StartGame();
}

bool GameLogic::BuyContinue(int cost) {
    Round* r = round();
    Character* character = Session::Of(world())->character();
    SaveGame* save = world().GetService<SaveGame>();
    if (!r || !character || !save || cost < 0 || character->hasContinued()) return false;
    if (SaturatingAdd(save->record().coins, r->stats.coinsCollected) < cost) return false;
    // Banked, so the round's end does not credit these coins a second time.
    save->record().AddCoins(r->stats.coinsCollected);
    services::AnalyticsManager::LogCurrencyChange("Coins", "RoundEnd", r->stats.coinsCollected, false);
    r->stats.coinsCollected = 0;
    r->events.CoinsChanged(0);
    if (!save->record().SpendCoins(cost)) return false;
    ContinueGame();
    services::AnalyticsManager::LogCurrencyChange("Coins", "Continue", cost, true);
    return true;
}

bool GameLogic::CreditRound() {
    Round* r = round();
    SaveGame* save = world().GetService<SaveGame>();
    if (!r || !save || m_roundCredited) return false;
    m_roundCredited = true;
    if (!save->AddToSaveGame(r->stats.Takings()))
        engine::Log::Warning("The round is credited but the save could not be stored");
    services::AnalyticsManager::OnEndRound();
    services::AnalyticsManager::LogCurrencyChange("Coins", "RoundEnd", r->stats.coinsCollected, false);
    services::AnalyticsManager::LogCurrencyChange("Gems", "RoundEnd", r->stats.gemsCollected, false);
    return true;
}

void GameLogic::LeaveEndOfRound(bool nextRound) {
    CreditRound();
    EndGame();
    if (nextRound) StartGameNextFrame();
}

void GameLogic::StartGameNextFrame() { StartRoutine(NextRoundRoutine()); }

engine::Routine GameLogic::NextRoundRoutine() {
    // The old level is freed at the end of this frame; building the new one
    // in the same frame would make one long frame of both.
    co_await engine::NextFrame{};
    StartGame();
}

void GameLogic::ForfeitRound() {
    // Marked as settled so nothing that follows can still pay it.
    m_roundCredited = true;
    EndGame();
}

void GameLogic::ContinueGame() {
    world().time().SetMultiTouchEnabled(true);
    Round* r = round();
    Character* character = Session::Of(world())->character();
    if (character) character->MarkContinued();
    if (KitManager* kits = kitManager()) kits->ResetAllKits();
    Enemy::ResetAll(world());
    if (Slime* slime = r ? r->slime.Get() : nullptr) slime->Reset();
    if (character) character->Respawn();
    // A death in giant mode left the level's music stopped; the continue brings it back.
    if (!engine::audio::Audio::IsPlaying("MUS_Gameplay_Lp")) engine::audio::Audio::Play("MUS_Gameplay_Lp");
    if (ScreenSwitcher* panels = screens()) panels->SwitchToScreen(PanelID::Continue, PanelID::HUD);
}

void GameLogic::EndGame() {
    if (Character* character = liveCharacter.Get()) world().Destroy(character->gameObject());
    liveCharacter = nullptr;
    world().time().SetMultiTouchEnabled(false);
    if (KitManager* kits = kitManager()) {
        kits->ClearKits();
        kits->ClearMemory();
    }
    if (CharacterArea* area = characterArea()) area->ShowCharacterArea(true);
    world().time().SetTargetFrameRate(kMenuFrameRate);
}

}  // namespace game
