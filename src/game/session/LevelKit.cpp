#include "game/session/LevelKit.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/level/Enemy.h"
#include "game/level/Obstacle.h"
#include "game/level/Pickup.h"
#include "game/level/PlatformElement.h"

namespace game {

namespace {
template <typename T>
void RemapAll(const engine::CloneMap& map, std::vector<engine::Handle<T>>& list) {
    for (auto& handle : list) map.Remap(handle);
}
}  // namespace

void LevelKit::FillLists() {
    platforms.clear();
    pickups.clear();
    enemies.clear();
    // One walk over the kit for all three lists.
    gameObject().ForEachComponentInChildren(true, [&](engine::Component& c) {
        if (auto* platform = engine::TypeCast<PlatformElement>(&c)) platforms.emplace_back(platform);
        if (auto* pickup = engine::TypeCast<Pickup>(&c)) pickups.emplace_back(pickup);
        if (auto* enemy = engine::TypeCast<Enemy>(&c)) enemies.emplace_back(enemy);
    });
}

void LevelKit::Awake() {
    if (platforms.empty() && enemies.empty() && pickups.empty()) FillLists();
}

void LevelKit::Start() {
    // The pivots are markers for laying kits, never part of the picture.
    if (auto* p = startPivot.Get()) p->SetActive(false);
    if (auto* p = endPivot.Get()) p->SetActive(false);
    if (auto* p = spawnPivot.Get()) p->SetActive(false);
}

void LevelKit::RemapReferences(const engine::CloneMap& map) {
    map.Remap(startPivot);
    map.Remap(endPivot);
    map.Remap(spawnPivot);
    RemapAll(map, platforms);
    RemapAll(map, enemies);
    RemapAll(map, pickups);
}

void LevelKit::RecycleLevelKit() {
    for (auto& platform : platforms)
        if (auto* p = platform.Get()) p->Reset();
    for (auto& enemy : enemies)
        if (auto* e = enemy.Get()) e->Reset();
    for (auto& pickup : pickups)
        if (auto* p = pickup.Get()) p->Reset(true);
    // A hazard broken by a touch or knocked away by a shield comes back: the
    // kit itself stays switched on through a continue, so waking it again
    // would not reach them.
    for (Obstacle* obstacle : gameObject().GetComponentsInChildren<Obstacle>(true)) {
        if (!obstacle->destroyOnTouch && !obstacle->destroyOnShield) continue;
        obstacle->SetObstacleActive(true, false);
    }
}

std::vector<std::string> LevelKit::ValidateKit() {
    std::vector<std::string> problems;
    const std::string& kitName = gameObject().name();
    if (auto* end = endPivot.Get()) {
        engine::Vec3 p = end->transform().localPosition();
        p.x = std::nearbyint(p.x);  // whole columns; halves go to the even neighbour
        p.z = 0;
        end->transform().SetLocalPosition(p);
    } else {
        engine::Log::Errorf("Make sure the endPivot is specified on a levelKit ({})", kitName);
        problems.push_back("Make sure the endPivot is specified on a levelKit");
    }
    if (auto* start = startPivot.Get()) {
        start->transform().SetLocalPosition({0, 0, 0});
    } else {
        engine::Log::Errorf("Make sure the startPivot is specified on a levelKit ({})", kitName);
        problems.push_back("Make sure the startPivot is specified on a levelKit");
    }
    FillLists();
    return problems;
}

}  // namespace game
