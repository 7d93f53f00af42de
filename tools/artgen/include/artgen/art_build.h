// The whole art build: every atlas group and controller, and writing them to the output folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "artgen/atlas.h"
#include "artgen/controller.h"
#include "artgen/descriptions.h"

namespace artgen {

struct ArtSet {
    std::vector<AtlasGroup> atlases;
    std::vector<Controller> controllers;
};

ArtSet DrawArt(const Descriptions& art, unsigned threads);

// Writes atlases and controllers, then index.json last, so its presence means a complete set.
void WriteArt(const ArtSet& set, const std::filesystem::path& folder, unsigned threads);

// Technique, effect, map and interface art (each in its own source).
void DrawTechniqueArt(const Descriptions& art, ArtSet& set);
void DrawEffectArt(const Descriptions& art, ArtSet& set);
void DrawMapArt(const Descriptions& art, ArtSet& set);
void DrawUiArt(const Descriptions& art, ArtSet& set);

// Paints `frames` square frames of `size` pixels into the group as <name>/<frame>, each with the
// pivot given as fractions; returns their names for the clip's controller.
std::vector<std::string> DrawClipFrames(AtlasGroup& group, const std::string& name, int frames,
                                        int size, Vec2 pivot,
                                        const std::function<void(cairo_t*, int frame)>& paint);

// One PNG of everything for review.
Image DrawContactSheet(const Descriptions& art, const ArtSet& set);

}  // namespace artgen
