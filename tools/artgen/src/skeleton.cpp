/*
 * Builds a skeleton of bones from JSON and places it in a pose. FromJson reads scale, tones, bones
 * and chains, using AddBone to resolve parents and rest positions in figure units. PosedSkeleton
 * then walks the bones once, adding up rotations from parent to child, and afterwards maps points
 * given relative to a bone's anchor into the posed figure. BlendPoses mixes two poses by bone name
 * before that step.
 */
#include "artgen/skeleton.h"

namespace artgen {

// An angle missing from one pose counts as 0. At t = 0.25, a bone set to 40 in a alone ends at 30,
// and one set to 40 in b alone ends at 10. Angles blend as plain numbers, so 350 to 10 runs back
// through 180 and not across 360.
Pose BlendPoses(const Pose& a, const Pose& b, float t) {
    Pose out;
    out.offset = Lerp(a.offset, b.offset, t);
    out.rotation = a.rotation + (b.rotation - a.rotation) * t;
    out.angles = a.angles;
    for (const auto& [bone, angle] : b.angles) {
        const float from = a.angles.contains(bone) ? a.angles.at(bone) : 0.0f;
        out.angles[bone] = from + (angle - from) * t;
    }
    // Bones that b does not mention were copied from a unchanged by the assignment above, so they
    // still have to fade towards 0.
    for (auto& [bone, angle] : out.angles) {
        if (!b.angles.contains(bone)) {
            angle *= 1 - t;
        }
    }
    return out;
}

namespace {

Vec2 ReadOptionalVec2(const Json& object, const char* key, Vec2 fallback) {
    return object.contains(key) ? ReadVec2(object.at(key)) : fallback;
}

// Appends one bone with its rest position. The parent is searched among bones already added, so a
// parent's index is always lower than its child's; the single pass in PosedSkeleton depends on
// that.
void AddBone(std::vector<Bone>& bones, const Json& entry, const std::string& base, Side side,
             Vec2 start) {
    Bone bone;
    bone.base = base;
    bone.side = side;
    bone.name = side == Side::Centre ? base : base + (side == Side::Near ? ".near" : ".far");
    if (entry.contains("parent")) {
        const std::string parent = entry.at("parent").get<std::string>();
        for (size_t i = 0; i < bones.size(); ++i) {
            // A near bone attaches to the near copy of a paired parent and a far bone to the far
            // copy, while a centre parent serves both. A centre bone cannot hang from a paired
            // parent and ends in the error below.
            if (bones[i].base == parent &&
                (bones[i].side == Side::Centre || bones[i].side == side)) {
                bone.parent = static_cast<int>(i);
            }
        }
        if (bone.parent < 0) {
            throw DescriptionError{"bone " + base + " names an unknown parent " + parent};
        }
        // Without a position of its own, a bone starts where its parent ends.
        if (!entry.contains("start") && !entry.contains("pair")) {
            start = bones[static_cast<size_t>(bone.parent)].end;
        }
    }
    const float length = ReadFloat(entry, "length", 0);
    const float direction = ReadFloat(entry, "direction", 90);
    bone.start = start;
    // The direction is absolute in the rest pose, not relative to the parent. The default of 90
    // points up: length 10 from {0, 0} ends at {0, 10}.
    bone.end = start + Vec2{length, 0}.Rotated(direction);
    const Vec2 widths = ReadOptionalVec2(entry, "width", {0, 0});
    bone.width0 = widths.x;
    bone.width1 = widths.y;
    const std::string anchor = entry.value("anchor", std::string("start"));
    // The anchor is the zero point for coordinates passed to PosedSkeleton::Map. Any value other
    // than "end" means the start.
    bone.anchor = anchor == "end" ? bone.end : bone.start;
    bone.splits = entry.value("splits", false);
    bones.push_back(bone);
}

}  // namespace

base::Result<Skeleton> Skeleton::FromJson(const Json& description) {
    return ReadDescription("skeleton", [&] {
        Skeleton skeleton;
        const float figureHeight = ReadFloat(description, "figureHeight", 100);
        const float worldHeight = ReadFloat(description, "worldHeight", 0.7f);
        const float pixelsPerUnit = ReadFloat(description, "pixelsPerUnit", 256);
        // Pixels per figure unit: with the defaults, 0.7 * 256 / 100 = 1.792.
        skeleton.scale_.pixelsPerFigureUnit = worldHeight * pixelsPerUnit / figureHeight;
        skeleton.scale_.originHeight = ReadFloat(description, "originHeight", figureHeight / 2);
        skeleton.farTone_ = ReadFloat(description, "farTone", 0.8f);
        skeleton.outlineTone_ = ReadFloat(description, "outlineTone", 0.3f);
        skeleton.outlineWidth_ = ReadFloat(description, "outlineWidth", 0.7f);
        for (const Json& entry : Require(description, "bones")) {
            const std::string name = Require(entry, "name").get<std::string>();
            if (entry.contains("pair")) {
                const Json& pair = entry.at("pair");
                AddBone(skeleton.bones_, entry, name, Side::Near, ReadVec2(Require(pair, "near")));
                AddBone(skeleton.bones_, entry, name, Side::Far, ReadVec2(Require(pair, "far")));
            } else if (entry.contains("parent") && !entry.contains("start")) {
                // A child of a paired bone is paired too.
                const std::string parent = entry.at("parent").get<std::string>();
                // Paired bones are named with ".near" or ".far", so a parent whose base exists but
                // whose bare name is not found must be paired. An unknown parent falls to the
                // centre case, where AddBone throws.
                if (!skeleton.WithBase(parent).empty() && skeleton.Find(parent) < 0) {
                    AddBone(skeleton.bones_, entry, name, Side::Near, {});
                    AddBone(skeleton.bones_, entry, name, Side::Far, {});
                } else {
                    AddBone(skeleton.bones_, entry, name, Side::Centre, {});
                }
            } else {
                AddBone(skeleton.bones_, entry, name, Side::Centre,
                        ReadOptionalVec2(entry, "start", {0, 0}));
            }
        }
        for (const auto& [chain, bones] : Require(description, "chains").items()) {
            for (const Json& bone : bones) {
                // Chains list full bone names, including the side suffix. Their order decides
                // which angle of a pose array goes to which bone.
                if (skeleton.Find(bone.get<std::string>()) < 0) {
                    throw DescriptionError{"chain " + chain + " names an unknown bone"};
                }
            }
            skeleton.chains_[chain] = bones.get<std::vector<std::string>>();
        }
        return skeleton;
    });
}

int Skeleton::Find(const std::string& name) const {
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Yields one index for a centre bone, near then far for a paired one, and nothing for an unknown
// base.
std::vector<int> Skeleton::WithBase(const std::string& base) const {
    std::vector<int> found;
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].base == base) {
            found.push_back(static_cast<int>(i));
        }
    }
    return found;
}

