// The component a field names, or, when it names none, the first of that kind on the
// owner's own object.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"

template <class T>
T* SetOrOwn(const engine::Handle<T>& set, const engine::Component& owner) {
    if (T* component = set.Get()) return component;
    return owner.GetGameObject().GetComponent<T>();
}
