// The arena's set-up from the room record the game server sent, the scoreboard of a team
// match, and the in-match screen groups the HUD shows and hides.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "client/fighter/arena_link.h"
#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine
namespace protocol {
struct RoomProps;
}
class CharacterType;
class GameMode;
class GameType;
class HUD;
class IRoomRequests;
class Map;
class MatchProperty;
class PlayerCamera;

// One panel of an in-match screen group; `blockMenus` is what its input switches follow.
struct MenuGroupCanvas {
    bool blockMenus = true;
    engine::Handle<engine::CanvasGroup> canvas;
};

struct MenuGroupArena {
    std::vector<MenuGroupCanvas> menus;
};

class ArenaConfig : public engine::Component, public IArenaRules {
public:
    // Map, rules, background, scenery, camera limits, the room's player group, the HUD's name,
    // the scoreboard. A record naming a map or a rule code the content lacks is refused before
    // anything is built or sent.
    base::Result<void> Configure(const protocol::RoomProps& data);

    void SetTeamMoode();
    // The defeated fighter's team: "T1" scores for team 2, "T2" for team 1, anything else for
    // nobody.
    void SetTeamPoint(const std::string& victimTeam);
    void UpdateTeamScore(int team1, int team2);

    bool ReverseTransformation() const override { return reverseTransformation; }
    bool IgnoreAttributes() const override { return ignoreAttributes; }
    // The HUD root, and every panel of screen group 0 shown or hidden with its input switches
    // at the panel's `blockMenus`.
    void ShowGameHud(bool show) override;
    // Only the asked group's panels are shown.
    void TrocarTela(int group);
    void OpenCloseDeathScreen(bool open);
    void PlayerReadyToPlay();
    void RespawPlayer();

    const GameMode* gameMode = nullptr;
    const GameType* gameType = nullptr;
    const MatchProperty* match = nullptr;
    const CharacterType* characterType = nullptr;
    bool ignoreAttributes = false;
    bool reverseTransformation = false;
    bool podeVoar = false;
    bool podeVirarGorvan = false;
    const Map* map = nullptr;

    // Takes the map's limits and, under it so it stays in view, the map's background.
    engine::Handle<PlayerCamera> camera;
    engine::Handle<HUD> hud;
    engine::Handle<engine::GameObject> teamHUD;
    int scoreTeam1 = 0;
    int scoreTeam2 = 0;
    engine::Handle<engine::Text> placarTeam1Text;
    engine::Handle<engine::Text> placarTeam2Text;
    engine::Handle<engine::Button> PlayButton;
    engine::Handle<engine::Text> buttonPlayText;
    engine::Handle<engine::GameObject> canvasObject;
    std::vector<MenuGroupArena> telasIngame;
    // The room a respawn is asked of; none before the server has created it.
    std::function<IRoomRequests*()> room;
    // The play button's captions ("tapToRespaw", "loading").
    TextTable texts;

private:
    void ShowScores();
};
