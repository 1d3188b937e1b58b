/*
 * Builds the level from its own Update: frame 0 makes the runner, and each kit is laid box by box
 * once its creation frame has come. m_nextKit carries the progress between frames, so no kit is
 * laid twice. The counts are shared: boxes are added here, while the runner and the blinkers
 * receive references to write their own.
 */
#include "LevelLayer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"

#include "Blinker.h"
#include "Idler.h"
#include "Mover.h"
#include "Runner.h"
#include "WorkloadShape.h"

namespace reference_workload {

void LevelLayer::Update() {
    const long frame = world().time().frameCount() - 1;
    if (frame == 0) LayRunner();
    while (m_nextKit < kKits && CreationFrameOfKit(m_nextKit) <= frame) LayKit(m_nextKit++);
}

void LevelLayer::LayRunner() {
    engine::GameObject& runner = world().CreateGameObject("Runner");
    runner.AddComponent<Runner>(m_counts, m_times);
}

void LevelLayer::LayKit(int kit) {
    for (int slot = 0; slot < kSlotsPerKit; ++slot) LayBox(kit, slot);
}

void LevelLayer::LayBox(int kit, int slot) {
    // Numbers boxes across kits: with 20 slots, kit 2 slot 3 is box 43.
    const int index = kit * kSlotsPerKit + slot;
    engine::GameObject& box = world().CreateGameObject("Box" + std::to_string(index));
    // Assembled switched off, so the collider is built once, at its real size
    // and on its real layer, when the object wakes.
    box.SetActive(false);
    box.SetLayer(kLevelLayer);
    box.transform().SetPosition(OriginOf(index));
    auto& collider = box.AddComponent<engine::BoxCollider2D>();
    collider.SetSize({kBoxWidth, kBoxHeight});
    switch (RoleOfSlot(slot)) {
        case Role::Mover:
            box.AddComponent<Mover>(index);
            break;
        case Role::Blinker:
            // Blinker::Awake looks for this sprite and the collider, so both must be present when
            // the box wakes.
            box.AddComponent<engine::SpriteRenderer>();
            box.AddComponent<Blinker>(index, m_counts.blinkToggles);
            break;
        case Role::Idle:
            box.AddComponent<Idler>();
            break;
    }
    box.SetActive(true);
    ++m_counts.levelObjects;
}

}  // namespace reference_workload
