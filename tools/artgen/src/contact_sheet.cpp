/*
 * Draws a preview sheet of the generated art: sample fighters in each state and frame, then each
 * outfit layer alone, then the sprites of the atlases. The sections share one SheetLayout, whose
 * cursor fills a row from left to right and moves down by the tallest cell in it, so the order of
 * calls decides the positions. DrawContactSheet paints onto a very tall canvas first and crops it
 * to the height the layout reports at the end.
 */
#include <algorithm>
#include <cmath>

#include "artgen/art_build.h"
#include "artgen/fighter_art.h"

namespace artgen {

namespace {

constexpr int SheetWidth = 3400;
constexpr int Margin = 24;

class SheetLayout {
public:
    SheetLayout(cairo_t* cr, const Palette& palette) : cr_(cr), palette_(palette) {
        cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
    }

    void Title(const std::string& text) {
        // Closing the open row first keeps the heading from landing on its cells. The heading then
        // takes 60 pixels in all, with the text baseline 46 below the old row.
        NewLine();
        y_ += 16;
        Text(text, Margin, y_ + 30, 28, Color{1, 1, 1, 1});
        y_ += 44;
    }

    void Text(const std::string& text, double x, double y, double size, Color color) {
        cairo_set_font_size(cr_, size);
        SetColor(cr_, color);
        cairo_move_to(cr_, x, y);
        cairo_show_text(cr_, text.c_str());
    }

    // Places a cell of the given size, wrapping to the next row; returns its top-left corner.
    Vec2 Cell(int w, int h) {
        // With 176-pixel cells a row holds 19, as 24 + 19 * 176 = 3368 still fits within 3376. A
        // cell wider than a whole row is placed anyway, at the left margin.
        if (x_ + w > SheetWidth - Margin) {
            NewLine();
        }
        const Vec2 at{static_cast<float>(x_), static_cast<float>(y_)};
        x_ += w;
        rowHeight_ = std::max(rowHeight_, h);
        return at;
    }

    void NewLine() {
        x_ = Margin;
        y_ += rowHeight_;
        rowHeight_ = 0;
    }

    // Draws an image scaled down to fit a box, on a checker-free dark backdrop.
    void Thumb(const Image& image, Vec2 at, float box, const std::string& label) {
        const Color* panel = palette_.Find("ui_panel_light");
        PathRoundedRect(cr_, at.x + 2, at.y + 2, box - 4, box - 4, 6);
        SetColor(cr_, (panel != nullptr ? *panel : Grey(0.2f)).WithAlpha(0.6f));
        cairo_fill(cr_);
        // Capped at 1, so small images are never enlarged. The height gives up 20 pixels to leave
        // room for the label: a 224 by 100 image in a box of 120 gets min(1, 0.5, 1) = 0.5.
        const float fit = std::min({1.0f, (box - 8) / static_cast<float>(image.Width()),
                                    (box - 20) / static_cast<float>(image.Height())});
        // Save and restore confine the shift and scale to the image; the label and later cells
        // need plain sheet coordinates.
        cairo_save(cr_);
        cairo_translate(cr_, at.x + (box - image.Width() * fit) / 2,
                        at.y + 4 + (box - 20 - image.Height() * fit) / 2);
        cairo_scale(cr_, fit, fit);
        cairo_set_source_surface(cr_, image.Surface(), 0, 0);
        cairo_paint(cr_);
        cairo_restore(cr_);
        if (!label.empty()) {
            // Cuts the label to roughly the box width at this font size: 21 characters for a box
            // of 120.
            Text(label.substr(0, static_cast<size_t>(box / 5.5f)), at.x + 5, at.y + box - 6, 9,
                 Color{0.85f, 0.88f, 0.95f, 1});
        }
    }

