/*
 * Derives the level, badge index and bar progress from one experience total whenever asked, so the
 * total is the only value stored.
 */
#include "client/progression/experience_manager.h"

#include <cmath>
#include <cstdint>

#include "engine/storage.h"
#include "engine/world.h"

namespace {

// Level and badge both grow with the square root of the total.
int Scaled(const EasyTool::EasyInt& experience, float rate) {
    // The cast drops the fraction: a total of 400 gives 20 * 0.11 = 2.2, so level 2, and 20 *
    // 0.075 = 1.5, so badge 1.
    return static_cast<int>(std::sqrt(static_cast<float>(experience.GetValue())) * rate);
}

}  // namespace

void ExperienceManager::Load() {
    auto& store = GetWorld().Service<engine::Storage>().Encrypted();
    if (store.HasKey(kStorageKey)) experience.SetValue(store.GetInt(kStorageKey));
}

void ExperienceManager::Save() const {
    GetWorld().Service<engine::Storage>().Encrypted().SetInt(kStorageKey, experience.GetValue());
}

void ExperienceManager::IncreaseExperience(const EasyTool::EasyInt& amount) {
    experience.IncreaseValue(amount);
    Save();
}

int ExperienceManager::Level() const {
    return Scaled(experience, expRate.Get());
}

int ExperienceManager::Elo() const {
    return Scaled(experience, eloRate.Get());
}

int ExperienceManager::CalculeExperienceOnNextLevel(int level) {
    return (level + 1) * (level * 100 + 100);
}

float ExperienceManager::CalculeExperienceProgress(int level) const {
    // 64 bits, since 100 * l * l leaves the int range past level 4634. For level 2 and a total of
    // 650 the result is (650 - 400) / 500 = 0.5.
    int64_t l = level;
    int64_t band = 100 * (2 * l + 1);
    int64_t reached = experience.GetValue() - 100 * l * l;
    return static_cast<float>(static_cast<double>(reached) / static_cast<double>(band));
}
