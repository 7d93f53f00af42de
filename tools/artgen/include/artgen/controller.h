// Animator controllers: trigger name -> clip of atlas frames, written as <name>.controller.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "artgen/json.h"

namespace artgen {

struct ControllerState {
    std::string name;
    std::string trigger;
    std::vector<std::string> frames;
    float fps = 10;
    bool loop = false;
    // A non-looping state without a next state holds its last frame.
    std::optional<std::string> next;
};

struct Controller {
    std::string name;  // may contain '/', which becomes sub-folders
    std::string entry;
    std::vector<ControllerState> states;
};

Json ControllerToJson(const Controller& controller);
// Writes controllers/<name>.controller.json under the art folder.
void WriteController(const Controller& controller, const std::filesystem::path& artFolder);
enum class Looping { Once, Repeat };

// A one-state controller ("Play") for technique and effect clips.
Controller ClipController(const std::string& name, std::vector<std::string> frames, float fps,
                          Looping looping);

}  // namespace artgen
