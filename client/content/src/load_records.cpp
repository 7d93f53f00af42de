// Records that several files share: prices, looks, outfit items, override items,
// attribute sets and transformation levels.
#include "loader.h"

namespace content {

// Reads a price record whose keys all have defaults: an empty object gives a locked thing of the
// Default purchase type, costing 0 in Yellow coins.
GlobalPurchaseData Loader::Purchase(const Node& node) {
    GlobalPurchaseData purchase;
    purchase.defaultUnlocked = node.Bool("defaultUnlocked", false);
    purchase.PurchaseType = node.Enum("PurchaseType", GlobalPurchaseType::Default);
    purchase.IAPKey = node.String("IAPKey", "");
    purchase.Type = node.Enum("Type", CoinType::Yellow);
    int price = node.Int("Price", 0);
    // Checked on the plain number before it goes into the wrapped Price field; 0 is a valid price.
    if (price < 0) node["Price"].Fail("a price is not negative");
    purchase.Price.SetValue(price);
    return purchase;
}

// Accepts the record under either of two keys, and "purchaseData" wins when both are present.
GlobalPurchaseData Loader::OptionalPurchase(const Node& parent) {
    auto member = parent.Find("purchaseData");
    if (!member) member = parent.Find("purchaseSettings");
    if (member) return Purchase(*member);
    GlobalPurchaseData owned;
    // No record at all means unlocked from the start. This is the opposite of a record that is
    // present but lacks "defaultUnlocked", which Purchase reads as locked.
    owned.defaultUnlocked = true;
    return owned;
}

namespace {

CustomRectData Rect(const Node& node) {
    return {node["pos"].Vec2(), node["sizeDelta"].Vec2()};
}

}  // namespace

// Reads one appearance. It serves both the level looks of outfit items and the override items, so
// a change here affects both.
ItemProperty Loader::Look(const Node& node) {
    ItemProperty look;
    look.IgnoreAnimator = node.Bool("IgnoreAnimator", false);
    // A look that does not mention this key is active, whereas IgnoreAnimator is off when absent.
    look.activeObject = node.Bool("activeObject", true);
    if (auto ui = node.Find("gameplayUI")) {
        look.gameplayUI.icon = ui->String("icon", "");
        // The rect is set only when present; otherwise the field keeps the value it was
        // constructed with. The layers' uiData below works the same way.
        if (auto rect = ui->Find("rect")) look.gameplayUI.rect = Rect(*rect);
        look.gameplayUI.OverrideType = ui->Enum("OverrideType", ColorType::UserChoice);
    }
    // The layers are appended in the order of the file, each with its own relevance and layer
    // index.
    for (const Node& layer : node["rendererData"].Items()) {
        ItemRendererProperty renderer;
        renderer.icon = layer.String("icon", "");
        renderer.relevance = layer["relevance"].Int();
        renderer.layerIndex = layer.Int("layerIndex", 0);
        renderer.animation = layer["animation"].String();
        if (auto rect = layer.Find("uiData")) renderer.uiData = Rect(*rect);
        renderer.overrideType = layer.Enum("overrideType", ColorType::UserChoice);
        // The record is moved to spare copying its strings; the next pass starts with a fresh one.
        look.rendererData.push_back(std::move(renderer));
    }
    if (auto colors = node.Find("overrideColorData")) look.overrideColorData = colors->IntList();
    return look;
}

// Builds the look of one item level as one of two subclasses, chosen by which key is present. If
// both are there, "single" is used and "multiple" is not read.
std::shared_ptr<const BaseItemProperty> Loader::LevelLook(const Node& node) {
    if (auto single = node.Find("single")) {
        auto property = std::make_shared<SingleItemProperty>();
        property->data = Look(*single);
        return property;
    }
    if (auto multiple = node.Find("multiple")) {
        auto property = std::make_shared<MultipleItemProperty>();
        for (const Node& entry : multiple->Items()) {
            // Each entry ties a look to a transformation, so one level can hold several
            // appearances.
            property->data.push_back(
                {entry["type"].Enum<Transformation>(), Look(entry["property"])});
        }
        return property;
    }
    // There is no return after this line: the function relies on Fail not returning when neither
    // key is found.
    node.Fail("a look is {\"single\": {...}} or {\"multiple\": [...]}");
}

// The type, layer and id come from the caller and are not read from the node; the node supplies
// the rest.
ItemObject Loader::OutfitItem(const Node& node, ItemType type, ItemLayer layer, int id) {
    ItemObject item;
    item.id = id;
    item.type = type;
    item.layer = layer;
    item.icon = node.String("icon", "");
    item.description = node.String("description", "");
    item.purchaseData = OptionalPurchase(node);
    // The position in the list is the level: the first entry is the look at level 0, the second at
    // level 1. Reordering the entries in the file would change which level gets which look.
    for (const Node& level : node["data"].Items()) {
        item.data.push_back(LevelLook(level));
    }
    if (item.data.empty()) node["data"].Fail("an item has at least its level-0 look");
    item.colorPallete = Palette(node["colorPallete"]);
    item.overrideOnTransformation = node.Bool("overrideOnTransformation", false);
    return item;
}

OverrideItem Loader::Override(const Node& node) {
    OverrideItem item;
    item.type = node["type"].Enum<ItemType>();
    item.layer = node["layer"].Enum<ItemLayer>();
    // An explicit null counts the same as a missing key: the item then carries no look of its own
    // and may still change colours. A present look is written bare here, without the "single"
    // wrapper that LevelLook expects.
    if (auto property = node.Find("property"); property && !property->Json().is_null()) {
        SingleItemProperty single;
        single.data = Look(*property);
        item.property = std::move(single);
    }
    item.colorPallete = OptionalPalette(node, "colorPallete");
    if (auto colors = node.Find("colorData")) item.colorData = colors->IntList();
    return item;
}

// Builds a set of attributes as pairs of type and value. Jump speeds are read unconditionally
// here, while Level treats them as optional.
CharacterAttribute Loader::AttributeSet(const Node& node) {
    CharacterAttribute set;
    for (const Node& entry : node["attributeData"].Items()) {
        set.attributeData.emplace_back(entry["Type"].Enum<AttributeType>(), entry["value"].Float());
    }
    set.jumpSpeed = node["jumpSpeed"].FloatList();
    return set;
}

// Reads one transformation level: its attribute changes, its display info and its colour
// overrides.
BaseAttribute Loader::Level(const Node& node) {
    BaseAttribute level;
    for (const Node& entry : node["attributeData"].Items()) {
        // Unlike in AttributeSet, an entry names no attribute type, only an operation and an
        // operand that is 0 when absent. Entries keep their order in the file.
        level.attributeData.push_back({entry["math"].Enum<CustomMath>(), entry.Float("value", 0)});
    }
    Node info = node["info"];
    level.info.name = info["name"].String();
    level.info.description = info.String("description", "");
    level.info.icon = info.String("icon", "");
    level.info.transformationId = info["transformationId"].Int();
    // An override picks out a colour by item type, layer, layer index and colour index; only the
    // layer index may be left out, and it is then 0.
    for (const Node& entry : node.Items("overrideColor")) {
        OverrideColorData color;
        color.Type = entry["Type"].Enum<ItemType>();
        color.Layer = entry["Layer"].Enum<ItemLayer>();
        color.LayerIndex = entry.Int("LayerIndex", 0);
        color.ColorIndex = entry["ColorIndex"].Int();
        color.ColorDatabase = Palette(entry["ColorDatabase"]);
        level.overrideColor.push_back(color);
    }
    // Without this key the level keeps the jump speeds it was constructed with.
    if (auto jumps = node.Find("jumpSpeed")) level.jumpSpeed = jumps->FloatList();
    level.transformationColorIndex = node.Int("transformationColorIndex", 0);
    level.techniqueColorIndex = node.Int("techniqueColorIndex", 0);
    level.overrideTechniqueColor = node.Bool("overrideTechniqueColor", false);
    level.overrideAuraColor = node.Bool("overrideAuraColor", false);
    level.requireLicense = node.Bool("requireLicense", false);
    return level;
}

// Only the name may be missing, and it then becomes an empty string; the attribute type and the
// amount are read without a default.
AttributeProperty Loader::Bonus(const Node& node) {
    AttributeProperty bonus;
    bonus.name = node.String("name", "");
    bonus.type = node["type"].Enum<AttributeType>();
    bonus.value = node["value"].Float();
    return bonus;
}

}  // namespace content
