// A fighter's numbers, derived from its race, current transformation level, bought
// upgrades and outfit bonus; and its technique list.
#pragma once

#include <string_view>
#include <vector>

#include "client/records/attributes.h"
#include "client/records/technique_data.h"
#include "client/techniques/technique_custom_object.h"
#include "engine/component.h"

class BasePlayerInstance;
class CustomizationDatabase;
class UpgradeManager;

class ControllerAttributes : public engine::Component {
public:
    static constexpr size_t kSlots = kFighterSlotOrder.size();

    ControllerAttributes();

    // The databases the calculations read; Awake takes them from the service hub when
    // they have not been given.
    void UseDatabases(const CustomizationDatabase* customDatabase,
                      const UpgradeManager* upgradeCatalogue);

    void ConfigureCustomCharacter(const RaceProperty& raceProperty, ::Race raceType,
                                  Transformation transformationType);
    void ConfigureAttribute(const BaseAttribute& multiplier);
    void ConfigureGenericAttribute(const CharacterAttribute& genericAttribute);
    void ConfigureAdditionalAttributes(std::vector<AttributeProperty> bonus);
    // The JSON array of {"Type","Value"} upgrade levels; false (logged, nothing changed)
    // when the text is not one.
    bool ConfigureAdditionalAttributes(std::string_view upgradeJson);
    void OnCombat(bool arg);
    // Replaces the technique list with one technique per known entry, in order.
    void ConfigureTechnique(const std::vector<::TechniqueData>& list);
    TechniqueCustomObject* GetTechnique(size_t index);
    TechniqueCustomObject* GetTechnique(TechniqueDamageType type);
    void OverrideTechniqueColor(int colorIndex);
    void OverrideTechniqueColor(const std::vector<::TechniqueData>& list);

    float AttributePower() const { return Slot(AttributeType::Power); }
    float AttributeDefense() const { return Slot(AttributeType::Defense); }
    float AttributeEnergy() const { return Slot(AttributeType::EnergyRate); }
    float AttributeSpeed() const { return Slot(AttributeType::Speed); }
    float AttributeCombatSpeed() const { return Slot(AttributeType::ComboSpeed); }
    float MovementSpeed() const { return movementSpeed; }
    float FlyEnergyRate() const { return flyEnergyRate; }
    float AttributeSP() const { return soulRate; }
    ::Race Race() const { return race; }
    Transformation TransformationType() const { return transformation; }
    const RaceProperty* GetRaceProperty() const { return raceProperty; }
    const std::vector<TechniqueCustomObject>& TechniqueData() const { return techniqueData; }

    BasePlayerInstance* _intance = nullptr;
    // The slots, one per entry of kFighterSlotOrder, in its order.
    std::vector<Attribute> attributeData;
    std::vector<UpgradeFactor> upgradeData;
    std::vector<AttributeProperty> additionalAttributeData;
    CharacterAttribute baseAttribute;
    ::Race race = ::Race::None;
    Transformation transformation = Transformation::None;
    float movementSpeed = 0;
    float flyEnergyRate = 0;
    float soulRate = 0;
    std::vector<float> JumpSpeed;
    float FlySpeed = 2;
    const RaceProperty* raceProperty = nullptr;
    std::vector<TechniqueCustomObject> techniqueData;
    const TechniqueCustomProperty* techniqueReference = nullptr;
    // The last technique built; none when the list is empty.
    const TechniqueCustomObject* techniqueObjectReference = nullptr;
    bool IsOverrideTechniqueColor = false;

protected:
    void Awake() override;

private:
    void TakeSlots(const std::vector<Attribute>& source);
    // The slot at the position of that type in kFighterSlotOrder.
    float Slot(AttributeType type) const;

    const CustomizationDatabase* customDatabase = nullptr;
    const UpgradeManager* upgradeCatalogue = nullptr;
};
