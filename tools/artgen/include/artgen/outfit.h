// Outfit styles: the shapes each item draws on the skeleton, split into drawn layers by group.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "artgen/skeleton.h"

namespace artgen {

enum class PartKind { Limb, Poly, Circle, Ellipse, Line, Aura };
enum class AuraKind { Glow, Flames, Sparks, Ring, Bolts };
// When a part is painted within its group: outlines of all Base parts go under all their fills,
// so touching parts merge into one silhouette; Detail parts carry their own outline on top.
enum class PartPass { Base, Detail };

struct AuraParams {
    AuraKind kind = AuraKind::Glow;
    float pad = 8;      // figure units around the body
    float height = 20;  // flame or spark reach
    int count = 8;
    float alpha = 0.5f;
    int seed = 1;
};

struct Part {
    PartKind kind = PartKind::Limb;
    std::string bone;          // base bone name; paired bones draw on both sides
    std::optional<Side> side;  // restricts a paired bone to one side
    std::string group;         // empty: by the bone's side (far arm "far", near arm the near group)
    float t0 = 0;
    float t1 = 1;
    float pad = 0;
    Caps caps = Caps::Round;
    std::vector<Vec2> points;
    Curve curve = Curve::Straight;
    Vec2 centre;
    float rx = 0;
    float ry = 0;
    float width = 1;
    float tone = 0.95f;
    float alpha = 1;
    bool outline = true;
    PartPass pass = PartPass::Base;
    AuraParams aura;
};

struct Style {
    std::string name;
    std::string itemType;   // the ItemType name: "Hair", "Arm_Band", ...
    std::string itemLayer;  // "Layer1" or "Layer2"
    std::string color;      // palette colour for icons and the contact sheet
    std::string nearGroup = "near";
    std::map<std::string, int> relevance;  // group -> suggested drawing rank
    // Groups drawn in their final tones and shown untinted (colour type None), such as a face.
    std::set<std::string> untinted;
    std::vector<Part> parts;
};

// One drawn layer: a style's group, with its own sprites and controller.
struct DrawnLayer {
    std::string name;
    size_t style = 0;
    std::string group;
    int relevance = 0;
};

struct Outfit {
    std::vector<Style> styles;
    std::vector<DrawnLayer> layers;  // every group of every style, in description order

    const DrawnLayer* FindLayer(const std::string& name) const;
    // The colour a layer shows in previews: its style's colour, or white for untinted groups.
    Color PreviewColor(const DrawnLayer& layer, const Palette& palette) const;
};

// The drawn layer's name: the style's name plus the group's suffix ("main" has none).
std::string DrawnLayerName(const std::string& style, const std::string& group);

base::Result<Outfit> ReadOutfit(const Json& description, const Skeleton& skeleton);

// The group a part draws into on one bone.
std::string PartGroup(const Part& part, const Style& style, const Bone& bone);

}  // namespace artgen
