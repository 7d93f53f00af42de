// A ball's art: one sprite, animated when the variant has an animator controller.
#pragma once

#include "client/techniques/base_special_art.h"

namespace engine {
class Animator;
}

class BasicSpecialArt : public BaseSpecialArt {
public:
    void Configure(const TechniqueProperty& property, int sortingOrder, int colorIndex) override;

    engine::Animator* animator = nullptr;
};
