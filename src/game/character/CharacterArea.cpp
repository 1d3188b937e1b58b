/*
 * Controls a menu scene made of a character figure, a camera and two alternative backdrops. It
 * registers itself with the MenuStage service in Awake, so other menu code can reach it, and
 * withdraws on destruction. SetCharacterOffset picks the backdrop, switches the area on and starts
 * a routine that glides the figure to its new place over several frames.
 */
#include "game/character/CharacterArea.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/character/CharacterSkin.h"
#include "game/character/MenuStage.h"

namespace game {

void CharacterArea::Awake() {
    if (MenuStage* stage = world().GetService<MenuStage>()) stage->characterArea = this;
    // Takes the first camera found, searching the children in order; a camera already set is kept
    // only if none is found.
    for (engine::Transform* child : transform().children()) {
        if (auto* found = child->gameObject().GetComponentInChildren<engine::Camera>(true)) {
            camera = found;
            break;
        }
    }
}

void CharacterArea::Start() {
    if (CharacterSkin* figure = character.Get()) figure->transform().SetPosition(defaultCharacterPosition);
    ShowVoidArt(false);
}

void CharacterArea::OnDestroy() {
    // Leaves the slot alone if another area has registered since.
    if (MenuStage* stage = world().GetService<MenuStage>(); stage != nullptr && stage->characterArea == this)
        stage->characterArea = nullptr;
}

void CharacterArea::RemapReferences(const engine::CloneMap& map) {
    map.Remap(character);
    map.Remap(voidArt);
    map.Remap(backgroundArt);
    map.Remap(camera);
}

void CharacterArea::ShowCharacterArea(bool newState) {
    gameObject().SetActive(newState);
}

// Shows exactly one of the two backdrops, where both exist; ShowBackground changes the background
// alone.
void CharacterArea::ShowVoidArt(bool newState) {
    if (engine::GameObject* art = voidArt.Get()) art->SetActive(newState);
    if (engine::GameObject* art = backgroundArt.Get()) art->SetActive(!newState);
}

void CharacterArea::ShowBackground(bool newState) {
    if (engine::GameObject* art = backgroundArt.Get()) art->SetActive(newState);
}

void CharacterArea::ChangeVoid(std::string_view /*newVoid*/) {}

void CharacterArea::SetCharacterOffset(engine::Vec3 newPos, bool showVoid) {
    ShowVoidArt(showVoid);
    gameObject().SetActive(true);
    // Switching the area on is not enough when a parent is inactive; then no glide starts and the
    // figure stays where it is.
    if (gameObject().activeInHierarchy()) StartRoutine(LerpCharacterPos(newPos));
}

engine::Routine CharacterArea::LerpCharacterPos(engine::Vec3 endPos) {
    CharacterSkin* figure = character.Get();
    if (!figure) co_return;
    const engine::Vec3 start = figure->transform().position();
    float t = 0;
    while (t <= 1) {
        // The last step may overshoot, say from 0.95 to 1.05; the clamp below makes it land
        // exactly on `endPos`.
        t += world().time().deltaTime() * kGlideSpeed;
        // The figure may be gone by a later frame: look again each step.
        if (CharacterSkin* live = character.Get())
            live->transform().SetPosition(engine::Vec3::Lerp(start, endPos, std::clamp(t, 0.0f, 1.0f)));
        co_await engine::NextFrame{};
    }
}

}  // namespace game
