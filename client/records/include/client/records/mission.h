// Missions: chains of defeat objectives with rewards, authored in a mission database.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/frame/enum_names.h"

class BaseReward;
class Map;
namespace GlobalAPI {
class Character;
}

enum class GlobalMissionType {
    character = 0,
    transformation = 1,
    bean = 2,
    coin = 3,
    transformationLicense = 4,
};

template <>
struct EnumNames<GlobalMissionType> {
    static constexpr std::array<EnumEntry<GlobalMissionType>, 5> entries{{
        {GlobalMissionType::character, "character"},
        {GlobalMissionType::transformation, "transformation"},
        {GlobalMissionType::bean, "bean"},
        {GlobalMissionType::coin, "coin"},
        {GlobalMissionType::transformationLicense, "transformationLicense"},
    }};
};

class GlobalMission;

// One counted defeat: the character the player was playing and the match's map (none
// for the development shortcut).
struct DefeatData {
    const GlobalAPI::Character* character = nullptr;
    const Map* map = nullptr;
};

class BaseMissionObjetive {
public:
    virtual ~BaseMissionObjetive() = default;
    virtual bool Validate(const GlobalMission& mission, const DefeatData& defeat) const = 0;
    virtual int Target() const = 0;
};

class MissionObjetive : public BaseMissionObjetive {
public:
    bool Validate(const GlobalMission& mission, const DefeatData& defeat) const override;
    int Target() const override { return target; }

    int mapTarget = -1;           // -1: any map
    std::string characterTarget;  // empty: any character
    int target = 0;
};

// One step of a chain.
struct GlobalInternalMission {
    std::string icon;
    std::string description;
    bool requireTransformation = false;
    int transformation = 0;
    std::vector<const BaseReward*> Reward;
    std::vector<std::shared_ptr<const BaseMissionObjetive>> Objetive;
};

class GlobalMission {
public:
    // The step at an index, or the last step past the end; none without steps.
    const GlobalInternalMission* GetInternalData(int index) const;
    const std::string& Icon() const;
    const std::string& Description() const;

    int Id = 0;
    GlobalMissionType Type = GlobalMissionType::character;
    bool Loop = false;
    bool requireCharacter = false;
    std::string characterId;
    std::vector<GlobalInternalMission> Data;
};

class MissionDatabase {
public:
    const GlobalMission* GetData(int id) const;
    std::vector<const GlobalMission*> FilterData(GlobalMissionType type) const;

    std::vector<GlobalMission> database;
};

// A choice entry of the mission menu's type chooser.
struct MissionChoiceObject {
    GlobalMissionType Type = GlobalMissionType::character;
};
