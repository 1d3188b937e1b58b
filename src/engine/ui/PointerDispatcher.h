#pragma once
// Turns this frame's touches (the mouse is one of them) into UI events:
// enter/exit, down/up/click and potential/begin/drag/end drags, following the
// order in PointerHandlers.h. Each finger is its own pointer, so the touch
// controls can be held together; a hovering mouse only enters and exits.
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class UiSystem;

class PointerDispatcher {
public:
    struct Sample {
        int pointerId = 0;
        TouchPhase phase = TouchPhase::Began;
        Vec2 position;
    };

    // Screen pixels a pressed pointer must travel before a drag begins.
    float dragThreshold = 10;

    // One frame: every held or changing pointer, and optionally the hovering
    // mouse (when no finger is down).
    void Process(UiSystem& ui, const std::vector<Sample>& samples, const Vec2* hover);
    // Lifts every pointer without clicks (the UI was taken away).
    void CancelAll(UiSystem& ui);

    // The pointer's state while it is down, or nullptr.
    const PointerEventData* Find(int pointerId) const;
    size_t activePointers() const { return m_pointers.size(); }

private:
    void Press(UiSystem& ui, PointerEventData& e);
    void Move(UiSystem& ui, PointerEventData& e);
    void Release(UiSystem& ui, PointerEventData& e, bool canceled);
    void UpdateEnter(PointerEventData& e, GameObject* hit);

    std::unordered_map<int, PointerEventData> m_pointers;
    PointerEventData m_hover;
    bool m_hovering = false;
    Vec2 m_lastHover{};
};

}  // namespace engine::ui
