// One step of the melee combo: its animation state and how long it lasts.
#pragma once

#include <string>

struct MeleeProperty {
    // Contains "CO": other clients switch the attacker's hit box on while such a state plays.
    std::string hash;
    float time = 0;  // seconds
};
