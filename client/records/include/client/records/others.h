// The global tables: layer name prefixes, nickname colours, gadget pictures, rank
// thresholds, and the lists of room rules looked up by their codes.
#pragma once

#include <string>
#include <vector>

#include "client/frame/easy_int.h"
#include "client/records/match_rules.h"

class Others {
public:
    // Exact, case-sensitive code comparison; none when no entry has the code.
    const GameMode* GetGameModeWithProperly(const std::string& code) const;
    const MatchProperty* GetMatchWithProperly(const std::string& code) const;
    const CharacterType* GetCharacterTypeWithProperly(const std::string& code) const;
    const GameType* GetGameType(const std::string& code) const;
    // The prefix of that layer, or the first entry's when the layer is not listed.
    const std::string& GetLayerName(int layer) const;
    // An id outside the table reads as the first colour (white without a table).
    engine::Color GetColor(int colorId) const;
    const std::string& GetColorHex(int colorId) const;
    const std::string& GetGadgetSprite(int gadgetId) const;
    // The highest rank whose threshold the kills reach; -1 below the first.
    int GetPlayerRanking(int killCount) const;

    std::vector<LayerData> layerData;
    std::vector<EasyTool::EasyInt> upgradePrice;
    std::vector<ColorProps> colorProps;
    std::vector<std::string> gadgetList;
    std::vector<std::string> gadgetsSprites;
    std::vector<int> gadgetMoneyReward;
    std::vector<std::string> rankSprite;
    std::vector<std::string> inGameRankSprite;
    std::vector<int> rankValues;
    std::vector<GameMode> gameModeList;
    std::vector<MatchProperty> matchList;
    std::vector<CharacterType> characterTypeList;
    std::vector<std::string> eloSprites;
    std::vector<GameType> gameTypeList;

private:
    // The entry of that id, the first for an id outside the table, none without a table.
    const ColorProps* ColorEntry(int colorId) const;
};
