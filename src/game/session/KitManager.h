#pragma once
// Builds a level as a chain of exactly 50 kits laid end to end (a start kit,
// then easy, medium and hard kits drawn at random by their place in the
// chain), keeps them for the whole round, restores their contents on a
// continue, and swaps the one-kit portal world in and out.
//
// One per loaded level, on the root of the level's kit manager template
// ("KitManagers/" + level identifier). Kit lists and backgrounds are
// resource paths of templates; they are read once when the kit manager is
// created and kept for its whole life, so a build never parses JSON.
// The world's Session holds the live one (the game's KitManager.instance).
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LoadHandle.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Assets;
class Transform;
}  // namespace engine

namespace game {

class Character;
class LevelCam;
class LevelKit;

class KitManager : public engine::ComponentT<KitManager> {
    HOPRUN_COMPONENT("KitManager")

public:
    using KitList = std::vector<engine::AssetRef<engine::Template>>;

    static constexpr int poolSize = 50;
    // Where the start kit goes, and the height of a portal world kit.
    static constexpr float kStartKitY = 50.0f;
    // How far entering the portal world lifts the character.
    static constexpr float kPortalWorldLift = 2.0f;
    // No spawn pivot farther than this from a respawn origin is considered.
    static constexpr float kMaxRespawnDistance = 1000.0f;

    // Where the character starts the round: the start kit's spawn pivot.
    engine::Vec3 spawnPosition;
    KitList startKits;
    int totalEasyKits = 5;
    KitList levelKitsEasy;
    KitList levelKitsMedium;
    int totalMediunKits = 5;
    KitList levelKitsHard;
    KitList timeWarpKits;
    // Templates with a BackgroundScroller at their root.
    engine::AssetRef<engine::Template> normalBG;
    engine::AssetRef<engine::Template> timeWarpBG;
    float portalWorldDelay = 0.1f;
    engine::AssetRef<engine::TextAsset> milestoneCSV;
    // The background now in use (level or portal world).
    engine::Handle<engine::GameObject> background;
    int spawnedKitCount = 0;
    // The level's kits in chain order; slot 0 is the start kit.
    std::vector<engine::Handle<LevelKit>> liveKits;
    engine::Vec3 offInSpaceSpawnPoint{0, -1000, 0};
    bool inPortalWorld = false;
    engine::Handle<LevelKit> twKit;
    engine::Vec3 resetPlayerPos;

    // Lays the level: the start kit, slots 1 to 8 and spawnPosition are
    // ready when this returns; slots 9 to 49 follow one per frame.
    void BuildLevel();
    // The spawn pivot of the live kit nearest to `origin` (ties: the earlier
    // slot). With no kit within kMaxRespawnDistance, `origin` itself.
    engine::Vec3 NearestSpawnPosition(engine::Vec3 origin) const;
    // Leaves the portal world if need be and restores every kit's contents.
    void ResetAllKits();
    // Destroys the level (and the portal world kit).
    void ClearKits();
    // Releases assets no longer referenced, in the background.
    void ClearMemory();
    // Starts the swap into or out of the portal world.
    void BeginSpawningPortalWorld();
    // The swap itself (a toggle).
    void SpawnPortalWorld(bool ignorePlayerPositioning);
    // Removes the portal world kit and puts the level background back.
    void DestroyPrehistoric();

    // True while the build routine is still laying kits.
    bool isBuilding() const { return m_building; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine BuildRoutine();
    engine::Routine ClearMemoryRoutine();
    engine::Routine PortalWorldRoutine();

    engine::Assets* assets() const;
    // The loaded template (null, logged once, when it cannot be loaded).
    std::shared_ptr<const engine::Template> Resolve(const engine::AssetRef<engine::Template>& ref);
    // A template drawn uniformly from `list` (one draw from the game's
    // random source); a broken entry gives way to the next loadable one.
    // Null when the list holds nothing loadable.
    std::shared_ptr<const engine::Template> Draw(const KitList& list, const char* listName);
    // Whether `list` holds a template that loads (no random draw).
    bool CanDraw(const KitList& list);
    LevelKit* CreateKit(const std::shared_ptr<const engine::Template>& kit, engine::Vec3 position);
    // Creates a background from `bg`, a child of the camera at local (0, 0, 0),
    // and hands its scroller to the level camera.
    void PutBackground(const engine::AssetRef<engine::Template>& bg);
    engine::Transform* CameraTransform() const;
    Character* LiveCharacter() const;
    LevelCam* levelCam() const;
    void ReadMilestones();
    void StartPreloads();

    // Templates by resource path: loading starts when the kit manager is
    // created and the results are kept for its life.
    struct Cached {
        std::shared_ptr<engine::LoadHandle> pending;
        std::shared_ptr<const engine::Template> value;
        bool failed = false;
    };
    std::unordered_map<std::string, Cached> m_templates;
    // Grows with every build and clear; a build routine of an older
    // generation stops laying kits.
    int m_buildGeneration = 0;
    bool m_building = false;
};

}  // namespace game
