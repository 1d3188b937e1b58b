#pragma once
// One marker of the HUD's milestone strip: the distance of a goal, its
// reward's icon and amount. A marker sits `stepCount` hop-lengths right of
// the strip's template, so it reaches the template's place when the strip has
// scrolled by that many hops. Its own animator plays "Goal" when the goal is
// reached, or at once for a goal that pays nothing more.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/Milestone.h"

namespace ui {

class MilestoneUIElement : public engine::ComponentT<MilestoneUIElement> {
    HOPRUN_COMPONENT("MilestoneUIElement")
public:
    engine::Handle<engine::ui::Image> iconImage;
    engine::Handle<engine::ui::Text> stepText;
    engine::Handle<engine::ui::Text> rewardTexstGems;
    engine::Handle<engine::ui::Text> rewardTexstCoins;
    // The level-unlock label ("Level 2").
    engine::Handle<engine::ui::Text> rewardTextKeys;

    // Places and fills the marker for `milestone`. Writes back into the
    // shared record: a forever-repeating goal past its last amount keeps
    // paying the last one; a used-up goal, and a key or level goal reached
    // once, is marked completed (the character's check then skips it).
    void Init(game::Milestone& milestone, engine::Vec3 refPos, int stepLength, const engine::Sprite& rewardSprite);
    // Puts this marker's whole tree back as a copy of `original` (the strip's
    // template) is when it has just been made, ready for Init: every part's
    // active flag, pose, name, tag and layer, every component's enabled flag
    // and settings (layout, colour, text, sprite, canvas group, state machine
    // and its parameters, this component's parts), each copied from the
    // template's matching part, and the animator back at its first state.
    // A kept marker filled by Init is then what a fresh copy filled by Init
    // would be. False, with nothing changed, when the tree is not built like
    // the template's (parts added or gone, a component kind whose settings
    // this does not copy, another anchor reference): the caller makes a
    // fresh copy then.
    bool ResetLike(const MilestoneUIElement& original);
    // Plays "Goal" on the marker.
    void ShowReached();
    bool reached() const { return m_reached; }

    // Copies made from the strip's template point at their own parts.
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool m_reached = false;
};

}  // namespace ui
