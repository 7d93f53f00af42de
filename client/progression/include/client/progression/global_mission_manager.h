// Missions in progress: at most one per type, counted defeat by defeat, written through
// to the encrypted store.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/records/mission.h"
#include "engine/component.h"

struct GlobalMissionScore {
    int Score = 0;
};

struct GlobalMissionProgress {
    const GlobalMission* property = nullptr;  // not stored
    int id = 0;
    int index = 0;
    std::vector<GlobalMissionScore> scoreData;
};

class GlobalMissionManager : public engine::Component {
public:
    static constexpr const char* kStorageKey = "missionData";

    // "missionIndex" + id + type name.
    static std::string StepKey(int missionId, GlobalMissionType type);

    void Load();
    void Save() const;
    int Step(int missionId, GlobalMissionType type) const;
    bool MissionAvaiable(const GlobalMission& mission) const;
    void Register(int missionId);
    void Register(const GlobalMission& mission, int step);
    void DeRegister(int missionId);
    // The rewards paid, or none (logged) for an unknown mission or one not in progress.
    const std::vector<const BaseReward*>* CompleteMission(
        int missionId, const std::function<void()>& callback = {});
    // The character argument is not used: the defeat counts for the character played.
    void InsertScore(const GlobalAPI::Character* character, const Map* map);
    bool IsFinishedMission() const;
    bool IsFinishedMission(const GlobalMission& mission) const;
    const GlobalMissionProgress* GetMissionInProgress(GlobalMissionType type) const;
    const GlobalMissionProgress* GetProgress(int missionId) const;
    bool AlreadyOnMissionType(GlobalMissionType type) const;
    bool AlreadyRegistred(const GlobalMission& mission) const;

    const MissionDatabase* database = nullptr;
    std::vector<GlobalMissionProgress> data;
    // The character the player is playing; the hub's template points it at the profile.
    std::function<const GlobalAPI::Character*()> currentCharacter;

protected:
    // The development shortcut: K counts one defeat, with no map, for every mission.
    void Update() override;

private:
    static void Attach(GlobalMissionProgress& progress, const GlobalMission& mission, int step);
    // The step the progress counts towards; none without a mission or steps.
    static const GlobalInternalMission* CurrentStep(const GlobalMissionProgress& progress);
    static bool IsFinished(const GlobalMissionProgress& progress);
};
