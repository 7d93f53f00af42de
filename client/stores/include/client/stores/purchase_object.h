// The price button of the item windows: a currency icon with the price, the rewarded-video
// icon alone, or a caption alone ("Equip").
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Button;
class Text;
class UiImage;
struct Sprite;
}  // namespace engine

class PurchaseObject : public engine::Component {
public:
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> price_text;
    engine::Handle<engine::UiImage> icon_image;

    // The price as a whole number beside the opaque icon.
    void Configure(std::shared_ptr<engine::Sprite> icon, int price);
    // The opaque icon without a text.
    void Configure(std::shared_ptr<engine::Sprite> icon);
    // The text alone: the icon cleared and transparent.
    void Configure(std::string text);
    void EnableButton(bool arg);
    // No text and a transparent icon; the icon's sprite stays.
    void Clear();

private:
    void Show(std::string text, float iconAlpha);
};
