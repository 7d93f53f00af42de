// What the fighter's rig and the store's flat preview share: the level they are drawn
// for, found in the customization database, and the elements built from a look.
#pragma once

#include <vector>

#include "client/appearance/customize_element.h"
#include "client/records/attributes.h"
#include "client/records/character_outfit_param.h"
#include "client/records/override_item.h"
#include "engine/component.h"
#include "engine/handle.h"

class CustomizationDatabase;

class CustomizeCharacterBase : public engine::Component {
public:
    // Awake takes the service hub's database when none was given.
    void UseDatabase(const CustomizationDatabase* database) { customDatabase = database; }

    // Keeps the level, race and kind and looks up the race's line of that kind and the
    // line's level. A race, line or level this build lacks leaves them empty (logged).
    void Init(int level, Race race, Transformation kind);
    // Rebuilds `elementData` from the look.
    void Configure(const std::vector<CharacterOutfitParam>& look);

    // The elements drawn by the last application.
    const std::vector<CustomizeElement>& ElementData() const { return IItemData; }
    // The level drawn; none when Init found no such level.
    const ::BaseAttribute* BaseAttribute() const { return _cProperty; }

    std::vector<CustomizeElement> IItemData;
    engine::Transform* parent = nullptr;  // the slots' parent; the component's object by default
    std::vector<CustomizeElement> elementData;
    int transformation = 0;
    Race raceType = Race::None;
    Transformation transformationType = Transformation::None;
    const TransformationProperty* _tProperty = nullptr;
    const ::BaseAttribute* _cProperty = nullptr;

protected:
    explicit CustomizeCharacterBase(RedrawOnTransformation redraw) : redraw_(redraw) {}
    void Awake() override;

    const CustomizationDatabase& Database() const;
    // The tint of drawn layer i of an element at the current level; none leaves it.
    std::optional<engine::Color> TintOf(const CustomizeElement& element, size_t i) const;
    // The override item of the current level, if its line has one for it.
    const OverrideItem* LevelOverrideItem() const;

    // The slot in use that a colour override of the level names, if any.
    template <class Slot>
    static Slot* OverriddenSlot(const std::vector<engine::Handle<Slot>>& slots,
                                const OverrideColorData& entry) {
        for (const auto& handle : slots) {
            Slot* slot = handle.Get();
            if (slot && slot->InUse() && slot->IsGroup(entry.Type, entry.Layer) &&
                slot->layerIndex == entry.LayerIndex) {
                return slot;
            }
        }
        return nullptr;
    }
    static engine::Color OverrideColor(const OverrideColorData& entry) {
        return entry.ColorDatabase ? entry.ColorDatabase->Get(entry.ColorIndex)
                                   : engine::Color::White();
    }

private:
    const CustomizationDatabase* customDatabase = nullptr;
    RedrawOnTransformation redraw_;
};
