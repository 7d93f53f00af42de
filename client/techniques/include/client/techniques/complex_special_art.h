// A blast's art: the base sprite at the hands, the head sprite on the contact part, and the
// trail that draws the beam behind the moving head.
#pragma once

#include "client/techniques/base_special_art.h"

namespace engine {
class TrailRenderer;
}
class TechniqueComponent;

class ComplexSpecialArt : public BaseSpecialArt {
public:
    static constexpr int kTrailSortingOrder = 7;
    // Seconds a point of the beam lives.
    static constexpr float kTrailLifetime = 5;

    // The sorting order is not used: the trail has its own.
    void Configure(const TechniqueProperty& property, int sortingOrder, int colorIndex) override;

    TechniqueComponent* _components = nullptr;
    engine::SpriteRenderer* headSpriteRenderer = nullptr;
    engine::TrailRenderer* trailRenderer = nullptr;
};
