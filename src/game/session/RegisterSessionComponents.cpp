/*
 * Describes eight component types to the engine's registry so that templates and scenes can use
 * them and set their fields. The one function makes a Register call for each type and, where the
 * type has settable data, chains Field calls on the result, each pairing a text name with a
 * pointer to a member. No component is created here and no world is needed.
 */
#include "game/session/RegisterSessionComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/level/Enemy.h"
#include "game/level/Pickup.h"
#include "game/level/PlatformElement.h"
#include "game/session/BackgroundKit.h"
#include "game/session/BackgroundScroller.h"
#include "game/session/GameLogic.h"
#include "game/session/KitManager.h"
#include "game/session/LevelCam.h"
#include "game/session/LevelKit.h"
#include "game/session/RoundControls.h"
#include "game/session/autoplay/AutoplayBot.h"

namespace game {

// The text name and the member pointer are separate: the compiler checks that the member exists
// but not that the text matches it, so renaming a member leaves the name seen by templates
// unchanged.
void RegisterSessionComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GameLogic>()
        .Field("characterTemplate", &GameLogic::characterTemplate)
        .Field("groundLayer", &GameLogic::groundLayer)
        .Field("unlockAllCostumes", &GameLogic::unlockAllCostumes)
        .Field("unlockAllWeapons", &GameLogic::unlockAllWeapons)
        .Field("roundEndScreens", &GameLogic::roundEndScreens)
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

    // No fields: the controls look up the character, input, round and screen width again on each
    // update.
    ComponentRegistry::Register<RoundControls>();

    // All six fields hold handles to other objects rather than plain values, so a handle added
    // here also concerns the kit's RemapReferences, which receives the clone map.
    ComponentRegistry::Register<LevelKit>()
        .Field("startPivot", &LevelKit::startPivot)
        .Field("endPivot", &LevelKit::endPivot)
        .Field("spawnPivot", &LevelKit::spawnPivot)
        .Field("platforms", &LevelKit::platforms)
        .Field("enemies", &LevelKit::enemies)
        .Field("pickups", &LevelKit::pickups);

    ComponentRegistry::Register<BackgroundKit>();

    ComponentRegistry::Register<KitManager>()
        .Field("startKits", &KitManager::startKits)
        .Field("totalEasyKits", &KitManager::totalEasyKits)
        .Field("levelKitsEasy", &KitManager::levelKitsEasy)
        .Field("levelKitsMedium", &KitManager::levelKitsMedium)
        .Field("totalMediunKits", &KitManager::totalMediunKits)
        .Field("levelKitsHard", &KitManager::levelKitsHard)
        .Field("timeWarpKits", &KitManager::timeWarpKits)
        .Field("normalBG", &KitManager::normalBG)
        .Field("timeWarpBG", &KitManager::timeWarpBG)
        .Field("portalWorldDelay", &KitManager::portalWorldDelay)
        .Field("milestoneCSV", &KitManager::milestoneCSV)
        .Field("offInSpaceSpawnPoint", &KitManager::offInSpaceSpawnPoint);

    // The reaction bounds are in frames, and the bot draws up to maxReactionFrames + 1 so that the
    // maximum itself can come up. The maximum also lengthens the hazard check after a landing: 30
    // adds 30 / 60, or half a second. patience and landingMargin are in seconds; errorRate is a
    // chance drawn once as a wait begins.
    ComponentRegistry::Register<AutoplayBot>()
        .Field("errorRate", &AutoplayBot::errorRate)
        .Field("patience", &AutoplayBot::patience)
        .Field("minReactionFrames", &AutoplayBot::minReactionFrames)
        .Field("maxReactionFrames", &AutoplayBot::maxReactionFrames)
        .Field("landingMargin", &AutoplayBot::landingMargin);
}

}  // namespace game
