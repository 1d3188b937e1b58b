#pragma once
// The screen switcher of the game scene (the game's PanelManager.Instance):
// on the root of the interface, it owns the table of every screen by
// PanelID, shows and hides screens through their panels, keeps the
// navigation history for "back", can block all interface input for a while,
// and chooses the first screen at start-up.
//
// One per world: at creation it puts itself into the world's game::Session
// as the session's ScreenSwitcher; everything in the interface finds it with
// PanelManager::Of(world). A second one is refused with an error and does
// nothing.
//
// Start-up (Awake): the first raycaster on or below this object becomes the
// input switch; every Panel below (inactive ones included) takes its slot by
// id (a later panel with the same id wins, logged); Init runs on every
// filled slot in PanelID order; the rate-me prompt under the popup
// controller is initialised. First frame (Start): "completedAgeGate" from the
// key-value store chooses MainMenu (1) or AgeGate (anything else), and the
// in-game tutorial manager below is initialised.
//
// Input blocking: each BlockInput call arms its own 4-second safety release
// on the game clock; while the game's time scale is 0 the release counts
// real seconds instead, so a block made on a paused screen cannot leave the
// interface dead.
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/session/ScreenSwitcher.h"
#include "ui/framework/PanelID.h"

namespace engine {
class World;
namespace ui {
class Text;
}
}  // namespace engine

namespace ui {

class Panel;
class PopupMessageBase;
class RateMeBase;

class PanelManager : public engine::ComponentT<PanelManager, game::ScreenSwitcher> {
    HOPRUN_COMPONENT("PanelManager")
    // Seconds of game time after which every BlockInput call lets input
    // through again.
    static constexpr float kInputBlockSafetySeconds = 4;
    static constexpr std::string_view kAgeGateKey = "completedAgeGate";

    PanelManager() = default;
    // Settings only: a copy starts with an empty table and history.
    PanelManager(const PanelManager& other);

    // The world's manager, or null when there is none.
    static PanelManager* Of(const engine::World& world);

    // --- template data ---------------------------------------------------
    std::vector<PanelID> initialPanels;  // kept as data; nothing reads it
    PanelID FallbackReturnToPanel = PanelID::MainMenu;
    engine::Handle<PopupMessageBase> popupController;
    bool OnScreenNavigationDebugging = false;

    // --- run time ----------------------------------------------------------
    engine::Handle<RateMeBase> rateMe;
    engine::Handle<engine::ui::GraphicRaycaster> graphicRaycaster;
    // Set before the first frame to open this screen instead of choosing
    // between the age gate and the main menu (the command line's --screen).
    std::optional<PanelID> firstScreenOverride;

    // --- game::ScreenSwitcher ----------------------------------------------
    void Transition(PanelID panelId) override;
    void SwitchToScreen(PanelID fromScreen, PanelID toScreen) override;
    void EnableOnlyScreen(PanelID panelToLeaveOn) override;

    // Plays `transitionName` on the panel; an empty slot is a warning.
    void Transition(PanelID panelId, std::string_view transitionName);
    void EnableScreen(PanelID panelId);
    void EnableScreen(int p) { EnableScreen(static_cast<PanelID>(p)); }
    void EnableScreenInstant(PanelID panelId);
    // Plays "Off"; an empty slot is an error ("not found in the hierarchy").
    void DisableScreen(PanelID panelId);
    void DisableScreenInstant(PanelID panelId);
    // Deactivates at once: no animation, no companions, no actions.
    void TurnOffScreenImmediately(PanelID panelId);
    // The panel's own active flag.
    bool IsScreenEnabled(PanelID panelId) const;
    // "Off" on every panel of the table, then "On" on each listed one in order.
    void EnableOnlyScreens(std::span<const PanelID> panelIDs);
    void DisableAllScreens(bool turnOffImmediately);
    void SetPanelDisableCallback(PanelID panelId, std::function<void()> callback);
    // Runs `callback` once, at the end of the current frame.
    void CallOnNextFrame(std::function<void()> callback);
    void BlockInput(bool state);
    // Pushes unless the same id is already on top.
    void AddScreenToNavHistory(PanelID panelID);
    // Hides the current screen and shows the previous one. With fewer than
    // two entries there is nowhere to go back to: logged, nothing changes.
    void NavigateBack();
    // Top of the history; FallbackReturnToPanel when it is empty.
    PanelID PeekLastScreen() const;
    // Unwinds the history to `panelID` (or FallbackReturnToPanel when it is
    // not there), hiding the active screens it pops, then shows it.
    void ReturnToScreen(PanelID panelID);

    // The table, one slot per PanelID value (empty handles for no panel).
    const std::array<engine::Handle<Panel>, kPanelIDCount>& panels() const { return m_panels; }
    Panel* panel(PanelID panelId) const;
    // The history, oldest first (the top of the stack is the back).
    const std::vector<PanelID>& navHistory() const { return m_navHistory; }
    // Whether interface input is switched off right now.
    bool inputBlocked() const;
    // The navigation overlay's text: the history from the oldest entry, one
    // name per line, every line but the first prefixed with " -> ".
    std::string NavigationOverlayText() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void InitPanels();
    void ChooseFirstScreen();
    void UpdateOverlay();
    engine::Routine SafetyRelease();
    static engine::Routine AtEndOfFrame(std::function<void()> callback);
    Panel* PanelOrWarn(PanelID panelId, std::string_view transitionName);

    std::array<engine::Handle<Panel>, kPanelIDCount> m_panels;
    std::vector<PanelID> m_navHistory;
    engine::Handle<engine::ui::Text> m_overlay;
    std::string m_overlayText;  // reused buffer (the game's OnGUISB)
    bool m_registered = false;
};

}  // namespace ui
