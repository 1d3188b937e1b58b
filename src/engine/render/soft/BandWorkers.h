#pragma once
// A few threads kept for one job: running the same function over numbered
// pieces of work (the frame's bands) and returning when all are done. The
// calling thread works too, so with no extra threads this is a plain loop.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::soft {

class BandWorkers {
public:
    // `threads` extra threads (0: everything on the caller).
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // Calls job(0) .. job(count - 1), each once, spread over the threads;
    // returns when every call has returned. Not reentrant.
    void Run(int count, const std::function<void(int)>& job);
    int threads() const { return static_cast<int>(m_threads.size()); }

    // Extra threads worth having on this machine for drawing: all but one
    // core, at most 7.
    static int SuggestedThreads();

private:
    struct Batch {
        const std::function<void(int)>* job = nullptr;
        int count = 0;
        std::atomic<int> next{0};
        std::atomic<int> finished{0};
        int helpers = 0;  // threads inside Work for this batch (guarded by m_mutex)
    };
    void Work(Batch& batch);
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;  // a batch was posted, or stop
    std::condition_variable m_done;  // a batch's last piece finished, or a helper left it
    Batch* m_batch = nullptr;        // guarded by m_mutex
    unsigned m_generation = 0;       // guarded by m_mutex
    bool m_stop = false;             // guarded by m_mutex
    std::vector<std::thread> m_threads;
};

}  // namespace engine::soft
