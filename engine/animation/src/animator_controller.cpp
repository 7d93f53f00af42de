/*
 * Loads animator controllers from JSON and finds their states by trigger or name. Find locates the
 * file and asks the world's asset cache for it with LoadFile as the loader, which reads the text
 * and passes it to Parse. Parse gives back either a complete controller whose entry and next
 * indices are valid, or null after logging the reason. Sprites stay unresolved until
 * ResolveSprites is called.
 */
#include "engine/animator_controller.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/asset_cache.h"
#include "engine/resources.h"
#include "engine/sprite_library.h"
#include "engine/world.h"

namespace engine {

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view json,
                                                              std::string_view where) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    auto fail = [&](std::string_view why) {
        spdlog::error("animator controller {}: {}", where, why);
        return nullptr;
    };
    if (doc.is_discarded() || !doc.is_object()) return fail("not JSON");
    if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty()) {
        return fail("no states");
    }
    auto controller = std::make_shared<AnimatorController>();
    // A state may name a next state that comes later in the file, so the names are collected first
    // and turned into indices once all states exist. Entry i belongs to states_[i].
    std::vector<std::string> nextNames;
    try {
        controller->name_ = doc.value("name", std::string(where));
        for (const auto& s : doc["states"]) {
            AnimatorState state;
            state.name = s.at("name").get<std::string>();
            // Without a trigger of its own a state answers to its name, so a state called run is
            // started by the trigger run.
            state.trigger = s.value("trigger", state.name);
            state.frames = s.at("frames").get<std::vector<std::string>>();
            state.fps = s.value("fps", 12.0f);
            state.loop = s.value("loop", true);
            nextNames.push_back(s.value("next", std::string()));
            // Animator::Update takes a remainder by the number of frames and divides by fps, so
            // neither may be zero.
            if (state.frames.empty()) return fail("state " + state.name + " has no frames");
            if (!(state.fps > 0)) return fail("state " + state.name + " has no frame rate");
            controller->states_.push_back(std::move(state));
        }
    } catch (const nlohmann::json::exception& e) {
        // Missing names or frames and values of the wrong type throw from the calls above and end
        // up here as an ordinary logged failure.
        return fail(e.what());
    }
    for (size_t i = 0; i < nextNames.size(); ++i) {
        if (nextNames[i].empty()) continue;
        int next = controller->StateNamed(nextNames[i]);
        if (next < 0) return fail("unknown next state " + nextNames[i]);
        // With states idle and jump, where jump names idle as next, states_[1].next becomes 0.
        controller->states_[i].next = next;
    }
    // The first state is the entry when the file names none.
    std::string entry = doc.value("entry", controller->states_.front().name);
    controller->entry_ = controller->StateNamed(entry);
    if (controller->entry_ < 0) return fail("unknown entry state " + entry);
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(
    const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        spdlog::error("animator controller {}: cannot open", file.string());
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

std::shared_ptr<AnimatorController> AnimatorController::Find(World& world, std::string_view name) {
    auto file = Resources::Find("art/controllers/" + std::string(name) + ".controller.json");
    if (!file) {
        spdlog::error("animator controller not found: {}", name);
        return nullptr;
    }
    // The cached controller is shared by its users in this world, so a change made through one
    // pointer shows up for the others.
    return world.Module<AssetCache<AnimatorController>>().Get(*file, &AnimatorController::LoadFile);
}

int AnimatorController::StateForTrigger(std::string_view trigger) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        // When two states share a trigger, the first in file order wins, and the later one can be
        // reached only by name or as a next state.
        if (states_[i].trigger == trigger) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::StateNamed(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void AnimatorController::ResolveSprites(SpriteLibrary& sprites) {
    for (AnimatorState& state : states_) {
        // Clearing first lets the lookup be repeated without doubling the list.
        state.sprites.clear();
        for (const std::string& frame : state.frames) {
            // The result is added even when it is null, which keeps sprites[i] in step with
            // frames[i].
            state.sprites.push_back(sprites.Find(frame));
        }
    }
}

}  // namespace engine
