// A blast's art: the base sprite at the hands, the head sprite on the contact part, and the
// trail that draws the beam behind the moving head.
#pragma once

#include "client/techniques/base_special_art.h"
#include "client/techniques/pool_timer.h"

namespace engine {
class TrailRenderer;
}
class TechniqueComponent;

class ComplexSpecialArt : public BaseSpecialArt {
public:
    static constexpr int kTrailSortingOrder = 7;
    // The trail draws nothing this long after a launch, so that no segment of the previous
    // launch survives, and then keeps its points this long.
    static constexpr float kTrailResetSeconds = 0.05f;
    static constexpr float kTrailLifetime = 5;

    // The sorting order is not used: the trail has its own.
    void Configure(const TechniqueProperty& property, int sortingOrder, int colorIndex) override;

    TechniqueComponent* _components = nullptr;
    engine::SpriteRenderer* headSpriteRenderer = nullptr;
    engine::TrailRenderer* trailRenderer = nullptr;

protected:
    void Update() override;

private:
    PoolTimer trailReset;
};
