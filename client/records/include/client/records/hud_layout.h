// The in-match HUD as authored: where the name, the portrait, the bars and the item buttons
// sit, which on-screen controls carry the transformation and technique pictures, and the
// keys and pad inputs that press the item buttons.
#pragma once

#include <string>
#include <vector>

#include "client/records/item_enums.h"
#include "client/records/key_bindings.h"
#include "client/records/match_rules.h"
#include "client/records/on_screen_control.h"
#include "engine/math.h"

// A rectangle kept to a corner or edge of the screen ((0, 0) bottom left), its centre's offset
// from there and its size, in canvas units of a 1920x1080 screen.
struct HudPlace {
    engine::Vec2 anchor;
    engine::Vec2 position;
    engine::Vec2 size{100, 100};
};

struct HudBarLayout {
    HudPlace place;
    std::string frame;       // sprite behind the fill
    std::string fill;        // sprite drawn filled from the left
    engine::Vec2 fillInset;  // the fill's margin inside the frame, on each side
    // The fill is value / factor; a new fighter's bar shows defaultValue.
    float factor = 1;
    float defaultValue = 1;
};

struct HudPortraitSlot {
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
};

// A picture laid over an on-screen control, inset from its edges; the control's text label
// gives way to it.
struct HudButtonPicture {
    ScreenControl control = ScreenControl::Technique;
    float inset = 0;
};

struct HudItemButton {
    HudPlace place;
    std::string background;
    std::vector<engine::Key> keys;
    std::vector<PadInput> pad;
};

// The arena's event log and match chat: each a column of labels growing downwards from its
// place's top, the chat button, and the line that shows what is being typed.
struct ArenaChatLayout {
    HudPlace log;
    HudPlace chat;
    int fontSize = 26;
    float lineHeight = 34;
    HudPlace button;
    std::string buttonBackground;
    std::string buttonIcon;
    float buttonInset = 0;
    HudPlace typing;
    std::vector<engine::Key> openKeys;
};

// The kill banner: the currency's picture, the message and the amount.
struct KillBannerLayout {
    HudPlace place;
    std::string background;
    HudPlace icon;
    HudPlace message;
    HudPlace value;
    int fontSize = 40;
    float showSeconds = 1.5f;
};

struct HudLayout {
    int canvasOrder = 0;
    HudPlace name;
    int nameFontSize = 32;
    HudPlace portrait;
    std::string portraitFrame;
    // In drawing order, lowest first.
    std::vector<HudPortraitSlot> portraitSlots;
    HudBarLayout health;
    HudBarLayout energy;
    HudBarLayout soul;
    HudButtonPicture transformationButton{ScreenControl::Transformation, 0};
    std::vector<SpriteAlternative> transformationPictures;
    HudButtonPicture techniqueButton{ScreenControl::Technique, 0};
    HudItemButton useItem;
    HudItemButton switchItem;
    float itemInset = 0;
    std::string itemDefaultIcon;  // the use button's picture while there is no item
    std::string switchIcon;
    ArenaChatLayout chat;
    KillBannerLayout killBanner;
};
