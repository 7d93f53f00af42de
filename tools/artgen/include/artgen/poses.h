// The fighter's animation states: one per trigger, each a few key poses sampled into frames.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "artgen/skeleton.h"

namespace artgen {

struct FighterState {
    std::string trigger;  // also the state's name
    float fps = 10;
    bool loop = false;
    std::optional<std::string> next;
    int frames = 1;
    std::vector<Pose> keys;
};

// The pose of one frame: a looping state spreads its keys over the cycle and returns to the first;
// a one-shot state runs from its first key to its last.
Pose PoseAt(const FighterState& state, int frame);

base::Result<std::vector<FighterState>> ReadFighterStates(const Json& description,
                                                          const Skeleton& skeleton);

}  // namespace artgen
