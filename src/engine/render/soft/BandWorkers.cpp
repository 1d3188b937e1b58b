/*
 * Spreads numbered pieces of work over a fixed set of threads plus the caller. Run posts a batch
 * held on its own stack, wakes the helpers and joins in, and all of them claim indices from one
 * atomic counter.
 */
#include "engine/render/soft/BandWorkers.h"

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

namespace engine::soft {

BandWorkers::BandWorkers(int threads) {
    for (int i = 0; i < threads; ++i) m_threads.emplace_back([this] { Loop(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

int BandWorkers::SuggestedThreads() {
    // The cores this process may run on (a container or taskset may allow
    // fewer than the machine has).
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#ifdef __linux__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
    // An unknown core count of 0 gives -1, clamped to 0 helpers; 16 cores give 7.
    return std::clamp(cores - 1, 0, 7);
}

void BandWorkers::Work(Batch& batch) {
    for (int i = batch.next.fetch_add(1); i < batch.count; i = batch.next.fetch_add(1)) {
        (*batch.job)(i);
        if (batch.finished.fetch_add(1) + 1 == batch.count) {
            // Locking first keeps this notify from slipping between Run's check of its condition
            // and its sleep.
            std::lock_guard lock(m_mutex);
            m_done.notify_all();
        }
    }
}

void BandWorkers::Run(int count, const std::function<void(int)>& job) {
    if (count <= 0) return;
    Batch batch;
    batch.job = &job;
    batch.count = count;
    if (!m_threads.empty() && count > 1) {
        {
            std::lock_guard lock(m_mutex);
            m_batch = &batch;
            ++m_generation;
        }
        m_wake.notify_all();
    }
    Work(batch);
    std::unique_lock lock(m_mutex);
    // The batch lives on this stack: wait until no helper is still inside it.
    m_done.wait(lock, [&] { return batch.finished.load() == count && batch.helpers == 0; });
    // Still under the lock, so a helper waking late finds no batch instead of a dead stack frame.
    if (m_batch == &batch) m_batch = nullptr;
}

void BandWorkers::Loop() {
    std::unique_lock lock(m_mutex);
    // A thread starting after a post counts that batch as seen and sits it out; the caller can
    // finish it alone.
    unsigned seen = m_generation;
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || (m_batch && m_generation != seen); });
        if (m_stop) return;
        seen = m_generation;
        Batch* batch = m_batch;
        ++batch->helpers;
        lock.unlock();
        Work(*batch);
        lock.lock();
        if (--batch->helpers == 0) m_done.notify_all();
    }
}

}  // namespace engine::soft
