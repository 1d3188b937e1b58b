#pragma once
// Step-wise routines as C++20 coroutines.
//
//   Routine Blink(Component& self) {
//       for (int i = 0; i < 3; ++i) {
//           co_await WaitForSeconds{0.25f};
//           ...
//       }
//   }
//   component.StartRoutine(Blink(component));
//
// A routine runs at once up to its first co_await; the world resumes it once
// the wait is over: in the routine phase of a later frame (after Update) for
// frame, time and condition waits, and at the end of the frame for
// WaitForEndOfFrame. Scaled waits use the game clock, so time scale 0 freezes
// them; realtime waits do not. `co_await OtherRoutine(...)` runs the inner
// routine and resumes when it finishes.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct RoutineWait {
    enum class Kind { None, Frames, Seconds, RealtimeSeconds, Until, EndOfFrame, Child };
    Kind kind = Kind::None;
    int frames = 0;     // Frames: routine phases still to skip
    double until = 0;   // Seconds / RealtimeSeconds: clock value to reach
    float seconds = 0;  // requested duration, turned into `until` by the scheduler
    std::function<bool()> condition;
    // Filled in by the scheduler when the wait begins.
    long setFrame = 0;
    bool setAtEndOfFrame = false;

    static RoutineWait Of(Kind kind, int frames = 0, float seconds = 0) {
        RoutineWait w;
        w.kind = kind;
        w.frames = frames;
        w.seconds = seconds;
        return w;
    }
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;  // inner routine being awaited
        std::exception_ptr error;
        bool started = false;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    // Hands the coroutine over (the scheduler owns it from then on).
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine from another routine: the scheduler runs the inner
    // one and resumes the outer one when it is done.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(Handle outer) noexcept {
            outer.promise().wait = RoutineWait::Of(RoutineWait::Kind::Child);
            outer.promise().child = child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{m_handle}; }

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame's routine phase.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {RoutineWait::Of(RoutineWait::Kind::Frames, 1)}; }
};
// Resume after `count` routine phases (count ≤ 0 behaves as 1).
struct WaitFrames {
    int count = 1;
    detail::WaitAwaiter operator co_await() const {
        return {RoutineWait::Of(RoutineWait::Kind::Frames, count < 1 ? 1 : count)};
    }
};
// Scaled game seconds.
struct WaitForSeconds {
    float seconds = 0;
    detail::WaitAwaiter operator co_await() const {
        return {RoutineWait::Of(RoutineWait::Kind::Seconds, 0, seconds)};
    }
};
// Real seconds, unaffected by time scale.
struct WaitForSecondsRealtime {
    float seconds = 0;
    detail::WaitAwaiter operator co_await() const {
        return {RoutineWait::Of(RoutineWait::Kind::RealtimeSeconds, 0, seconds)};
    }
};
// Checked once per routine phase.
struct WaitUntil {
    std::function<bool()> condition;
    detail::WaitAwaiter operator co_await() const {
        RoutineWait w = RoutineWait::Of(RoutineWait::Kind::Until);
        w.condition = condition;
        return {std::move(w)};
    }
};
struct WaitWhile {
    std::function<bool()> condition;
    detail::WaitAwaiter operator co_await() const {
        RoutineWait w = RoutineWait::Of(RoutineWait::Kind::Until);
        auto c = condition;
        w.condition = [c] { return !c(); };
        return {std::move(w)};
    }
};
struct WaitForEndOfFrame {
    detail::WaitAwaiter operator co_await() const { return {RoutineWait::Of(RoutineWait::Kind::EndOfFrame)}; }
};

}  // namespace engine
