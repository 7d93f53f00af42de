/*
 * Keeps the upgrade levels of one character in memory, backed by the encrypted store. Load reads
 * one level per track in `database` and has to run before levels are queried or bought, since the
 * other methods search the list it builds. OnPurchase raises a level in the store and in that
 * list, so later queries see it without another Load.
 */
#include "client/stores/upgrade_manager.h"

#include <spdlog/spdlog.h>

#include "engine/storage.h"
#include "engine/world.h"

void UpgradeManager::Load(const std::string& id) {
    characterId = id;
    // Rebuilding the list invalidates pointers that GetUpgradeData returned earlier.
    upgradeData.clear();
    auto& store = GetWorld().Service<engine::Storage>().Encrypted();
    for (const Upgrade* track : database) {
        // The store key is the track's key followed by the character id, so each character has its
        // own levels. OnPurchase must build it the same way.
        upgradeData.emplace_back(track->Type, store.GetInt(track->Key + id));
    }
}

const UpgradeData* UpgradeManager::GetUpgradeData(AttributeType type) const {
    for (const UpgradeData& entry : upgradeData) {
        if (entry.Type == type) return &entry;
    }
    return nullptr;
}

int UpgradeManager::GetUpgradeValue(AttributeType type) const {
    if (const UpgradeData* entry = GetUpgradeData(type)) return entry->Value;
    spdlog::warn("Fail to find upgradeData");
    return 0;
}

std::vector<UpgradeFactor> UpgradeManager::Factors(bool scaled) const {
    std::vector<UpgradeFactor> factors;
    for (const UpgradeData& entry : upgradeData) {
        for (const Upgrade* track : database) {
            if (track->Type != entry.Type) continue;
            float level = static_cast<float>(entry.Value);
            // At level 3 with a factor of 0.5, the scaled result is 1.5 and the unscaled one is 3.
            factors.emplace_back(entry.Type, scaled ? level * track->factor : level);
        }
    }
    return factors;
}

std::vector<UpgradeFactor> UpgradeManager::GetUpgradeFactor() const {
    return Factors(true);
}

std::vector<UpgradeFactor> UpgradeManager::GetUpgradeValue() const {
    return Factors(false);
}

float UpgradeManager::GetUpgradeFactor(AttributeType type) const {
    const Upgrade* track = GetUpgrade(type);
    // The factor for a single level, whatever level is owned; 0 for a type without a track.
    return track ? track->factor : 0.0f;
}

const Upgrade* UpgradeManager::GetUpgrade(AttributeType type) const {
    for (const Upgrade* track : database) {
        if (track->Type == type) return track;
    }
    return nullptr;
}

void UpgradeManager::OnPurchase(AttributeType type) {
    const Upgrade* track = GetUpgrade(type);
    if (!track) {
        spdlog::warn("Fail to find upgrade");
        return;
    }
    auto* entry = const_cast<UpgradeData*>(GetUpgradeData(type));
    if (!entry) {
        spdlog::warn("Fail to find upgradeData");
        return;
    }
    auto& store = GetWorld().Service<engine::Storage>().Encrypted();
    const std::string key = track->Key + characterId;
    // Counts up from the stored level, not the one in memory: a stored 2 becomes 3 in both places.
    int level = store.GetInt(key) + 1;
    store.SetInt(key, level);
    entry->OverrideValue(level);
}
