#pragma once
// The moment a hit lands on an enemy: its figure holds its pose for a few
// frames while its picture flashes towards white, the flash fading out over
// the same frames. Only the look stops: the enemy's behaviour, its physics
// and the game clock go on.
//
// Frames are counted in Update, and only frames in which the game clock
// moves, so the moment waits while the round is stopped by the run switch or
// paused (time scale 0), and ends at once when its object or this component
// is switched off. Added to an enemy's object on its first hit.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Renderer;
class SkeletonAnimation;
}  // namespace engine

namespace game {

class HitStop : public engine::ComponentT<HitStop> {
public:
    std::string_view TypeName() const override { return "HitStop"; }

    // Frames the pose holds; the flash fades over them from flashAmount.
    int holdFrames = 4;
    engine::Color flashColor = engine::Color::White();
    float flashAmount = 0.8f;

    // Starts the moment on `object` (again from its first frame when one is
    // running) for `picture` and `figure`, either of which may be missing.
    static HitStop& Begin(engine::GameObject& object, engine::Renderer* picture,
                          engine::SkeletonAnimation* figure);
    // The pose is released and the flash is off.
    void End();
    bool holding() const { return m_framesLeft > 0; }

    bool FollowsRunSwitch() const override { return true; }
    void Update() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Release();

    engine::Handle<engine::Renderer> m_picture;
    engine::Handle<engine::SkeletonAnimation> m_figure;
    int m_framesLeft = 0;
};

}  // namespace game
