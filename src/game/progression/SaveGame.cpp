/*
 * Holds the player's record between the store and the rest of the game: construction loads it,
 * callers change it in memory, and only a save writes it back. Unlocks pass through to the record
 * and then tell one listener list; a store that keeps nothing, or a failed write, sets a warning
 * text and tells the other. Both lists tie a listener to an owner component, and entries whose
 * owner is gone are erased before each round of calls.
 */
#include "game/progression/SaveGame.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/progression/Currency.h"
#include "engine/storage/KeyValueStore.h"

namespace game {

SaveGame::SaveGame(engine::KeyValueStore* store) : m_store(store) {
    Load();
    // Nobody can have subscribed during construction, so this early warning reaches the log and
    // progressWarning() but no listener.
    if (m_store && !m_store->NotKeptReason().empty()) WarnProgressNotKept(m_store->NotKeptReason());
}

void SaveGame::Load() {
    m_record = m_store ? CharacterSave::Load(*m_store, defaultSaveName) : CharacterSave{};
}

bool SaveGame::Save() {
    if (!m_store) {
        engine::Log::Error("The save game cannot be stored: this game has no key-value store");
        return false;
    }
    if (m_record.Save(*m_store, defaultSaveName)) return true;
    // The fallback text matters: an empty reason would leave the warning state unset, since that
    // state is nothing but a non-empty m_progressWarning.
    WarnProgressNotKept(m_store->NotKeptReason().empty() ? "a save could not be written to the disk"
                                                         : m_store->NotKeptReason());
    return false;
}

void SaveGame::WarnProgressNotKept(std::string reason) {
    if (cannotKeepProgress()) return;
    m_progressWarning = std::move(reason);
    engine::Log::Errorf("Progress cannot be kept ({}); the game goes on, but what is won now is lost when it "
                        "closes",
                        m_progressWarning);
    std::erase_if(m_warningListeners, [](const WarningSubscriber& s) { return !s.owner; });
    // Iterating over a copy keeps the loop valid when a listener subscribes or unsubscribes. The
    // owner is tested again because an earlier listener may have destroyed it.
    const std::vector<WarningSubscriber> now = m_warningListeners;
    for (const WarningSubscriber& s : now) {
        if (s.owner) s.listener->OnProgressCannotBeKept(m_progressWarning);
    }
}

void SaveGame::SubscribeProgressWarning(engine::Component& owner, ProgressWarningListener& listener) {
    // Removing first keeps one entry per listener, so subscribing again only replaces the owner.
    UnsubscribeProgressWarning(listener);
    m_warningListeners.push_back({engine::Handle<engine::Component>(&owner), &listener});
}

void SaveGame::UnsubscribeProgressWarning(const ProgressWarningListener& listener) {
    std::erase_if(m_warningListeners, [&](const WarningSubscriber& s) { return s.listener == &listener; });
}

// Each call credits again, so call it once per round. After a failed write the credit stays in
// memory and goes out with the next successful Save, unless Load replaces the record first.
bool SaveGame::AddToSaveGame(const RoundTakings& takings) {
    m_record.AddCoins(takings.coins);
    m_record.AddGems(takings.gems);
    m_record.keys = SaturatingAdd(m_record.keys, takings.keys);
    m_record.specialKeys = SaturatingAdd(m_record.specialKeys, takings.specialKeys);
    m_record.totalGamesPlayed = SaturatingAdd(m_record.totalGamesPlayed, 1);
    return Save();
}

// Does not save; the caller must call Save to keep the unlock.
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
