#pragma once
// The character's hearts on the HUD. Each heart is a widget whose animator
// plays "On" when the heart fills and "Off" when it empties; only hearts
// below the character's maximum health are shown. It watches the live
// character each frame and animates a heart only when its state changes, so
// each gain or loss shows once.
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace ui {

class HeartDisplay : public engine::ComponentT<HeartDisplay> {
    HOPRUN_COMPONENT("HeartDisplay")
public:
    // One animator per heart widget, left to right.
    std::vector<engine::Handle<engine::Animator>> hearts;

    void OnEnable() override;
    void Update() override;
    // Brings every heart to the stored health.
    void RefreshHearts();

    int shownHealth() const { return m_currentHealth; }

private:
    // Full (true) or empty, per heart, as last animated.
    std::vector<bool> m_currentHeartState;
    int m_currentHealth = -1;
    int m_maxHealth = -1;
    bool m_firstRun = true;
};

}  // namespace ui
