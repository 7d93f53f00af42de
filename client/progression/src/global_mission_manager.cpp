/*
 * Keeps the list of missions being worked on and pays them out. Register adds an entry,
 * InsertScore raises its objective counts, IsFinishedMission compares them with their targets, and
 * CompleteMission pays the rewards and removes the entry. The step a mission has reached is kept
 * apart from the list, under its own key in the encrypted store, so it survives the entry's
 * removal and decides where the next Register starts. The database has to be set before Load or
 * Register, as without it no mission is found.
 */
#include "client/progression/global_mission_manager.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "client/progression/reward.h"
#include "client/records/map_list.h"
#include "engine/storage.h"
#include "engine/world.h"

std::string GlobalMissionManager::StepKey(int missionId, GlobalMissionType type) {
    return "missionIndex" + std::to_string(missionId) + std::string(EnumName(type));
}

// Links the entry to its record and fits the score list to the step's objectives: missing scores
// start at 0, surplus ones are cut, loaded ones stay. The entry keeps a pointer, so the mission
// must outlive it.
void GlobalMissionManager::Attach(GlobalMissionProgress& progress, const GlobalMission& mission,
                                  int step) {
    progress.property = &mission;
    progress.index = step;
    const GlobalInternalMission* internal = mission.GetInternalData(step);
    size_t objectives = internal ? internal->Objetive.size() : 0;
    progress.scoreData.resize(objectives);
}

const GlobalInternalMission* GlobalMissionManager::CurrentStep(
    const GlobalMissionProgress& progress) {
    return progress.property ? progress.property->GetInternalData(progress.index) : nullptr;
}

bool GlobalMissionManager::IsFinished(const GlobalMissionProgress& progress) {
    const GlobalInternalMission* step = CurrentStep(progress);
    // Without a step nothing is left to count, so such an entry is reported as finished.
    if (!step) return true;
    for (size_t i = 0; i < step->Objetive.size(); ++i) {
        // A score list shorter than the objectives means unfinished; it is not read past its end.
        if (i >= progress.scoreData.size() ||
            progress.scoreData[i].Score < step->Objetive[i]->Target()) {
            return false;
        }
    }
    return true;
}

void GlobalMissionManager::Load() {
    std::string text = GetWorld().Service<engine::Storage>().Encrypted().GetString(kStorageKey);
    if (text.empty()) return;
    // Filled apart from data and moved in only once the whole text has been read; a bad entry
    // throws and leaves data as it was, not half replaced.
    std::vector<GlobalMissionProgress> loaded;
    try {
        for (const auto& entry : nlohmann::json::parse(text)) {
            GlobalMissionProgress progress;
            progress.id = entry.at("id").get<int>();
            progress.index = entry.at("index").get<int>();
            for (const auto& score : entry.at("scoreData")) {
                progress.scoreData.push_back({score.at("Score").get<int>()});
            }
            // Missions no longer in the database are dropped.
            const GlobalMission* mission = database ? database->GetData(progress.id) : nullptr;
            if (!mission) continue;
            // The step stored under StepKey wins over the index read from the JSON.
            Attach(progress, *mission, Step(mission->Id, mission->Type));
            loaded.push_back(std::move(progress));
        }
    } catch (const std::exception& e) {
        spdlog::error("missionData unreadable, no mission in progress: {}", e.what());
        return;
    }
    data = std::move(loaded);
}

void GlobalMissionManager::Save() const {
    // The whole list is rewritten, for example as [{"id":4,"index":1,"scoreData":[{"Score":2}]}].
    // An empty list becomes [], which Load reads back as no missions.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const GlobalMissionProgress& progress : data) {
        nlohmann::ordered_json scores = nlohmann::ordered_json::array();
        for (const GlobalMissionScore& score : progress.scoreData) {
            scores.push_back({{"Score", score.Score}});
        }
        array.push_back({{"id", progress.id}, {"index", progress.index}, {"scoreData", scores}});
    }
    GetWorld().Service<engine::Storage>().Encrypted().SetString(kStorageKey, array.dump());
}

int GlobalMissionManager::Step(int missionId, GlobalMissionType type) const {
    return GetWorld().Service<engine::Storage>().Encrypted().GetInt(StepKey(missionId, type));
}

bool GlobalMissionManager::MissionAvaiable(const GlobalMission& mission) const {
    // Steps count from 0: of 3 steps, 2 is still available and 3 is not. A mission without steps
    // compares with -1.
    return Step(mission.Id, mission.Type) <= static_cast<int>(mission.Data.size()) - 1;
}

