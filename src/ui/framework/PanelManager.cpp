/*
 * Turns requests made by PanelID into calls on the Panel in that slot of m_panels. Awake must come
 * first: it enters the manager in the session, where PanelManager::Of looks, and fills the table;
 * Start then opens the first screen. Panel::Transition calls back into this class for history and
 * companions, so one request can set off several nested transitions. Those callbacks push onto
 * m_navHistory, which NavigateBack and ReturnToScreen unwind. Delayed callbacks and the input
 * safety release run as routines on this component.
 */
#include "ui/framework/PanelManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StorageService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/session/Session.h"
#include "ui/framework/Panel.h"
#include "ui/framework/PopupMessageBase.h"
#include "ui/framework/StartupContracts.h"

namespace ui {
namespace {

std::string_view Name(PanelID id) {
    std::string_view name = engine::EnumName(id);
    return name.empty() ? std::string_view("(unknown)") : name;
}

// Ids can be cast from any int (see EnableScreen(int)), so they are checked before they index the
// table: -1 and kPanelIDCount are both rejected.
bool InRange(PanelID id) {
    const int i = static_cast<int>(id);
    return i >= 0 && i < kPanelIDCount;
}

}  // namespace

// The table, history and registration flag are left at their defaults; a copy has to go through
// its own Awake to get them.
PanelManager::PanelManager(const PanelManager& other)
    : ComponentT(other),
      initialPanels(other.initialPanels),
      FallbackReturnToPanel(other.FallbackReturnToPanel),
      popupController(other.popupController),
      OnScreenNavigationDebugging(other.OnScreenNavigationDebugging) {}

PanelManager* PanelManager::Of(const engine::World& world) {
    const game::Session* session = game::Session::Of(world);
    // The session holds a ScreenSwitcher, so the cast also gives null when that switcher is of
    // another type or is not set.
    return session ? dynamic_cast<PanelManager*>(session->screens.Get()) : nullptr;
}

// An id out of range and an empty slot both give null, so callers need only one check.
Panel* PanelManager::panel(PanelID panelId) const {
    return InRange(panelId) ? m_panels[static_cast<int>(panelId)].Get() : nullptr;
}

// --- start-up ---------------------------------------------------------------

void PanelManager::Awake() {
    game::Session* session = game::Session::Of(world());
    if (!session) {
        engine::Log::Error("PanelManager: the world has no session (AddGameServices first)");
        return;
    }
    // A refused manager leaves here with m_registered false and an empty table. Start and
    // OnDestroy test that flag, so it neither opens a screen nor clears the real manager's entry
    // in the session.
    if (game::ScreenSwitcher* existing = session->screens.Get(); existing && existing != this) {
        engine::Log::Error("Singleton Instance trying to be set multiple times");
        return;
    }
    session->screens = this;
    m_registered = true;
    graphicRaycaster = gameObject().GetComponentInChildren<engine::ui::GraphicRaycaster>(true);
    // Done before the popup part, whose early return then costs only the rate-me prompt and not
    // the screens.
    InitPanels();
    if (PopupMessageBase* popups = popupController.Get()) {
        RateMeBase* found = popups->gameObject().GetComponentInChildren<RateMeBase>(true);
        if (!found) {
            engine::Log::Warning("RateMe component not found under the Popup hierarchy");
            return;
        }
        rateMe = found;
        found->InitRateMe();
    }
}

void PanelManager::InitPanels() {
    m_panels = {};
    for (Panel* p : gameObject().GetComponentsInChildren<Panel>(true)) {
        if (!InRange(p->id)) {
            engine::Log::Errorf("Panel '{}' has no valid id ({})", p->gameObject().name(), static_cast<int>(p->id));
            continue;
        }
        // On a duplicate id the later panel overwrites the slot. The earlier one can no longer be
        // reached by id and gets no Init.
        engine::Handle<Panel>& slot = m_panels[static_cast<int>(p->id)];
        if (Panel* earlier = slot.Get())
            engine::Log::Errorf("Unable to initialize panels. Multiple panels share same ID: {}, {}",
                                earlier->gameObject().name(), p->gameObject().name());
        slot = p;
    }
    // A separate pass after the table is complete, so Init runs once for each slot's final panel
    // and not for one that was replaced.
    for (auto& slot : m_panels)
        if (Panel* p = slot.Get()) p->Init();
}

void PanelManager::Start() {
    if (!m_registered) return;
    // Choosing here rather than in Awake leaves time for firstScreenOverride to be set after
    // creation.
    ChooseFirstScreen();
    if (IngameTutorialBase* tutorial = gameObject().GetComponentInChildren<IngameTutorialBase>(true))
        tutorial->Init();
}

void PanelManager::ChooseFirstScreen() {
    if (firstScreenOverride) {
        Transition(*firstScreenOverride);
        return;
    }
    // Starts at 0, so a missing storage service and a missing key both lead to the age gate. Only
    // a stored 1 opens the main menu; 2 would not.
    std::int64_t completed = 0;
    if (auto* storage = world().GetService<engine::StorageService>())
        completed = storage->store().GetInt(kAgeGateKey, 0);
    Transition(completed == 1 ? PanelID::MainMenu : PanelID::AgeGate);
}

void PanelManager::OnDestroy() {
    if (!m_registered) return;
    // Clears the entry only while it still points here, so a manager that has taken over since is
    // kept.
    if (game::Session* session = game::Session::Of(world()); session && session->screens == this)
        session->screens = nullptr;
    m_registered = false;
}

void PanelManager::RemapReferences(const engine::CloneMap& map) {
    // The only handle the copy constructor carries over; without the remap it would still point
    // into the source of the clone.
    map.Remap(popupController);
}

// --- transitions --------------------------------------------------------------

Panel* PanelManager::PanelOrWarn(PanelID panelId, std::string_view /*transitionName*/) {
    Panel* p = panel(panelId);
    if (!p) engine::Log::Warningf("Unable to transition Panel {}", Name(panelId));
    return p;
}

void PanelManager::Transition(PanelID panelId) { Transition(panelId, Panel::onTransitionName); }

void PanelManager::Transition(PanelID panelId, std::string_view transitionName) {
    if (Panel* p = PanelOrWarn(panelId, transitionName)) p->Transition(transitionName);
}

void PanelManager::EnableScreen(PanelID panelId) { Transition(panelId, Panel::onTransitionName); }

// "OnIdle" takes the same path through Panel::Transition as "On", so history, companions and
// onTransitionOn still run; only the animation state differs.
void PanelManager::EnableScreenInstant(PanelID panelId) { Transition(panelId, Panel::onIdleTransitionName); }

// Does not ask whether the panel is active: a hidden one still hides its companions and runs
// onTransitionOff, and only the animation is left out.
void PanelManager::DisableScreen(PanelID panelId) {
    Panel* p = panel(panelId);
    if (!p) {
        engine::Log::Errorf("Panel '{}' not found in the hierarchy", Name(panelId));
        return;
    }
    p->Transition(Panel::offTransitionName);
}

void PanelManager::DisableScreenInstant(PanelID panelId) { Transition(panelId, Panel::offIdleTransitionName); }

void PanelManager::SwitchToScreen(PanelID fromScreen, PanelID toScreen) {
    // Hiding comes first, so if toScreen is among the companions hidden with fromScreen, it is
    // still shown at the end.
    DisableScreen(fromScreen);
    EnableScreen(toScreen);
}

void PanelManager::TurnOffScreenImmediately(PanelID panelId) {
    // Bypasses Panel::Transition, but the panel's OnDisable still passes on a disable callback if
    // one is set.
    if (Panel* p = panel(panelId)) p->gameObject().SetActive(false);
}

bool PanelManager::IsScreenEnabled(PanelID panelId) const {
    const Panel* p = panel(panelId);
    // This is not Panel::isShown: a panel still playing its "Off" clip, or one invisible since
    // Init, counts as enabled here.
    return p && p->gameObject().activeSelf();
}

void PanelManager::EnableOnlyScreen(PanelID panelToLeaveOn) {
    const PanelID only[] = {panelToLeaveOn};
    EnableOnlyScreens(only);
}

void PanelManager::EnableOnlyScreens(std::span<const PanelID> panelIDs) {
    // Every panel is told "Off", the ones about to be shown and the hidden
    // ones included: their hide actions run whatever their state.
    for (auto& slot : m_panels)
        if (Panel* p = slot.Get()) p->Transition(Panel::offTransitionName);
    // Starts only after the whole table has been told "Off", so no panel's hide list can take away
    // a screen from this list once it is shown.
    for (PanelID id : panelIDs) EnableScreen(id);
}

void PanelManager::DisableAllScreens(bool turnOffImmediately) {
    for (auto& slot : m_panels) {
        Panel* p = slot.Get();
        // Inactive panels are skipped, so their hide actions do not run, unlike in
        // EnableOnlyScreens.
        if (!p || !p->gameObject().activeSelf()) continue;
        if (turnOffImmediately)
            p->gameObject().SetActive(false);
        else
            p->Transition(Panel::offTransitionName);
    }
}

void PanelManager::SetPanelDisableCallback(PanelID panelId, std::function<void()> callback) {
    // Replaces the earlier callback. An empty function removes it, since Panel::OnDisable tests
    // for one.
    if (Panel* p = panel(panelId))
        p->disableCallback = std::move(callback);
    else
        engine::Log::Warningf("No panel {} for a disable callback", Name(panelId));
}

// Takes the callback by value so that the coroutine owns it while suspended; a reference could
// dangle by the end of the frame.
engine::Routine PanelManager::AtEndOfFrame(std::function<void()> callback) {
    co_await engine::WaitForEndOfFrame{};
    callback();
}

void PanelManager::CallOnNextFrame(std::function<void()> callback) {
    // Calling an empty std::function would throw, so it is dropped before a routine is started.
    if (!callback) return;
    StartRoutine(AtEndOfFrame(std::move(callback)));
}

// --- input blocking -------------------------------------------------------------

engine::Routine PanelManager::SafetyRelease() {
    // Game seconds while the clock runs; real seconds while it is stopped
    // (time scale 0), which would otherwise hold the block for ever.
    float waited = 0;
    while (waited < kInputBlockSafetySeconds) {
        co_await engine::NextFrame{};
        const engine::Time& t = world().time();
        // The clock is chosen anew each frame, so both kinds of seconds add up: 3 seconds of play
        // followed by 1 second of pause reach the limit of 4.
        waited += t.timeScale() > 0 ? t.deltaTime() : t.unscaledDeltaTime();
    }
    if (engine::ui::GraphicRaycaster* raycaster = graphicRaycaster.Get()) raycaster->SetEnabled(true);
}

void PanelManager::BlockInput(bool state) {
    StartRoutine(SafetyRelease());
    if (engine::ui::GraphicRaycaster* raycaster = graphicRaycaster.Get())
        raycaster->SetEnabled(!state);
    else
        engine::Log::Warning("BlockInput: the interface has no raycaster to switch");
}

// Without a raycaster this reports false, which matches BlockInput having nothing to switch.
bool PanelManager::inputBlocked() const {
    const engine::ui::GraphicRaycaster* raycaster = graphicRaycaster.Get();
    return raycaster && !raycaster->enabled();
}

// --- history ----------------------------------------------------------------------

void PanelManager::AddScreenToNavHistory(PanelID panelID) {
    // Only the top entry is compared: AgeGate, MainMenu, AgeGate stays as three entries, while
    // MainMenu pushed twice in a row stays one.
    if (!m_navHistory.empty() && m_navHistory.back() == panelID) return;
    m_navHistory.push_back(panelID);
}

void PanelManager::NavigateBack() {
    if (m_navHistory.size() < 2) {
        engine::Log::Warningf("NavigateBack: no previous screen (history of {})", m_navHistory.size());
        return;
    }
    const PanelID current = m_navHistory.back();
    m_navHistory.pop_back();
    const PanelID previous = m_navHistory.back();
    // The previous screen is popped too because showing it pushes it again when its panel records
    // history. From {AgeGate, MainMenu} both are popped, MainMenu is hidden, and AgeGate is shown
    // and recorded, leaving {AgeGate}.
    m_navHistory.pop_back();
    DisableScreen(current);
    EnableScreen(previous);
}

PanelID PanelManager::PeekLastScreen() const {
    return m_navHistory.empty() ? FallbackReturnToPanel : m_navHistory.back();
}

void PanelManager::ReturnToScreen(PanelID panelID) {
    PanelID target = panelID;
    if (std::find(m_navHistory.begin(), m_navHistory.end(), target) == m_navHistory.end())
        target = FallbackReturnToPanel;
    // Stops at the newest entry for the target: {MainMenu, Popups, AgeGate} with target MainMenu
    // shrinks to {MainMenu}. If the fallback is not in the history either, everything is popped.
    while (!m_navHistory.empty() && m_navHistory.back() != target) {
        const PanelID top = m_navHistory.back();
        // Popped before the hide, so actions run by DisableScreen see the history without this
        // entry.
        m_navHistory.pop_back();
        if (IsScreenEnabled(top)) DisableScreen(top);
    }
    // Shown even if already active. When the target is still on top, AddScreenToNavHistory ignores
    // the repeated push.
    EnableScreen(target);
}

// --- navigation overlay -------------------------------------------------------------

std::string PanelManager::NavigationOverlayText() const {
    // For {AgeGate, MainMenu} the lines are "AgeGate" and " -> MainMenu", each ending in a
    // newline.
    std::string text;
    for (size_t i = 0; i < m_navHistory.size(); ++i) {
        if (i > 0) text += " -> ";
        text += Name(m_navHistory[i]);
        text += '\n';
    }
    return text;
}

void PanelManager::LateUpdate() {
    // Once an overlay exists the update still runs with the setting off, because that is what
    // hides it.
    if (!OnScreenNavigationDebugging && !m_overlay) return;
    UpdateOverlay();
}

void PanelManager::UpdateOverlay() {
    engine::ui::Text* overlay = m_overlay.Get();
    if (!OnScreenNavigationDebugging) {
        if (overlay) overlay->gameObject().SetActive(false);
        return;
    }
    if (!overlay) {
        // Drawn by the interface's own text, over everything below the
        // manager (the last child draws on top); never a touch target.
        engine::GameObject& go = world().CreateGameObject("NavigationOverlay", &transform());
        auto& rect = go.AddComponent<engine::ui::RectTransform>();
        // The label's top-left corner at 1 % of the width, half the height.
        rect.SetAnchors({0.01f, 0.5f}, {0.01f, 0.5f});
        // With the pivot in the top-left corner, that corner stays in place as the label is
        // resized.
        rect.SetPivot({0, 1});
        overlay = &go.AddComponent<engine::ui::Text>();
        overlay->SetFontSize(20);
        overlay->raycastTarget = false;
        overlay->SetHorizontalOverflow(engine::ui::HorizontalWrapMode::Overflow);
        overlay->SetVerticalOverflow(engine::ui::VerticalWrapMode::Overflow);
        m_overlay = overlay;
    }
    overlay->gameObject().SetActive(true);
    std::string text = NavigationOverlayText();
    // Text and size are touched only when the history text has changed, not on every frame.
    if (text == m_overlayText) return;
    m_overlayText = std::move(text);
    overlay->SetText(m_overlayText);
    // Measured after SetText, because the preferred size depends on the new text.
    if (auto* rect = engine::ui::RectTransform::Of(overlay->gameObject()))
        rect->SetSizeDelta({overlay->preferredWidth(), overlay->preferredHeight()});
}

}  // namespace ui
