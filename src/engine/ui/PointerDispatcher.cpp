/*
 * Turns pointer samples into calls on the handler components of the objects they hit. Process
 * matches each sample to its entry in m_pointers and passes it to Press, Move or Release, which
 * raycast, update enter/exit through UpdateEnter, and deliver events with FindTarget and Execute.
 * The targets chosen at the press stay in the PointerEventData, so later moves and the release go
 * to the same objects wherever the pointer is by then. A hovering mouse has its own state,
 * m_hover, which is exited before a new press is handled.
 */
#include "engine/ui/PointerDispatcher.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCast.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

// Disabled or dying components do not count, so a button whose component is disabled lets the
// search go on to its parents.
template <typename H>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
        if (TypeCast<H>(c.get())) return true;
    }
    return false;
}

// The first object from `from` up through its parents with a live handler.
template <typename H>
GameObject* FindTarget(GameObject* from) {
    for (GameObject* go = from; go;) {
        if (go->activeInHierarchy() && HasHandler<H>(*go)) return go;
        Transform* parent = go->transform().parent();
        go = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls every live handler on `target`; handlers collected first, since a
// handler may add or remove components.
template <typename H, typename F>
bool Execute(GameObject* target, F&& call) {
    if (!target || target->IsDestroyPending() || !target->activeInHierarchy()) return false;
    std::vector<Handle<Component>> found;
    for (const auto& c : target->components()) {
        if (TypeCast<H>(c.get())) found.emplace_back(c.get());
    }
    bool any = false;
    // Each handle is resolved and checked again just before its call, because an earlier handler
    // in this loop may have destroyed or disabled the component.
    for (const Handle<Component>& h : found) {
        Component* c = h.Get();
        if (!c || c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
        call(*TypeCast<H>(c));
        any = true;
    }
    return any;
}

// From the object itself up to its root; empty for null, so entering from nothing enters every
// ancestor too.
std::vector<GameObject*> Chain(GameObject* from) {
    std::vector<GameObject*> chain;
    for (GameObject* go = from; go;) {
        chain.push_back(go);
        Transform* parent = go->transform().parent();
        go = parent ? &parent->gameObject() : nullptr;
    }
    return chain;
}

}  // namespace

const PointerEventData* PointerDispatcher::Find(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : &it->second;
}

void PointerDispatcher::UpdateEnter(PointerEventData& e, GameObject* hit) {
    GameObject* old = e.pointerEnter.Get();
    if (old && old->IsDestroyPending()) old = nullptr;
    if (old == hit) return;
    // Moving from an icon in a button to a label, both inside one panel, exits icon and button and
    // enters label; the shared panel hears nothing. Both walks go from child to parent.
    const std::vector<GameObject*> oldChain = Chain(old), newChain = Chain(hit);
    // Exit what is no longer under the pointer, then enter what newly is,
    // stopping at the first object both chains share.
    for (GameObject* go : oldChain) {
        if (std::find(newChain.begin(), newChain.end(), go) != newChain.end()) break;
        Execute<PointerExitHandler>(go, [&](PointerExitHandler& h) { h.OnPointerExit(e); });
    }
    // Switched between the two walks: exit handlers still see the old object in pointerEnter,
    // enter handlers the new one.
    e.pointerEnter = hit;
    for (GameObject* go : newChain) {
        if (std::find(oldChain.begin(), oldChain.end(), go) != oldChain.end()) break;
        Execute<PointerEnterHandler>(go, [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
    }
}

void PointerDispatcher::Press(UiSystem& ui, PointerEventData& e) {
    GameObject* hit = ui.RaycastTop(e.position);
    e.pointerCurrentRaycast = hit;
    e.pressPosition = e.position;
    e.delta = {};
    e.dragging = false;
    // Reset before OnInitializePotentialDrag below, where a handler can turn it off for this
    // press.
    e.useDragThreshold = true;
    UpdateEnter(e, hit);

    // A down handler takes the press first. A click handler is looked for only when there is none,
    // so a component with just OnPointerClick can still become pointerPress.
    GameObject* press = FindTarget<PointerDownHandler>(hit);
    if (press)
        Execute<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
    else
        press = FindTarget<PointerClickHandler>(hit);
    e.pointerPress = press;
    e.rawPointerPress = hit;
    e.eligibleForClick = true;

    GameObject* drag = FindTarget<DragHandler>(hit);
    e.pointerDrag = drag;
    if (drag)
        Execute<InitializePotentialDragHandler>(
            drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void PointerDispatcher::Move(UiSystem& ui, PointerEventData& e) {
    GameObject* hit = ui.RaycastTop(e.position);
    e.pointerCurrentRaycast = hit;
    UpdateEnter(e, hit);
    GameObject* drag = e.pointerDrag.Get();
    if (!drag || drag->IsDestroyPending()) return;
    if (!e.dragging) {
        // Measured from the press point, not per frame: with a threshold of 10, going from (0, 0)
        // to (6, 8) is a length of 10 and starts the drag. With the threshold turned off, any
        // movement does.
        const bool far = (e.position - e.pressPosition).Length() >= dragThreshold;
        if (!(far || (!e.useDragThreshold && e.delta != Vec2{}))) return;
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        // A drag taking over from a pressed control lifts it without a click.
        GameObject* press = e.pointerPress.Get();
        // An object that is both pressed and dragged keeps its press, so it still gets Up on
        // release, and Click if it is lifted over it.
        if (press && press != drag) {
            Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress = nullptr;
            e.rawPointerPress = nullptr;
        }
    }
    // The move that begins a drag also sends its first OnDrag here; a finger held still sends
    // none.
    if (e.delta != Vec2{}) Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
}

// Canceling suppresses only the click: Up and EndDrag are still sent, so handlers can leave their
// pressed or dragging state. The targets are cleared before the exits go out.
void PointerDispatcher::Release(UiSystem& ui, PointerEventData& e, bool canceled) {
    GameObject* hit = ui.RaycastTop(e.position);
    e.pointerCurrentRaycast = hit;
    GameObject* press = e.pointerPress.Get();
    if (press) Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    // The click target is searched anew from the object under the pointer, so pressing one child
    // of a button and lifting over another still clicks the button.
    if (!canceled && e.eligibleForClick && press && FindTarget<PointerClickHandler>(hit) == press)
        Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging) {
        if (GameObject* drag = e.pointerDrag.Get())
            Execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(e); });
    }
    e.dragging = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.eligibleForClick = false;
    UpdateEnter(e, nullptr);  // a lifted finger is over nothing
}

void PointerDispatcher::Process(UiSystem& ui, const std::vector<Sample>& samples, const Vec2* hover) {
    bool anyDown = false;
    for (const Sample& s : samples) {
        auto it = m_pointers.find(s.pointerId);
        // A pointer first reported as moving or held counts as a new press.
        if (s.phase == TouchPhase::Began || it == m_pointers.end()) {
            if (s.phase == TouchPhase::Ended || s.phase == TouchPhase::Canceled) continue;  // never seen down
            // The hover leaves first, so the mouse does not count as over an object both as hover
            // and as pressed pointer.
            if (m_hovering) {
                UpdateEnter(m_hover, nullptr);
                m_hovering = false;
            }
            PointerEventData e;
            e.pointerId = s.pointerId;
            e.position = s.position;
            e.system = &ui;
            // Stored before Press runs, so handlers that call Find get this pointer, and Press
            // fills the state that is kept.
            it = m_pointers.insert_or_assign(s.pointerId, e).first;
            Press(ui, it->second);
            anyDown = true;
            continue;
        }
        PointerEventData& e = it->second;
        // Taken before the position is overwritten: (100, 50) to (103, 54) gives (3, 4).
        e.delta = s.position - e.position;
        e.position = s.position;
        if (s.phase == TouchPhase::Moved || s.phase == TouchPhase::Stationary) {
            Move(ui, e);
            anyDown = true;
            continue;
        }
        if (e.delta != Vec2{}) Move(ui, e);  // the last movement before lifting
        Release(ui, e, s.phase == TouchPhase::Canceled);
        // Erased after Release, so the pointer can still be found during Up, Click and EndDrag.
        m_pointers.erase(s.pointerId);
    }
    // A finger the input no longer reports (the window lost focus) is lifted
    // without a click.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        const bool seen = std::any_of(samples.begin(), samples.end(),
                                      [&](const Sample& s) { return s.pointerId == it->first; });
        if (seen) {
            ++it;
            continue;
        }
        Release(ui, it->second, true);
        it = m_pointers.erase(it);
    }
    if (!anyDown && m_pointers.empty() && hover) {
        // While hovering, the raycast is repeated even for a still mouse, since the UI may move
        // under it. A hover that was ended starts again only once the mouse has left m_lastHover.
        if (m_hovering || *hover != m_lastHover) {
            m_hovering = true;
            m_hover.pointerId = -1;
            m_hover.delta = *hover - m_hover.position;
            m_hover.position = *hover;
            m_hover.system = &ui;
            UpdateEnter(m_hover, ui.RaycastTop(*hover));
        }
        m_lastHover = *hover;
    }
}

// Release does not erase entries, so the map is cleared after the loop. m_lastHover stays as it
// is: a mouse that rests there enters nothing until it moves.
void PointerDispatcher::CancelAll(UiSystem& ui) {
    for (auto& [id, e] : m_pointers) Release(ui, e, true);
    m_pointers.clear();
    if (m_hovering) UpdateEnter(m_hover, nullptr);
    m_hovering = false;
}

}  // namespace engine::ui