PosedSkeleton::PosedSkeleton(const Skeleton& skeleton, const Pose& pose) : skeleton_(skeleton) {
    const std::vector<Bone>& bones = skeleton.Bones();
    starts_.resize(bones.size());
    rotations_.resize(bones.size());
    // Parents always come before their children in the description, so one pass suffices.
    for (size_t i = 0; i < bones.size(); ++i) {
        const Bone& bone = bones[i];
        const auto angle = pose.angles.find(bone.name);
        const float own = angle == pose.angles.end() ? 0.0f : angle->second;
        if (bone.parent < 0) {
            // The pose's offset and rotation enter at root bones and reach the others through
            // their parents. A root turns about its own start.
            rotations_[i] = pose.rotation + own;
            starts_[i] = bone.start + pose.offset;
            continue;
        }
        const size_t parent = static_cast<size_t>(bone.parent);
        rotations_[i] = rotations_[parent] + own;
        // The rest offset from the parent's start turns with the parent. A child resting 10 above
        // its parent, {0, 10}, moves to {-10, 0} from it when the parent is rotated by 90.
        starts_[i] =
            starts_[parent] + (bone.start - bones[parent].start).Rotated(rotations_[parent]);
    }
}

// The local point is relative to the anchor, but the bone pivots on its start, so the point is
// re-expressed from the start before rotating. For a bone from {0, 0} to {0, 10} anchored at its
// end, local {1, 0} becomes {1, 10}, and a 90 degree turn gives {-10, 1}.
Vec2 PosedSkeleton::Map(int bone, Vec2 local) const {
    const Bone& rest = skeleton_.Bones()[static_cast<size_t>(bone)];
    const Vec2 fromStart = rest.anchor + local - rest.start;
    return starts_[static_cast<size_t>(bone)] +
           fromStart.Rotated(rotations_[static_cast<size_t>(bone)]);
}

Vec2 PosedSkeleton::End(int bone) const {
    const Bone& rest = skeleton_.Bones()[static_cast<size_t>(bone)];
    // Subtracting the anchor cancels the one Map adds, so this works for either anchor setting.
    return Map(bone, rest.end - rest.anchor);
}

}  // namespace artgen
