#include "client/ui/configure_layer.h"

#include "engine/game_object.h"

void ConfigureLayer::Start() {
    engine::Renderer* r = renderer.Get();
    if (!r) r = GetGameObject().GetComponent<engine::Renderer>();
    if (r) r->SetSortingOrder(layer);
}