    int Bottom() const { return y_ + rowHeight_ + Margin; }

private:
    cairo_t* cr_;
    // Held by reference, and the context above is borrowed too, so both must outlive the layout.
    const Palette& palette_;
    int x_ = Margin;
    int y_ = Margin;
    int rowHeight_ = 0;
};

// Keeps the last `parts` segments of a slash-separated name: with 2, "effect/boom/003" finds the
// slash at 11, then at 6, and returns "boom/003". A name with too few slashes comes back whole.
// The test for cut == 0 stops cut - 1 from wrapping round and searching the whole string again.
std::string ShortName(const std::string& name, int parts) {
    size_t cut = name.size();
    for (int i = 0; i < parts && cut != std::string::npos; ++i) {
        cut = cut == 0 ? std::string::npos : name.rfind('/', cut - 1);
    }
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

void DrawCharacters(const Descriptions& art, SheetLayout& sheet) {
    sheet.Title("Sample fighters, every state and frame");
    for (const Json& character : art.sheet.value("characters", Json::array())) {
        // These entries point into art.outfit, so they are valid only while `art` lives and its
        // layers stay put.
        std::vector<TintedLayer> all;
        for (const Json& entry : character.at("layers")) {
            const DrawnLayer* layer = art.outfit.FindLayer(entry.at(0).get<std::string>());
            if (layer == nullptr) {
                throw DescriptionError{"sheet names unknown layer " + entry.at(0).dump()};
            }
            all.push_back({layer, ReadColor(entry.at(1), art.palette)});
        }
        sheet.NewLine();
        for (const FighterState& state : art.states) {
            std::vector<TintedLayer> layers;
            for (const TintedLayer& tinted : all) {
                const bool aura = art.outfit.styles[tinted.layer->style].itemType == "Aura";
                // Aura layers are shown only in states with trigger "E"; the other layers appear
                // in every state.
                if (!aura || state.trigger == "E") {
                    layers.push_back(tinted);
                }
            }
            for (int frame = 0; frame < state.frames; ++frame) {
                const Vec2 at = sheet.Cell(176, 176);
                const Image figure = DrawFigure(art, layers, PoseAt(state, frame), frame, 176, 150);
                sheet.Thumb(figure, at, 176, state.trigger + " " + std::to_string(frame));
            }
        }
    }
}

void DrawLayers(const Descriptions& art, SheetLayout& sheet) {
    sheet.Title("Every drawn layer alone over a faint body, first frame of every state");
    // A ghost of the first body shows where small pieces (a belt, an earring) sit on the figure.
    std::vector<TintedLayer> ghost;
    for (const DrawnLayer& layer : art.outfit.layers) {
        if (layer.style == 0) {
            ghost.push_back({&layer, Grey(1, 0.22f)});
        }
    }
    for (const DrawnLayer& layer : art.outfit.layers) {
        const Color tint = art.outfit.PreviewColor(layer, art.palette);
        // Each block has 140 pixels for the name and 90 per state. Ten states make 1050, so three
        // blocks fit in a row.
        const int blockWidth = static_cast<int>(art.states.size()) * 90 + 150;
        const Vec2 at = sheet.Cell(blockWidth, 90);
        sheet.Text(layer.name, at.x, at.y + 46, 13, Color{1, 1, 1, 1});
        for (size_t s = 0; s < art.states.size(); ++s) {
            std::vector<TintedLayer> shown = ghost;
            shown.push_back({&layer, tint});
            const Image figure = DrawFigure(art, shown, PoseAt(art.states[s], 0), 0, 68, 66);
            sheet.Thumb(figure, {at.x + 140 + static_cast<float>(s) * 90, at.y}, 88, "");
        }
    }
}

void DrawGroup(const AtlasGroup& group, SheetLayout& sheet) {
    sheet.Title("Atlas " + group.name);
    int largest = 0;
    for (const Sprite& sprite : group.sprites) {
        largest = std::max({largest, sprite.image.Width(), sprite.image.Height()});
    }
    // One box size per group keeps its rows even: a largest side of 512 gives 200 for all its
    // sprites.
    const int box = largest > 1000 ? 420 : largest > 300 ? 200 : 120;
    for (const Sprite& sprite : group.sprites) {
        const int size = std::max(sprite.image.Width(), sprite.image.Height()) > 1000 ? 420 : box;
        const Vec2 at = sheet.Cell(size, size);
        sheet.Thumb(sprite.image, at, static_cast<float>(size), ShortName(sprite.name, 2));
    }
}

}  // namespace

Image DrawContactSheet(const Descriptions& art, const ArtSet& set) {
    Image canvas(SheetWidth, 24000);
    int bottom = 0;
    {
        Painter painter(canvas);
        const Color* back = art.palette.Find("ui_panel_dark");
        SetColor(*painter, back != nullptr ? *back : Grey(0.1f));
        cairo_paint(*painter);
        SheetLayout sheet(*painter, art.palette);
        DrawCharacters(art, sheet);
        DrawLayers(art, sheet);
        for (const AtlasGroup& group : set.atlases) {
            if (group.name != "fighter") {
                DrawGroup(group, sheet);
            }
        }
        // Anything laid out below the canvas is clipped, so the crop height must stop at the
        // canvas too.
        bottom = std::min(canvas.Height(), sheet.Bottom());
    }
    return canvas.Cropped({0, 0, SheetWidth, bottom});
}

}  // namespace artgen
