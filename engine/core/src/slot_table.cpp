#include "engine/handle.h"

namespace engine {

SlotTable::Slot SlotTable::Acquire() {
    if (!free_.empty()) {
        uint32_t index = free_.back();
        free_.pop_back();
        alive_[index] = true;
        return {index, generations_[index]};
    }
    generations_.push_back(1);
    alive_.push_back(true);
    return {static_cast<uint32_t>(generations_.size() - 1), 1};
}

void SlotTable::Release(Slot slot) {
    if (!IsAlive(slot)) return;
    alive_[slot.index] = false;
    ++generations_[slot.index];
    free_.push_back(slot.index);
}

void SlotTable::ReleaseAll() {
    for (size_t i = 0; i < alive_.size(); ++i) {
        if (alive_[i]) ++generations_[i];
        alive_[i] = false;
    }
    // Released slots are not reused, so no stale handle can come alive again.
    free_.clear();
}

}  // namespace engine
