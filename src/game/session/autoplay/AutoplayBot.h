#pragma once
// A player stand-in for the simulator and tests. It plays through the same
// input path a person uses: it queues key presses and taps on the right half
// of the screen in the Input service's scripted source, never calling the
// character directly.
//
// Each frame the character stands, the bot looks at the next column the way
// the character's hop will (a downward probe one column ahead) and hops
// after a short reaction time when the landing is safe: a solid platform
// that will still be there when the hop ends (blink patterns are read ahead,
// crumbling and exploding platforms that are counting down are avoided) and
// a path the hazards it can see leave clear: it follows each obstacle near
// the next column along its mover's clock-driven loop, over the whole hop
// and a moment of standing after it, and leaves at once when a hazard is
// biting or about to reach it where it stands. A hazard that never moves is
// a toll (waiting would not help) unless it kills.
// Otherwise it waits for a moving or blinking platform to come round. It
// errs: each time it starts to wait, it hops anyway with the chance
// errorRate, and it loses patience after `patience` seconds. All its draws
// come from the World's random source, so a seed replays a run.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class ScriptedInputSource;
}

namespace game {

class Character;
class Obstacle;
class PlatformMovement;

class AutoplayBot : public engine::ComponentT<AutoplayBot> {
    HOPRUN_COMPONENT("AutoplayBot")

public:
    enum class Verdict { Safe, Wait };
    // What the hazards near the next column mean for a hop now: nothing in
    // the way; a moving hazard in the way (wait for it); a still one that
    // only hurts (waiting changes nothing); a still one that kills.
    enum class HazardVerdict { Clear, Timed, Toll, Deadly };

    // Chance of hopping into an unsafe column each time a wait begins.
    float errorRate = 0.05f;
    // Seconds the bot waits for an unsafe column before hopping anyway.
    float patience = 4.0f;
    // Reaction time after landing, in frames (drawn uniformly, inclusive).
    int minReactionFrames = 3;
    int maxReactionFrames = 12;
    // Seconds the landing platform must stay solid after the hop ends, so
    // the bot has time to hop on.
    float landingMargin = 0.1f;

    // How the next column looks to a character about to hop now.
    Verdict AssessNextColumn(const Character& character) const;
    // The hazards on the way to `target` (the landing point) for a hop now.
    HazardVerdict AssessHazards(const Character& character, engine::Vec3 target) const;
    // Hops queued so far (taps and key presses).
    int hopsRequested() const { return m_hopsRequested; }

    void Update() override;

private:
    static constexpr int kMaxHazards = 16;
    // Around the next column: reaches every rest point of a hazard crossing it.
    static constexpr float kHazardSightRadius = 3.5f;
    // Seconds from the start of a hop until the character is clear of its column.
    static constexpr float kLeaveSeconds = 0.25f;
    // Extra room kept around a hazard's trigger, in units.
    static constexpr float kHazardMargin = 0.03f;

    // An obstacle in sight, where its trigger is now and what moves it.
    struct HazardView;
    int SeeHazards(const Character& character, HazardView* out) const;
    // A hazard is biting the standing character or about to reach it.
    bool HazardComingHere(const Character& character) const;
    engine::ScriptedInputSource* source() const;
    // The platform the character stands on will vanish soon.
    bool StandingOnBorrowedTime(const Character& character) const;
    void RequestHop();
    void Reset();

    long m_standingSince = -1;  // frame the character was first seen standing
    int m_reactionFrames = 0;
    double m_waitStart = -1;  // game time the current wait began
    long m_hopFrame = -1000;  // frame of the last request
    int m_hopsRequested = 0;
    bool m_warnedNoSource = false;
};

}  // namespace game
