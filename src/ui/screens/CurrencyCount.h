#pragma once
// One counter of the currency bar: the save game's balance of one currency,
// written into the Text of the same object whenever it differs from what the
// counter shows (so a purchase or a credited round shows on the next frame
// without anyone telling the bar).
#include <span>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumMembers.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace ui {

enum class Currency : int { Coins = 0, Gems = 1, Keys = 2, SpecialKeys = 3 };

inline std::span<const engine::EnumMember<Currency>> EnumMembers(Currency) {
    static constexpr engine::EnumMember<Currency> kMembers[] = {
        {Currency::Coins, "Coins"}, {Currency::Gems, "Gems"}, {Currency::Keys, "Keys"}, {Currency::SpecialKeys, "SpecialKeys"}};
    return kMembers;
}

class CurrencyCount : public engine::ComponentT<CurrencyCount> {
    HOPRUN_COMPONENT("CurrencyCount")
    Currency currency = Currency::Coins;

    // The balance in the world's save game (0 without one).
    int Balance() const;
    // The balance the text shows now; -1 before the first refresh.
    int shown() const { return m_shown; }

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

private:
    void Refresh();
    engine::Handle<engine::ui::Text> m_text;
    int m_shown = -1;
};

}  // namespace ui
