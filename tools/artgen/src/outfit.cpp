/*
 * Turns the outfit description into styles, each a list of parts, and derives the layers to draw,
 * one per style and group. ReadOutfit has ReadPart parse each part, then matches it against the
 * skeleton's bones and asks PartGroup where it lands on each. The groups found this way must be
 * exactly those given a relevance, otherwise the style is rejected. Layers refer to their style by
 * index, so the order of the styles must not change afterwards.
 */
#include "artgen/outfit.h"

#include <set>

namespace artgen {

// Style "robe" yields "robe" for group "main" and "robe_far" for group "far". A style itself
// called "robe_far" would clash with the latter, which ReadOutfit rejects.
std::string DrawnLayerName(const std::string& style, const std::string& group) {
    return group == "main" ? style : style + "_" + group;
}

namespace {

// Types are compared letter for letter, so descriptions must use these exact spellings.
const std::set<std::string> ItemTypes = {"Hair",     "Cloth", "Body", "Pants",  "Boots",    "Tail",
                                         "Arm_Band", "Belt",  "Aura", "Gloves", "Acessory1"};

AuraKind ReadAuraKind(const std::string& name) {
    static const std::map<std::string, AuraKind> kinds = {{"glow", AuraKind::Glow},
                                                          {"flames", AuraKind::Flames},
                                                          {"sparks", AuraKind::Sparks},
                                                          {"ring", AuraKind::Ring},
                                                          {"bolts", AuraKind::Bolts}};
    const auto found = kinds.find(name);
    if (found == kinds.end()) {
        throw DescriptionError{"unknown aura kind \"" + name + "\""};
    }
    return found->second;
}

// The first shape key found decides the kind, in the order tested here. Each branch sets its own
// defaults, and the shared keys at the end are read afterwards so that they can override them.
Part ReadPart(const Json& entry, const Skeleton& skeleton) {
    Part part;
    part.bone = entry.value("bone", std::string());
    if (entry.contains("limb")) {
        part.kind = PartKind::Limb;
        // The limb's value is itself the bone name and replaces whatever "bone" said.
        part.bone = entry.at("limb").get<std::string>();
        if (entry.contains("t")) {
            const Vec2 t = ReadVec2(entry.at("t"));
            part.t0 = t.x;
            part.t1 = t.y;
        }
        part.pad = ReadFloat(entry, "pad", 0);
        // Any text other than "flat" gives round caps.
        part.caps = entry.value("caps", std::string("round")) == "flat" ? Caps::Flat : Caps::Round;
    } else if (entry.contains("poly")) {
        part.kind = PartKind::Poly;
        part.points = ReadPoints(entry.at("poly"));
    } else if (entry.contains("line")) {
        part.kind = PartKind::Line;
        part.points = ReadPoints(entry.at("line"));
        part.width = ReadFloat(entry, "width", 1);
        // Lines start out unoutlined in the detail pass. An entry can still change tone and
        // outline, but "detail": false does not take it out of that pass.
        part.tone = 0.3f;
        part.outline = false;
        part.pass = PartPass::Detail;
    } else if (entry.contains("circle") || entry.contains("ellipse")) {
        const bool circle = entry.contains("circle");
        const std::vector<float> v =
            entry.at(circle ? "circle" : "ellipse").get<std::vector<float>>();
        // The count is checked before the values are indexed: three numbers for a circle, four for
        // an ellipse.
        if (v.size() != (circle ? 3u : 4u)) {
            throw DescriptionError{"circle is [x, y, r], ellipse [x, y, rx, ry]"};
        }
        part.kind = circle ? PartKind::Circle : PartKind::Ellipse;
        part.centre = {v[0], v[1]};
        part.rx = v[2];
        part.ry = circle ? v[2] : v[3];
    } else if (entry.contains("aura")) {
        part.kind = PartKind::Aura;
        part.aura.kind = ReadAuraKind(entry.at("aura").get<std::string>());
        part.aura.pad = ReadFloat(entry, "pad", part.aura.pad);
        part.aura.height = ReadFloat(entry, "height", part.aura.height);
        part.aura.count = entry.value("count", part.aura.count);
        part.aura.alpha = ReadFloat(entry, "alpha", part.aura.alpha);
        part.aura.seed = entry.value("seed", part.aura.seed);
        // An aura is fixed to the torso, whatever bone the entry names.
        part.bone = "torso";
    } else {
        throw DescriptionError{"a part is a limb, poly, line, circle, ellipse or aura: " +
                               Excerpt(entry)};
    }
    // One name can stand for several bones, so the test is whether it matches at least one.
    if (skeleton.WithBase(part.bone).empty()) {
        throw DescriptionError{"part on unknown bone \"" + part.bone + "\""};
    }
    // Without "side" the part applies to all matching bones; any text but "far" means near.
    if (entry.contains("side")) {
        part.side = entry.at("side").get<std::string>() == "far" ? Side::Far : Side::Near;
    }
    part.group = entry.value("group", std::string());
    part.curve = entry.value("smooth", false) ? Curve::Smooth : Curve::Straight;
    part.tone = ReadFloat(entry, "tone", part.tone);
    part.alpha = ReadFloat(entry, "alpha", part.alpha);
    part.outline = entry.value("outline", part.outline);
    if (entry.value("detail", false)) {
        part.pass = PartPass::Detail;
    }
    return part;
}

}  // namespace

// An explicit group wins. Otherwise bones that do not split, or lie in the centre, go to "main",
// far ones to "far", and near ones to the group the style chooses.
std::string PartGroup(const Part& part, const Style& style, const Bone& bone) {
    if (!part.group.empty()) {
        return part.group;
    }
    if (!bone.splits || bone.side == Side::Centre) {
        return "main";
    }
    return bone.side == Side::Far ? "far" : style.nearGroup;
}

// Returns a pointer into layers, valid until that list changes, or null if the name is unknown.
const DrawnLayer* Outfit::FindLayer(const std::string& name) const {
    for (const DrawnLayer& layer : layers) {
        if (layer.name == name) {
            return &layer;
        }
    }
    return nullptr;
}

Color Outfit::PreviewColor(const DrawnLayer& layer, const Palette& palette) const {
    const Style& style = styles[layer.style];
    const Color* color = palette.Find(style.color);
    // An untinted group, or a style colour the palette lacks, falls back to the default Color.
    return style.untinted.contains(layer.group) || color == nullptr ? Color{} : *color;
}

base::Result<Outfit> ReadOutfit(const Json& description, const Skeleton& skeleton) {
    return ReadDescription("outfit", [&] {
        Outfit outfit;
        // Lives across all styles, so it also catches two styles that produce the same layer name.
        std::set<std::string> names;
        for (const Json& entry : Require(description, "styles")) {
            Style style;
            style.name = Require(entry, "name").get<std::string>();
            style.itemType = Require(entry, "type").get<std::string>();
            style.itemLayer = entry.value("layer", std::string("Layer1"));
            style.color = entry.value("color", std::string("white"));
            style.nearGroup = entry.value("nearGroup", std::string("near"));
            if (!ItemTypes.contains(style.itemType)) {
                throw DescriptionError{style.name + ": unknown item type " + style.itemType};
            }
            style.relevance = Require(entry, "relevance").get<std::map<std::string, int>>();
            style.untinted = entry.value("untinted", std::set<std::string>());
            for (const Json& part : Require(entry, "parts")) {
                style.parts.push_back(ReadPart(part, skeleton));
            }
            std::set<std::string> used;
            for (const Part& part : style.parts) {
                // Checks the part on each bone it would be drawn on, because one part can land in
                // different groups on the near and far side.
                for (int bone : skeleton.WithBase(part.bone)) {
                    const Bone& b = skeleton.Bones()[static_cast<size_t>(bone)];
                    if (part.side && b.side != *part.side) {
                        continue;
                    }
                    const std::string group = PartGroup(part, style, b);
                    if (!style.relevance.contains(group)) {
                        throw DescriptionError{style.name + ": a part draws into group \"" + group +
                                               "\", which has no relevance"};
                    }
                    used.insert(group);
                }
            }
            // Taken before the style is appended, so it equals the position the style gets below.
            const size_t index = outfit.styles.size();
            // The map is ordered by group name, so layers are listed that way within a style;
            // relevance is stored with each one for sorting when a figure is painted.
            for (const auto& [group, relevance] : style.relevance) {
                if (!used.contains(group)) {
                    throw DescriptionError{style.name + ": group \"" + group + "\" draws nothing"};
                }
                const std::string name = DrawnLayerName(style.name, group);
                if (!names.insert(name).second) {
                    throw DescriptionError{"drawn layer " + name + " is defined twice"};
                }
                outfit.layers.push_back({name, index, group, relevance});
            }
            // The move empties style, so it has to follow the last use of its name and relevance.
            outfit.styles.push_back(std::move(style));
        }
        return outfit;
    });
}

}  // namespace artgen
