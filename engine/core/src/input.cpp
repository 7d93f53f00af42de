#include "engine/input.h"

#include <algorithm>

namespace engine {

const Pointer* Input::FindPointer(int id) const {
    for (const Pointer& p : pointers_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

void Input::BeginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    text_.clear();
    std::erase_if(pointers_, [&](const Pointer& p) {
        return std::find(liftedPointers_.begin(), liftedPointers_.end(), p.id) !=
               liftedPointers_.end();
    });
    liftedPointers_.clear();
    for (Pointer& p : pointers_) {
        p.pressedThisFrame = false;
        p.releasedThisFrame = false;
    }
}

void Input::SetKey(Key key, bool down) {
    size_t i = Index(key);
    if (down && !held_[i]) pressed_[i] = true;
    if (!down && held_[i]) released_[i] = true;
    held_[i] = down;
}

void Input::SetPointer(int id, Vec2 position, bool down) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end()) {
        pointers_.push_back(Pointer{.id = id, .position = position});
        it = pointers_.end() - 1;
    }
    it->position = position;
    if (down && !it->held) it->pressedThisFrame = true;
    if (!down && it->held) it->releasedThisFrame = true;
    it->held = down;
}

void Input::ReleasePointer(int id) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end()) return;
    if (it->held) it->releasedThisFrame = true;
    it->held = false;
    liftedPointers_.push_back(id);
}

}  // namespace engine
