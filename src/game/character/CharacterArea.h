#pragma once
// The menu character's stage: the player figure shown in the menus between
// rounds, with its own camera, a background picture and an alternative
// "void" backdrop. Each menu screen that shows the character says where it
// should stand and which backdrop to use (OffsetUICharacter); the character
// glides there in about a quarter of a second. During a round the whole area
// is hidden, and the character keeps its last position meanwhile.
//
// The area puts itself on the world's MenuStage when it wakes; until one
// exists in the scene, MenuStage::characterArea is none and callers skip it.
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Camera;
}

namespace game {

class CharacterSkin;

class CharacterArea : public engine::ComponentT<CharacterArea> {
    HOPRUN_COMPONENT("CharacterArea")

public:
    // Glide speed: the glide's progress per second (a quarter-second glide).
    static constexpr float kGlideSpeed = 4.0f;

    // --- set on the template ------------------------------------------------
    // The menu character, a child of the area.
    engine::Handle<CharacterSkin> character;
    // Where the character stands when the area starts (world units).
    engine::Vec3 defaultCharacterPosition;
    engine::Handle<engine::GameObject> voidArt;
    engine::Handle<engine::GameObject> backgroundArt;

    // --- state --------------------------------------------------------------
    // The first camera among the area's children, taken at creation.
    engine::Handle<engine::Camera> camera;

    // Shows (menus) or hides (rounds) the whole area.
    void ShowCharacterArea(bool newState);
    // Switches the area on and glides the character to `newPos` with the
    // given backdrop; nothing moves while the area sits in a hidden parent.
    void SetCharacterOffset(engine::Vec3 newPos, bool showVoid);
    // Exactly one backdrop: the void when on, the background when off.
    void ShowVoidArt(bool newState);
    // The background alone; the void is not touched.
    void ShowBackground(bool newState);
    // Accepts the name of a level's backdrop; the area keeps its own.
    void ChangeVoid(std::string_view newVoid);
    // The glide, one step per frame. A glide started while another runs
    // does not stop it: both set the position until each has run out.
    engine::Routine LerpCharacterPos(engine::Vec3 endPos);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
