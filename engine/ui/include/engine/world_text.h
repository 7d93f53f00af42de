// A text label in the world, centred on its object and always upright (a mirrored or
// turned parent does not turn it): a fighter's name over its head. Colour markup as in
// UI texts.
#pragma once

#include <string>

#include "engine/renderer.h"
#include "engine/text.h"

namespace engine {

class WorldText : public Renderer {
public:
    const std::string& GetText() const { return label_.GetText(); }
    void SetText(std::string text) { label_.SetText(std::move(text)); }

    float characterSize = 0.12f;  // world units from one line to the next, about
    Color color = Color::White();
    FontStyle fontStyle = FontStyle::Bold;

    void Draw(DrawContext& context) override;

private:
    Text label_;  // lays the text out; never attached to an object
};

}  // namespace engine
