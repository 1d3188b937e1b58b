/*
 * Turns a finger's touch into a character action and swaps the button's sprite while it is held. A
 * finger count joins the handlers: every finger down calls TouchDown, but only the first down and
 * the last up change the picture. OnDisable clears the count along with the pressed look.
 */
#include "ui/screens/HudButton.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/character/Character.h"
#include "game/session/Session.h"

namespace ui {

void HudButton::TouchDown() {
    const game::Session* session = game::Session::Of(world());
    game::Character* character = session != nullptr ? session->character() : nullptr;
    if (character == nullptr || character->IsDead()) return;
    switch (type) {
        case HudButtonType::Hop:
            character->TriggerHop();
            break;
        case HudButtonType::Attack:
            character->TriggerAttack();
            break;
        case HudButtonType::Block:
            character->TriggerBlock();
            break;
    }
}

void HudButton::OnPointerDown(engine::ui::PointerEventData& /*e*/) {
    if (m_fingersDown++ == 0) ShowPressed(true);
    TouchDown();
}

void HudButton::OnPointerUp(engine::ui::PointerEventData& /*e*/) {
    // The check above 0 ignores a lift arriving after OnDisable cleared the count, which would
    // otherwise go to -1 and spoil the next press.
    if (m_fingersDown > 0 && --m_fingersDown == 0) ShowPressed(false);
}

void HudButton::OnDisable() {
    if (m_fingersDown > 0) ShowPressed(false);
    m_fingersDown = 0;
}

void HudButton::ShowPressed(bool pressed) {
    auto* image = gameObject().GetComponent<engine::ui::Image>();
    if (image == nullptr || pressedSprite.empty()) return;
    if (pressed) {
        // Only the first finger gets here, otherwise the pressed sprite would be saved as the
        // resting one.
        m_upSprite = image->sprite;
        image->SetSprite(pressedSprite);
    } else if (!m_upSprite.empty()) {
        image->SetSprite(m_upSprite);
    }
}

}  // namespace ui
