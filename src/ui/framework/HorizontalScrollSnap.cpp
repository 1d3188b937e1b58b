/*
 * Drives a scroll list's snapping as a state machine. Awake caches the rects and items; the drag
 * handlers only set the state, and Update carries it from drag end through free movement into
 * snapping. Slowing down and SetTargetItem both lead to EnterSnapping, after which StepSnapping
 * moves the content each frame until the state is idle again.
 */
#include "ui/framework/HorizontalScrollSnap.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace ui {

void HorizontalScrollSnap::Awake() {
    Initialize();
    RefreshItemList();
}

// Replaces the content's authored anchors and pivot x, keeping pivot y. contentPos is read last,
// so it reflects those changes.
void HorizontalScrollSnap::Initialize() {
    scrollState = ScrollStates::Idle;
    scrollRect = gameObject().GetComponent<engine::ui::ScrollRect>();
    engine::ui::ScrollRect* list = scrollRect.Get();
    content = list ? list->content.Get() : nullptr;
    viewport = list ? list->viewRect() : nullptr;
    if (engine::ui::RectTransform* c = content.Get()) {
        c->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        c->SetPivot({0, c->pivot().y});
        contentPos = c->anchoredPosition();
    }
    initialized = true;
}

// Children without a RectTransform are left out, so item indices can differ from child indices.
// The list is a snapshot: call this again after adding or removing children.
void HorizontalScrollSnap::RefreshItemList() {
    scrollItems.clear();
    engine::ui::RectTransform* holder = overrideContent ? overrideContent.Get() : content.Get();
    if (holder)
        for (engine::Transform* child : holder->gameObject().transform().children())
            if (engine::ui::RectTransform* rt = engine::ui::RectTransform::Of(child->gameObject()))
                scrollItems.emplace_back(rt);
    contentChildCount = static_cast<int>(scrollItems.size());
}

// For example, item x 300, content x -100 and a viewport 400 wide with pivot 0.5 give 300 - 100 -
// 200 = 0. An invalid index or a vanished item also gives 0.
float HorizontalScrollSnap::ItemOffset(int index) const {
    const engine::ui::RectTransform* c = content.Get();
    const engine::ui::RectTransform* v = viewport.Get();
    if (index < 0 || index >= contentChildCount || !c || !v) return 0;
    const engine::ui::RectTransform* item = scrollItems[static_cast<size_t>(index)].Get();
    if (!item) return 0;
    return item->anchoredPosition().x + c->anchoredPosition().x - v->rect().width * v->pivot().x;
}

engine::ui::RectTransform* HorizontalScrollSnap::GetSnappedItem() const {
    if (snapIndex < 0 || snapIndex >= contentChildCount) return nullptr;
    return scrollItems[static_cast<size_t>(snapIndex)].Get();
}

void HorizontalScrollSnap::PreviousItem() {
    if (snapIndex > 0) SetTargetItem(snapIndex - 1);
}

void HorizontalScrollSnap::NextItem() {
    if (snapIndex < contentChildCount - 1) SetTargetItem(snapIndex + 1);
}

void HorizontalScrollSnap::SetTargetItem(int index) {
    if (index < 0 || index >= contentChildCount) return;
    // Set before EnterSnapping, which then keeps this index instead of searching for the nearest
    // item.
    targetIndexOverriden = true;
    targetContentPos = {contentPos.x - ItemOffset(index), contentPos.y};
    snapIndex = index;
    EnterSnapping();
}

void HorizontalScrollSnap::OnBeginDrag(engine::ui::PointerEventData& /*e*/) {
    // A new drag cancels a requested item, so the release snaps to the nearest one at
    // snappingSpeed.
    targetIndexOverriden = false;
    scrollState = ScrollStates::DragStart;
}

void HorizontalScrollSnap::OnDrag(engine::ui::PointerEventData& /*e*/) { scrollState = ScrollStates::Dragging; }

void HorizontalScrollSnap::OnEndDrag(engine::ui::PointerEventData& /*e*/) { scrollState = ScrollStates::DragEnd; }

void HorizontalScrollSnap::EnterSnapping() {
    scrollState = ScrollStates::Snapping;
    if (engine::ui::RectTransform* c = content.Get()) contentPos = c->anchoredPosition();
    // Stops the list's own inertia from moving the content against the snap.
    if (engine::ui::ScrollRect* list = scrollRect.Get()) list->SetVelocity({});
    if (targetIndexOverriden) return;
    const engine::ui::RectTransform* c = content.Get();
    const float contentWidth = c ? c->rect().width : 0;
    int nearest = 0;
    // -1 means no candidate yet. Offsets -120, 80 and 280 choose index 1 and move the target 80 to
    // the left; on a tie the lower index wins.
    float best = -1;
    for (int i = 0; i < contentChildCount; ++i) {
        const float off = std::fabs(ItemOffset(i));
        if (off >= contentWidth) continue;
        if (best < 0 || off < best) {
            best = off;
            nearest = i;
        }
    }
    snapIndex = nearest;
    targetContentPos = {contentPos.x - ItemOffset(nearest), contentPos.y};
}

void HorizontalScrollSnap::StepSnapping(float dt) {
    engine::ui::RectTransform* c = content.Get();
    if (!c) return;
    const float maxStep = (targetIndexOverriden ? targetedSnappingSpeed : snappingSpeed) * dt;
    const float dx = targetContentPos.x - contentPos.x;
    // Limits the step without overshooting: at speed 750 and dt 0.016 the limit is 12, so dx = -80
    // moves by -12 and dx = 5 by 5.
    contentPos.x += std::fabs(dx) <= maxStep ? dx : std::copysign(maxStep, dx);
    c->SetAnchoredPosition(contentPos);
    // Measured after the content has moved, because ItemOffset reads its live position.
    snapDelta = std::fabs(ItemOffset(snapIndex));
    if (snapDelta < 1) {
        // Removes the last fraction of a unit so the item rests exactly on the pivot.
        contentPos.x -= ItemOffset(snapIndex);
        c->SetAnchoredPosition(contentPos);
        scrollState = ScrollStates::Idle;
        targetIndexOverriden = false;
    }
}

void HorizontalScrollSnap::Update() {
    // The list moves on real time (it works on the pause screen); so does
    // the snap.
    const float dt = world().time().unscaledDeltaTime();
    switch (scrollState) {
        case ScrollStates::DragEnd:
            scrollState = ScrollStates::FreeMoving;
            if (engine::ui::ScrollRect* list = scrollRect.Get()) startScrollVelocity = list->velocity();
            break;
        case ScrollStates::FreeMoving: {
            const engine::ui::ScrollRect* list = scrollRect.Get();
            // Only horizontal speed counts; without a list the snap starts at once.
            if (!list || std::fabs(list->velocity().x) < startSnapThresholdSpeed) EnterSnapping();
            break;
        }
        case ScrollStates::Snapping:
            StepSnapping(dt);
            break;
        default:
            break;
    }
}

}  // namespace ui