void GlobalMissionManager::Register(int missionId) {
    const GlobalMission* mission = database ? database->GetData(missionId) : nullptr;
    if (!mission) {
        spdlog::warn("mission not found");
        return;
    }
    if (AlreadyOnMissionType(mission->Type)) {
        spdlog::warn("Already on mission Type");
        return;
    }
    if (AlreadyRegistred(*mission)) {
        spdlog::warn("Already registred");
        return;
    }
    if (!MissionAvaiable(*mission)) return;
    Register(*mission, Step(mission->Id, mission->Type));
}

// Makes none of the checks of the overload above, so its callers must keep to one mission per type
// themselves.
void GlobalMissionManager::Register(const GlobalMission& mission, int step) {
    GlobalMissionProgress progress;
    progress.id = mission.Id;
    Attach(progress, mission, step);
    data.push_back(std::move(progress));
    Save();
}

void GlobalMissionManager::DeRegister(int missionId) {
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (it->id == missionId) {
            data.erase(it);
            Save();
            // Erasing invalidates the iterator, so the loop has to end here.
            return;
        }
    }
}

const std::vector<const BaseReward*>* GlobalMissionManager::CompleteMission(
    int missionId, const std::function<void()>& /*callback*/) {
    const GlobalMission* mission = database ? database->GetData(missionId) : nullptr;
    if (!mission) {
        spdlog::warn("mission not found");
        return nullptr;
    }
    const GlobalMissionProgress* progress = GetProgress(missionId);
    if (!progress) {
        spdlog::warn("Progress not found");
        return nullptr;
    }
    // A looping mission keeps its step and can be taken again. Others move on by one, and past the
    // last step MissionAvaiable turns them down.
    if (!mission->Loop) {
        GetWorld().Service<engine::Storage>().Encrypted().SetInt(
            StepKey(mission->Id, mission->Type), Step(mission->Id, mission->Type) + 1);
    }
    // Taken from the mission record, not the entry, and read before DeRegister erases what
    // progress points at; the returned reward list stays usable after that.
    const GlobalInternalMission* step = mission->GetInternalData(progress->index);
    if (step) {
        for (const BaseReward* reward : step->Reward) {
            reward->Reward();
        }
    }
    DeRegister(missionId);
    return step ? &step->Reward : nullptr;
}

void GlobalMissionManager::InsertScore(const GlobalAPI::Character* /*character*/, const Map* map) {
    if (data.empty()) return;
    DefeatData defeat{currentCharacter ? currentCharacter() : nullptr, map};
    for (GlobalMissionProgress& progress : data) {
        const GlobalInternalMission* step = CurrentStep(progress);
        if (!step) continue;
        for (size_t i = 0; i < step->Objetive.size() && i < progress.scoreData.size(); ++i) {
            const BaseMissionObjetive& objective = *step->Objetive[i];
            // CurrentStep gave a step, so property is not null here.
            if (!objective.Validate(*progress.property, defeat)) continue;
            int& score = progress.scoreData[i].Score;
            // Goes up by one as far as the target: with a target of 3, 2 becomes 3 and 3 stays 3.
            // A higher stored score is brought down to 3.
            score = score < objective.Target() ? score + 1 : objective.Target();
        }
    }
    Save();
}

bool GlobalMissionManager::IsFinishedMission() const {
    for (const GlobalMissionProgress& progress : data) {
        if (IsFinished(progress)) return true;
    }
    return false;
}

bool GlobalMissionManager::IsFinishedMission(const GlobalMission& mission) const {
    if (!database || !database->GetData(mission.Id)) {
        spdlog::warn("Mission not found");
        return false;
    }
    const GlobalMissionProgress* progress = GetProgress(mission.Id);
    if (!progress) {
        spdlog::warn("Progress not found");
        return false;
    }
    return IsFinished(*progress);
}

const GlobalMissionProgress* GlobalMissionManager::GetMissionInProgress(
    GlobalMissionType type) const {
    for (const GlobalMissionProgress& progress : data) {
        if (progress.property && progress.property->Type == type) return &progress;
    }
    return nullptr;
}

const GlobalMissionProgress* GlobalMissionManager::GetProgress(int missionId) const {
    for (const GlobalMissionProgress& progress : data) {
        if (progress.id == missionId) return &progress;
    }
    return nullptr;
}

bool GlobalMissionManager::AlreadyOnMissionType(GlobalMissionType type) const {
    return GetMissionInProgress(type) != nullptr;
}

bool GlobalMissionManager::AlreadyRegistred(const GlobalMission& mission) const {
    return GetProgress(mission.Id) != nullptr;
}

void GlobalMissionManager::Update() {
    if (!GetWorld().GetInput().GetKeyDown(engine::Key::K)) return;
    // Validate receives the address of a default-constructed map here, not null.
    static const Map emptyMap;
    InsertScore(nullptr, &emptyMap);
}
