#pragma once
// The authored description of a particle effect (assets/Particles/*.json).
//
// Format (world units, seconds, degrees; colours "#RRGGBB" or "#RRGGBBAA";
// a range is a number or [min, max]):
// {
//   "maxParticles": 24,          pool capacity, 1..4096; more are not spawned
//   "duration": 0.5,             one emission cycle
//   "loop": false,               repeat the cycle until stopped
//   "playOnAwake": true,         start whenever the object becomes active
//   "followsRunSwitch": false,   stand still while the world's run switch is
//                                off (effects that belong to the running game)
//   "simulationSpace": "world",  "world": particles stay where they were born;
//                                "local": they move with the emitter
//   "rateOverTime": 0,           particles per second during the cycle
//   "bursts": [ {"time": 0, "count": [8, 12]} ],
//   "lifetime": [0.3, 0.6],
//   "startSpeed": [1, 2.5],
//   "startSize": [0.08, 0.16],
//   "startRotation": [0, 360],
//   "angularVelocity": [-180, 180],
//   "startColor": "#FFFFFF",
//   "direction": 90,             0 = +x, 90 = up; turned by the emitter's rotation
//   "spread": 140,               full angle of the cone around the direction
//   "radius": 0.1,               particles are born within this circle
//   "gravity": [0, -3],          units / s²
//   "drag": 0,                   fraction of the speed lost per second
//   "sizeOverLife":  [ {"t": 0, "value": 1}, {"t": 1, "value": 0} ],
//   "colorOverLife": [ {"t": 0, "color": "#FFFFFFFF"}, {"t": 1, "color": "#FFFFFF00"} ],
//   "sprite": "Art/Effects/particle_puff",  drawn as a tinted square quad
//   "material": "",              shared material name ("" = the default sprite material)
//   "sortingLayer": "Effects", "orderInLayer": 0
// }
// Parsing is strict: unknown fields, wrong types and out-of-range values fail
// the file with its name and the JSON path of the fault.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct FloatRange {
    float min = 0, max = 0;
};

// Piecewise-linear over normalised life 0..1; empty means 1 (white).
struct FloatGradientKey {
    float t = 0;
    float value = 1;
};
struct ColorGradientKey {
    float t = 0;
    Color color;
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int minCount = 0, maxCount = 0;
};

struct ParticleEffect {
    enum class Space { World, Local };

    int maxParticles = 16;
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    // Its emitters get no per-frame work while the world's run switch is off,
    // so a burst waits mid-air and goes on from there (see World::SetRunSwitch).
    bool followsRunSwitch = false;
    Space simulationSpace = Space::World;
    float rateOverTime = 0;
    std::vector<ParticleBurst> bursts;  // sorted by time
    FloatRange lifetime{1, 1};
    FloatRange startSpeed{1, 1};
    FloatRange startSize{0.1f, 0.1f};
    FloatRange startRotation{0, 0};
    FloatRange angularVelocity{0, 0};
    Color startColor;
    float direction = 90;
    float spread = 0;
    float radius = 0;
    Vec2 gravity;
    float drag = 0;
    std::vector<FloatGradientKey> sizeOverLife;
    std::vector<ColorGradientKey> colorOverLife;
    std::string sprite;
    std::string material;
    std::string sortingLayer;
    int orderInLayer = 0;

    float SizeAt(float life) const;
    Color ColorAt(float life) const;

    struct Result {
        std::shared_ptr<ParticleEffect> effect;  // null on failure
        std::string error;                       // "<file>: <json path>: <what>"
    };
    static Result Parse(std::string_view text, std::string_view source);
    static Result ReadFile(const std::filesystem::path& file, std::string_view source);
};

}  // namespace engine
