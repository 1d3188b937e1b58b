#pragma once
// The save-game service: owns the connection to the key-value store and the
// one held player record (the game's design: Global.characterSave and
// Global.defaultSaveName), with the game's load and save.
//
// * Load replaces the held record with the one stored under "defaultSave",
//   dropping unsaved changes. The world's set-up loads once; after that the
//   player's skin loads when it starts and the weapon screen after
//   equipping (CharacterSave::Load restores a damaged main entry from its
//   backup before falling back to a fresh record).
// * Save stores the held record; callers change the record, then Save.
// * Unlocking a weapon or costume goes through here so the menu's "new"
//   badges refresh at once (they subscribe as UnlockListeners).
//
// A world without a store (some unit tests) still holds a record; Load then
// gives a fresh one and Save reports failure.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "game/progression/CharacterSave.h"
#include "game/progression/RoundTakings.h"

namespace engine {
class KeyValueStore;
}

namespace game {

// Told when the record's unlocked weapons or costumes change.
class UnlockListener {
public:
    virtual ~UnlockListener() = default;
    virtual void OnUnlocksChanged() = 0;
};

class SaveGame final : public engine::Service {
public:
    static constexpr std::string_view defaultSaveName = "defaultSave";

    // `store` may be null (no persistence); it must outlive the service.
    explicit SaveGame(engine::KeyValueStore* store);

    CharacterSave& record() { return m_record; }
    const CharacterSave& record() const { return m_record; }
    engine::KeyValueStore* store() const { return m_store; }

    // Replaces the held record with the stored one (see above).
    void Load();
    // Stores the held record under "defaultSave". False (logged) when it
    // could not be stored.
    bool Save();

    // Credits a finished round: its coins (AddCoins), gems, keys and special
    // keys, one more game played, then stores the record. False (logged)
    // when it could not be stored; the record in memory is credited anyway.
    bool AddToSaveGame(const RoundTakings& takings);

    // CharacterSave::UnlockWeapon / UnlockCostume, then the badges refresh.
    void UnlockWeapon(const std::string& weaponID);
    void UnlockCostume(const std::string& costumeID);

    // `listener` is told of unlocks while `owner` lives (a destroyed owner is
    // dropped without an Unsubscribe).
    void SubscribeUnlocks(engine::Component& owner, UnlockListener& listener);
    void UnsubscribeUnlocks(const UnlockListener& listener);
    // Tells every listener now (MenuNotifier.ForceUpdate).
    void NotifyUnlocksChanged();

private:
    struct Subscriber {
        engine::Handle<engine::Component> owner;
        UnlockListener* listener;
    };

    engine::KeyValueStore* m_store;
    CharacterSave m_record;
    std::vector<Subscriber> m_unlockListeners;
};

}  // namespace game
