/*
 * Mirrors the ad manager's state onto the card on each update, holding no ad state of its own.
 * Update shows or hides the card, handles the back key, then sets the close button and the
 * countdown line; Close and the back key both end in AdManager::CloseCard.
 */
#include "ui/screens/AdCard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "localisation/LocIDs.h"
#include "localisation/LocManager.h"
#include "services/AdManager.h"

namespace ui {

namespace {
std::string Localised(const engine::World& world, localisation::LocIDs id) {
    const localisation::LocManager* loc = localisation::LocManager::Of(world);
    return loc != nullptr ? loc->Get(id) : std::string();
}

void Show(const engine::Handle<engine::GameObject>& handle, bool shown) {
    // Compares first, since Update calls this each time and SetActive should run only on a real
    // change.
    if (engine::GameObject* go = handle.Get(); go != nullptr && go->activeSelf() != shown) go->SetActive(shown);
}
}  // namespace

void AdCard::Close() {
    if (services::AdManager* ads = services::AdManager::Of(world())) ads->CloseCard();
}

void AdCard::Update() {
    services::AdManager* ads = services::AdManager::Of(world());
    const bool showing = ads != nullptr && ads->showing();
    Show(card, showing);
    // Past this point ads is known to be non-null, because showing requires it.
    if (!showing) return;
    if (engine::Input* input = world().GetService<engine::Input>(); input && input->UseKeyDown(engine::KeyCode::Escape)) {
        ads->CloseCard();
        // The remaining steps are skipped after closing; the next update reads the manager's new
        // state and hides the card.
        return;
    }
    const bool earned = ads->rewardEarned();
    Show(closeButton, earned);
    // Whole seconds, rounded up: "1" until the reward, never "0".
    const int seconds = earned ? 0 : std::max(1, static_cast<int>(std::ceil(ads->cardSecondsLeft())));
    engine::ui::Text* text = countdownText.Get();
    if (text == nullptr) return;
    std::string line = Localised(world(), earned ? localisation::LocIDs::AdCardRewardEarned
                                                 : localisation::LocIDs::AdCardRewardIn);
    if (!earned) {
        // With 2.3 seconds left, seconds is 3 and "Reward in {0}" becomes "Reward in 3". A
        // translation without the slot is shown as it is.
        if (const size_t slot = line.find("{0}"); slot != std::string::npos)
            line.replace(slot, 3, std::to_string(seconds));
    }
    // Written again only when it changes (a new second, a change of language).
    if (text->text() != line) text->SetText(std::move(line));
}

void AdCard::RemapReferences(const engine::CloneMap& map) {
    map.Remap(card);
    map.Remap(countdownText);
    map.Remap(closeButton);
}

}  // namespace ui
