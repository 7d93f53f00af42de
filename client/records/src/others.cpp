/*
 * Answers lookups in the shared game tables: modes, match and character types, maps, layers,
 * colours, sprites and ranks. Code and map lookups return null for an unknown value, while layers
 * and colours fall back to their first entry. Returned pointers and references into the tables
 * last only as long as the tables stay unchanged.
 */
#include "client/records/others.h"

#include "client/records/character.h"
#include "client/records/map_list.h"

namespace {

// Works for any record with a `properly` code; the first match wins.
template <class T>
const T* FindByCode(const std::vector<T>& list, const std::string& code) {
    for (const T& entry : list) {
        if (entry.properly == code) return &entry;
    }
    return nullptr;
}

}  // namespace

std::string GameMode::CanJoinRoom(const GlobalAPI::Character& character, int transformation) const {
    if (gameModeEnum == GameModeEnum::Gods) {
        character.CheckMatchPermission(GlobalAPI::CharacterMatch::God, transformation);
    } else if (gameModeEnum == GameModeEnum::Beginner) {
        character.CheckMatchPermission(GlobalAPI::CharacterMatch::Beginner, 0);
    }
    return {};
}

// Returns a refusal code when the villain or hero check fails, and an empty string otherwise.
std::string CharacterType::CanJoinRoom(const GlobalAPI::Character& character,
                                       int transformation) const {
    if (characterTypeEnum == CharacterTypeEnum::Villain &&
        !character.CheckMatchPermission(GlobalAPI::CharacterMatch::Villain, transformation)) {
        return "#11";
    }
    if (characterTypeEnum == CharacterTypeEnum::Hero &&
        !character.CheckMatchPermission(GlobalAPI::CharacterMatch::Hero, 0)) {
        return "#12";
    }
    return {};
}

const Map* MapList::GetMapById(int id) const {
    for (const Map& map : mapList) {
        if (map.id == id) return &map;
    }
    return nullptr;
}

const GameMode* Others::GetGameModeWithProperly(const std::string& code) const {
    return FindByCode(gameModeList, code);
}

const MatchProperty* Others::GetMatchWithProperly(const std::string& code) const {
    return FindByCode(matchList, code);
}

const CharacterType* Others::GetCharacterTypeWithProperly(const std::string& code) const {
    return FindByCode(characterTypeList, code);
}

const GameType* Others::GetGameType(const std::string& code) const {
    return FindByCode(gameTypeList, code);
}

const std::string& Others::GetLayerName(int layer) const {
    for (const LayerData& entry : layerData) {
        if (entry.id == layer) return entry.name;
    }
    // An unknown layer borrows the first layer's name, so a name returned here does not prove the
    // layer exists.
    return layerData.empty() ? kNoText : layerData.front().name;
}

// The colour id is an index. Both colour getters go through here, so the colour and its hex text
// come from the same entry.
const ColorProps* Others::ColorEntry(int colorId) const {
    if (colorId >= 0 && static_cast<size_t>(colorId) < colorProps.size()) {
        return &colorProps[colorId];
    }
    return colorProps.empty() ? nullptr : &colorProps.front();
}

engine::Color Others::GetColor(int colorId) const {
    const ColorProps* entry = ColorEntry(colorId);
    return entry ? entry->color : engine::Color::White();
}

const std::string& Others::GetColorHex(int colorId) const {
    const ColorProps* entry = ColorEntry(colorId);
    return entry ? entry->hex : kNoText;
}

// Unlike colours, an index out of range gives kNoText, not the first sprite.
const std::string& Others::GetGadgetSprite(int gadgetId) const {
    if (gadgetId >= 0 && static_cast<size_t>(gadgetId) < gadgetsSprites.size()) {
        return gadgetsSprites[gadgetId];
    }
    return kNoText;
}

// Searches from the top, so the values must ascend. With {0, 10, 50}, 12 kills skip 50, match 10
// and give rank 1; a count below every value gives -1.
int Others::GetPlayerRanking(int killCount) const {
    // The decrement sits inside the test because the index is unsigned and could never fall below
    // zero.
    for (size_t i = rankValues.size(); i-- > 0;) {
        if (rankValues[i] <= killCount) return static_cast<int>(i);
    }
    return -1;
}
