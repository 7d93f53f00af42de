#include "engine/back_action.h"

#include "engine/ui_system.h"

namespace engine {

void BackAction::OnEnable() {
    UiSystem::Of(GetWorld()).Navigation().Register(*this);
}

void BackAction::OnDisable() {
    UiSystem::Of(GetWorld()).Navigation().Unregister(*this);
}

}  // namespace engine
