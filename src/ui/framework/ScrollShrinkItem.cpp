/*
 * Applies a scale through the item's animator if it has one, otherwise to the RectTransform that
 * Awake looks up, so that path needs Awake first.
 */
#include "ui/framework/ScrollShrinkItem.h"

#include "engine/core/GameObject.h"

namespace ui {

void ScrollShrinkItem::Awake() { rectTransform = engine::ui::RectTransform::Of(gameObject()); }

void ScrollShrinkItem::SetScale(float scale) {
    if (!gameObject().activeInHierarchy()) return;
    if (engine::Animator* a = anim.Get()) {
        a->SetFloat("Scale", scale);
    } else if (engine::ui::RectTransform* rt = rectTransform.Get()) {
        rt->SetLocalScale({scale, scale, scale});
    }
}

}  // namespace ui
