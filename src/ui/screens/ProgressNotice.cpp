/*
 * Turns the save game's warning into a single popup. A warning that arrives between Awake and
 * Start is only noted in m_pending, and Start shows it; later ones go straight to Show, where
 * m_shown stops repeats.
 */
#include "ui/screens/ProgressNotice.h"

#include "engine/core/World.h"
#include "localisation/LocIDs.h"
#include "ui/framework/PopupMessageBase.h"

namespace ui {

void ProgressNotice::Awake() {
    if (auto* save = world().GetService<game::SaveGame>()) save->SubscribeProgressWarning(*this, *this);
}

void ProgressNotice::OnDestroy() {
    if (auto* save = world().GetService<game::SaveGame>()) save->UnsubscribeProgressWarning(*this);
}

void ProgressNotice::Start() {
    m_started = true;
    const auto* save = world().GetService<game::SaveGame>();
    // The save game's own state is asked too, since a failure from before Awake subscribed may not
    // have reached this listener.
    if (m_pending || (save != nullptr && save->cannotKeepProgress())) Show();
}

void ProgressNotice::OnProgressCannotBeKept(const std::string& /*reason*/) {
    // Before the first frame the popup controller may not be ready yet.
    if (!m_started) {
        m_pending = true;
        return;
    }
    Show();
}

void ProgressNotice::Show() {
    if (m_shown) return;
    PopupMessageBase* popups = PopupMessageBase::Of(*this);
    if (popups == nullptr) return;  // logged by Of; the save game logged the reason
    // Set only once a controller is found, so a call that finds none leaves a later warning free
    // to try again.
    m_shown = true;
    using localisation::LocIDs;
    popups->PopupOrQueue(PopupInfo(static_cast<LocLineNo>(LocIDs::ProgressNotKeptTitle), "",
                                   static_cast<LocLineNo>(LocIDs::ProgressNotKeptMessage),
                                   {static_cast<LocLineNo>(LocIDs::OK)}, PopupIDs::Default));
}

}  // namespace ui
