/*
 * Computes the platform's place from the game clock in each Update instead of adding up steps, so
 * a platform that was switched off resumes at the phase it would have reached anyway. Start fixes
 * both ends of the path, and the visibility callbacks decide whether Update runs. Going off screen
 * only schedules the switch-off; coming back cancels it.
 */
#include "game/level/PlatformMovement.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace game {

void PlatformMovement::Awake() {
    m_renderer = gameObject().GetComponent<engine::Renderer>();
}

void PlatformMovement::RemapReferences(const engine::CloneMap& map) {
    map.Remap(standingPosition);
    map.Remap(m_renderer);
}

bool PlatformMovement::PictureOnScreen() const {
    const engine::Renderer* r = m_renderer.Get();
    return r != nullptr && r->isVisible();
}

void PlatformMovement::Start() {
    startPos = transform().localPosition();
    const engine::Vec3 axis =
        direction == PlatformDirection::UpDown ? engine::Vec3{0, 1, 0} : engine::Vec3{1, 0, 0};
    endPos = startPos + axis * distance;
    // A platform that starts off screen does no work until OnBecameVisible enables it.
    if (!PictureOnScreen()) SetEnabled(false);
}

void PlatformMovement::ResetAllSounds() {
    for (auto& cue : platformMoveSoundEvents) cue.triggered = false;
}

void PlatformMovement::PlaySoundCues() {
    if (platformMoveSoundEvents.empty()) return;
    // Relies on the cues being in phase order. With cues at 0.2 and 0.7, both have played by phase
    // 0.75; at 0.05 in the next loop, 0.05 < 0.7 clears both, and the first plays again once the
    // phase is past 0.2.
    const PlatformMoveSoundEvent& last = platformMoveSoundEvents.back();
    // The loop wrapped past its last cue: every cue may play again.
    if (last.triggered && lerpTime < last.time) ResetAllSounds();
    for (auto& cue : platformMoveSoundEvents) {
        if (!cue.triggered && cue.time < lerpTime) {
            cue.triggered = true;
            engine::audio::Audio::Play(cue.soundEvent);
            break;  // at most one cue per frame
        }
    }
}

void PlatformMovement::Update() {
    const double clock = world().time().timeAsDouble();
    if (scheduledDisable && clock > disableTime) {
        SetEnabled(false);
        scheduledDisable = false;
        return;
    }
    // Offset 0.25, clock 10 and speed 0.5 give 5.25 loops, so lerpTime is 0.25. Subtracting the
    // floor also brings a negative phase into range: -0.25 becomes 0.75.
    const double phase = static_cast<double>(timingOffset) + clock * static_cast<double>(movementSpeed);
    lerpTime = static_cast<float>(phase - std::floor(phase));
    if (lerpTime >= 1.0f) lerpTime = 0.0f;  // float rounding of a phase just below a whole loop

    if (useSounds && PictureOnScreen()) PlaySoundCues();

    const float blend = engine::Mathf::Clamp01(movementCurve.Evaluate(lerpTime));
    transform().SetLocalPosition(engine::Vec3::Lerp(startPos, endPos, blend));
}

void PlatformMovement::OnBecameInvisible() {
    scheduledDisable = true;
    disableTime = world().time().time() + kOffscreenGraceSeconds;
}

void PlatformMovement::OnBecameVisible() {
    SetEnabled(true);
    scheduledDisable = false;
}

}  // namespace game
