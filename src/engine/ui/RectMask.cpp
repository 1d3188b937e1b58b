/*
 * Registers the mask with its object's RectTransform on Awake and takes it off again on
 * destruction.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RectMask::Awake() {
    if (auto* rt = RectTransform::Of(gameObject())) rt->Attach(this);
}

void RectMask::OnDestroy() {
    if (auto* rt = RectTransform::Of(gameObject())) rt->Detach(this);
}

}  // namespace engine::ui
