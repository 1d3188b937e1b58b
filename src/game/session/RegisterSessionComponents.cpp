#include "game/session/RegisterSessionComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/session/BackgroundScroller.h"
#include "game/session/GameLogic.h"
#include "game/session/LevelCam.h"
#include "game/session/RoundControls.h"
#include "game/session/autoplay/AutoplayBot.h"

namespace game {

void RegisterSessionComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GameLogic>()
        .Field("characterTemplate", &GameLogic::characterTemplate)
        .Field("groundLayer", &GameLogic::groundLayer)
        .Field("unlockAllCostumes", &GameLogic::unlockAllCostumes)
        .Field("unlockAllWeapons", &GameLogic::unlockAllWeapons)
        .Field("weapons", &GameLogic::weapons)
        .Field("levels", &GameLogic::levels)
        .Field("levelVisibleNames", &GameLogic::levelVisibleNames)
        .Field("levelDistances", &GameLogic::levelDistances)
        .Field("levelUnlockCosts", &GameLogic::levelUnlockCosts)
        .Field("currentLevelIndex", &GameLogic::currentLevelIndex);

    ComponentRegistry::Register<LevelCam>()
        .Field("baseOffset", &LevelCam::baseOffset)
        .Field("tumoHugeOffset", &LevelCam::tumoHugeOffset)
        .Field("forcedY", &LevelCam::forcedY)
        .Field("forcedYPos", &LevelCam::forcedYPos)
        .Field("xDampening", &LevelCam::xDampening)
        .Field("yDampening", &LevelCam::yDampening)
        .Field("transitionFX", &LevelCam::transitionFX)
        .Field("totalTransitionTime", &LevelCam::totalTransitionTime)
        .Field("tumoHugeBackground", &LevelCam::tumoHugeBackground)
        .Field("minY", &LevelCam::minY);

    ComponentRegistry::Register<BackgroundScroller>()
        .Field("baseScrollSpeed", &BackgroundScroller::baseScrollSpeed)
        .Field("layers", &BackgroundScroller::layers)
        .Field("parallaxMultipliers", &BackgroundScroller::parallaxMultipliers)
        .Field("scrollingSpeeds", &BackgroundScroller::scrollingSpeeds);

    ComponentRegistry::Register<RoundControls>();

    ComponentRegistry::Register<AutoplayBot>()
        .Field("errorRate", &AutoplayBot::errorRate)
        .Field("patience", &AutoplayBot::patience)
        .Field("minReactionFrames", &AutoplayBot::minReactionFrames)
        .Field("maxReactionFrames", &AutoplayBot::maxReactionFrames)
        .Field("landingMargin", &AutoplayBot::landingMargin);
}

}  // namespace game
