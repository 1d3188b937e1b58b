#pragma once
// One of the round's touch buttons (hop, attack, block). It acts when the
// finger goes down, not when it lifts, so a hop is as quick as a key press,
// and several can be held at once (a hop while blocking). It is not an
// animated menu button: a tap during play plays no interface sound, and the
// character's own sounds answer it.
#include <cstdint>
#include <span>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumMembers.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerHandlers.h"

namespace ui {

enum class HudButtonType : std::int32_t { Hop = 0, Attack = 1, Block = 2 };

inline std::span<const engine::EnumMember<HudButtonType>> EnumMembers(HudButtonType) {
    static constexpr engine::EnumMember<HudButtonType> kMembers[] = {
        {HudButtonType::Hop, "Hop"}, {HudButtonType::Attack, "Attack"}, {HudButtonType::Block, "Block"}};
    return kMembers;
}

class HudButton : public engine::ComponentT<HudButton>,
                  public engine::ui::PointerDownHandler,
                  public engine::ui::PointerUpHandler {
    HOPRUN_COMPONENT("HudButton")
public:
    HudButtonType type = HudButtonType::Hop;
    // Shown on the button's own image while a finger holds it.
    engine::Sprite pressedSprite;

    // Forwards to the character as the keyboard does; nothing without a
    // live character.
    void TouchDown();

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnDisable() override;

private:
    void ShowPressed(bool pressed);
    engine::Sprite m_upSprite;
    int m_fingersDown = 0;
};

}  // namespace ui
