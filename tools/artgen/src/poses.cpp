/*
 * Reads the animation states of a fighter from JSON and works out the pose for a given frame.
 * ReadFighterStates turns each key of a state into a full Pose, resolving references to the shared
 * pose library, and rejects states that PoseAt could not play. PoseAt later maps a frame number to
 * two neighbouring keys and lets BlendPoses mix them.
 */
#include "artgen/poses.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

float Ease(float t) {
    return t * t * (3 - 2 * t);
}

// Overwrites just the values that are named, so anything inherited through "like" survives. Chain
// names are looked up before bone names, and an unknown key throws rather than being ignored.
void ApplyPoseValues(Pose& pose, const Json& values, const Skeleton& skeleton) {
    for (const auto& [key, value] : values.items()) {
        if (key == "like") {
            continue;
        }
        if (key == "x") {
            pose.offset.x = value.get<float>();
        } else if (key == "y") {
            pose.offset.y = value.get<float>();
        } else if (key == "rot") {
            pose.rotation = value.get<float>();
        } else if (const auto chain = skeleton.Chains().find(key);
                   chain != skeleton.Chains().end()) {
            if (!value.is_array() || value.size() > chain->second.size()) {
                throw DescriptionError{"pose value " + key + " needs up to " +
                                       std::to_string(chain->second.size()) + " angles"};
            }
            // A shorter array sets the first bones of the chain and leaves the remaining ones as
            // they were.
            for (size_t i = 0; i < value.size(); ++i) {
                pose.angles[chain->second[i]] = value[i].get<float>();
            }
        } else if (skeleton.Find(key) >= 0) {
            pose.angles[key] = value.get<float>();
        } else {
            throw DescriptionError{"pose names an unknown bone or chain \"" + key + "\""};
        }
    }
}

// Builds the base pose first, then applies this entry's own values over it. The base may itself
// use "like"; the depth limit turns a circular reference into an error instead of endless
// recursion.
Pose ReadPose(const Json& values, const Json& library, const Skeleton& skeleton, int depth) {
    Pose pose;
    if (values.contains("like")) {
        const std::string base = values.at("like").get<std::string>();
        if (!library.contains(base) || depth > 8) {
            throw DescriptionError{"unknown or circular pose \"" + base + "\""};
        }
        pose = ReadPose(library.at(base), library, skeleton, depth + 1);
    }
    ApplyPoseValues(pose, values, skeleton);
    return pose;
}

}  // namespace

// Needs at least one key and one frame, which ReadFighterStates checks.
Pose PoseAt(const FighterState& state, int frame) {
    const int keys = static_cast<int>(state.keys.size());
    if (keys == 1) {
        return state.keys[0];
    }
    float phase = 0;
    if (state.loop) {
        // A loop spreads the frames over as many gaps as there are keys, including the one from
        // last back to first. With 4 keys and 8 frames, frame 7 has phase 3.5 and lies halfway
        // between key 3 and key 0.
        phase =
            static_cast<float>(frame) * static_cast<float>(keys) / static_cast<float>(state.frames);
    } else if (state.frames > 1) {
        // A one-shot state ends exactly on its last key: with 3 keys and 5 frames, frame 1 has
        // phase 0.5 and frame 4 has phase 2. The single-frame case keeps phase 0 and avoids
        // dividing by zero.
        phase = static_cast<float>(frame) * static_cast<float>(keys - 1) /
                static_cast<float>(state.frames - 1);
    }
    const int from = static_cast<int>(std::floor(phase));
    const float t = Ease(phase - static_cast<float>(from));
    const int a = state.loop ? from % keys : std::min(from, keys - 1);
    const int b = state.loop ? (from + 1) % keys : std::min(from + 1, keys - 1);
    return BlendPoses(state.keys[static_cast<size_t>(a)], state.keys[static_cast<size_t>(b)], t);
}

base::Result<std::vector<FighterState>> ReadFighterStates(const Json& description,
                                                          const Skeleton& skeleton) {
    return ReadDescription("poses", [&] {
        const Json library = description.value("poses", Json::object());
        std::vector<FighterState> states;
        for (const Json& entry : Require(description, "states")) {
            FighterState state;
            state.trigger = Require(entry, "trigger").get<std::string>();
            state.fps = ReadFloat(entry, "fps", 10);
            state.loop = entry.value("loop", false);
            if (entry.contains("next")) {
                state.next = entry.at("next").get<std::string>();
            }
            state.frames = entry.value("frames", 1);
            for (const Json& key : Require(entry, "keys")) {
                state.keys.push_back(ReadPose(key, library, skeleton, 0));
            }
            if (state.keys.empty() || state.frames < 1 || state.fps <= 0) {
                throw DescriptionError{"state " + state.trigger + " needs keys, frames and fps"};
            }
            states.push_back(std::move(state));
        }
        // Checked once all states are read, so that "next" may name a state further down the list.
        for (const FighterState& state : states) {
            if (state.next &&
                std::none_of(states.begin(), states.end(),
                             [&](const FighterState& s) { return s.trigger == *state.next; })) {
                throw DescriptionError{"state " + state.trigger + " goes to unknown " +
                                       *state.next};
            }
        }
        return states;
    });
}

}  // namespace artgen
