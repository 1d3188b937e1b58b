/*
 * Runs the popup queue and hands each answer to the actions of the popup on screen. A request
 * joins PopupQueue; TryShowNext takes the front one, has the subclass pick a layout, fills it
 * through Apply, copies the description's actions into the held members and shows the screen.
 * PopupConfirmed and PopupCancelled consume those held actions, then show the next popup or hide
 * the screen. The panel manager's disable callback, set in Start, also leads to TryShowNext.
 */
#include "ui/framework/PopupMessageBase.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "ui/framework/PanelManager.h"
#include "ui/framework/PopupWindowContainer.h"

namespace ui {

PopupMessageBase* PopupMessageBase::Of(const engine::Component& from) {
    PanelManager* panels = PanelManager::Of(from.world());
    PopupMessageBase* popups = panels ? panels->popupController.Get() : nullptr;
    if (!popups) engine::Log::Warningf("'{}': no popup controller to show a popup on", from.gameObject().name());
    return popups;
}

void PopupMessageBase::Start() {
    PanelManager* panels = PanelManager::Of(world());
    if (!panels) {
        engine::Log::Warning("Popup controller without a panel manager: queued popups wait for an answer");
        return;
    }
    // The callback holds a handle rather than a bare pointer, so it does nothing once the
    // controller is gone.
    panels->SetPanelDisableCallback(PopupPanelId, [h = engine::Handle<PopupMessageBase>(this)] {
        if (PopupMessageBase* self = h.Get()) self->PanelTransitionCallback();
    });
}

void PopupMessageBase::PopupOrQueue(std::shared_ptr<PopupInfo> info) {
    if (!info) return;
    PopupQueue.push_back(std::move(info));
    if (!IsShowing()) TryShowNext();
}

void PopupMessageBase::PopupOrQueue(PopupIDs popupId) {
    PopupInfo info;
    info.popupId = popupId;
    PopupOrQueue(std::move(info));
}

// Replaces [0], [1] and so on in turn. The search resumes after the inserted text, so a substitute
// containing its own marker cannot loop. Markers of later numbers are still expanded: with {"[1]",
// "x"}, "[0]" becomes "[1]" and then "x". lineLookup must be set, which Apply checks first.
std::string PopupMessageBase::LineText(LocLineNo line, const std::vector<std::string>& substitutes) const {
    std::string text = lineLookup(line);
    for (size_t i = 0; i < substitutes.size(); ++i) {
        const std::string marker = "[" + std::to_string(i) + "]";
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + substitutes[i].size()))
            text.replace(at, marker.size(), substitutes[i]);
    }
    return text;
}

void PopupMessageBase::Apply(PopupWindowContainer& container, const PopupInfo& info) {
    if (lineLookup) {
        if (info.titleLabelsID != kNoLine)
            if (engine::ui::Text* t = container.titleText.Get()) t->SetText(LineText(info.titleLabelsID, {}));
        if (info.messageLabelsID != kNoLine)
            if (engine::ui::Text* t = container.messageText.Get())
                t->SetText(LineText(info.messageLabelsID, info.messageSubstrings));
        // Labels pair up by position, and all share one substitution list. A label without a line
        // of its own keeps its present text.
        for (size_t i = 0; i < container.confirmButtonText.size(); ++i) {
            engine::ui::Text* t = container.confirmButtonText[i].Get();
            if (!t || i >= info.confirmLabelsID.size() || info.confirmLabelsID[i] == kNoLine) continue;
            t->SetText(LineText(info.confirmLabelsID[i], info.confirmSubstrings));
        }
        if (info.cancelLabelsID != kNoLine)
            if (engine::ui::Text* t = container.cancelButtonText.Get()) t->SetText(LineText(info.cancelLabelsID, {}));
    }

    if (engine::GameObject* area = container.imageContainer.Get()) {
        // Hidden first, so a popup without a picture does not show the previous one, which stays
        // spawned until another picture replaces it.
        area->SetActive(false);
        if (!info.imageTemplate.empty()) {
            if (engine::GameObject* old = spawnedImage.Get()) world().Destroy(*old);
            spawnedImage = nullptr;
            area->SetActive(true);
            engine::Assets* assets = world().GetService<engine::Assets>();
            auto tpl = assets ? assets->LoadTemplate(info.imageTemplate) : nullptr;
            if (tpl)
                spawnedImage = assets->Instantiate(tpl, &area->transform());
            else
                engine::Log::Errorf("Popup picture '{}' could not be loaded", info.imageTemplate);
        }
    }
}

bool PopupMessageBase::TryShowNext() {
    while (!PopupQueue.empty()) {
        std::shared_ptr<PopupInfo> info = std::move(PopupQueue.front());
        PopupQueue.pop_front();
        PopupWindowContainer* container = ShowContainer(info->popupId);
        if (!container) continue;  // logged by ShowContainer; the next one gets its turn
        Apply(*container, *info);

        // Copied, not moved: a notifier may queue the same description again, and answering
        // empties the held actions.
        ConfirmCallback = info->confirmCallback;
        CancelCallback = info->cancelCallback ? info->cancelCallback : [this] { DefaultConfirmCallback(); };
        BoundConfirm = info->boundConfirm;
        BoundCancel = info->boundCancel;
        m_current = info;

        if (engine::GameObject* cancel = container->cancelButton.Get()) {
            // A pure notice has only its confirm button.
            cancel->SetActive(!info->confirmCallback.empty() || !info->boundConfirm.empty());
        }
        Show();
        return true;
    }
    return false;
}

// An index without an action, such as 2 when there are two, still runs the bound actions and moves
// the queue on.
void PopupMessageBase::PopupConfirmed(int index) {
    if (index >= 0 && static_cast<size_t>(index) < ConfirmCallback.size()) {
        // Moved out first: the action may queue or answer another popup.
        std::function<void()> action = std::move(ConfirmCallback[static_cast<size_t>(index)]);
        ConfirmCallback[static_cast<size_t>(index)] = nullptr;
        if (action) action();
    }
    CancelCallback = nullptr;
    // Invoked from a local, so a bound action that shows another popup cannot replace the list
    // while it runs.
    engine::ui::ActionList bound = std::move(BoundConfirm);
    BoundConfirm.Clear();
    BoundCancel.Clear();
    bound.Invoke();
    if (!TryShowNext()) Hide();
}

void PopupMessageBase::PopupCancelled() {
    std::function<void()> action = std::move(CancelCallback);
    CancelCallback = nullptr;
    if (action) action();
    ConfirmCallback.clear();
    engine::ui::ActionList bound = std::move(BoundCancel);
    BoundConfirm.Clear();
    BoundCancel.Clear();
    bound.Invoke();
    if (!TryShowNext()) Hide();
}

// Serves as the cancel action when a description brings none; it leaves the queue alone.
void PopupMessageBase::DefaultConfirmCallback() {
    if (PanelManager* panels = PanelManager::Of(world())) panels->DisableScreen(PopupPanelId);
}

}  // namespace ui
