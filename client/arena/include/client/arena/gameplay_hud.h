// The match HUD's small portrait of the local fighter, made of the portrait icons of the
// items it wears. Its slots are authored per item type and layer; a slot the current look
// does not cover goes for the rest of the match.
#pragma once

#include <vector>

#include "client/appearance/customize_element.h"
#include "engine/component.h"
#include "engine/handle.h"

class BaseAttribute;
class CustomizationDatabase;
class CustomizeCharacterSlot;

class GameplayHUD : public engine::Component {
public:
    // Awake takes the service hub's database when none was given.
    void UseDatabase(const CustomizationDatabase* database) { customDatabase = database; }

    // The fighter's level record, whose colour index tints transformation-coloured icons.
    void Init(const BaseAttribute* level) { _cProperty = level; }
    void Configure(const std::vector<CustomizeElement>& elements);

    std::vector<engine::Handle<CustomizeCharacterSlot>> slotData;
    const BaseAttribute* _cProperty = nullptr;

protected:
    void Awake() override;

private:
    void Draw(CustomizeCharacterSlot& slot, const CustomizeElement& element);

    const CustomizationDatabase* customDatabase = nullptr;
};
