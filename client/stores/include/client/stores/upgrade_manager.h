// The upgrade levels of the current character, turned into attribute bonuses for the
// attribute calculation, the store's panel and the respawn message.
#pragma once

#include <string>
#include <vector>

#include "client/records/attributes.h"
#include "client/records/upgrade.h"
#include "engine/component.h"

class UpgradeManager : public engine::Component {
public:
    const std::vector<const Upgrade*>& Database() const { return database; }
    const std::vector<UpgradeData>& GetUpgradeDataList() const { return upgradeData; }

    // Rebuilds the levels for a character: one entry per track, in track order. The
    // profile calls it whenever the current character changes.
    void Load(const std::string& characterId);
    const std::string& CharacterId() const { return characterId; }

    const UpgradeData* GetUpgradeData(AttributeType type) const;
    // The level, or 0 with "Fail to find upgradeData" in the log.
    int GetUpgradeValue(AttributeType type) const;
    // level x factor for every entry and every track of its type.
    std::vector<UpgradeFactor> GetUpgradeFactor() const;
    // The same list holding the bare levels; sent with the respawn request.
    std::vector<UpgradeFactor> GetUpgradeValue() const;
    // The factor of the first track of that type, or 0.
    float GetUpgradeFactor(AttributeType type) const;
    const Upgrade* GetUpgrade(AttributeType type) const;
    // One more level of that track for the loaded character, stored at once.
    void OnPurchase(AttributeType type);

    std::vector<const Upgrade*> database;
    std::vector<UpgradeData> upgradeData;

private:
    std::vector<UpgradeFactor> Factors(bool scaled) const;

    std::string characterId;
};
