#pragma once
// One background thread that runs asset jobs (reading and parsing files) in
// the order they were posted. Started on the first job; on destruction the
// running job finishes and jobs not yet started are dropped.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class AssetWorker {
public:
    AssetWorker() = default;
    ~AssetWorker();
    AssetWorker(const AssetWorker&) = delete;
    AssetWorker& operator=(const AssetWorker&) = delete;

    void Post(std::function<void()> job);

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace engine
