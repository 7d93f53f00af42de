// An HTTP request carried by a routine of a component: the completion runs during the
// routines of a later frame, and never once the component is destroyed (the transfer is
// then cancelled).
#pragma once

#include "engine/component.h"
#include "engine/http_client.h"
#include "engine/routines.h"

namespace engine {

// Uses the HttpClient provided to the owner's world; without one the completion gets a
// transport failure.
RoutineId SendWithRoutine(Component& owner, HttpRequest request, HttpCompletion completion);

}  // namespace engine
