#include "client/ui/alpha_object.h"

#include "engine/game_object.h"

void AlphaObject::SetAlpha() {
    SetRendererAlpha(alphaValue);
}

void AlphaObject::ResetaAlpha() {
    SetRendererAlpha(1);
}

void AlphaObject::SetRendererAlpha(float alpha) {
    engine::SpriteRenderer* r = renderer.Get();
    if (!r) r = GetGameObject().GetComponent<engine::SpriteRenderer>();
    if (!r) return;
    engine::Color c = r->GetColor();
    c.a = alpha;
    r->SetColor(c);
}
