/*
 * Polls the save game for one currency's balance and rewrites the label when the number changes;
 * OnEnable and LateUpdate both go through Refresh, which keeps the last written number.
 */
#include "ui/screens/CurrencyCount.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/progression/SaveGame.h"

namespace ui {

int CurrencyCount::Balance() const {
    const auto* save = world().GetService<game::SaveGame>();
    if (!save) return 0;
    const auto& r = save->record();
    switch (currency) {
        case Currency::Coins: return r.coins;
        case Currency::Gems: return r.gems;
        case Currency::Keys: return r.keys;
        case Currency::SpecialKeys: return r.specialKeys;
    }
    return 0;
}

void CurrencyCount::Awake() {
    m_text = gameObject().GetComponent<engine::ui::Text>();
}

void CurrencyCount::Refresh() {
    engine::ui::Text* text = m_text.Get();
    if (!text) return;
    const int balance = Balance();
    // The -1 start differs from a balance of 0, so an empty purse is still written once.
    if (balance == m_shown) return;
    m_shown = balance;
    text->SetText(std::to_string(balance));
}

}  // namespace ui
