/*
 * Changes only the alpha of the sprite renderer's colour, keeping its tint, and does nothing when
 * SetOrOwn yields no renderer.
 */
#include "client/ui/alpha_object.h"

#include "set_or_own.h"

void AlphaObject::SetAlpha() {
    SetRendererAlpha(alphaValue);
}

void AlphaObject::ResetaAlpha() {
    SetRendererAlpha(1);
}

void AlphaObject::SetRendererAlpha(float alpha) {
    engine::SpriteRenderer* r = SetOrOwn(renderer, *this);
    if (!r) return;
    engine::Color c = r->GetColor();
    c.a = alpha;
    r->SetColor(c);
}
