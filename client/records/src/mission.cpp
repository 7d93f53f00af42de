/*
 * Checks a defeat against a mission objective and looks up missions and their stages. Lookups hand
 * out pointers into the stored lists, valid only while those lists stay unchanged.
 */
#include "client/records/mission.h"

#include "client/records/character.h"
#include "client/records/map_list.h"

bool MissionObjetive::Validate(const GlobalMission& mission, const DefeatData& defeat) const {
    int mapId = defeat.map ? defeat.map->id : 0;
    const std::string& characterId = defeat.character ? defeat.character->id : kNoText;
    // A map target of -1 and an empty character target each accept anything; a defeat without a
    // map counts as map 0.
    if (mapTarget != -1 && mapTarget != mapId) return false;
    if (!characterTarget.empty() && characterTarget != characterId) return false;
    if (mission.requireCharacter && mission.characterId != characterId) return false;
    return true;
}

// Clamps the index instead of failing: with three stages, -1 gives the first and 5 gives the last.
// Null is returned only when there are no stages.
const GlobalInternalMission* GlobalMission::GetInternalData(int index) const {
    if (Data.empty()) return nullptr;
    if (index < 0) return &Data.front();
    return static_cast<size_t>(index) < Data.size() ? &Data[index] : &Data.back();
}

const std::string& GlobalMission::Icon() const {
    return Data.empty() ? kNoText : Data.front().icon;
}

const std::string& GlobalMission::Description() const {
    return Data.empty() ? kNoText : Data.front().description;
}

const GlobalMission* MissionDatabase::GetData(int id) const {
    for (const GlobalMission& mission : database) {
        if (mission.Id == id) return &mission;
    }
    return nullptr;
}

std::vector<const GlobalMission*> MissionDatabase::FilterData(GlobalMissionType type) const {
    std::vector<const GlobalMission*> found;
    for (const GlobalMission& mission : database) {
        if (mission.Type == type) found.push_back(&mission);
    }
    return found;
}
