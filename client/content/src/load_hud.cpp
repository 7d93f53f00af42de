// hud.json: the in-match HUD's layout.
#include "client/records/hud_layout.h"
#include "loader.h"

namespace content {

namespace {

// Takes the layout of one element from whichever node it is handed, so a caller can pass a node
// that also holds other keys, as ReadBar and ReadItemButton do.
HudPlace ReadPlace(const Node& node) {
    HudPlace place;
    place.anchor = node["anchor"].Vec2();
    place.position = node["position"].Vec2();
    place.size = node["size"].Vec2();
    // The test is negated so that a NaN fails too, since a comparison with NaN is false. Both
    // sides must be positive: a size of (120, 0) is refused just like (0, 0).
    if (!(place.size.x > 0 && place.size.y > 0)) node["size"].Fail("a HUD element has a size");
    return place;
}

HudBarLayout ReadBar(const Node& node) {
    // The values are matched to the fields of HudBarLayout by position, so reordering that struct
    // means reordering this list. A braced list is evaluated from left to right, so the place is
    // read and checked before the bar's own keys.
    HudBarLayout bar{ReadPlace(node),        node["frame"].String(),
                     node["fill"].String(),  node["fillInset"].Vec2(),
                     node["factor"].Float(), node["defaultValue"].Float()};
    if (!(bar.factor > 0)) node["factor"].Fail("a bar's factor is above 0");
    return bar;
}

// The picture goes on a control of controls.json, which is read first.
HudButtonPicture ReadPicture(const Node& node, const std::vector<OnScreenControl>& controls) {
    // The control is stored as its enum value, and that value is what the search below compares.
    HudButtonPicture picture{node["control"].Enum<ScreenControl>(), node["inset"].Float()};
    bool built = false;
    // The loop looks for one match and keeps no pointer into the list. With an empty list nothing
    // matches, so the picture is refused; that is why the controls have to be loaded beforehand.
    for (const OnScreenControl& control : controls) {
        built = built || control.control == picture.control;
    }
    if (!built) node["control"].Fail("no such on-screen control in controls.json");
    return picture;
}

// Reads the "keys" list of the given node and keeps the order of the file. One unknown name
// refuses the whole list instead of being skipped.
std::vector<engine::Key> ReadKeys(const Node& node) {
    std::vector<engine::Key> keys;
    for (const Node& key : node.Items("keys")) {
        auto parsed = KeyFromName(key.String());
        if (!parsed) key.Fail("unknown key \"" + key.String() + "\"");
        // The dereference relies on Fail not returning: an unknown name must never get this far,
        // as `parsed` would be empty.
        keys.push_back(*parsed);
    }
    return keys;
}

HudItemButton ReadItemButton(const Node& node) {
    // The last field starts as an empty list and is filled by the loop below, because pad inputs
    // go through their own name table while the keyboard keys come ready from ReadKeys.
    HudItemButton button{ReadPlace(node), node["background"].String(), ReadKeys(node), {}};
    for (const Node& input : node.Items("pad")) {
        auto parsed = PadInputFromName(input.String());
        if (!parsed) input.Fail("unknown pad input \"" + input.String() + "\"");
        button.pad.push_back(*parsed);
    }
    return button;
}

// Gathers four places from nested nodes: the log, the chat, its button and the typing field. Each
// goes through ReadPlace, so a missing extent in one of them refuses the file.
ArenaChatLayout ReadChat(const Node& node) {
    ArenaChatLayout chat;
    chat.log = ReadPlace(node["log"]);
    chat.chat = ReadPlace(node["chat"]);
    chat.fontSize = node["fontSize"].Int();
    chat.lineHeight = node["lineHeight"].Float();
    if (!(chat.lineHeight > 0)) node["lineHeight"].Fail("a line is higher than 0");
    // The "button" node is both a place and the holder of the button's pictures and inset, so the
    // three lines after this one read from the same node.
    chat.button = ReadPlace(node["button"]);
    chat.buttonBackground = node["button"]["background"].String();
    chat.buttonIcon = node["button"]["icon"].String();
    chat.buttonInset = node["button"]["inset"].Float();
    chat.typing = ReadPlace(node["typing"]);
    // The keys come from the chat node itself, not from its "button" node.
    chat.openKeys = ReadKeys(node);
    return chat;
}

KillBannerLayout ReadKillBanner(const Node& node) {
    KillBannerLayout banner;
    // The banner's own place lies directly in the node, while the icon, message and value have
    // nested nodes with places of their own.
    banner.place = ReadPlace(node);
    banner.background = node["background"].String();
    banner.icon = ReadPlace(node["icon"]);
    banner.message = ReadPlace(node["message"]);
    banner.value = ReadPlace(node["value"]);
    banner.fontSize = node["fontSize"].Int();
    banner.showSeconds = node["showSeconds"].Float();
    // Zero is refused as well as negative values, and the negated form also catches a NaN.
    if (!(banner.showSeconds > 0)) node["showSeconds"].Fail("the banner shows for some time");
    return banner;
}

}  // namespace

// Fills content_.hud section by section. It reads content_.onScreenControls to check the button
// pictures, so ParseControls has to run before it.
void Loader::ParseHud(const Node& root) {
    HudLayout& hud = content_.hud;
    hud.canvasOrder = root["canvasOrder"].Int();
    hud.name = ReadPlace(root["name"]);
    hud.nameFontSize = root["name"]["fontSize"].Int();
    const Node portrait = root["portrait"];
    hud.portrait = ReadPlace(portrait);
    hud.portraitFrame = portrait["frame"].String();
    // Emptied first because the loop appends: reading the file a second time replaces the slots
    // instead of doubling them.
    hud.portraitSlots.clear();
    for (const Node& slot : portrait.Items("slots")) {
        hud.portraitSlots.push_back(
            {slot["type"].Enum<ItemType>(), slot["layer"].Enum<ItemLayer>()});
    }
    const Node bars = root["bars"];
    hud.health = ReadBar(bars["health"]);
    hud.energy = ReadBar(bars["energy"]);
    hud.soul = ReadBar(bars["soul"]);
    const Node transformation = root["transformation"];
    // The same node names the control that carries the picture and holds the "pictures" list read
    // below.
    hud.transformationButton = ReadPicture(transformation, content_.onScreenControls);
    hud.transformationPictures.clear();
    for (const Node& picture : transformation.Items("pictures")) {
        hud.transformationPictures.push_back(
            {picture["icon"].String(), picture["alternative"].Enum<Alternative>()});
    }
    // Checked against the same control list as the transformation button, so a technique picture
    // for a control that is not there is refused too.
    hud.techniqueButton = ReadPicture(root["technique"], content_.onScreenControls);
    const Node items = root["items"];
    // Both item buttons have the same shape, while the inset and the icons after them are read
    // once from the enclosing node.
    hud.useItem = ReadItemButton(items["use"]);
    hud.switchItem = ReadItemButton(items["switch"]);
    hud.itemInset = items["inset"].Float();
    hud.itemDefaultIcon = items["defaultIcon"].String();
    hud.switchIcon = items["switchIcon"].String();
    hud.chat = ReadChat(root["chat"]);
    hud.killBanner = ReadKillBanner(root["killBanner"]);
}

}  // namespace content
