/*
 * Draws the interface's sprites with cairo: windows, buttons, controls, bars, coins, ranks, logo
 * and small widgets. DrawUiArt calls the drawing helpers in turn and gathers their images in one
 * atlas group, which it moves into the art set last. UiPainter supplies what they share: colours
 * looked up by role, glyphs built from the description's shapes, and the panel shape behind
 * windows, buttons, bars, slots and toggles. Sizes and offsets are mostly fixed pixels that depend
 * on one another, so a changed image size usually means changing the numbers beside it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "artgen/art_build.h"

namespace artgen {

namespace {

constexpr double Tau = 2 * std::numbers::pi;

// Holds references into the descriptions, so those must outlive it. It keeps no drawing state of
// its own; the cairo context is passed to each call.
class UiPainter {
public:
    explicit UiPainter(const Descriptions& art) : art_(art), ui_(art.ui) {}

    // Goes through two tables: the role selects an entry under the description's "colors", and
    // ReadColor resolves that entry with the palette.
    Color C(const char* role) const {
        return ReadColor(Require(Require(ui_, "colors"), role), art_.palette);
    }

    // Paints a named glyph centred in a box of `size` pixels.
    void Glyph(cairo_t* cr, const std::string& name, double x, double y, double size,
               Color color) const {
        // The name is checked before the context is saved, so an unknown glyph throws with the
        // caller's drawing state untouched.
        const Json& glyphs = Require(ui_, "glyphs");
        if (!glyphs.contains(name)) {
            throw DescriptionError{"unknown glyph " + name};
        }
        cairo_save(cr);
        // (x, y) is the box's top left corner, and shapes use a grid of 100 units. With x = 18 and
        // size = 28, a point at 50 lands on 18 + 14 = 32.
        cairo_translate(cr, x, y);
        cairo_scale(cr, size / 100.0, size / 100.0);
        const Color dark = C("panelDark");
        for (const Json& shape : glyphs.at(name)) {
            // Shapes marked dark ignore the caller's colour, alpha included, which lets a glyph
            // carry details that keep their shade under any tint. Shapes paint in list order, so
            // later ones cover earlier ones.
            const Color fill = shape.value("dark", false) ? dark : color;
            if (shape.contains("poly")) {
                PathPoints(cr, ReadPoints(shape.at("poly")),
                           shape.value("smooth", false) ? Curve::Smooth : Curve::Straight,
                           Closing::Closed);
                SetColor(cr, fill);
                cairo_fill(cr);
            } else if (shape.contains("circle")) {
                const auto v = shape.at("circle").get<std::vector<double>>();
                cairo_arc(cr, v.at(0), v.at(1), v.at(2), 0, Tau);
                SetColor(cr, fill);
                cairo_fill(cr);
            } else if (shape.contains("line")) {
                PathPoints(cr, ReadPoints(shape.at("line")), Curve::Smooth, Closing::Open);
                SetColor(cr, fill);
                // The width is in grid units too, as cairo scales strokes with the current
                // transform: 4 units in a glyph of size 28 come out at about 1.1 pixels.
                cairo_set_line_width(cr, ReadFloat(shape, "width", 4));
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr);
            }
        }
        cairo_restore(cr);
    }

    // A rounded panel with a vertical gradient, a border and a light top edge: the style's one
    // shape.
    static void Panel(cairo_t* cr, double x, double y, double w, double h, double r, Color top,
                      Color bottom, Color border, double borderWidth) {
        PathRoundedRect(cr, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                        static_cast<float>(h), static_cast<float>(r));
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
        cairo_pattern_add_color_stop_rgba(fill, 0, top.r, top.g, top.b, top.a);
        cairo_pattern_add_color_stop_rgba(fill, 1, bottom.r, bottom.g, bottom.b, bottom.a);
        cairo_set_source(cr, fill);
        // Keeps the outline so that the border can be stroked along the same path.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(fill);
        if (borderWidth > 0) {
            SetColor(cr, border);
            // The stroke straddles the outline, so half the border lies outside the given
            // rectangle. Callers must leave that much room around the panel.
            cairo_set_line_width(cr, borderWidth);
            cairo_stroke(cr);
        } else {
            // Without a stroke to consume it, the outline kept by the fill has to be dropped here,
            // before the highlight's path is built.
            cairo_new_path(cr);
        }
        // The light strip starts inside the border and is as tall as the smaller of 0.3 of the
        // height and 1.2 of the radius. A panel 376 high with radius 26 gets 31.2 pixels, not
        // 112.8.
        PathRoundedRect(
            cr, static_cast<float>(x + borderWidth + 2), static_cast<float>(y + borderWidth + 1),
            static_cast<float>(w - borderWidth * 2 - 4),
            static_cast<float>(std::min(h * 0.3, r * 1.2)), static_cast<float>(r * 0.7));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        cairo_fill(cr);
    }

private:
    const Descriptions& art_;
    const Json& ui_;
};

// An image holding nothing but a panel, `inset` pixels in from every side.
Image PanelImage(int w, int h, double inset, double r, Color top, Color bottom, Color border,
                 double borderWidth) {
    Image image(w, h);
    Painter painter(image);
    // The inset has to cover the half of the border that falls outside the panel. An inset of 4
    // with a border of 6 leaves one clear pixel at the image's edge.
    UiPainter::Panel(*painter, inset, inset, w - inset * 2, h - inset * 2, r, top, bottom, border,
                     borderWidth);
    return image;
}

enum class ButtonLook { Normal, Pressed, Disabled };
enum class ButtonShape { Rounded, Pill };

// Paints a dark lip over the button's full height, then a shorter face on top, so that the lip
// shows as a strip beneath. Pressing moves the face down and narrows the strip.
Image DrawButton(const UiPainter& ui, int w, int h, ButtonLook look, ButtonShape shape) {
    Image image(w, h);
    Painter painter(image);
    cairo_t* cr = *painter;
    const Color face = look == ButtonLook::Disabled ? ui.C("disabled") : ui.C("accent");
    const Color light = look == ButtonLook::Disabled
                            ? ui.C("disabled").Mixed(Color{1, 1, 1, 1}, 0.15f)
                            : ui.C("accentLight");
    const Color lip = look == ButtonLook::Disabled ? ui.C("disabledDark") : ui.C("accentDark");
    const double lipHeight = look == ButtonLook::Pressed ? 2 : 7;
    // The drop of 5 equals the lip's loss from 7 to 2, so the face keeps its height. At 80 pixels
    // high it is 67 tall either way, running from 3 to 70 normally and from 8 to 75 when pressed,
    // while the lip's bottom stays at 77.
    const double press = look == ButtonLook::Pressed ? 5 : 0;
    const double r = shape == ButtonShape::Pill ? h / 2.0 - 4 : 18;
    PathRoundedRect(cr, 3, 3 + static_cast<float>(press), static_cast<float>(w - 6),
                    static_cast<float>(h - 6 - press), static_cast<float>(r));
    SetColor(cr, lip);
    cairo_fill(cr);
    // A pressed face starts at the plain colour and darkens downwards, where the other looks start
    // from the lighter one.
    UiPainter::Panel(cr, 3, 3 + press, w - 6, h - 6 - lipHeight - press, r,
                     look == ButtonLook::Pressed ? face : light,
                     look == ButtonLook::Pressed ? lip.Mixed(face, 0.5f) : face, lip, 2);
    return image;
}

Image DrawControl(const UiPainter& ui, const Json& control, int size) {
    Image image(size, size);
    Painter painter(image);
    cairo_t* cr = *painter;
    const double s = size;
    const bool disabled = control.value("disabled", false);
    // The 4 pixel ring reaches 2 pixels beyond this radius, which leaves 2 clear pixels at the
    // image's edge.
    cairo_arc(cr, s / 2, s / 2, s / 2 - 4, 0, Tau);
    SetColor(cr, ui.C("panelDark").WithAlpha(0.55f));
    cairo_fill_preserve(cr);
    SetColor(cr, Color{1, 1, 1, disabled ? 0.35f : 0.85f});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // "tint" names a colour role, not a palette colour, and falls back to the text colour.
    const Color tint = control.contains("tint")
                           ? ui.C(control.at("tint").get<std::string>().c_str())
                           : ui.C("text");
    for (const Json& glyph : Require(control, "glyphs")) {
        // All glyphs share the same centred box, 60 percent of the size, so several names in the
        // list stack into one symbol.
        ui.Glyph(cr, glyph.get<std::string>(), s * 0.2, s * 0.2, s * 0.6,
                 tint.WithAlpha(disabled ? 0.6f : 1.0f));
    }
    return image;
}

Image DrawCoin(const UiPainter& ui, Color color, const std::string& glyph) {
    Image image(64, 64);
    Painter painter(image);
    cairo_t* cr = *painter;
    // The darker disc sits 2 pixels lower than the face drawn next, so a thin crescent of it shows
    // below as the coin's thickness.
    cairo_arc(cr, 32, 33, 28, 0, Tau);
    SetColor(cr, color.Toned(0.6f));
    cairo_fill(cr);
    cairo_arc(cr, 32, 31, 28, 0, Tau);
    FillWithOutline(cr, color, color.Toned(0.5f), 1.5f);
    cairo_arc(cr, 32, 31, 20, 0, Tau);
    SetColor(cr, color.Toned(0.85f));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The box's middle is (18 + 14, 17 + 14) = (32, 31), the centre of the face rather than of the
    // image.
    ui.Glyph(cr, glyph, 18, 17, 28, color.Mixed(Color{1, 1, 1, 1}, 0.6f));
    return image;
}

Image DrawRank(const UiPainter& ui, Color color, int stars) {
    Image image(96, 96);
    Painter painter(image);
    cairo_t* cr = *painter;
    const std::vector<Vec2> shield = {{48, 6}, {86, 18}, {82, 56}, {48, 90}, {14, 56}, {10, 18}};
    PathPoints(cr, shield, Curve::Straight, Closing::Closed);
    FillWithOutline(cr, color, color.Toned(0.45f), 2.5f);
    const std::vector<Vec2> inner = {{48, 16}, {76, 25}, {73, 53}, {48, 79}, {23, 53}, {20, 25}};
    PathPoints(cr, inner, Curve::Straight, Closing::Closed);
    SetColor(cr, color.Toned(0.78f));
    cairo_fill(cr);
    for (int i = 0; i < stars; ++i) {
        // Centres the row on x = 48 with 20 pixels between stars; the 11 is half a star's box. Two
        // stars get centres 38 and 58, three get 28, 48 and 68, and zero draws none.
        const double x = 48 + (i - (stars - 1) / 2.0) * 20 - 11;
        ui.Glyph(cr, "star", x, 36, 22, color.Mixed(Color{1, 1, 1, 1}, 0.7f));
    }
    return image;
}

Image DrawLogo(const Descriptions& art) {
    const Json& logo = Require(art.ui, "logo");
    const Vec2 size = ReadVec2(Require(logo, "size"));
    Image image(static_cast<int>(size.x), static_cast<int>(size.y));
    Painter painter(image);
    cairo_t* cr = *painter;
    const Color swoosh = ReadColor(Require(logo, "swoosh"), art.palette);
    cairo_move_to(cr, size.x * 0.06, size.y * 0.78);
    cairo_curve_to(cr, size.x * 0.35, size.y * 0.98, size.x * 0.7, size.y * 0.9, size.x * 0.95,
                   size.y * 0.55);
    // The second curve returns to the starting point along a higher line, closing a thin crescent
    // that tapers at both ends.
    cairo_curve_to(cr, size.x * 0.7, size.y * 0.82, size.x * 0.35, size.y * 0.86, size.x * 0.06,
                   size.y * 0.78);
    SetColor(cr, swoosh);
    cairo_fill(cr);
    PaintGlow(cr, {size.x * 0.93f, size.y * 0.5f}, size.y * 0.2f, swoosh.WithAlpha(0.8f), 0.3f);
    PaintGlow(cr, {size.x * 0.93f, size.y * 0.5f}, size.y * 0.08f, Color{1, 1, 1, 1}, 0.5f);
    cairo_select_font_face(cr, Require(logo, "font").get<std::string>().c_str(),
                           CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size.y * 0.58);
    const std::string text = Require(logo, "text").get<std::string>();
    cairo_text_extents_t extents;
    // Measured only after the face and size are set, since the extents depend on both.
    cairo_text_extents(cr, text.c_str(), &extents);
    // Centres the inked part of the text: subtracting the bearing cancels the gap between the pen
    // position and the first letter's ink.
    const double x = (size.x - extents.width) / 2 - extents.x_bearing;
    const double y = size.y * 0.66;
    cairo_move_to(cr, x, y);
    // Turns the text into a path at the current point, so one shape can be both outlined and
    // filled.
    cairo_text_path(cr, text.c_str());
    const Json& fill = Require(logo, "fill");
    const Color top = ReadColor(fill.at(0), art.palette);
    const Color bottom = ReadColor(fill.at(1), art.palette);
    SetColor(cr, ReadColor(Require(logo, "outline"), art.palette));
    cairo_set_line_width(cr, 14);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline goes first and the path is kept. The fill then covers the inner half of the 14
    // pixel stroke, leaving 7 pixels around the letters without thinning them.
    cairo_stroke_preserve(cr);
    // The gradient ends at the baseline. Cairo extends the end colours, so descenders take the
    // bottom colour.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y - size.y * 0.45, 0, y);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    return image;
}

}  // namespace

void DrawUiArt(const Descriptions& art, ArtSet& set) {
    const UiPainter ui(art);
    AtlasGroup group{"ui", 256, {}};
    // Every sprite here goes through this helper and gets a centred pivot. The image is taken by
    // value, so named images are moved in.
    auto add = [&](const std::string& name, Image image) {
        group.sprites.push_back(WholeSprite(name, std::move(image), {0.5f, 0.5f}));
    };
    add("ui/window/frame",
        PanelImage(512, 384, 4, 26, ui.C("panelLight"), ui.C("panel"), ui.C("border"), 4));
    add("ui/window/title",
        PanelImage(512, 72, 4, 22, ui.C("accentLight"), ui.C("accent"), ui.C("accentDark"), 3));
    add("ui/window/panel",
        PanelImage(448, 256, 2, 16, ui.C("panelDark"), ui.C("panelDark"), ui.C("panelLight"), 2));
    {
        Image close(64, 64);
        Painter painter(close);
        cairo_arc(*painter, 32, 32, 28, 0, Tau);
        FillWithOutline(*painter, ui.C("bad"), ui.C("panelDark"), 2);
        ui.Glyph(*painter, "cross", 12, 12, 40, ui.C("text"));
        add("ui/window/close", std::move(close));
    }
    const std::pair<const char*, ButtonLook> looks[] = {{"normal", ButtonLook::Normal},
                                                        {"pressed", ButtonLook::Pressed},
                                                        {"disabled", ButtonLook::Disabled}};
    for (const auto& [name, look] : looks) {
        add(std::string("ui/button/") + name, DrawButton(ui, 256, 80, look, ButtonShape::Rounded));
        add(std::string("ui/button_round/") + name,
            DrawButton(ui, 112, 112, look, ButtonShape::Pill));
    }
    const Json& controls = Require(art.ui, "controls");
    for (const Json& control : Require(controls, "list")) {
        // One size, 144 unless the description sets it, applies to the whole list of controls.
        add("ui/control/" + Require(control, "name").get<std::string>(),
            DrawControl(ui, control, controls.value("size", 144)));
    }
    add("ui/bar/frame",
        PanelImage(320, 40, 2, 18, ui.C("panelDark"), ui.C("panel"), ui.C("border"), 2));
    // Fills measure 304 by 24 against the frame's 320 by 40, which leaves 8 pixels on each side
    // when centred. With no inset or border they reach their image's edges, and a radius of half
    // the height rounds the ends fully.
    for (auto [name, role] :
         {std::pair{"fill", ""}, {"health", "good"}, {"energy", "energy"}, {"soul", "soul"}}) {
        // The entry without a role takes a default Color and skips the lookup.
        const Color color = role[0] == '\0' ? Color{} : ui.C(role);
        add(std::string("ui/bar/") + name,
            PanelImage(304, 24, 0, 12, color.Mixed(Color{1, 1, 1, 1}, 0.25f), color.Toned(0.8f),
                       color, 0));
    }
    for (const Json& coin : Require(art.ui, "coins")) {
        add("ui/coin/" + Require(coin, "name").get<std::string>(),
            DrawCoin(ui, ReadColor(Require(coin, "color"), art.palette),
                     Require(coin, "glyph").get<std::string>()));
    }
    int rank = 0;
    for (const Json& entry : Require(art.ui, "ranks")) {
        // Sprites are numbered by position from 0, so reordering the description's ranks renames
        // them.
        add("ui/rank/" + std::to_string(rank++),
            DrawRank(ui, ReadColor(Require(entry, "color"), art.palette), entry.value("stars", 1)));
    }
    add("ui/logo", DrawLogo(art));
    for (auto [name, selected] : {std::pair{"ui/slot", false}, {"ui/slot_selected", true}}) {
        // Selection changes only the border's colour and width; the panel keeps its place, so the
        // two images can be swapped without a shift.
        add(name, PanelImage(160, 160, 4, 20, ui.C("panelLight"), ui.C("panel"),
                             selected ? ui.C("accent") : ui.C("border"), selected ? 6 : 3));
    }
    {
        Image lock(64, 64);
        Painter painter(lock);
        ui.Glyph(*painter, "lock", 4, 4, 56, ui.C("text"));
        add("ui/lock", std::move(lock));
    }
    for (auto [name, on] : {std::pair{"ui/toggle/on", true}, {"ui/toggle/off", false}}) {
        Image toggle(96, 48);
        Painter painter(toggle);
        UiPainter::Panel(*painter, 2, 4, 92, 40, 20, on ? ui.C("good") : ui.C("disabledDark"),
                         on ? ui.C("good").Toned(0.8f) : ui.C("disabledDark"), ui.C("panelDark"),
                         2);
        // The knob's centres mirror each other about x = 48. With radius 16 it stops 8 pixels
        // short of the track's end on either side.
        cairo_arc(*painter, on ? 70 : 26, 24, 16, 0, Tau);
        FillWithOutline(*painter, ui.C("text"), ui.C("panelDark"), 1.5f);
        add(name, std::move(toggle));
    }
    {
        Image portrait(144, 144);
        Painter painter(portrait);
        cairo_arc(*painter, 72, 72, 66, 0, Tau);
        SetColor(*painter, ui.C("panel").WithAlpha(0.85f));
        cairo_fill_preserve(*painter);
        SetColor(*painter, ui.C("border"));
        cairo_set_line_width(*painter, 5);
        cairo_stroke(*painter);
        add("ui/portrait", std::move(portrait));
    }
    for (const Json& gadget : Require(art.ui, "gadgets")) {
        Image image(96, 96);
        Painter painter(image);
        const Color color = ReadColor(Require(gadget, "color"), art.palette);
        // The glow reaches 46 pixels and the disc only 34, so a halo of the gadget's colour
        // remains visible around the ring.
        PaintGlow(*painter, {48, 48}, 46, color.WithAlpha(0.45f), 0.4f);
        cairo_arc(*painter, 48, 48, 34, 0, Tau);
        FillWithOutline(*painter, ui.C("panel"), color, 3);
        ui.Glyph(*painter, Require(gadget, "glyph").get<std::string>(), 22, 22, 52, color);
        add("ui/gadget/" + Require(gadget, "name").get<std::string>(), std::move(image));
    }
    set.atlases.push_back(std::move(group));
}

}  // namespace artgen
