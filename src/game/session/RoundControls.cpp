#include "game/session/RoundControls.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "game/character/Character.h"
#include "game/session/GameLogic.h"

namespace game {

bool RoundControls::HopRequested(const engine::Input& input, float screenWidth) {
    if (input.GetKeyDown(engine::KeyCode::Space) || input.GetKeyDown(engine::KeyCode::Up)) return true;
    for (const engine::Touch& touch : input.touches()) {
        if (touch.phase == engine::TouchPhase::Began && touch.position.x >= screenWidth * 0.5f) return true;
    }
    return false;
}

void RoundControls::Update() {
    if (!GameLogic::shouldUpdate) return;
    Character* character = Character::instance.Get();
    const engine::Input* input = world().GetService<engine::Input>();
    if (!character || !input) return;
    // Headless runs measure against the 1280-pixel reference screen.
    const auto* render = world().GetService<engine::RenderService>();
    const float width = render ? static_cast<float>(render->outputWidth()) : 1280.0f;
    if (HopRequested(*input, width)) character->TriggerHop();
}

}  // namespace game
