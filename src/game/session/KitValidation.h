#pragma once
// The maintainer's check of the level content: every kit manager, every kit
// it can draw and every milestone table, reported one problem per line as
// "<asset>: <what is wrong>". Run by `hoprun check-assets` next to the
// engine's template checks, and by CI.
//
// A kit passes when the kit manager's own authoring check has nothing to
// say (start pivot at the origin, end pivot on a whole column at depth 0,
// a spawn pivot) and when a player hopping one column per tap can cross it:
// every column holds a platform, no step up is out of the hop probe's reach,
// the level stays at one height across kits, and every moving, blinking,
// crumbling and exploding platform is set up so it can work. Its hazards
// must be touchable triggers that hurt, with known sounds and pooled
// effects, and never an unavoidable hit: a hazard that stays put may not
// stand where every crossing of a column passes (only a moving one may,
// on a rhythm the player can read). Its pickups must be collectable,
// present by a chance in [0, 1], worth something and apart from each other;
// a portal needs a portal world to lead to, and every portal world kit
// needs a sure way back out.
//
// The components must be registered before the check runs (the app does
// that at start-up; tests call app::RegisterAllComponents).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "services/FXTypes.h"

namespace engine {
class GameObject;
}

namespace game {

// Every problem of the level content under `assetRoot`; empty when it all passes.
std::vector<std::string> CheckAssets(const std::filesystem::path& assetRoot);

class KitValidation {
public:
    // The level identifiers, in level-index order; a kit manager must exist for each.
    static const std::vector<std::string>& LevelIdentifiers();

    // Everything a kit check needs to know about the rest of the game.
    struct Rules {
        int platformLayer = 2;     // the layer of platform colliders
        float maxStepUp = 1.5f;    // highest rise to the next column (the probe starts 2 above)
        float entryBand = 0.75f;   // a kit's first and last columns stay this close to the pivots' height
        float lowestTop = -1.0f;   // platform tops stay in the camera's band ...
        float highestTop = 2.0f;   // ... around the pivots' height
        float hopSeconds = 0.36f;  // a hop in flight: 17 fixed steps and the landing step
        float staySeconds = 0.4f;  // how long a landing platform must stay solid to hop on from it
        int obstacleLayer = 6;     // the layer of hazard triggers
        int pickupLayer = 7;       // the layer of pickup triggers
        std::vector<std::string> soundItems;  // known audio items (empty: not checked)
        // Effect types the game scene's effects pool holds (empty: not checked).
        std::vector<services::FXTypes> pooledFX;
        std::filesystem::path assetRoot;  // for animator state machines (empty: not checked)
    };

    // What the kit manager check needs to know about a kit's portals.
    struct KitSummary {
        int portals = 0;    // portal pickups
        int sureExits = 0;  // portal pickups that are always present (spawnChance 1)
    };

    // The problems of one kit, instantiated (possibly switched off) with its
    // root at the origin. `name` prefixes every line. Fills `summary` when given.
    static std::vector<std::string> CheckKit(const engine::GameObject& kitRoot, const std::string& name,
                                             const Rules& rules, KitSummary* summary = nullptr);
    // The problems of a milestone table's text (the format of the milestone
    // reader: header line, at most 20 rows of nine comma-separated fields).
    static std::vector<std::string> CheckMilestoneTable(std::string_view text, const std::string& name);
};

}  // namespace game
