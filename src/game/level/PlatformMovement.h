#pragma once
// Slides a platform back and forth along a straight path, in a loop driven
// by the game clock (so platforms with equal settings move in step whenever
// they are seen), with optional sound cues at fixed phases of the loop.
//
// Units: distance in world units, movementSpeed in loops per second,
// timingOffset in loops. The path is fixed when the platform is first
// activated, from its local position at that moment.
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/level/PlatformDirection.h"
#include "game/level/PlatformMoveSoundEvent.h"

namespace engine {
class Renderer;
}

namespace game {

class PlatformMovement : public engine::ComponentT<PlatformMovement> {
    HOPRUN_COMPONENT("PlatformMovement")

public:
    // Seconds a platform keeps moving after it left the screen.
    static constexpr float kOffscreenGraceSeconds = 10.0f;

    // Maps the loop phase [0, 1) to the fraction of the way from start to end.
    engine::AnimationCurve movementCurve;
    float movementSpeed = 1;
    PlatformDirection direction = PlatformDirection::UpDown;
    float distance = 3;
    float timingOffset = 0;
    bool useSounds = false;
    // In increasing phase order; at least one when useSounds is set.
    std::vector<PlatformMoveSoundEvent> platformMoveSoundEvents;
    engine::Vec3 startPos;
    engine::Vec3 endPos;
    // Where the character stands on the platform (read by the character).
    engine::Handle<engine::GameObject> standingPosition;
    bool scheduledDisable = false;
    float disableTime = 0;
    float lerpTime = 0;

    // Clears `triggered` on every sound cue.
    void ResetAllSounds();

    void Awake() override;
    void Start() override;
    void Update() override;
    // Holds still while the round is paused (the world's run switch).
    bool FollowsRunSwitch() const override { return true; }
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool PictureOnScreen() const;
    void PlaySoundCues();

    engine::Handle<engine::Renderer> m_renderer;
};

}  // namespace game
