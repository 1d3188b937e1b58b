/*
 * Combines the fade and input switches of nested groups for one object and lets animation tracks
 * drive them. Awake attaches the group to its RectTransform, where the layout walk picks it up;
 * OnDestroy detaches it. Resolve instead climbs the parents itself, so it needs no earlier walk.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCast.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float a) {
    alpha = std::clamp(a, 0.0f, 1.0f);
}

bool CanvasGroup::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "alpha") {
        // Going through SetAlpha keeps a track that overshoots within 0..1.
        SetAlpha(value);
    } else if (property == "interactable") {
        interactable = value >= 0.5f;
    } else if (property == "blocksRaycasts") {
        blocksRaycasts = value >= 0.5f;
    } else {
        return false;
    }
    return true;
}

CanvasGroup::Effective CanvasGroup::Resolve(const GameObject& object) {
    Effective e;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* group = TypeCast<const CanvasGroup>(c.get());
            if (!group || !group->enabled() || group->IsDestroyPending()) continue;
            e.alpha *= group->alpha;
            e.interactable = e.interactable && group->interactable;
            e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
            // This group's own values are already folded in, so stopping here drops just the
            // ancestors.
            if (group->ignoreParentGroups) return e;
        }
    }
    return e;
}

void CanvasGroup::Awake() {
    if (auto* rt = RectTransform::Of(gameObject())) rt->Attach(this);
}

void CanvasGroup::OnDestroy() {
    if (auto* rt = RectTransform::Of(gameObject())) rt->Detach(this);
}

}  // namespace engine::ui
