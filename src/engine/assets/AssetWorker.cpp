/*
 * Runs posted jobs one at a time on a thread that the first Post creates, with one mutex guarding
 * the queue, the stop flag and that creation.
 */
#include "engine/assets/AssetWorker.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

AssetWorker::~AssetWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    // The lock is given up before joining, because Run needs it to wake and see the flag.
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void AssetWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
        m_jobs.push_back(std::move(job));
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_one();
}

void AssetWorker::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // The job runs unlocked, so Post never waits for it. An exception leaving the thread
        // function would end the program.
        try {
            job();
        } catch (const std::exception& e) {
            Log::Errorf("Asset worker: a load failed unexpectedly: {}", e.what());
        } catch (...) {
            Log::Error("Asset worker: a load failed unexpectedly");
        }
    }
}

}  // namespace engine
