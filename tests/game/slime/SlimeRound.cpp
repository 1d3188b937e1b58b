#include "SlimeRound.h"

#include <chrono>

#include "engine/assets/Assets.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/level/Slime.h"
#include "game/progression/SaveGame.h"
#include "game/session/GameLogic.h"
#include "game/session/KitManager.h"
#include "game/session/LevelCam.h"
#include "game/session/Session.h"
#include "support/TestSupport.h"

namespace slimetest {
game::Character* SlimeRound::StartRound(const std::string& weapon) {
    m_app.reset();
    roundsOver = 0;
    m_dataDir.Clear();
    m_app = testsupport::MakeHeadlessGame(m_dataDir.path(), 11);
    if (!m_app->Init()) {
        ADD_FAILURE() << "the game did not start";
        return nullptr;
    }
    // Stored, as the menus store a weapon choice: parts of the game read the
    // save again from the store.
    game::SaveGame& save = *world().GetService<game::SaveGame>();
    save.record().equippedWeapon = weapon;
    save.Save();
    if (!world().GetService<engine::Assets>()->LoadScene("Game")) {
        ADD_FAILURE() << "the game scene did not load";
        return nullptr;
    }
    const game::Session& session = *game::Session::Of(world());
    game::GameLogic* logic = session.gameLogic.Get();
    if (logic == nullptr || !game::Round::Of(world())->slime) {
        ADD_FAILURE() << "the game scene has no GameLogic or no Slime";
        return nullptr;
    }
    // Without screens a death would restart the round at once: count it
    // instead and leave the round as it ended.
    logic->onRoundOverWithoutScreens = [this](game::PanelID) { ++roundsOver; };
    logic->BeginLoad();
    // The loader thread runs on real time: wait by the clock.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (true) {
        const game::KitManager* kits = session.kitManager.Get();
        if (session.character() != nullptr && kits != nullptr && !kits->isBuilding()) break;
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "the round did not start";
            return nullptr;
        }
        Frames(1);
    }
    Frames(10);  // bound onto the start platform, past the grace period
    return session.character();
}

void SlimeRound::TearDown() {
    m_app.reset();
}

game::Slime& SlimeRound::slime() {
    return *game::Round::Of(world())->slime;
}

void SlimeRound::Frames(int count, float seconds) {
    for (int i = 0; i < count; ++i) world().Tick(seconds);
}

void SlimeRound::Hop(game::Character& c) {
    c.TriggerHop();
    FramesUntil([&] { return !c.isHopping(); }, 120);
}

float SlimeRound::ViewBottom() const {
    const game::LevelCam* cam = game::Session::Of(m_app->world())->levelCam.Get();
    if (cam == nullptr || !cam->camera) return 0;
    return cam->transform().position().y - cam->camera->orthographicSize;
}

}  // namespace slimetest
