// The character catalogue's records: categories, families and playable characters with
// their per-level prices, skins and missions.
#pragma once

#include <string>
#include <vector>

#include "client/frame/enum_names.h"
#include "client/records/character_outfit_param.h"
#include "client/records/global_purchase_data.h"
#include "client/records/race_enums.h"
#include "client/records/technique_data.h"
#include "client/records/technique_property.h"

class GlobalMission;

namespace GlobalAPI {

// The permission kinds a room asks of a character.
enum class CharacterMatch { Beginner = 0, God = 1, Hero = 2, Villain = 3 };

// One transformation level of a character.
struct CharacterInternal {
    GlobalPurchaseData purchaseSettings;
    bool blocked = false;
};

struct CharacterSkinShop {
    std::string id;
    GlobalPurchaseData purchaseSettings;
    std::vector<CharacterOutfitParam> OutfitData;
    std::vector<::TechniqueData> TechniqueData;
};

class Character {
public:
    const std::string& Icon() const { return characterIcon; }
    const std::string& Description() const { return name; }
    // The entry for a transformation level; none outside the list.
    const CharacterInternal* GetInternalData(int index) const {
        return index >= 0 && static_cast<size_t>(index) < Data.size() ? &Data[index] : nullptr;
    }
    // Every character may join every kind of room at every level.
    bool CheckMatchPermission(CharacterMatch, int) const { return true; }

    std::string name;
    std::string id;
    std::string characterIcon;
    std::vector<CharacterInternal> Data;
    std::vector<CharacterSkinShop> SkinShop;
    std::vector<const GlobalMission*> MissionData;
    bool openned = false;
    CircleColliderProperty circleColliderProperly{0, 0.19f, 0.2f};
    BoxColliderProperty boxColliderProperty{0, 0.38f, 0.3f, 0.6f};
    BoxColliderProperty boxDamageProperty{0.179477f, 0.2753142f, 0.1670877f, 0.4911916f};
    ::Race Race = ::Race::None;
    ::Transformation Transformation = ::Transformation::None;
};

// A family of characters offered side by side.
class CharacterData {
public:
    const std::string& Icon() const { return icon; }
    const std::string& Description() const { return name; }
    const Character& GetCharacter(size_t index) const { return Data.at(index); }
    // The first character with that id, 0 when none has it.
    int GetCharacterIndex(const std::string& characterId) const;

    std::string name;
    std::string icon;
    std::vector<Character> Data;
};

// A category of the store.
class CharacterDatabase {
public:
    const std::string& Icon() const { return icon; }
    const std::string& Description() const { return name; }
    const std::vector<CharacterData>& Database() const { return database; }
    const CharacterData& GetCharacterData(size_t index) const { return database.at(index); }

    std::string name;
    std::string icon;
    std::vector<CharacterData> database;
};

}  // namespace GlobalAPI

template <>
struct EnumNames<GlobalAPI::CharacterMatch> {
    static constexpr std::array<EnumEntry<GlobalAPI::CharacterMatch>, 4> entries{{
        {GlobalAPI::CharacterMatch::Beginner, "Beginner"},
        {GlobalAPI::CharacterMatch::God, "God"},
        {GlobalAPI::CharacterMatch::Hero, "Hero"},
        {GlobalAPI::CharacterMatch::Villain, "Villain"},
    }};
};
