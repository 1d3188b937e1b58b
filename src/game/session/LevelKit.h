#pragma once
// The root component of every level kit: a ready-made chunk of level that
// the kit manager lays end to end. A kit attaches at its start pivot (its own
// origin) to the previous kit's end pivot; the character starts or respawns
// at its spawn pivot.
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class PlatformElement;
class Enemy;
class Pickup;

class LevelKit : public engine::ComponentT<LevelKit> {
    HOPRUN_COMPONENT("LevelKit")

public:
    // At the kit's origin.
    engine::Handle<engine::GameObject> startPivot;
    // Where the next kit attaches: a whole local x, local z 0.
    engine::Handle<engine::GameObject> endPivot;
    // Start (start kits) and respawn point; every kit carries one.
    engine::Handle<engine::GameObject> spawnPivot;
    // Everything below the kit that a continue restores. Filled at creation
    // from what the kit holds when the template lists none; a pickup whose
    // spawn roll fails removes itself, leaving its entry empty.
    std::vector<engine::Handle<PlatformElement>> platforms;
    std::vector<engine::Handle<Enemy>> enemies;
    std::vector<engine::Handle<Pickup>> pickups;

    // Restores every platform, enemy and (with a new roll) pickup.
    void RecycleLevelKit();

    // The authoring check of a kit: reports missing pivots and puts them in
    // their places (end pivot x rounded to a whole column, z 0; start pivot
    // at the origin), then fills the three lists from what lies below.
    // Returns the problems, one line each; the kit is usable afterwards.
    std::vector<std::string> ValidateKit();

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void FillLists();
};

}  // namespace game
