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
// What the player can do is read from the data, never restated here: the
// hop (its reach, time in flight, arc and the body that flies it) from the
// character template that the game scene's GameLogic names, the layer
// numbers from Physics/layers.json.
//
// The components must be registered before the check runs (the app does
// that at start-up; tests call app::RegisterAllComponents).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "services/FXTypes.h"

namespace engine {
class GameObject;
}

namespace app {

// Every problem of the level content under `assetRoot`; empty when it all passes.
std::vector<std::string> CheckLevelContent(const std::filesystem::path& assetRoot);

class KitValidation {
public:
    // The level identifiers, in level-index order, as the game scene's
    // GameLogic lists them; a kit manager must exist for each. A scene that
    // names none is a problem.
    static std::vector<std::string> LevelIdentifiers(const std::filesystem::path& assetRoot,
                                                     std::vector<std::string>& problems);

    // Everything a kit check needs to know about the rest of the game. The
    // layers and the hop come from the data (FromAssets).
    struct Rules {
        // Layer numbers, looked up by name in Physics/layers.json; -1: not checked.
        int platformLayer = -1;  // "Platform": platform colliders
        int obstacleLayer = -1;  // "Obstacle": hazard triggers
        int pickupLayer = -1;    // "Pickup": pickup triggers
        // The character's hop, from its template: the Character component and
        // the collider of its body.
        struct Hop {
            float reach = 0;    // jumpHeight: the probe for the next platform starts this far above the feet
            float seconds = 0;  // from the tap to the landing step, in fixed steps at hopSpeed
            engine::AnimationCurve curve;  // hopCurve: extra height over hop progress 0..1 ...
            float height = 0;              // ... scaled by hopHeight
            // The body: half its width, its bottom and top above the feet.
            float bodyHalfWidth = 0;
            float bodyBottom = 0;
            float bodyTop = 0;
            float Arc(float progress) const { return curve.Evaluate(progress) * height; }
        };
        // Unset: steps up, blinking platforms in turn and hazards in the way are not checked.
        std::optional<Hop> hop;
        // The camera's view and the player's pace.
        float entryBand = 0.75f;   // a kit's first and last columns stay this close to the pivots' height
        float lowestTop = -1.0f;   // platform tops stay in the camera's band ...
        float highestTop = 2.0f;   // ... around the pivots' height
        float staySeconds = 0.4f;  // how long a landing platform must stay solid to hop on from it
        std::vector<std::string> soundItems;  // known audio items (empty: not checked)
        // Effect types the game scene's effects pool holds (empty: not checked).
        std::vector<services::FXTypes> pooledFX;
        std::filesystem::path assetRoot;  // for animator state machines (empty: not checked)

        // The rules of the content under `assetRoot`: layers, the hop and the
        // body as above, the sound catalogue's items and the game scene's
        // effect pools. Data they cannot be read from adds a line to
        // `problems` and leaves that part unchecked.
        static Rules FromAssets(const std::filesystem::path& assetRoot, std::vector<std::string>& problems);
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

}  // namespace app
