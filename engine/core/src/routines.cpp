/*
 * Runs coroutines in step with the world's frames. Start runs a routine up to its first wait; the
 * awaited object writes into the shared RoutineWait when to go on, and Tick resumes the routine
 * once that is met. Stopping only marks an entry as cancelled. Compact destroys marked entries,
 * and only while ticking_ is 0, so no routine is freed while it is running. The clock must be set
 * before Tick, as World::Frame does.
 */
#include "engine/routines.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        spdlog::error("routine ended by an exception: {}", e.what());
    } catch (...) {
        spdlog::error("routine ended by an unknown exception");
    }
    // Lets Resume retire the entry just as it does after a normal end.
    if (wait) wait->finished = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    // Cleared so that a second destruction of an awaited temporary (GCC 12) is harmless.
    if (handle_) handle_.destroy();
    handle_ = {};
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait* w = h.promise().wait;
    w->wakeTime = w->scheduler->Now() + seconds;
    // Even a wait of zero seconds lasts until the next frame. Waiting 0.5 s at time 2.0 sets
    // wakeTime to 2.5, and the first Tick at or past that resumes.
    w->resumeFrame = w->scheduler->Frame() + 1;
    w->until = nullptr;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait* w = h.promise().wait;
    w->wakeTime = 0;
    w->resumeFrame = w->scheduler->Frame() + 1;
    w->until = nullptr;
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineWait* w = h.promise().wait;
    w->wakeTime = 0;
    w->resumeFrame = w->scheduler->Frame() + 1;
    // The condition moves into the wait and is first tested in the next frame.
    w->until = std::move(condition);
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineId RoutineScheduler::Start(Routine routine, const void* tag) {
    if (!routine.handle_) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->tag = tag;
    entry->wait = std::make_unique<RoutineWait>();
    entry->wait->scheduler = this;
    // The handle is copied and the promise linked before the move below, which leaves routine
    // empty.
    entry->wait->current = routine.handle_;
    routine.handle_.promise().wait = entry->wait.get();
    entry->root = std::move(routine);
    // Saved now, because entry is moved away next and a routine that ends at once is already
    // destroyed by the Compact below.
    RoutineId id = entry->id;
    entries_.push_back(std::move(entry));
    Resume(*entries_.back());
    if (ticking_ == 0) Compact();
    return id;
}

void RoutineScheduler::Resume(Entry& entry) {
    // A counter rather than a flag, since a running routine may start another, which nests Resume.
    ++ticking_;
    entry.wait->until = nullptr;
    entry.wait->current.resume();
    --ticking_;
    if (entry.wait->finished) {
        entry.cancelled = true;
        needsCompact_ = true;
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_) {
        if (e->id == id) e->cancelled = true;
    }
    needsCompact_ = true;
    if (ticking_ == 0) Compact();
}

void RoutineScheduler::StopTagged(const void* tag) {
    // A null tag marks untagged routines; without this check one call would stop them all.
    if (!tag) return;
    for (auto& e : entries_) {
        if (e->tag == tag) e->cancelled = true;
    }
    needsCompact_ = true;
    if (ticking_ == 0) Compact();
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_) {
        e->cancelled = true;
    }
    needsCompact_ = true;
    if (ticking_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->id == id && !e->cancelled; });
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const auto& e) { return !e->cancelled; }));
}

void RoutineScheduler::Tick() {
    // Routines started during this walk already ran to their first wait, which cannot
    // end before the next frame, so walking the entries present at the start suffices.
    size_t count = entries_.size();
    ++ticking_;
    for (size_t i = 0; i < count; ++i) {
        // Entries live on the heap and nothing is compacted during the walk, so this reference and
        // the index hold even when a routine starts others.
        Entry& e = *entries_[i];
        if (e.cancelled) continue;
        RoutineWait& w = *e.wait;
        // The condition is tested last, so it is not called before the frame and the time are due.
        if (frame_ < w.resumeFrame) continue;
        if (w.wakeTime > now_) continue;
        if (w.until && !w.until()) continue;
        Resume(e);
    }
    --ticking_;
    if (ticking_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Destroying a frame may run destructors that stop other routines; take the dead
    // entries out first so that the walk never sees a half-erased vector.
    std::vector<std::unique_ptr<Entry>> dead;
    // Stable, so that the surviving routines keep resuming in the order they were started.
    auto alive = std::stable_partition(entries_.begin(), entries_.end(),
                                       [](const auto& e) { return !e->cancelled; });
    std::move(alive, entries_.end(), std::back_inserter(dead));
    entries_.erase(alive, entries_.end());
    // Raised so that a Stop called from a destructor only marks its entry; the call at the end
    // then collects those.
    ++ticking_;
    dead.clear();
    --ticking_;
    if (needsCompact_) Compact();
}

}  // namespace engine
