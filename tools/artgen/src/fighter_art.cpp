/*
 * Turns a posed skeleton and the outfit's layers into sprites along two paths. For animation,
 * DrawLayerFrames renders one layer through the frames of each state, while LayerController walks
 * the same states and frames and refers to those sprites by name alone. For still pictures,
 * DrawFigure stacks a set of layers in one pose on a square image, and the icon and preview
 * functions pick its layers, tints and size. The states list must not be empty, because its first
 * entry supplies the idle pose and heads the controller.
 */
#include "artgen/fighter_art.h"

#include <algorithm>

#include "artgen/outfit_painter.h"

namespace artgen {

namespace {

// Room for flips, kicks and the aura around the origin; trimming removes what is unused.
constexpr int ScratchSize = 448;
// Figure units from the ground to the top of the tallest hair, used to fit whole figures.
constexpr float FigureTop = 122;

// Layer "robe", state "run" and frame 2 give "outfit/robe/run/2". Sprites and controller frames
// match only while both are named here.
std::string FrameName(const DrawnLayer& layer, const std::string& state, int frame) {
    return "outfit/" + layer.name + "/" + state + "/" + std::to_string(frame);
}

}  // namespace

std::vector<Sprite> DrawLayerFrames(const Descriptions& art, const DrawnLayer& layer) {
    const Style& style = art.outfit.styles[layer.style];
    const Vec2 origin{ScratchSize / 2.0f, ScratchSize / 2.0f};
    std::vector<Sprite> sprites;
    for (const FighterState& state : art.states) {
        for (int frame = 0; frame < state.frames; ++frame) {
            const PosedSkeleton posed(art.skeleton, PoseAt(state, frame));
            Image scratch(ScratchSize, ScratchSize);
            {
                // The block ends the painter's life before the scratch image is read for trimming.
                Painter painter(scratch);
                ApplyFigureTransform(*painter, art.skeleton.Scale(), origin, 1);
                PaintDrawnLayer(*painter, art.skeleton, posed, style, layer.group, frame, Color{});
            }
            sprites.push_back(
                TrimmedSprite(FrameName(layer, state.trigger, frame), scratch, origin));
        }
    }
    return sprites;
}

Controller LayerController(const Descriptions& art, const DrawnLayer& layer) {
    Controller controller{"outfit/" + layer.name, art.states.front().trigger, {}};
    for (const FighterState& state : art.states) {
        // The trigger fills both leading fields, so a state and its trigger share one text.
        ControllerState out{state.trigger, state.trigger, {}, state.fps, state.loop, state.next};
        for (int frame = 0; frame < state.frames; ++frame) {
            out.frames.push_back(FrameName(layer, state.trigger, frame));
        }
        controller.states.push_back(std::move(out));
    }
    return controller;
}

// Takes the layers by value, so sorting them leaves the caller's list as it was.
Image DrawFigure(const Descriptions& art, std::vector<TintedLayer> layers, const Pose& pose,
                 int frame, int size, float height) {
    // Lower relevance is painted first and ends up underneath; equal values keep the caller's
    // order because the sort is stable.
    std::stable_sort(layers.begin(), layers.end(), [](const TintedLayer& a, const TintedLayer& b) {
        return a.layer->relevance < b.layer->relevance;
    });
    const FigureScale& scale = art.skeleton.Scale();
    // The scale cancels out in pixelsPerUnit, which is simply height / FigureTop: a height of 120
    // gives 120 / 122, about 0.98 pixels per unit.
    const float zoom = height / (FigureTop * scale.pixelsPerFigureUnit);
    const float pixelsPerUnit = scale.pixelsPerFigureUnit * zoom;
    // Centres the span from ground to FigureTop in the image. With size 128 and height 120 the
    // ground falls on y = 124 and the top on y = 4; the origin lies originHeight units above the
    // ground.
    const Vec2 origin{size / 2.0f,
                      size / 2.0f + (FigureTop / 2 - scale.originHeight) * pixelsPerUnit};
    const PosedSkeleton posed(art.skeleton, pose);
    Image image(size, size);
    Painter painter(image);
    ApplyFigureTransform(*painter, scale, origin, zoom);
    for (const TintedLayer& tinted : layers) {
        PaintDrawnLayer(*painter, art.skeleton, posed, art.outfit.styles[tinted.layer->style],
                        tinted.layer->group, frame, tinted.tint);
    }
    return image;
}

namespace {

enum class Tint { Grey, Preview };

std::vector<TintedLayer> StyleLayers(const Descriptions& art, size_t style, Tint tint) {
    std::vector<TintedLayer> layers;
    for (const DrawnLayer& layer : art.outfit.layers) {
        if (layer.style == style) {
            // Keeps a pointer into art.outfit.layers, so the result must not outlive the
            // descriptions.
            layers.push_back({&layer, tint == Tint::Preview
                                          ? art.outfit.PreviewColor(layer, art.palette)
                                          : Color{}});
        }
    }
    return layers;
}

// The choice-list icon: the item alone in its own colours, zoomed to fill the icon.
Image DrawZoomedIcon(const Descriptions& art, size_t style, int size) {
    const Pose idle = PoseAt(art.states.front(), 0);
    const auto layers = StyleLayers(art, style, Tint::Preview);
    constexpr int Probe = 512;
    const Image probe = DrawFigure(art, layers, idle, 0, Probe, Probe * 0.9f);
    // If nothing visible was drawn, the whole probe stands in, which keeps the divisions below
    // away from a missing box.
    const PixelBox box = probe.VisibleBounds().value_or(PixelBox{0, 0, Probe, Probe});
    const float margin = size * 0.08f;
    // The tighter direction decides. At size 128 the margins leave 107.52 pixels, so a 200 by 100
    // box is scaled by 0.54, not 1.08.
    const float fit = std::min((size - margin * 2) / static_cast<float>(box.w),
                               (size - margin * 2) / static_cast<float>(box.h));
    Image icon(size, size);
    Painter painter(icon);
    // Cairo applies the last transform to points first: the box centre moves to zero, is scaled,
    // then lands in the icon's middle.
    cairo_translate(*painter, size / 2.0, size / 2.0);
    cairo_scale(*painter, fit, fit);
    cairo_translate(*painter, -(box.x + box.w / 2.0), -(box.y + box.h / 2.0));
    cairo_set_source_surface(*painter, probe.Surface(), 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(*painter), CAIRO_FILTER_BEST);
    cairo_paint(*painter);
    return icon;
}

}  // namespace

std::vector<Sprite> DrawOutfitIcons(const Descriptions& art, size_t style) {
    const Style& s = art.outfit.styles[style];
    const Pose idle = PoseAt(art.states.front(), 0);
    std::vector<Sprite> sprites;
    sprites.push_back(
        WholeSprite("icon/outfit/" + s.name, DrawZoomedIcon(art, style, 128), {0.5f, 0.5f}));
    sprites.push_back(WholeSprite(
        "hud/outfit/" + s.name,
        DrawFigure(art, StyleLayers(art, style, Tint::Grey), idle, 0, 128, 120), {0.5f, 0.5f}));
    return sprites;
}

std::vector<Sprite> DrawOutfitPreviews(const Descriptions& art, const DrawnLayer& layer) {
    const Pose idle = PoseAt(art.states.front(), 0);
    std::vector<Sprite> sprites;
    sprites.push_back(WholeSprite("ui/outfit/" + layer.name,
                                  DrawFigure(art, {{&layer, Color{}}}, idle, 0, 256, 240),
                                  {0.5f, 0.5f}));
    return sprites;
}

}  // namespace artgen
