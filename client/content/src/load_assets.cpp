// Palettes, effects, techniques, races and outfit items: the look and the fight.
#include <fmt/format.h>

#include "loader.h"

namespace content {

// Each palette is built in place in content_, because Register is given its address: with a local
// variable that address would be dead after the loop step.
void Loader::ParsePalettes(const Node& root) {
    for (const Node& node : root["palettes"].Items()) {
        ColorDatabase& palette = content_.palettes.emplace_back();
        palette.name = node["name"].String();
        for (const Node& color : node["data"].Items()) {
            palette.data.push_back(color.Color());
        }
        Register(palettes_, palette.name, &palette, node, "palette name");
    }
}

// Works in two passes over the same file. The effects are registered by name first, since the
// categories of effectDatabase name them and are resolved to pointers as they are read.
void Loader::ParseEffects(const Node& root) {
    for (const Node& node : root["effects"].Items()) {
        EffectProperty& effect = content_.effects.emplace_back();
        effect.name = node["name"].String();
        effect.type = node["type"].Enum<EffectType>();
        for (const Node& variant : node["data"].Items()) {
            effect.data.push_back({variant.String("icon", ""), variant["animation"].String()});
        }
        effect.coolDown = node.Float("coolDown", 0.5f);
        effect.soundEffect = node.String("soundEffect", "");
        if (auto offset = node.Find("offset")) effect.offset = offset->Vec2();
        Register(effects_, effect.name, &effect, node, "effect name");
    }
    for (const Node& node : root["effectDatabase"].Items()) {
        EffectData category;
        category.type = node["type"].Enum<EffectType>();
        for (const Node& name : node["data"].Items()) {
            // A name that does not resolve gives null and is left out, so the category holds no
            // null pointers.
            if (const EffectProperty* effect = Effect(name)) category.data.push_back(effect);
        }
        content_.effectDatabase.push_back(std::move(category));
    }
}

// Builds the technique assets first and registers each by name, then reads TechniqueDatabase,
// whose entries refer to those assets. configId is only stored here; CheckTechniques later
// compares it with the Human race's technique settings.
void Loader::ParseTechniques(const Node& root) {
    for (const Node& node : root["techniqueProperties"].Items()) {
        TechniqueProperty& technique = content_.techniqueProperties.emplace_back();
        technique.name = node["name"].String();
        technique.type = node["type"].Enum<TechniqueType>();
        technique.damageType = node["damageType"].Enum<TechniqueDamageType>();
        Node attributes = node["attributes"];
        technique.attributes = {attributes["speed"].Float(), attributes.Float("damage", 0)};
        Node collider = node["collider"];
        technique.collider.triggerOff = collider.Bool("triggerOff", false);
        technique.collider.ignoreGround = collider.Bool("ignoreGround", false);
        if (auto offset = collider.Find("offSet")) technique.collider.offSet = offset->Vec2();
        technique.collider.radius = collider["radius"].Float();
        // An optional block is touched only if present, so an absent explosionSettings, or an
        // absent position within it, leaves the defaults of TechniqueProperty in force.
        if (auto explosion = node.Find("explosionSettings")) {
            if (auto position = explosion->Find("position")) {
                technique.explosionSettings.position = position->Vec2();
            }
            if (auto offset = explosion->Find("playerOffset")) {
                technique.explosionSettings.playerOffset = offset->Vec2();
            }
            technique.explosionSettings.useScale = explosion->Bool("useScale", false);
        }
        // An empty list gets through here and is reported by CheckTechniques.
        for (const Node& art : node["artConfig"].Items()) {
            TechniqueArtProperty variant;
            variant.name = art.String("name", "");
            variant.baseSprite = art.String("baseSprite", "");
            variant.animation = art.String("animation", "");
            if (auto blast = art.Find("blastRenderer")) {
                variant.blastRenderer.sprite = blast->String("sprite", "");
                variant.blastRenderer.material = blast->String("material", "");
            }
            technique.artConfig.push_back(std::move(variant));
        }
        if (auto blast = node.Find("blastSettings")) {
            // Filled by position, so the order of the three values must follow the fields of the
            // struct; the same holds for settings and destroySettings below.
            technique.blastSettings = {blast->Float("startWidth", 0), blast->Float("endWidth", 0),
                                       blast->Float("startPositionX", 0)};
        }
        if (auto settings = node.Find("settings")) {
            technique.settings = {settings->Bool("move", false),
                                  settings->Bool("finishByCallback", false),
                                  settings->Bool("onGround", false)};
        }
        if (auto destroy = node.Find("destroySettings")) {
            technique.destroySettings = {destroy->Bool("Enable", false),
                                         destroy->Float("TimeToDestroy", 0),
                                         destroy->Bool("ShowExplosion", false)};
        }
        technique.soundEffect = node.String("soundEffect", "");
        technique.layer = node.Int("layer", 4);
        Register(techniques_, technique.name, &technique, node, "technique asset name");
    }
    for (const Node& node : root["TechniqueDatabase"].Items()) {
        TechniqueCustomProperty entry;
        entry.id = node["id"].Int();
        entry.configId = node["configId"].Int();
        entry.techniqueProperty = Technique(node["techniqueProperty"]);
        entry.animation = node["animation"].String();
        entry.icon = node.String("icon", "");
        content_.customDatabase.TechniqueDatabase.push_back(std::move(entry));
    }
    // Assigned by value, so customDatabase has a colour table of its own; without a palette it
    // stays as it was.
    if (const ColorDatabase* palette = OptionalPalette(root, "colorTechnique")) {
        content_.customDatabase.colorTechnique = *palette;
    }
}

void Loader::ParseRaces(const Node& root) {
    // If the palette does not resolve, the table stays unchanged and the races are read all the
    // same. CheckRaces later tests the colour indexes of the levels against this table.
    if (const ColorDatabase* palette = Palette(root["colorTransformation"])) {
        content_.customDatabase.colorTransformation = *palette;
    }
    for (const Node& node : root["raceDatabase"].Items()) {
        // The race is put together locally and moved in at the end, so a read that throws halfway
        // leaves no partial race in raceDatabase.
        RaceProperty race;
        race.type = node["type"].Enum<Race>();
        for (const Node& line : node["transformationData"].Items()) {
            TransformationProperty property;
            property.type = line["type"].Enum<Transformation>();
            for (const Node& level : line["multiplier"].Items()) {
                // Levels keep the order of the file, and that position is the level number: the
                // third entry is level 2, which overrideData below names by its index.
                property.multiplier.push_back(Level(level));
            }
            for (const Node& entry : line.Items("overrideData")) {
                // The index is not compared with the number of levels here; CheckRaces does that.
                property.overrideData.push_back({entry["index"].Int(), Override(entry["data"])});
            }
            race.transformationData.push_back(std::move(property));
        }
        for (const Node& entry : node.Items("techniqueData")) {
            CustomTechniqueSettings& settings = race.techniqueData.emplace_back();
            settings.id = entry["id"].Int();
            if (auto offset = entry.Find("offset")) settings.offset = offset->Vec2();
            settings.mp = entry["mp"].Float();
            settings.time = entry["time"].Float();
            // An absent effect and an explicit null both mean none; only another value is looked
            // up.
            if (auto effect = entry.Find("effect"); effect && !effect->Json().is_null()) {
                settings.effect = Effect(*effect);
            }
        }
        race.attribute = AttributeSet(node["attribute"]);
        race.genericAttribute = AttributeSet(node["genericAttribute"]);
        content_.customDatabase.raceDatabase.push_back(std::move(race));
    }
}

// Reads all sections first and resolves second pieces afterwards, since an item may name a piece
// of a section that stands later in the file. pendingOptional gets one list per section, in the
// same order, so one index fits both.
void Loader::ParseOutfit(const Node& root) {
    auto& sections = content_.customDatabase.Database;
    std::vector<std::vector<std::pair<Node, int>>> pendingOptional;
    for (const Node& node : root["Database"].Items()) {
        CustomizationDatabaseProperty& section = sections.emplace_back();
        section.Type = node["Type"].Enum<ItemType>();
        section.Layer = node["Layer"].Enum<ItemLayer>();
        section.isEnable = node.Bool("isEnable", true);
        auto& pending = pendingOptional.emplace_back();
        for (const Node& entry : node["Data"].Items()) {
            DatabaseItem& item = section.Data.emplace_back();
            item.id = entry["id"].Int();
            item.type = section.Type;
            item.item = OutfitItem(entry["item"], section.Type, section.Layer, item.id);
            for (const Node& optional : entry.Items("optionalData")) {
                // An index is kept rather than a pointer, as it stays right however Data grows.
                // With 3 items read so far, the current one has index 2.
                pending.emplace_back(optional, static_cast<int>(section.Data.size() - 1));
            }
        }
    }
    // Second pieces name items of the Layer2 section of the same type; the sections no
    // longer move, so pointers into them stay valid.
    for (size_t s = 0; s < sections.size(); ++s) {
        for (const auto& [node, index] : pendingOptional[s]) {
            DatabaseItem& item = sections[s].Data[index];
            // The lookup goes by the type of the item itself and by Layer2, so an id that exists
            // only under another type is reported.
            const ItemObject* piece =
                content_.customDatabase.GetDabaseItem(item.type, ItemLayer::Layer2, node.Int());
            if (!piece) {
                Report(node, fmt::format("no {} Layer2 item with id {}", EnumName(item.type),
                                         node.Int()));
            }
            item.optionalData.push_back(piece);
        }
    }
}

// The kind picks the concrete class and its own fields; the fields shared by all kinds are filled
// in afterwards through the base pointer.
void Loader::ParseItems(const Node& root) {
    for (const Node& node : root["itemDatabase"].Items()) {
        std::string kind = node["kind"].String();
        std::unique_ptr<BaseInventoryItem> item;
        if (kind == "HealthInventoryItem") {
            auto bean = std::make_unique<HealthInventoryItem>();
            bean->increaseLife = node.Bool("increaseLife", false);
            bean->lifeValue = node.Float("lifeValue", 0);
            bean->increaseMP = node.Bool("increaseMP", false);
            bean->mpValue = node.Float("mpValue", 0);
            bean->increaseST = node.Bool("increaseST", false);
            bean->stValue = node.Float("stValue", 0);
            bean->gameplayIcon = node.String("gameplayIcon", "");
            item = std::move(bean);
        } else if (kind == "OutfitInventoryItem") {
            auto powerUp = std::make_unique<OutfitInventoryItem>();
            // CheckItems later tests the section and colours of this override.
            powerUp->outfitData = Override(node["outfitData"]);
            for (const Node& bonus : node.Items("data")) {
                powerUp->data.push_back(Bonus(bonus));
            }
            item = std::move(powerUp);
        } else if (kind == "AttributeInventoryItem") {
            // No fields of its own are read for this kind, only the shared ones below.
            item = std::make_unique<AttributeInventoryItem>();
        } else {
            // Fail throws, so item is set from here on.
            node["kind"].Fail("unknown item kind \"" + kind + "\"");
        }
        item->id = node["id"].Int();
        item->type = node["type"].Enum<InventoryItemType>();
        item->name = node["name"].String();
        item->realDescription = node.String("realDescription", "");
        item->icon = node.String("icon", "");
        item->purchaseData = OptionalPurchase(node);
        // The raw pointers must be taken while item still owns the object, since the move two
        // lines down leaves it null. The object itself stays in place on the heap, so the pointer
        // in itemDatabase remains valid as long as content_.items keeps its owner.
        Register(items_, item->id, item.get(), node, "item id");
        content_.customDatabase.itemDatabase.push_back(item.get());
        content_.items.push_back(std::move(item));
    }
}

}  // namespace content
