/*
 * Turns outfit records into drawable elements and picks the tint of a drawn layer. BuildElements
 * makes two passes over the records, because a second piece is looked up inside the first piece of
 * its item type. Each piece found goes through AppendElement, which selects the look for the
 * level, race and transformation, and then MakeElement, which turns colour indexes into colours.
 * Pieces or looks that cannot be found are skipped, so the result may be shorter than the record
 * list.
 */
#include "client/appearance/customize_element.h"

#include <spdlog/spdlog.h>

#include "client/records/customization_database.h"

CustomizeElement MakeElement(const ItemProperty& look, const ColorDatabase* palette,
                             const std::vector<int>& colorIndexes, ItemType type, ItemLayer layer,
                             bool overrideRenderer) {
    CustomizeElement element;
    // Only the address is kept, so the look must outlive the element.
    element.ItemObject = &look;
    element.type = type;
    element.layer = layer;
    element.OverrideRenderer = overrideRenderer;
    element.ColorData.reserve(colorIndexes.size());
    for (int index : colorIndexes) {
        // A bad index is logged but still adds a colour, which keeps later colours at their
        // positions: without a palette, two indexes give two whites.
        if (!palette || !palette->Contains(index)) {
            spdlog::warn("outfit {} {}: colour {} is not in its palette", EnumName(type),
                         EnumName(layer), index);
        }
        element.ColorData.push_back(palette ? palette->Get(index) : engine::Color::White());
    }
    // Too few colours only logs, and the element is still returned: two colours for three drawn
    // layers warn, four for three do not.
    if (element.ColorData.size() < look.rendererData.size()) {
        spdlog::warn("outfit {} {}: {} colours for {} drawn layers", EnumName(type),
                     EnumName(layer), element.ColorData.size(), look.rendererData.size());
    }
    return element;
}

namespace {

void AppendElement(std::vector<CustomizeElement>& elements, const ItemObject& item,
                   const CharacterOutfitParam& record, int level, Race race, Transformation kind,
                   RedrawOnTransformation redraw) {
    const ItemProperty* look = item.GetItemProperty(level, race, kind);
    if (!look) {
        spdlog::warn("outfit {} {} item {}: no look for level {} of {}", EnumName(record.itemType),
                     EnumName(record.itemLayer), record.itemId, level, EnumName(kind));
        return;
    }
    // A look with colours of its own replaces the record's whole list; the two are not merged
    // entry by entry.
    const std::vector<int>& colors =
        look->overrideColorData.empty() ? record.itemColor : look->overrideColorData;
    // The renderer override needs both the caller's FromItem and the item's own flag.
    elements.push_back(
        MakeElement(*look, item.colorPallete, colors, record.itemType, record.itemLayer,
                    redraw == RedrawOnTransformation::FromItem && item.overrideOnTransformation));
}

}  // namespace

std::vector<CustomizeElement> BuildElements(const CustomizationDatabase& database,
                                            const std::vector<CharacterOutfitParam>& look,
                                            int level, Race race, Transformation kind,
                                            RedrawOnTransformation redraw) {
    std::vector<CustomizeElement> elements;
    std::vector<const DatabaseItem*> firstPieces;
    for (const CharacterOutfitParam& record : look) {
        if (record.itemLayer != ItemLayer::Layer1) continue;
        const CustomizationDatabaseProperty* section =
            database.GetDatabase(record.itemType, ItemLayer::Layer1);
        const DatabaseItem* entry = section ? section->GetData(record.itemId) : nullptr;
        if (!entry) {
            spdlog::info("outfit {} item {} not found", EnumName(record.itemType), record.itemId);
            continue;
        }
        // Kept before the look is checked, so a first piece without a look for this level can
        // still lead to its second piece.
        firstPieces.push_back(entry);
        AppendElement(elements, entry->item, record, level, race, kind, redraw);
    }
    // Starting only once the first pass is complete lets the records come in any order, and puts
    // second pieces after the first ones in the result.
    for (const CharacterOutfitParam& record : look) {
        if (record.itemLayer != ItemLayer::Layer2) continue;
        const DatabaseItem* first = CustomizationDatabase::GetElement(firstPieces, record.itemType);
        if (!first) continue;
        const ItemObject* piece = first->GetOptionalData(record.itemId);
        if (!piece) {
            spdlog::info("outfit {} second piece {} not found", EnumName(record.itemType),
                         record.itemId);
            continue;
        }
        AppendElement(elements, *piece, record, level, race, kind, redraw);
    }
    return elements;
}

// An empty result means that no colour is chosen here, which is different from white. A
// transformation tint without a level record falls back to white.
std::optional<engine::Color> LayerTint(ColorType type, const CustomizeElement& element, size_t i,
                                       const CustomizationDatabase& database,
                                       const BaseAttribute* level) {
    switch (type) {
        case ColorType::UserChoice:
            return element.ColorAt(i);
        case ColorType::Transformation:
            return level ? database.ColorTransformation().Get(level->transformationColorIndex)
                         : engine::Color::White();
        case ColorType::None:
            return engine::Color::White();
        case ColorType::RaceSettings:
            return std::nullopt;
    }
    return std::nullopt;
}
