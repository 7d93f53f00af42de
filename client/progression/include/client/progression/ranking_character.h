// The local player's kills and deaths in this run, and the rank the kills give.
#pragma once

#include "engine/component.h"
#include "engine/protected.h"

class Others;

enum class Rank { All = 0, Kill = 1, Death = 2 };

class RankingCharacter : public engine::Component {
public:
    void IncreaseRank(Rank rank);
    int GetKillRank() const { return killRank.Get(); }
    int GetDeathRank() const { return deathRank.Get(); }
    // -1 below the first threshold, or without rank tables.
    int GetPlayerRanking() const;

    engine::Protected<int> killRank{0};
    engine::Protected<int> deathRank{0};
    const Others* others = nullptr;
};
