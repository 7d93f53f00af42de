// The fighter's name label: the team's prefix of the fighter's layer, then the user name
// in the player's nickname colour.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class WorldText;
}
class Others;

class ControllerRenderer : public engine::Component {
public:
    // Awake takes the service hub's global tables when none were given.
    void UseTables(const Others* tables) { others = tables; }

    // layer: the fighter's physics layer; nicknameColor: an id of the global colour table.
    void Configure(const std::string& userName, int layer, int nicknameColor);

    // The label; a child "Name" of this object is made when none was set.
    engine::Handle<engine::WorldText> characterName;

protected:
    void Awake() override;

private:
    const Others* others = nullptr;
};

// "<prefix of the layer><color=#RRGGBB>user name</color>", markup in the name shown as letters.
std::string NameLabelText(const Others& tables, const std::string& userName, int layer,
                          int nicknameColor);
