/*
 * Draws the portrait on the HUD by matching its slots to the elements of a look. Awake fetches the
 * colour database from the hub unless one is already set. Configure drops the slots the look does
 * not cover and passes each matching pair to Draw, which sets the icon, rectangle and tint and
 * requires the database to be there.
 */
#include "client/arena/gameplay_hud.h"

#include "base/check.h"
#include "client/appearance/customize_character_slot.h"
#include "client/frame/static_components.h"
#include "client/records/customization_database.h"
#include "engine/sprite_library.h"
#include "engine/world.h"

void GameplayHUD::Awake() {
    if (customDatabase) return;
    if (StaticComponents* hub = StaticComponents::instance.Get()) {
        customDatabase = hub->CustomDatabase;
    }
}

void GameplayHUD::Configure(const std::vector<CustomizeElement>& elements) {
    // Runs backwards so that an erase shifts only entries already visited. Dead handles are erased
    // too, which is why the loop below can dereference without a check.
    for (size_t i = slotData.size(); i-- > 0;) {
        CustomizeCharacterSlot* slot = slotData[i].Get();
        if (slot && CoversGroup(elements, slot->type, slot->layer)) continue;
        if (slot) slot->EnableIcon(false);
        slotData.erase(slotData.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const auto& handle : slotData) {
        CustomizeCharacterSlot& slot = *handle.Get();
        for (const CustomizeElement& element : elements) {
            // When several elements share the slot's type, each is drawn in turn and the icon and
            // rectangle of the last one remain.
            if (element.type == slot.type) Draw(slot, element);
        }
    }
}

void GameplayHUD::Draw(CustomizeCharacterSlot& slot, const CustomizeElement& element) {
    const ItemInterface& portrait = element.ItemObject->gameplayUI;
    slot.EnableIcon(true);
    slot.ConfigureIcon(portrait.icon.empty()
                           ? nullptr
                           : engine::SpriteLibrary::Of(GetWorld()).Find(portrait.icon));
    slot.ConfigureRect(portrait.rect);
    // The element's first colour, the level's transformation colour, white, or left alone.
    CHECK(customDatabase != nullptr);
    if (auto tint = LayerTint(portrait.OverrideType, element, 0, *customDatabase, _cProperty)) {
        slot.ConfigureColor(*tint);
    }
}
