// How well a bot plays, as authored in data/bots.json: how late it reacts, how far off it
// aims, how often it blocks and fires, when it charges and transforms; and what it says.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

struct BotSkill {
    std::string name;
    // Time between two looks at the arena; commands change only then.
    float reactionSeconds = 0.3f;
    // Vertical misjudgement of a target's height, up to this much either way, drawn anew at
    // each look.
    float aimError = 0.2f;
    // Chance to block a technique seen coming.
    float blockChance = 0.5f;
    // Chance to fire when lined up at range, at each look.
    float techniqueChance = 0.5f;
    // Least time between two techniques of its own.
    float techniqueIntervalSeconds = 1;
    // Horizontal distance to fire from, nearest and farthest.
    float techniqueMinRange = 0.8f;
    float techniqueMaxRange = 5;
    // Closer than this (both ways), it fights hand to hand.
    float meleeReach = 0.4f;
    // Between two melee strikes.
    float comboIntervalSeconds = 0.4f;
    // It charges when its energy drops below `chargeBelow`, up to `chargeUntil`, unless an
    // opponent is nearer than `safeDistance`.
    float chargeBelow = 2;
    float chargeUntil = 8;
    float safeDistance = 1.5f;
    // Chance to transform at a look once its soul points are full.
    float transformChance = 1;
};

struct BotChat {
    // Between two lines, drawn in this range.
    float minSeconds = 20;
    float maxSeconds = 60;
    std::vector<std::string> lines;
};

struct BotSettings {
    std::vector<BotSkill> skills;
    BotChat chat;
    // Bots sign in as this followed by their number.
    std::string nicknamePrefix = "Bot";

    // Null when no skill has that name.
    const BotSkill* FindSkill(std::string_view name) const;
};

// The file's settings, or what is wrong with it (the path and the member).
base::Result<BotSettings> LoadBotSettings(const std::filesystem::path& file);
