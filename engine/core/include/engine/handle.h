// Generation-checked references to objects and components: a handle reads empty once
// what it names has been destroyed, so a stale reference is detected, never followed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Liveness of every object and component of one world. Shared with handles so that a
// handle that outlives its world still reads empty instead of dangling.
class SlotTable {
public:
    struct Slot {
        uint32_t index = 0;
        uint32_t generation = 0;
    };

    Slot Acquire();
    void Release(Slot slot);
    bool IsAlive(Slot slot) const {
        return slot.index < generations_.size() && generations_[slot.index] == slot.generation &&
               alive_[slot.index];
    }
    // Every slot handed out so far reads dead from now on (the world is cleared or going
    // away); new slots are still handed out.
    void ReleaseAll();

private:
    std::vector<uint32_t> generations_;
    std::vector<bool> alive_;
    std::vector<uint32_t> free_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::shared_ptr<const SlotTable> table, SlotTable::Slot slot, T* target)
        : table_(std::move(table)), slot_(slot), target_(target) {}

    // Converting from a handle of a derived type.
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(
        const Handle<U>& other)  // NOLINT(google-explicit-constructor)
        : table_(other.table_), slot_(other.slot_), target_(other.target_) {}

    T* Get() const { return table_ && table_->IsAlive(slot_) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Handle(); }

    // Two handles are equal when they name the same live or dead target.
    friend bool operator==(const Handle& a, const Handle& b) {
        return a.target_ == b.target_ && a.slot_.generation == b.slot_.generation;
    }

private:
    template <class U>
    friend class Handle;

    std::shared_ptr<const SlotTable> table_;
    SlotTable::Slot slot_;
    T* target_ = nullptr;
};

}  // namespace engine
