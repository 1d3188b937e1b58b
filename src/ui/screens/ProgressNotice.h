#pragma once
// Tells the player once, with a popup, that what they win cannot be kept
// on this device (the save game cannot reach the disk: a read-only folder,
// a store on the memory fallback). Reads the save game's state when it
// starts and listens for a save that fails later; one popup per game.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "game/progression/SaveGame.h"

namespace ui {

class ProgressNotice : public engine::ComponentT<ProgressNotice>, public game::ProgressWarningListener {
    HOPRUN_COMPONENT("ProgressNotice")

public:
    // Whether the popup has been asked for.
    bool shown() const { return m_shown; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnProgressCannotBeKept(const std::string& reason) override;

private:
    void Show();
    bool m_started = false;
    bool m_pending = false;
    bool m_shown = false;
};

}  // namespace ui
