// The art of a technique object, dressed once per launch from the asset's colour variant.
#pragma once

#include "engine/component.h"

namespace engine {
class SpriteRenderer;
}
struct TechniqueProperty;

class BaseSpecialArt : public engine::Component {
public:
    // `colorIndex` must be a position in the asset's art variants (the pool checks it).
    virtual void Configure(const TechniqueProperty& property, int sortingOrder, int colorIndex) = 0;
    engine::SpriteRenderer* BaseRenderer() const { return baseRenderer; }

    engine::SpriteRenderer* baseRenderer = nullptr;
};
