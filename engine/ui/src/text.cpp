/*
 * Turns a string into coloured glyph textures placed in a box and draws them as quads. Layout
 * splits the text into runs, words and lines, aligns the lines, and fetches a texture for each
 * part from the world's shared GlyphCache. Draw asks for that layout in pixels, then applies the
 * node's position, scale and colour. WorldText uses Layout as well, with a box of no size.
 */
#include "engine/text.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/rich_text.h"
#include "engine/world.h"

namespace engine {
namespace {

// Rendered pieces of text by content, size and style, shared by every label of a world.
// Entries nobody has drawn for a while go once the cache grows large.
class GlyphCache {
public:
    // Made after the world's fonts, so it goes before them.
    explicit GlyphCache(World& world) : fonts_(FontLibrary::Of(world)) {}

    // Each call advances the clock by one, so lastUse counts lookups rather than time or frames.
    // The key puts size and style before the text, as in "16b:Hello" for bold and "16:Hello"
    // otherwise; the first colon ends the prefix, so text that starts with digits cannot be
    // mistaken for a size.
    std::shared_ptr<Texture> Get(const std::string& text, int size, FontStyle style) {
        std::string key = std::to_string(size) + (style == FontStyle::Bold ? "b:" : ":") + text;
        ++clock_;
        if (auto it = entries_.find(key); it != entries_.end()) {
            it->second.lastUse = clock_;
            return it->second.texture;
        }
        auto image = fonts_.Render(text, size, style);
        // A failed render is not stored, so the next lookup tries again.
        if (!image) return nullptr;
        auto texture = std::make_shared<Texture>(std::move(*image));
        if (entries_.size() >= kLimit) Prune();
        entries_[key] = {texture, clock_};
        return texture;
    }

private:
    static constexpr size_t kLimit = 2048;
    struct Entry {
        std::shared_ptr<Texture> texture;
        uint64_t lastUse = 0;
    };
    void Prune() {
        // Keeps what was looked up within the last 1024 calls: at clock 5000 the cutoff is 3976
        // and an entry last used at 3975 goes. The subtraction cannot wrap, since filling 2048
        // entries took at least that many ticks. Pieces hold their own shared_ptr, so a label
        // keeps its textures after their entries are dropped.
        uint64_t cutoff = clock_ - kLimit / 2;
        std::erase_if(entries_, [&](const auto& e) { return e.second.lastUse < cutoff; });
    }
    FontLibrary& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    uint64_t clock_ = 0;
};

// A stretch of text in one colour; no colour means the label's own, which Draw fills in.
struct Part {
    std::string text;
    std::optional<Color> color;
};
using Line = std::vector<Part>;

// Joins neighbours of equal colour, so a line in a single colour becomes one part, one texture and
// one quad.
void Append(Line& line, std::string_view text, const std::optional<Color>& color) {
    if (text.empty()) return;
    if (!line.empty() && line.back().color == color) {
        line.back().text += text;
    } else {
        line.push_back({std::string(text), color});
    }
}

}  // namespace

const std::vector<Text::Piece>& Text::Layout(float boxWidth, float boxHeight, int pixelSize) {
    if (laidText_ == text_ && laidWidth_ == boxWidth && laidHeight_ == boxHeight &&
        laidSize_ == pixelSize && laidAlignment_ == alignment) {
        return pieces_;
    }
    laidText_ = text_;
    laidWidth_ = boxWidth;
    laidHeight_ = boxHeight;
    laidSize_ = pixelSize;
    laidAlignment_ = alignment;
    pieces_.clear();

    std::vector<TextRun> runs =
        richText ? ParseRichText(text_) : std::vector<TextRun>{{text_, std::nullopt}};
    // Words keep their colour parts; lines break at newlines and, when wrapping, before a
    // word that would cross the box's right edge.
    FontLibrary& fonts = FontLibrary::Of(GetWorld());
    std::vector<Line> lines(1);
    std::vector<float> widths(1, 0);
    const float space = static_cast<float>(fonts.Width(" ", pixelSize, fontStyle));
    Line word;
    float wordWidth = 0;
    std::optional<Color> spaceColor;
    // Moves the collected word onto the last line, or onto a new one when it does not fit. With a
    // box of 100, a line of 70, a space of 5 and a word of 30, 105 exceeds 100 and the word wraps
    // without its space. A word wider than the box still goes whole onto an empty line. An empty
    // word does nothing, which makes repeated spaces collapse into one.
    auto placeWord = [&] {
        if (word.empty()) return;
        float needed = wordWidth + (lines.back().empty() ? 0 : space);
        if (overflow == TextOverflow::Wrap && !lines.back().empty() &&
            widths.back() + needed > boxWidth) {
            lines.emplace_back();
            widths.push_back(0);
        } else if (!lines.back().empty()) {
            Append(lines.back(), " ", spaceColor);
            widths.back() += space;
        }
        for (const Part& p : word) {
            Append(lines.back(), p.text, p.color);
        }
        widths.back() += wordWidth;
        word.clear();
        wordWidth = 0;
    };
    for (const TextRun& run : runs) {
        size_t start = 0;
        // Goes one step past the last character so that the tail of the run is collected too. The
        // end of a run does not place the word, since the next run may continue it in another
        // colour.
        for (size_t i = 0; i <= run.text.size(); ++i) {
            bool end = i == run.text.size();
            char c = end ? '\0' : run.text[i];
            if (!end && c != ' ' && c != '\n') continue;
            std::string_view piece(run.text.data() + start, i - start);
            if (!piece.empty()) {
                Append(word, piece, run.color);
                wordWidth += static_cast<float>(fonts.Width(piece, pixelSize, fontStyle));
            }
            if (!end) {
                placeWord();
                // Set after placeWord, because the word just placed still needed the colour of the
                // space before it.
                spaceColor = run.color;
                if (c == '\n') {
                    lines.emplace_back();
                    widths.push_back(0);
                }
            }
            start = i + 1;
        }
    }
    placeWord();

    const float lineHeight =
        static_cast<float>(fonts.LineHeight(pixelSize, fontStyle)) * lineSpacing;
    const float total = lineHeight * static_cast<float>(lines.size());
    // The alignment values form a grid of three columns by three rows, counted row by row: 5 gives
    // column 2 and row 1, which is right and middle.
    int column = static_cast<int>(alignment) % 3;
    int row = static_cast<int>(alignment) / 3;
    // Negative when the lines are taller than the box and not aligned to the top; the text then
    // sticks out above it.
    float top = row == 0 ? 0 : (row == 1 ? (boxHeight - total) / 2 : boxHeight - total);
    for (size_t l = 0; l < lines.size(); ++l) {
        float x =
            column == 0 ? 0 : (column == 1 ? (boxWidth - widths[l]) / 2 : boxWidth - widths[l]);
        float y = top + lineHeight * static_cast<float>(l);
        for (const Part& part : lines[l]) {
            auto glyphs = GetWorld().Module<GlyphCache>().Get(part.text, pixelSize, fontStyle);
            float w = static_cast<float>(fonts.Width(part.text, pixelSize, fontStyle));
            // Offsets are rounded to whole pixels, but x itself is not, so rounding errors do not
            // add up along the line. A part without a texture still takes up its width.
            if (glyphs) pieces_.push_back({glyphs, {std::round(x), std::round(y)}, part.color});
            x += w;
        }
    }
    lineCount_ = static_cast<int>(lines.size());
    return pieces_;
}

void Text::Draw(UiDrawContext& context) {
    if (text_.empty()) return;
    int pixelSize = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(fontSize) * context.unitScale)));
    float sx = context.nodeScale.x, sy = context.nodeScale.y;
    if (sx <= 0 || sy <= 0) return;
    // The box is divided by the node's scale and the quads are multiplied by it again below.
    // Glyphs are thus rendered at the canvas size and stretched, so scaling a node does not ask
    // for new font sizes.
    const auto& pieces = Layout(context.rect.width / sx, context.rect.height / sy, pixelSize);
    for (const Piece& p : pieces) {
        Color base = p.color ? *p.color : color;
        Color tint = Tint();
        // A part with its own colour is also faded by the label's alpha; for the others base is
        // the label colour and already contains it, hence the factor 1.
        Color32 c = ToColor32({base.r * tint.r, base.g * tint.g, base.b * tint.b,
                               base.a * tint.a * context.alpha * (p.color ? color.a : 1)});
        if (c.a == 0) continue;
        float x = context.rect.x + p.offset.x * sx;
        float y = context.rect.y + p.offset.y * sy;
        float w = static_cast<float>(p.glyphs->Width()) * sx;
        float h = static_cast<float>(p.glyphs->Height()) * sy;
        const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        context.list.AddQuad(p.glyphs, corners, {0, 0, 1, 1}, c);
    }
}

}  // namespace engine
