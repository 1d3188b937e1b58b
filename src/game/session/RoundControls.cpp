#include "game/session/RoundControls.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/session/Session.h"

namespace game {

namespace {

enum class Third { Left, Middle, Right };

Third ThirdOf(float x, float screenWidth) {
    if (x < screenWidth / 3.0f) return Third::Left;
    if (x < screenWidth * 2.0f / 3.0f) return Third::Middle;
    return Third::Right;
}

bool TouchBeganIn(const engine::Input& input, float screenWidth, Third third) {
    for (const engine::Touch& touch : input.touches()) {
        if (touch.phase == engine::TouchPhase::Began && ThirdOf(touch.position.x, screenWidth) == third)
            return true;
    }
    return false;
}

}  // namespace

bool RoundControls::HopRequested(const engine::Input& input, float screenWidth, bool thirds) {
    return input.GetKeyDown(engine::KeyCode::Space) || input.GetKeyDown(engine::KeyCode::Up) ||
           (thirds && TouchBeganIn(input, screenWidth, Third::Right));
}

bool RoundControls::AttackRequested(const engine::Input& input, float screenWidth, bool thirds) {
    return input.GetKeyDown(engine::KeyCode::X) || (thirds && TouchBeganIn(input, screenWidth, Third::Left));
}

bool RoundControls::BlockRequested(const engine::Input& input, float screenWidth, bool thirds) {
    return input.GetKeyDown(engine::KeyCode::Z) || (thirds && TouchBeganIn(input, screenWidth, Third::Middle));
}

void RoundControls::Update() {
    const Session* session = Session::Of(world());
    Character* character = session ? session->character() : nullptr;
    const engine::Input* input = world().GetService<engine::Input>();
    if (!character || !input) return;
    // Headless runs measure against the 1280-pixel reference screen.
    const auto* render = world().GetService<engine::RenderService>();
    const float width = render ? static_cast<float>(render->outputWidth()) : 1280.0f;
    // With the HUD's buttons on screen, touches reach the character through them.
    const Round* round = Round::Of(world());
    const bool thirds = round == nullptr || !round->touchButtonsShown;
    // Block before attack and hop: a block raised in the same frame as an
    // attack or a hop is ended by it, as it would be a frame later.
    if (BlockRequested(*input, width, thirds)) character->TriggerBlock();
    if (AttackRequested(*input, width, thirds)) character->TriggerAttack();
    if (HopRequested(*input, width, thirds)) character->TriggerHop();
}

}  // namespace game
