#pragma once
// The session controller of the game scene: the game's start-up work (tables,
// frame-rate and touch policy, advertising and analytics start, tutorial
// progress), loading the chosen level's kit manager, starting a round,
// choosing between the continue and end-of-round screens after a death,
// resuming after a continue and ending a round. It owns the level table and
// the run switch `shouldUpdate` (the world's run switch), and stands for the
// session towards gameplay (RoundHost). The world's Session holds it (the
// game's GameLogic.instance).
//
// Modes and their policy: menu and loading run at 30 frames per second with
// multi-touch off; a round runs at 60 with multi-touch on (off again while the
// continue and end-of-round screens are up).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "game/level/RoundHost.h"
#include "game/session/PanelID.h"
#include "game/session/ScreenSwitcher.h"

namespace engine {
class Assets;
}

namespace game {

class Character;
class CharacterArea;
class KitManager;
class LevelCam;
class Round;
class ScreenSwitcher;

class GameLogic : public engine::ComponentT<GameLogic, RoundHost> {
    HOPRUN_COMPONENT("GameLogic")

public:

    // Frame rates of the session's modes.
    static constexpr int kMenuFrameRate = 30;
    static constexpr int kRoundFrameRate = 60;
    // Saved plus collected coins needed for the continue offer without an
    // advertisement (the continue screen's default price).
    static constexpr int kContinueCoinThreshold = 100;

    // Created as the player's character at each round start.
    engine::AssetRef<engine::Template> characterTemplate;
    // Layers that count as ground (platform explosions, enemies' probes).
    engine::LayerMask groundLayer;
    bool unlockAllCostumes = false;
    bool unlockAllWeapons = false;
    std::vector<std::string> weapons;
    // Parallel per-level tables, index = level index (0 home, 1 beach,
    // 2 space, 3 lair).
    std::vector<std::string> levels;
    std::vector<std::string> levelVisibleNames;
    std::vector<int> levelDistances;
    std::vector<int> levelUnlockCosts;
    int currentLevelIndex = 0;
    engine::Handle<Character> liveCharacter;

    // The run switch: while off (a full-screen advertisement is up) the
    // level's per-frame and per-step behaviour is skipped.
    bool shouldUpdate() const;
    void SetShouldUpdate(bool on);

    // Loads the current level's kit manager; starts the round itself only for
    // a player still in the forced tutorial (stage 3 or below).
    void BeginLoad();
    // Starts a round with the kit manager that exists.
    void StartGame();
    // After the character's death: the continue screen or the end-of-round
    // screen.
    void ShowEOR() override;
    // Resumes the round after a continue.
    void ContinueGame();
    // Ends the round and returns to menu mode.
    void EndGame();

    // --- closing a round (what the continue and end-of-round screens do) ---
    // Pays for the round's one continue with the round's coins banked into
    // the save first (they may make up the price together), then continues.
    // False, with nothing changed, when the two together fall short or the
    // round has no live character.
    bool BuyContinue(int cost);
    // Credits the round's takings to the save (stored at once) the first
    // time it is called in a round; later calls in the same round credit
    // nothing and return false, so a second tap or a leave during the
    // count-up cannot pay a round twice.
    bool CreditRound();
    bool roundCredited() const { return m_roundCredited; }
    // Leaving the end-of-round screen: credits the round, ends it and, with
    // `nextRound`, starts the next round of the same level in the next frame.
    void LeaveEndOfRound(bool nextRound);
    // Starts a round one frame from now, once the last one is freed.
    void StartGameNextFrame();
    // Quitting a running round (from the pause screen): the round is
    // forfeited and the save keeps what it had.
    void ForfeitRound();
    // Reports the end of the session; the host calls it when the game quits.
    void OnApplicationQuit();

    // The screen ShowEOR opens for the live character.
    PanelID ChooseEORScreen() const;
    // "KitManagers/<level>" for the selected level; empty (logged) when the
    // index is out of the level table.
    std::string KitManagerPath() const;
    // True from BeginLoad until its kit manager exists (or the load failed).
    bool isLoading() const { return m_loading; }

    // A driver that takes a round's end itself (tests that play rounds
    // without screens) sets this: ShowEOR then calls it with the screen the
    // game would have opened, whether or not the scene has screens. Without
    // it, ShowEOR opens that screen; a round whose ShowEOR finds neither
    // starts the next round at once, uncredited (ForfeitRound, StartGame).
    std::function<void(PanelID offered)> onRoundOverWithoutScreens;
    // Set on a scene whose continue and end-of-round screens take a round's
    // end (the game scene); a scene without it ends rounds as one without
    // screens does.
    bool roundEndScreens = false;

    // --- what gameplay asks of the session (RoundHost) ----------------------
    void ResetAllKits() override;
    void BeginSpawningPortalWorld() override;
    bool InPortalWorld() const override;
    void LeavePortalWorld() override;
    std::optional<engine::Vec3> NearestSpawnPosition(engine::Vec3 origin) const override;
    void ForceCameraOffset() override;
    void ShowTumoHugeBackground(bool shown) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The session's screen switcher, or null in a world without screens.
    ScreenSwitcher* screens() const;
    engine::Routine LoadRoutine();
    engine::Routine NextRoundRoutine();
    engine::Assets* assets() const;
    Round* round() const;
    KitManager* kitManager() const;
    LevelCam* levelCam() const;
    CharacterArea* characterArea() const;

    bool m_loading = false;
    bool m_roundCredited = false;
};

}  // namespace game
