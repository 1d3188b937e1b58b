#include "game/progression/SaveGame.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

SaveGame::SaveGame(engine::KeyValueStore* store) : m_store(store) {
    Load();
}

void SaveGame::Load() {
    m_record = m_store ? CharacterSave::Load(*m_store, defaultSaveName) : CharacterSave{};
}

bool SaveGame::Save() {
    if (!m_store) {
        engine::Log::Error("The save game cannot be stored: this game has no key-value store");
        return false;
    }
    return m_record.Save(*m_store, defaultSaveName);
}

bool SaveGame::AddToSaveGame(const RoundTakings& takings) {
    m_record.AddCoins(takings.coins);
    m_record.AddGems(takings.gems);
    m_record.keys += takings.keys;
    m_record.specialKeys += takings.specialKeys;
    m_record.totalGamesPlayed += 1;
    return Save();
}

void SaveGame::UnlockWeapon(const std::string& weaponID) {
    m_record.UnlockWeapon(weaponID);
    NotifyUnlocksChanged();
}

void SaveGame::UnlockCostume(const std::string& costumeID) {
    m_record.UnlockCostume(costumeID);
    NotifyUnlocksChanged();
}

void SaveGame::SubscribeUnlocks(engine::Component& owner, UnlockListener& listener) {
    UnsubscribeUnlocks(listener);
    m_unlockListeners.push_back({engine::Handle<engine::Component>(&owner), &listener});
}

void SaveGame::UnsubscribeUnlocks(const UnlockListener& listener) {
    std::erase_if(m_unlockListeners, [&](const Subscriber& s) { return s.listener == &listener; });
}

void SaveGame::NotifyUnlocksChanged() {
    std::erase_if(m_unlockListeners, [](const Subscriber& s) { return !s.owner; });
    // A listener may subscribe or unsubscribe others while being told.
    const std::vector<Subscriber> now = m_unlockListeners;
    for (const Subscriber& s : now) {
        if (s.owner) s.listener->OnUnlocksChanged();
    }
}

}  // namespace game
