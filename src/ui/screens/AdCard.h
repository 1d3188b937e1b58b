#pragma once
// The rewarded ad's card: the house network's full-screen promotion, drawn by
// the game over every screen while services::AdManager shows an ad. It counts
// the real seconds down to the reward ("Reward in 3"), then says the reward
// is earned and shows its close button. The device's back key closes the
// card at any time: before the reward that is an early close and pays
// nothing. The round stays paused and sound muted while it is up (the ad
// manager's doing); the card only draws and closes.
//
// It sits on a canvas of its own, so the screens' input block (a screen
// waiting for the ad's answer) does not reach its close button, and it takes
// the back key's press so no screen under it acts on the same press.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace ui {

class AdCard : public engine::ComponentT<AdCard> {
    HOPRUN_COMPONENT("AdCard")
public:
    // --- template data ---------------------------------------------------
    // Everything the player sees of the card; shown only while an ad is.
    engine::Handle<engine::GameObject> card;
    // "Reward in N" while counting, then "Reward earned!" (written here).
    engine::Handle<engine::ui::Text> countdownText;
    // Shown once the reward is earned.
    engine::Handle<engine::GameObject> closeButton;

    // The close button: the card closes; the reward counts if it was earned.
    void Close();

    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace ui
