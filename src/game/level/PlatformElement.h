#pragma once
// On every platform of a level kit: what the character stands on, and what
// an explosion can blow away (hide) until the next continue restores it.
#include <span>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "services/FXTypes.h"

namespace engine {
class Renderer;
class Collider2D;
}  // namespace engine

namespace game {

class PlatformElement : public engine::ComponentT<PlatformElement> {
    HOPRUN_COMPONENT("PlatformElement")

public:
    // The platform's picture and physics shape; looked up on the platform
    // when the template leaves them empty.
    engine::Handle<engine::Renderer> renderer;
    engine::Handle<engine::Collider2D> collider;
    // Extra art below the platform, hidden and shown with it (optional).
    engine::Handle<engine::GameObject> childArt;
    bool isHidden = false;

    // Picture and collider on, child art shown, no longer hidden.
    void Reset();
    // Picture and collider off, child art hidden.
    void Hide();

    // An explosion's end: hides the platform of every collider in `hits`
    // (those without a PlatformElement, and `source`'s own, are skipped),
    // drops the character when its platform is among them, and shows `fx` on
    // each (unless None). The entries of `hits` are cleared as they are read.
    static void BlowAway(std::span<engine::Collider2D*> hits, const engine::GameObject& source,
                         services::FXTypes fx);

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void FindMissingParts();
};

}  // namespace game
