// Fades, disables or lets clicks through a whole UI subtree.
#pragma once

#include "engine/component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;  // false: pointers pass through the subtree
    bool ignoreParentGroups = false;
};

class GameObject;

// Whether the canvas groups above the object (itself included) let it be used.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace engine
