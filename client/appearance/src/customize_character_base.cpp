/*
 * Resolves a character's data for both rigs, the fighter's and the store's preview. Init looks up
 * the records for a race, kind and level, and Configure turns an outfit into elements for them, so
 * Init must come first. Drawing is left to the derived rigs.
 */
#include "client/appearance/customize_character_base.h"

#include <spdlog/spdlog.h>

#include "base/check.h"
#include "client/frame/static_components.h"
#include "client/records/customization_database.h"
#include "engine/game_object.h"

void CustomizeCharacterBase::Awake() {
    if (!parent) parent = &GetTransform();
    // A database set beforehand wins over the shared one.
    if (customDatabase) return;
    if (StaticComponents* hub = StaticComponents::instance.Get()) {
        customDatabase = hub->CustomDatabase;
    }
}

const CustomizationDatabase& CustomizeCharacterBase::Database() const {
    CHECK(customDatabase != nullptr);
    return *customDatabase;
}

void CustomizeCharacterBase::Init(int level, Race race, Transformation kind) {
    transformation = level;
    raceType = race;
    transformationType = kind;
    const RaceProperty* raceRecord = Database().GetRace(race);
    _tProperty = raceRecord ? raceRecord->GetTransformationProperty(kind) : nullptr;
    // A missing race or kind passes null down to here. The rig carries on without a level record,
    // and so without that level's colour overrides.
    _cProperty = _tProperty ? _tProperty->GetMultipler(level) : nullptr;
    if (!_cProperty) {
        spdlog::warn("rig: no level {} of {} {}", level, EnumName(race), EnumName(kind));
    }
}

void CustomizeCharacterBase::Configure(const std::vector<CharacterOutfitParam>& look) {
    elementData =
        BuildElements(Database(), look, transformation, raceType, transformationType, redraw_);
}

std::optional<engine::Color> CustomizeCharacterBase::TintOf(const CustomizeElement& element,
                                                            size_t i) const {
    // The tint rule belongs to the single renderer, so layers of one element can differ. The index
    // must be below RendererCount.
    return LayerTint(element.ItemObject->rendererData[i].overrideType, element, i, Database(),
                     _cProperty);
}

const OverrideItem* CustomizeCharacterBase::LevelOverrideItem() const {
    if (!_tProperty || !_tProperty->IsOverride()) return nullptr;
    const OverrideItemData* entry = _tProperty->GetOverrideData(transformation);
    // Null means that the level overrides nothing, whereas an item without a property tells the
    // rig to hide the part. The pointer refers to the record itself, so the caller does not own
    // it.
    return entry ? &entry->data : nullptr;
}
