/*
 * Draws one purchase control as an icon with a price, an icon alone or a plain text; each variant
 * ends in Show, which sets label and icon opacity together. Parts that are not present are
 * skipped.
 */
#include "client/stores/purchase_object.h"

#include "engine/button.h"
#include "engine/text.h"
#include "engine/ui_image.h"

void PurchaseObject::Configure(std::shared_ptr<engine::Sprite> icon, int price) {
    if (engine::UiImage* image = icon_image.Get()) image->sprite = std::move(icon);
    Show(std::to_string(price), 1);
}

void PurchaseObject::Configure(std::shared_ptr<engine::Sprite> icon) {
    if (engine::UiImage* image = icon_image.Get()) image->sprite = std::move(icon);
    Show({}, 1);
}

void PurchaseObject::Configure(std::string text) {
    if (engine::UiImage* image = icon_image.Get()) image->sprite = nullptr;
    Show(std::move(text), 0);
}

void PurchaseObject::EnableButton(bool arg) {
    if (engine::Button* b = button.Get()) b->interactable = arg;
}

void PurchaseObject::Clear() {
    // The sprite stays assigned and only turns transparent; a later Configure with an icon
    // restores alpha 1.
    Show({}, 0);
}

void PurchaseObject::Show(std::string text, float iconAlpha) {
    if (engine::Text* label = price_text.Get()) label->SetText(std::move(text));
    if (engine::UiImage* image = icon_image.Get()) image->color = {1, 1, 1, iconAlpha};
}
