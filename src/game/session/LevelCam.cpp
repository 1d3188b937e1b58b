/*
 * Keeps one camera registered with the Session and the Round, and eases it towards the live
 * character, or towards x 0 when there is none. Awake fills the pointers and the start position
 * that the rest relies on, Start then hangs the menu background under the camera, and LateUpdate
 * moves both through Follow. currentPos carries the eased position from one frame to the next, so
 * a jump has to write it along with the transform, as ForceOffset does. The background handle is
 * shared too: Follow does not move the camera while it is empty.
 */
#include "game/session/LevelCam.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/session/GameLogic.h"
#include "game/session/Session.h"

namespace game {

void LevelCam::Awake() {
    if (Session* session = Session::Of(world())) {
        if (session->levelCam && session->levelCam.Get() != this)
            engine::Log::Warning("A second LevelCam was created; it replaces the first");
        session->levelCam = this;
    }
    if (Round* round = Round::Of(world())) round->camera = &gameObject();
    trans = &transform();
    camera = gameObject().GetComponent<engine::Camera>();
    if (!camera) engine::Log::Errorf("LevelCam on '{}' has no Camera", gameObject().name());
    currentPos = trans->position();
    if (engine::GameObject* fx = transitionFX.Get()) fx->SetActive(false);
}

void LevelCam::Start() {
    background = CreateMenuBackground();
}

// trans is left out because Awake takes it from the clone's own object.
void LevelCam::RemapReferences(const engine::CloneMap& map) {
    map.Remap(camera);
    map.Remap(background);
    map.Remap(transitionFX);
    map.Remap(tumoHugeBackground);
}

void LevelCam::OnDestroy() {
    // Clears the slot only while it still points here, so a camera that was replaced does not
    // unregister its successor when it goes.
    if (Session* session = Session::Of(world()); session != nullptr && session->levelCam == this)
        session->levelCam = nullptr;
    if (Round* round = Round::Of(world()); round != nullptr && round->camera == &gameObject())
        round->camera = nullptr;
}

const Character* LevelCam::LiveCharacter() const {
    const Session* session = Session::Of(world());
    return session ? session->character() : nullptr;
}

std::string LevelCam::MenuBackgroundPath() const {
    const Session* session = Session::Of(world());
    const GameLogic* logic = session ? session->gameLogic.Get() : nullptr;
    if (!logic) {
        engine::Log::Error("No GameLogic: the menu background cannot be chosen");
        return {};
    }
    const int index = logic->currentLevelIndex;
    // With 3 levels, indexes 0 to 2 pass; -1 and 3 are logged and give an empty path, which
    // CreateMenuBackground turns into null.
    if (index < 0 || index >= static_cast<int>(logic->levels.size())) {
        engine::Log::Errorf("Level index {} is outside the level table ({} levels)", index,
                            logic->levels.size());
        return {};
    }
    return "Backgrounds/MainMenuBGs/Background_" + logic->levels[static_cast<size_t>(index)] + "_Menu";
}

BackgroundScroller* LevelCam::CreateMenuBackground() {
    const std::string path = MenuBackgroundPath();
    auto* assets = world().GetService<engine::Assets>();
    if (path.empty() || !assets) return nullptr;
    std::shared_ptr<const engine::Template> tpl = assets->LoadTemplate(path);
    if (!tpl) return nullptr;  // the loader has logged why
    engine::GameObject* created = assets->Instantiate(*tpl, engine::Vec3{0, 0, 0}, trans);
    if (!created) return nullptr;
    auto* scroller = created->GetComponent<BackgroundScroller>();
    if (!scroller) {
        engine::Log::Errorf("Menu background '{}' has no BackgroundScroller at its root", path);
        // Without this the unusable object would stay as a child of the camera.
        world().Destroy(*created);
    }
    return scroller;
}

void LevelCam::LateUpdate() {
    Follow();
}

void LevelCam::Follow() {
    // Comes before the background test, so the effect also ends on time while no background is
    // bound.
    if (transitionOn && world().time().time() > transitionEndTime) {
        transitionOn = false;
        if (engine::GameObject* fx = transitionFX.Get()) fx->SetActive(false);
    }
    BackgroundScroller* shown = background.Get();
    if (!shown) return;

    engine::Vec3 previous = currentPos;
    engine::Vec3 target;
    if (const Character* character = LiveCharacter()) {
        target = character->artContainerPos() + (character->IsHuge() ? tumoHugeOffset : baseOffset);
        // The floor shapes only the eased height; with forcedY set, forcedYPos replaces the result
        // below.
        target.y = std::max(target.y, minY);
    } else {
        // Menus: the camera stands at x 0 and keeps its height.
        previous.x = 0;
        target = {0, previous.y, currentPos.z};
    }
    const float frameTime = world().time().deltaTime();
    engine::Vec3 placed;
    // At rate 0.1 and a frame of 0.02 s the step is 0.002 of the gap: from x 0 towards 10 the
    // camera moves 0.02. The cap at 1 keeps a long frame from overshooting the target.
    placed.x = previous.x + (target.x - previous.x) * std::min(1.0f, frameTime * xDampening);
    placed.y =
        forcedY ? forcedYPos : previous.y + (target.y - previous.y) * std::min(1.0f, frameTime * yDampening);
    placed.z = target.z;
    trans->SetPosition(placed);
    currentPos = placed;

    shown->UpdateParallax(placed.x);
    BackgroundScroller* huge = inTumoHuge ? tumoHugeBackground.Get() : nullptr;
    if (huge) huge->UpdateParallax(placed.x);
    // A shaken view (the camera's draw offset) moves the world, not the
    // backdrop: the backgrounds move with the offset, so they hold still on
    // screen and their edges never show, and they stay at their own size.
    if (const engine::Camera* cam = camera.Get()) {
        // huge is null outside giant mode and is skipped. Local z is kept, so the depth order
        // stays as it was.
        for (BackgroundScroller* bg : {shown, huge}) {
            if (bg == nullptr) continue;
            engine::Vec3 at = bg->transform().localPosition();
            at.x = cam->drawOffset.x;
            at.y = cam->drawOffset.y;
            bg->transform().SetLocalPosition(at);
        }
    }
}

void LevelCam::ShowLevel(bool newState) {
    if (engine::Camera* cam = camera.Get()) cam->SetEnabled(newState);
    if (engine::GameObject* bg = BackgroundObject()) bg->SetActive(newState);
    ForceOffset();
}

// Uses the character's own position and baseOffset, without easing, floor or forced height; the
// next Follow applies those again.
void LevelCam::ForceOffset() {
    const Character* character = LiveCharacter();
    if (!character) return;
    currentPos = character->transform().position() + baseOffset;
    trans->SetPosition(currentPos);
}

void LevelCam::ShowTumoHugeBackground(bool newState) {
    if (BackgroundScroller* huge = tumoHugeBackground.Get()) huge->gameObject().SetActive(newState);
    if (engine::GameObject* bg = BackgroundObject()) bg->SetActive(!newState);
    inTumoHuge = newState;
}

// A second call while the effect runs restarts its full time.
void LevelCam::ShowTransitionFX() {
    if (engine::GameObject* fx = transitionFX.Get()) fx->SetActive(true);
    transitionOn = true;
    transitionEndTime = world().time().time() + totalTransitionTime;
}

engine::GameObject* LevelCam::BackgroundObject() const {
    BackgroundScroller* shown = background.Get();
    return shown ? &shown->gameObject() : nullptr;
}

// With destroyOld false the old object lives on and is the caller's to manage. The old one is
// looked up before the handle is overwritten, since BackgroundObject reads that handle.
void LevelCam::RebindBackground(BackgroundScroller* newScroller, bool destroyOld) {
    if (destroyOld) {
        if (engine::GameObject* old = BackgroundObject()) world().Destroy(*old);
    }
    background = newScroller;
}

void LevelCam::ReturnToMenu() {
    // The new background is made first: if that fails, the current one stays bound and is shown
    // instead.
    if (BackgroundScroller* menu = CreateMenuBackground()) {
        menu->gameObject().SetActive(false);
        RebindBackground(menu, true);
    }
    ShowLevel(true);
}

}  // namespace game
