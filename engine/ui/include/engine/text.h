// A UI text label: font size in canvas units, colour, alignment, word wrapping, colour
// markup. Laid out once per change and drawn from cached glyph textures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextOverflow { Wrap, Overflow };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize = 24;
    FontStyle fontStyle = FontStyle::Regular;
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextOverflow overflow = TextOverflow::Wrap;
    bool richText = true;
    float lineSpacing = 1;

    void Draw(UiDrawContext& context) override;

    // A piece of one colour on one line, placed from the rectangle's top left in pixels.
    struct Piece {
        std::shared_ptr<Texture> glyphs;
        Vec2 offset;
        std::optional<Color> color;
    };
    // The layout for a box width and pixel size (exposed for tests).
    const std::vector<Piece>& Layout(float boxWidth, float boxHeight, int pixelSize);
    int LineCount() const { return lineCount_; }

private:
    std::string text_;
    std::vector<Piece> pieces_;
    std::string laidText_;
    float laidWidth_ = -1;
    float laidHeight_ = -1;
    int laidSize_ = 0;
    TextAnchor laidAlignment_ = TextAnchor::UpperLeft;
    int lineCount_ = 0;
};

}  // namespace engine
