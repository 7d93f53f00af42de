// What each kill of the local player earns, as authored: the successive banner entries,
// paid in turn and again from the first, the experience of every kill and the score each
// kill adds to the online rankings.
#pragma once

#include <string>
#include <vector>

#include "client/frame/easy_int.h"
#include "client/records/coin_type.h"

struct KillProps {
    std::vector<std::string> killMessage;  // the banner's text, one per language
    std::string killSound;                 // a clip under sound/; empty plays nothing
    CoinType coinType = CoinType::Yellow;
    EasyTool::EasyInt value;  // the amount of that currency
};

struct KillRewards {
    EasyTool::EasyInt exp;
    // Never empty: the loader refuses a file without an entry.
    std::vector<KillProps> defeatConfig;
    EasyTool::EasyInt rankingFactor{1};
};
