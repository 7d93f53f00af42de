// Makes a sprite see-through and solid again, keeping its colour.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/sprite_renderer.h"

class AlphaObject : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> renderer;  // the one on this object when unset
    float alphaValue = 0.15f;

    void SetAlpha();
    void ResetaAlpha();

private:
    void SetRendererAlpha(float alpha);
};
