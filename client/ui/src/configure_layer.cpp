/*
 * Applies the configured sorting order to the renderer at start.
 */
#include "client/ui/configure_layer.h"

#include "set_or_own.h"

void ConfigureLayer::Start() {
    if (engine::Renderer* r = SetOrOwn(renderer, *this)) r->SetSortingOrder(layer);
}
