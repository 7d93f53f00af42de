/*
 * Turns animation controllers into JSON files under the art folder's "controllers" directory, and
 * builds the simple one-state controller that a single clip needs.
 */
#include "artgen/controller.h"

namespace artgen {

Json ControllerToJson(const Controller& controller) {
    Json states = Json::array();
    for (const ControllerState& state : controller.states) {
        Json entry{{"name", state.name},
                   {"trigger", state.trigger},
                   {"frames", state.frames},
                   {"fps", state.fps},
                   {"loop", state.loop}};
        // The key is left out when there is no following state, rather than written as null.
        if (state.next) {
            entry["next"] = *state.next;
        }
        states.push_back(std::move(entry));
    }
    return Json{{"name", controller.name}, {"entry", controller.entry}, {"states", states}};
}

void WriteController(const Controller& controller, const std::filesystem::path& artFolder) {
    WriteJsonFile(artFolder / "controllers" / (controller.name + ".controller.json"),
                  ControllerToJson(controller));
}

// The only state, "Play", is also the entry and names no next state; looping decides whether it
// repeats.
Controller ClipController(const std::string& name, std::vector<std::string> frames, float fps,
                          Looping looping) {
    return Controller{
        name,
        "Play",
        {ControllerState{"Play", "Play", std::move(frames), fps, looping == Looping::Repeat, {}}}};
}

}  // namespace artgen
