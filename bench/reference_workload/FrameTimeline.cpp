/*
 * Pairs each start mark with the end that follows: the start leaves its frame in m_current, and
 * the end uses it up by resetting it to -1.
 */
#include "FrameTimeline.h"

namespace reference_workload {

FrameTimeline::FrameTimeline(long frames)
    : m_start(static_cast<size_t>(frames)), m_end(static_cast<size_t>(frames)) {}

void FrameTimeline::MarkUpdatesStart(long frame) {
    // A frame beyond the reserved range sets no m_current, so its end is dropped too.
    if (frame < 0 || frame >= static_cast<long>(m_start.size())) return;
    m_start[static_cast<size_t>(frame)] = WallClock::now();
    m_current = frame;
}

void FrameTimeline::OnAfterUpdate(engine::World& /*world*/) {
    const WallClock::time_point now = WallClock::now();
    if (m_current < 0) return;
    m_end[static_cast<size_t>(m_current)] = now;
    m_marked = m_current + 1;
    m_current = -1;
}

void FrameTimeline::OnFixedStep(engine::World& /*world*/, float /*step*/) {
    ++m_fixedSteps;
}

}  // namespace reference_workload
