/*
 * Remembers whether a pointer holds the control down and tints its graphic to match in LateUpdate.
 * The disabled colour wins over the pressed one, and a canvas group that forbids interaction
 * counts as disabled too.
 */
#include "engine/selectable.h"

#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

// Without this, a control disabled during a press could come back still tinted as pressed.
void Selectable::OnDisable() {
    pressed_ = false;
}

void Selectable::LateUpdate() {
    Graphic* target = targetGraphic.Get();
    if (!target) target = GetGameObject().GetComponent<Graphic>();
    if (!target) return;
    if (!interactable || !GroupsAllowInteraction(GetGameObject())) {
        target->SetTint(disabledColor);
    } else {
        target->SetTint(pressed_ ? pressedColor : normalColor);
    }
}

}  // namespace engine
