/*
 * Works out a fighter's numbers and keeps its technique list. The race's base attributes are
 * stored first; ConfigureAttribute then applies the level's multiplier, the upgrades and the
 * outfit bonuses, and leaves the results in attributeData, which Slot reads by type. Upgrades or
 * bonuses stored after that count only once ConfigureAttribute runs again. The technique list is
 * built separately and needs the customization database to be set by then.
 */
#include "client/fighter/controller_attributes.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "base/check.h"
#include "client/frame/static_components.h"
#include "client/records/customization_database.h"
#include "client/stores/upgrade_manager.h"

ControllerAttributes::ControllerAttributes() {
    for (AttributeType type : kFighterSlotOrder) {
        attributeData.emplace_back(type, 0);
    }
}

float ControllerAttributes::Slot(AttributeType type) const {
    // The position comes from kFighterSlotOrder, not from a search of attributeData, so both must
    // keep the order the constructor gives them.
    size_t position = PositionOf(kFighterSlotOrder, type);
    // A template that authors fewer slots than the readers read is our own mistake.
    CHECK(position < attributeData.size());
    return attributeData[position].value;
}

void ControllerAttributes::Awake() {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub) return;
    // A database handed over earlier through UseDatabases wins; the hub fills in only what is
    // still null.
    if (!customDatabase) customDatabase = hub->CustomDatabase;
    if (!upgradeCatalogue) upgradeCatalogue = hub->upgradeManager.Get();
}

void ControllerAttributes::UseDatabases(const CustomizationDatabase* database,
                                        const UpgradeManager* upgrades) {
    customDatabase = database;
    upgradeCatalogue = upgrades;
}

void ControllerAttributes::ConfigureCustomCharacter(const RaceProperty& property, ::Race raceType,
                                                    Transformation transformationType) {
    raceProperty = &property;
    baseAttribute = property.attribute;
    race = raceType;
    transformation = transformationType;
}

// Matches by type, so the order of the source does not matter. A slot without an entry keeps its
// old value, and if a type is repeated the last entry wins.
void ControllerAttributes::TakeSlots(const std::vector<Attribute>& source) {
    for (Attribute& slot : attributeData) {
        for (const Attribute& entry : source) {
            if (entry.Type == slot.Type) slot.value = entry.value;
        }
    }
}

void ControllerAttributes::ConfigureAttribute(const BaseAttribute& multiplier) {
    JumpSpeed = baseAttribute.jumpSpeed;
    flyEnergyRate = baseAttribute.FlyEnergyRate();
    soulRate = baseAttribute.SoulRate();

    // Scaling a copy keeps baseAttribute as authored; otherwise each change of level would
    // multiply the result of the one before.
    std::vector<Attribute> working = baseAttribute.attributeData;
    // Multipliers pair with base entries by position, not by type, and base entries beyond the
    // shorter list stay unscaled.
    for (size_t i = 0; i < multiplier.attributeData.size() && i < working.size(); ++i) {
        working[i].value = multiplier.attributeData[i].Apply(working[i].value);
    }
    TakeSlots(working);

    for (Attribute& slot : attributeData) {
        for (const UpgradeFactor& upgrade : upgradeData) {
            if (upgrade.Type != slot.Type) continue;
            float factor = upgradeCatalogue ? upgradeCatalogue->GetUpgradeFactor(slot.Type) : 0;
            // Upgrades add to the already multiplied value: a slot at 2 with an upgrade Value of 3
            // and a factor of 0.1 ends at 2.3. Several upgrades of one type add up, and without a
            // catalogue they add nothing.
            slot.value += upgrade.Value * factor;
        }
        for (const AttributeProperty& bonus : additionalAttributeData) {
            if (bonus.type == slot.Type) slot.value += bonus.value.Get();
        }
    }
    // Taken last because the speed must include the multiplier, upgrades and bonuses applied
    // above.
    movementSpeed = AttributeSpeed();
}

// Takes the generic numbers as they stand, with no multiplier, upgrade or bonus on top.
void ControllerAttributes::ConfigureGenericAttribute(const CharacterAttribute& generic) {
    JumpSpeed = generic.jumpSpeed;
    flyEnergyRate = generic.FlyEnergyRate();
    soulRate = generic.SoulRate();
    TakeSlots(generic.attributeData);
    movementSpeed = AttributeSpeed();
}

void ControllerAttributes::ConfigureAdditionalAttributes(std::vector<AttributeProperty> bonus) {
    additionalAttributeData = std::move(bonus);
}

bool ControllerAttributes::ConfigureAdditionalAttributes(std::string_view upgradeJson) {
    try {
        // Parsing and conversion both finish before the assignment, so malformed JSON leaves the
        // earlier upgrades in place.
        upgradeData = nlohmann::json::parse(upgradeJson).get<std::vector<UpgradeFactor>>();
        return true;
    } catch (const std::exception& e) {
        spdlog::warn("upgrade data ignored: {}", e.what());
        return false;
    }
}

void ControllerAttributes::OnCombat(bool arg) {
    movementSpeed = arg ? AttributeCombatSpeed() : AttributeSpeed();
}

void ControllerAttributes::ConfigureTechnique(const std::vector<::TechniqueData>& list) {
    // Every configuration of a fighter builds the list anew.
    techniqueData.clear();
    // It points into techniqueData, so it would dangle once the list is cleared.
    techniqueObjectReference = nullptr;
    if (!customDatabase) {
        spdlog::warn("technique database missing");
        return;
    }
    // Settings come from the Human entry whatever race the fighter has, and are null when that
    // entry is missing.
    const RaceProperty* human = customDatabase->GetRace(::Race::Human);
    for (const ::TechniqueData& entry : list) {
        techniqueReference = customDatabase->GetTechnique(entry.techniqueId);
        if (!techniqueReference) {
            // Network data from another player may name a technique this build lacks.
            spdlog::warn("technique {} not found", entry.techniqueId);
            continue;
        }
        const CustomTechniqueSettings* settings =
            human ? human->GetTechniqueProperty(techniqueReference->configId) : nullptr;
        techniqueData.emplace_back(techniqueReference, settings, entry.techniqueColor);
    }
    // Taken once the list is complete: an element's address changes while the list grows.
    if (!techniqueData.empty()) techniqueObjectReference = &techniqueData.back();
}

TechniqueCustomObject* ControllerAttributes::GetTechnique(size_t index) {
    // The pointer holds only until the next ConfigureTechnique, which clears and refills the list.
    return index < techniqueData.size() ? &techniqueData[index] : nullptr;
}

TechniqueCustomObject* ControllerAttributes::GetTechnique(TechniqueDamageType type) {
    for (TechniqueCustomObject& technique : techniqueData) {
        const TechniqueProperty* asset = technique.Property()->techniqueProperty;
        if (asset && asset->damageType == type) return &technique;
    }
    return nullptr;
}

void ControllerAttributes::OverrideTechniqueColor(int colorIndex) {
    IsOverrideTechniqueColor = true;
    for (TechniqueCustomObject& technique : techniqueData) {
        technique.OverrideColor(colorIndex);
    }
}

void ControllerAttributes::OverrideTechniqueColor(const std::vector<::TechniqueData>& list) {
    IsOverrideTechniqueColor = false;
    for (size_t i = 0; i < techniqueData.size() && i < list.size(); ++i) {
        techniqueData[i].OverrideColor(list[i].techniqueColor);
    }
}
