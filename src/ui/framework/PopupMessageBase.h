#pragma once
// The popup controller: a first-in first-out queue of popup descriptions
// shown one at a time on the Popups screen. A request shows at once when no
// popup is showing, else waits until the current one is answered (then the
// next is shown on the same screen) or the screen has finished hiding (then
// it is shown at the end of the frame in which the screen went inactive: the
// controller is the Popups panel's disable callback from its first frame on).
//
// Answers: PopupConfirmed(index) runs that confirm button's action (once),
// forgets the cancel action, runs the bound confirm actions; PopupCancelled
// runs the cancel action (the default hides the Popups screen), forgets the
// confirm actions, runs the bound cancel actions. Either way the next popup
// is shown, or the screen hidden. An answer never runs another popup's
// actions: each showing replaces the held ones.
//
// A request for a layout that does not exist under the controller is logged
// as an error and dropped; the queue moves on.
//
// Texts: a description names string-table lines; `lineLookup` turns a line
// into text. With no lookup set, the layout keeps its authored texts.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "ui/framework/PanelID.h"
#include "ui/framework/PopupInfo.h"

namespace ui {

class PopupWindowContainer;

class PopupMessageBase : public engine::Component {
public:
    static constexpr PanelID PopupPanelId = PanelID::Popups;

    PopupMessageBase() = default;
    // Settings only: a copy starts with an empty queue.
    PopupMessageBase(const PopupMessageBase& other) : engine::Component(other), lineLookup(other.lineLookup) {}

    // Line number to text; the game's string table is plugged in here.
    std::function<std::string(LocLineNo)> lineLookup;

    // The panel manager's popup controller, for a component of `from`'s
    // world; null (logged) when there is none.
    static PopupMessageBase* Of(const engine::Component& from);

    void PopupOrQueue(std::shared_ptr<PopupInfo> info);
    void PopupOrQueue(PopupInfo info) { PopupOrQueue(std::make_shared<PopupInfo>(std::move(info))); }
    void PopupOrQueue(PopupIDs popupId);
    bool TryShowNext();
    void PopupConfirmed() { PopupConfirmed(0); }
    void PopupConfirmed(int index);
    void PopupCancelled();
    void DefaultConfirmCallback();
    void PanelTransitionCallback() { TryShowNext(); }

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShowing() const = 0;
    virtual PopupWindowContainer* ShowContainer(PopupIDs popupId) = 0;

    size_t queued() const { return PopupQueue.size(); }
    // The description on screen (null when none has been shown yet).
    const PopupInfo* current() const { return m_current.get(); }

    void Start() override;

protected:
    std::deque<std::shared_ptr<PopupInfo>> PopupQueue;
    std::vector<std::function<void()>> ConfirmCallback;
    std::function<void()> CancelCallback;
    engine::ui::ActionList BoundConfirm;
    engine::ui::ActionList BoundCancel;
    engine::Handle<engine::GameObject> spawnedImage;

private:
    void Apply(PopupWindowContainer& container, const PopupInfo& info);
    std::string LineText(LocLineNo line, const std::vector<std::string>& substitutes) const;
    std::shared_ptr<PopupInfo> m_current;
};

}  // namespace ui
