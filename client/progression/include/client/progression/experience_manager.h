// Experience: the total, the level and badge index derived from it, and the progress
// bar towards the next level.
#pragma once

#include "client/frame/easy_int.h"
#include "engine/component.h"
#include "engine/protected.h"

class ExperienceManager : public engine::Component {
public:
    static constexpr const char* kStorageKey = "exp";

    void Load();
    void Save() const;
    // An amount that fails its check adds nothing, but the total is saved all the same.
    void IncreaseExperience(const EasyTool::EasyInt& amount);
    int Level() const;
    int Elo() const;
    static int CalculeExperienceOnNextLevel(int level);
    float CalculeExperienceProgress(int level) const;

    EasyTool::EasyInt experience;
    engine::Protected<float> expRate{0.11f};
    engine::Protected<float> eloRate{0.075f};
};
