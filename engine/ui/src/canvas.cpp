#include "engine/canvas.h"

#include <cmath>

#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/ui_system.h"

namespace engine {

float Canvas::ScaleFactor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(w, h, Clamp01(matchWidthOrHeight)));
}

void Canvas::OnEnable() {
    UiSystem::Of(GetWorld()).Register(*this);
}

void Canvas::OnDisable() {
    UiSystem::Of(GetWorld()).Unregister(*this);
}

bool GroupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const auto* group = t->GetGameObject().GetComponent<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) return true;
    }
    return true;
}

}  // namespace engine
