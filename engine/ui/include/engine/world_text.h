// A text label in the world, centred on its object and always upright (a mirrored or
// turned parent does not turn it): a fighter's name over its head. Colour markup as in
// UI texts.
#pragma once

#include <string>

#include "engine/handle.h"
#include "engine/renderer.h"
#include "engine/text.h"

namespace engine {

class WorldText : public Renderer {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    float characterSize = 0.12f;  // world units from one line to the next, about
    Color color = Color::White();
    FontStyle fontStyle = FontStyle::Bold;

    void Draw(DrawContext& context) override;

protected:
    void Awake() override;

private:
    std::string text_;
    // Lays the text out with the world's fonts; outside every canvas, so the UI never
    // draws it itself.
    Handle<Text> layout_;
};

}  // namespace engine
