/*
 * Passes a load's result and progress between threads. Plain members are written first and then
 * published by a release store to an atomic flag, which readers load with acquire.
 */
#include "engine/assets/LoadHandle.h"

#include <algorithm>

namespace engine {

const std::vector<AssetError>& LoadHandle::errors() const {
    static const std::vector<AssetError> kNone;
    return isDone() ? m_errors : kNone;
}

void LoadHandle::ReportProgress(float fraction) {
    const float value = std::clamp(fraction, 0.0f, 1.0f) * 0.9f;
    float seen = m_progress.load(std::memory_order_relaxed);
    // A failed exchange reloads `seen`, so the loop ends once this value is stored or another at
    // least as high is there.
    while (value > seen && !m_progress.compare_exchange_weak(seen, value, std::memory_order_release)) {
    }
}

void LoadHandle::PublishParsed(std::shared_ptr<const Template> result, std::vector<AssetError> errors) {
    m_result = std::move(result);
    m_errors = std::move(errors);
    ReportProgress(1.0f);
    m_parsed.store(true, std::memory_order_release);
}

void LoadHandle::Finish(bool succeeded) {
    m_succeeded = succeeded;
    if (!succeeded) m_result.reset();
    // Set before m_done, so a caller that sees isDone also sees progress 1.
    m_progress.store(1.0f, std::memory_order_release);
    m_done.store(true, std::memory_order_release);
}

}  // namespace engine
