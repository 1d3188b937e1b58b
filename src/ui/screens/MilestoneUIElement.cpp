#include "ui/screens/MilestoneUIElement.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "localisation/LocIDs.h"
#include "localisation/LocManager.h"

namespace ui {

namespace {
void Show(const engine::Handle<engine::ui::Text>& handle, const std::string& text) {
    if (engine::ui::Text* t = handle.Get()) {
        t->SetText(text);
        t->gameObject().SetActive(true);
    }
}
void Hide(const engine::Handle<engine::ui::Text>& handle) {
    if (engine::ui::Text* t = handle.Get()) t->gameObject().SetActive(false);
}
}  // namespace

void MilestoneUIElement::Init(game::Milestone& milestone, engine::Vec3 refPos, int stepLength,
                              const engine::Sprite& rewardSprite) {
    using game::MilestoneReward;
    m_reached = false;
    transform().SetLocalPosition(refPos + engine::Vec3{static_cast<float>(stepLength * milestone.stepCount), 0, 0});
    if (engine::ui::Text* step = stepText.Get()) step->SetText(std::to_string(milestone.stepCount));
    Hide(rewardTexstGems);
    Hide(rewardTexstCoins);
    Hide(rewardTextKeys);

    const int amounts = static_cast<int>(milestone.rewardValue.size());
    if (milestone.timesAchieved >= amounts) {
        if (milestone.repeatableForever) {
            milestone.timesAchieved = amounts - 1;
        } else {
            milestone.completed = true;
            ShowReached();
            return;
        }
    }
    const auto amount = std::to_string(milestone.rewardValue[static_cast<size_t>(std::max(0, milestone.timesAchieved))]);
    switch (milestone.reward) {
        case MilestoneReward::Coins:
            Show(rewardTexstCoins, amount);
            break;
        case MilestoneReward::Gems:
            Show(rewardTexstGems, amount);
            break;
        case MilestoneReward::StandardKey:
        case MilestoneReward::SpecialKey:
            if (milestone.timesAchieved >= 1) {
                milestone.completed = true;
                ShowReached();
                return;
            }
            break;
        case MilestoneReward::LevelUnlock: {
            if (milestone.timesAchieved >= 1) {
                milestone.completed = true;
                ShowReached();
                return;
            }
            // The table holds the level's index; players count from 1.
            const int level = milestone.rewardValue[0];
            if (level > 0) {
                const localisation::LocManager* loc = localisation::LocManager::Of(world());
                const std::string word = loc != nullptr ? loc->Get(localisation::LocIDs::Level) : std::string();
                Show(rewardTextKeys, (word.empty() ? std::string("Level") : word) + " " + std::to_string(level + 1));
            }
            break;
        }
        default:
            break;
    }
    if (engine::ui::Image* icon = iconImage.Get()) icon->SetSprite(rewardSprite);
}

void MilestoneUIElement::RemapReferences(const engine::CloneMap& map) {
    map.Remap(iconImage);
    map.Remap(stepText);
    map.Remap(rewardTexstGems);
    map.Remap(rewardTexstCoins);
    map.Remap(rewardTextKeys);
}

void MilestoneUIElement::ShowReached() {
    m_reached = true;
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("Goal");
}

}  // namespace ui
