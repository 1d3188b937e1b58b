#pragma once
// The continue screen: after a death it offers the round's one continue for
// coins under a countdown; when the countdown runs out it switches to the
// end-of-round screen, once per showing.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ui {

class ContinuePanel : public engine::ComponentT<ContinuePanel> {
    HOPRUN_COMPONENT("ContinuePanel")
public:
    // --- template data ---------------------------------------------------
    engine::Handle<engine::ui::Image> fillImage;  // the countdown gauge, fills 0 -> 1
    float continuePanelTimer = 10;                // seconds of game time
    engine::Handle<engine::ui::Button> continueButton;
    engine::Handle<engine::GameObject> continueAdsButton;
    engine::Handle<engine::ui::Text> continueButtonText;
    int continueCost = 100;  // coins

    // --- run time ----------------------------------------------------------
    float currentTime = 0;
    bool transitioned = false;
    // An advertisement continue is under way: the countdown waits.
    bool continuing = false;

    // The coin button: pays and continues; nothing when the coins fall short.
    void BuyContinue();
    // The advertisement button: a continue for a watched ad; a failed or
    // closed ad goes straight to the end-of-round screen.
    void ContinueGame();
    // Countdown over (or an advertisement failed): the end-of-round screen.
    void Transition();

    void OnEnable() override;
    bool AdReady() const;
    void Update() override;
};

}  // namespace ui
