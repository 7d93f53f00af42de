// Routines: C++20 coroutines driven by the frame loop. A routine waits seconds of frame
// time, one frame, or a condition; it can await another routine; it may carry a tag by
// which it is cancelled. A cancelled or stopped routine never resumes.
//
//   Routine Blink(Renderer& r) { for (;;) { r.Toggle(); co_await WaitForSeconds{0.5f}; } }
//   world.Routines().Start(Blink(renderer), &gameObject);
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class RoutineScheduler;

// What the running chain of a routine waits for; shared by a routine and those it awaits.
struct RoutineWait {
    RoutineScheduler* scheduler = nullptr;
    double wakeTime = 0;          // frame time at which a timed wait ends
    int64_t resumeFrame = 0;      // first frame in which the routine may resume
    std::function<bool()> until;  // resume once this holds
    std::coroutine_handle<> current;
    bool finished = false;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait* wait = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(
                    std::coroutine_handle<promise_type> h) noexcept {
                    auto& p = h.promise();
                    if (p.continuation) {
                        if (p.wait) p.wait->current = p.continuation;
                        return p.continuation;
                    }
                    if (p.wait) p.wait->finished = true;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception();
    };

    explicit Routine(std::nullptr_t) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it within the awaiting one until it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& child = handle_.promise();
        child.wait = parent.promise().wait;
        child.continuation = parent;
        if (child.wait) child.wait->current = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the condition holds.
// GCC 12 may destroy a braced awaiter twice; the condition is therefore always moved
// out or cleared before the awaiter dies, so a second destruction finds it empty.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() {
        if (!condition()) return false;
        condition = nullptr;
        return true;
    }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

using RoutineId = uint64_t;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait. The tag (any address: an object, a
    // component) lets StopTagged cancel it; the world stops the routines tagged with an
    // object or component when that is destroyed.
    RoutineId Start(Routine routine, const void* tag = nullptr);
    void Stop(RoutineId id);
    void StopTagged(const void* tag);
    void StopAll();
    bool IsRunning(RoutineId id) const;
    size_t Count() const;

    // Frame loop only: the clock that waits begun from now on count from, set at the
    // start of each frame; and the walk that resumes, by that clock, every routine whose
    // wait is over.
    void SetClock(double now, int64_t frame) {
        now_ = now;
        frame_ = frame;
    }
    void Tick();
    double Now() const { return now_; }
    int64_t Frame() const { return frame_; }

private:
    struct Entry {
        RoutineId id = 0;
        const void* tag = nullptr;
        Routine root{nullptr};
        std::unique_ptr<RoutineWait> wait;
        bool cancelled = false;
    };
    void Resume(Entry& entry);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;  // stable while routines start others
    RoutineId nextId_ = 1;
    double now_ = 0;
    int64_t frame_ = 0;
    int ticking_ = 0;  // > 0 while a routine runs, so removal waits for Compact
    bool needsCompact_ = false;
};

}  // namespace engine
