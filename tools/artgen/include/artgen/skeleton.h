// The fighter's small skeleton: bones in a rest pose, posed by angles per bone (forward
// kinematics).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "artgen/json.h"

namespace artgen {

enum class Side { Centre, Near, Far };

struct Bone {
    std::string name;  // paired bones are "<bone>.near" and "<bone>.far"
    std::string base;  // the name without the side
    Side side = Side::Centre;
    int parent = -1;
    Vec2 start;  // rest position of the joint, figure units, x forward, y up, ground at 0
    Vec2 end;
    float width0 = 0;  // body thickness at the start and end joints
    float width1 = 0;
    Vec2 anchor;  // origin of the shapes attached to this bone (start or end joint)
    // Arm bones: their near and far sides go to separate drawn layers (over and behind the torso).
    bool splits = false;
};

// Figure units are hundredths of the standing figure's height.
struct FigureScale {
    float pixelsPerFigureUnit = 1;
    float originHeight = 50;  // figure units above the ground where the sprite origin lies
};

struct Pose {
    Vec2 offset;                          // moves the root, figure units
    float rotation = 0;                   // whole figure about the root, degrees counter-clockwise
    std::map<std::string, float> angles;  // per bone, relative to its parent, degrees
};

Pose BlendPoses(const Pose& a, const Pose& b, float t);

class Skeleton {
public:
    static base::Result<Skeleton> FromJson(const Json& description);

    const std::vector<Bone>& Bones() const { return bones_; }
    // Index of a bone by full name, or -1.
    int Find(const std::string& name) const;
    // The bones of a base name: one for a centre bone, near and far for a paired one.
    std::vector<int> WithBase(const std::string& base) const;
    const FigureScale& Scale() const { return scale_; }
    float FarTone() const { return farTone_; }
    float OutlineTone() const { return outlineTone_; }
    float OutlineWidth() const { return outlineWidth_; }
    // Pose shorthand ("armN": [upper, fore, hand]) expands to these bones in order.
    const std::map<std::string, std::vector<std::string>>& Chains() const { return chains_; }

private:
    std::vector<Bone> bones_;
    std::map<std::string, std::vector<std::string>> chains_;
    FigureScale scale_;
    float farTone_ = 0.8f;
    float outlineTone_ = 0.3f;
    float outlineWidth_ = 0.7f;
};

// A skeleton placed in a pose: maps rest points attached to a bone to posed figure points.
class PosedSkeleton {
public:
    PosedSkeleton(const Skeleton& skeleton, const Pose& pose);
    // `local` is relative to the bone's anchor, in the rest orientation.
    Vec2 Map(int bone, Vec2 local) const;
    Vec2 Start(int bone) const { return starts_[static_cast<size_t>(bone)]; }
    Vec2 End(int bone) const;
    float Rotation(int bone) const { return rotations_[static_cast<size_t>(bone)]; }

private:
    const Skeleton& skeleton_;
    std::vector<Vec2> starts_;
    std::vector<float> rotations_;
};

}  // namespace artgen
