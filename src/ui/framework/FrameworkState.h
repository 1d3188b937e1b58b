#pragma once
// The interface framework's per-world state. The game's design keeps these as
// statics; here the World owns them, so a new world is a fresh interface:
//
//   SuperButton.cooldownEndTime  -> cooldownEndTime
//   ScreenCover.Instances        -> screenCovers
//   UI3DBackground.Instance      -> background3D
//   ColorVariantManager.*        -> the ColorVariantManager service
//
// AddFrameworkServices puts both services into a world; the game's start-up
// calls it once, small test worlds call it too. Components of a world without
// them log once and do without (no cooldown, no cover slots, no re-tinting).
#include <array>
#include <span>

#include "engine/assets/EnumMembers.h"

#include "engine/core/Object.h"
#include "engine/core/Service.h"

namespace engine {
class World;
}

namespace ui {

class ScreenCover;
class UI3DBackground;

// ScreenCoverIDs: 0 Main, 1 Length (the number of covers, not a cover).
enum class ScreenCoverIDs : int { Main = 0, Length = 1 };

inline std::span<const engine::EnumMember<ScreenCoverIDs>> EnumMembers(ScreenCoverIDs) {
    static constexpr engine::EnumMember<ScreenCoverIDs> kMembers[] = {{ScreenCoverIDs::Main, "Main"},
                                                                      {ScreenCoverIDs::Length, "Length"}};
    return kMembers;
}


class FrameworkState final : public engine::Service {
public:
    // No SuperButton accepts a press before this game-clock time (seconds).
    double cooldownEndTime = 0;
    std::array<engine::Handle<ScreenCover>, static_cast<int>(ScreenCoverIDs::Length)> screenCovers;
    engine::Handle<UI3DBackground> background3D;

    static FrameworkState* Of(const engine::World& world);
};

void AddFrameworkServices(engine::World& world);

}  // namespace ui
