#pragma once
// What hurt the character last: kept for the round report (the simulator's
// "death" value) and for anyone asking why a round ended.
namespace game {

enum class DamageCause {
    None = 0,
    Fall,          // fell below the death height
    Hazard,        // an obstacle's damage (spikes, fire, thrown objects)
    InstantDeath,  // an instant-death obstacle
    Slime,         // the rising slime
    Enemy,         // an enemy's touch, strike, swoop or blast
};

// The lower-case name used in reports: "fall", "hazard", "instadeath",
// "slime", "enemy", or "damage" for None.
inline const char* DamageCauseName(DamageCause cause) {
    switch (cause) {
        case DamageCause::Fall:
            return "fall";
        case DamageCause::Hazard:
            return "hazard";
        case DamageCause::InstantDeath:
            return "instadeath";
        case DamageCause::Slime:
            return "slime";
        case DamageCause::Enemy:
            return "enemy";
        case DamageCause::None:
            break;
    }
    return "damage";
}

}  // namespace game
