// The arena scene "Multiplayer" until the match arrives: it shows the room the player was put
// into, enters the room's player group as the arena will ("JoinPlayerToGroup"), shows the team
// scores the server answers with, and leaves the match the real way ("AbandonarPartida").
#pragma once

#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Button;
class Text;
class World;
}  // namespace engine

class ArenaPlaceholder : public engine::Component {
public:
    engine::Handle<engine::Text> statusText;
    engine::Handle<engine::Button> leaveButton;
    TextTable texts;

    void Leave();

protected:
    void Start() override;
    void OnDestroy() override;
};

namespace scenes {

void BuildArenaPlaceholder(engine::World& world);

}  // namespace scenes
