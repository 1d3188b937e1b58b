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
//
// Progress that cannot be kept: when the store is only a stand-in in memory
// (the save's file or folder is read-only, may not be read, or no store
// could be made on disk), or when a save fails, the service enters the
// "cannot keep progress" state once: one error line in the log, the reason in
// progressWarning(), and every ProgressWarningListener told. The game goes
// on; a notice on screen reads the state when it starts and listens after.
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

// Told once, when progress made now turns out not to be kept.
class ProgressWarningListener {
public:
    virtual ~ProgressWarningListener() = default;
    virtual void OnProgressCannotBeKept(const std::string& reason) = 0;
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
    // Stores the held record under "defaultSave" (main entry and backup
    // together or not at all). False (logged) when it did not reach the
    // disk; the held record is unchanged either way.
    bool Save();

    // Credits a finished round: its coins (AddCoins), gems, keys and special
    // keys, one more game played, then stores the record. False (logged)
    // when it could not be stored; the record in memory is credited anyway.
    bool AddToSaveGame(const RoundTakings& takings);
    // See "Progress that cannot be kept" above.
    bool cannotKeepProgress() const { return !m_progressWarning.empty(); }
    const std::string& progressWarning() const { return m_progressWarning; }
    void SubscribeProgressWarning(engine::Component& owner, ProgressWarningListener& listener);
    void UnsubscribeProgressWarning(const ProgressWarningListener& listener);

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

    struct WarningSubscriber {
        engine::Handle<engine::Component> owner;
        ProgressWarningListener* listener;
    };

    // Enters the "cannot keep progress" state (once).
    void WarnProgressNotKept(std::string reason);

    engine::KeyValueStore* m_store;
    CharacterSave m_record;
    std::string m_progressWarning;
    std::vector<WarningSubscriber> m_warningListeners;
    std::vector<Subscriber> m_unlockListeners;
};

}  // namespace game
