/*
 * Holds the rules of the current match and switches the arena's screens by them. Configure turns
 * the room's properties into records of the game's content and must succeed before the map, the
 * mode and the match kind can be relied on. The team score is counted from defeats or overwritten
 * with given totals, and both ways end in ShowScores. The screen methods work on telasIngame,
 * whose group 0 is the in-game HUD. RespawPlayer and PlayerReadyToPlay are a pair: one locks the
 * play button and asks for the respawn, the other unlocks it.
 */
#include "client/arena/arena_config.h"

#include <fmt/format.h>

#include "client/arena/hud.h"
#include "client/arena/map_scenery.h"
#include "client/arena/player_camera.h"
#include "client/frame/static_components.h"
#include "client/network/network_client.h"
#include "client/network/room_links.h"
#include "client/records/map_list.h"
#include "client/records/others.h"
#include "client/stores/user_data.h"
#include "client/web/social_manager.h"
#include "engine/button.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "engine/world.h"
#include "protocol/room_props.h"

namespace {

// Showing a group and letting it take input are separate choices, so a screen can be visible and
// still let touches through. Entries whose canvas is gone are skipped.
void Switch(const MenuGroupCanvas& entry, bool active, bool inputOn) {
    engine::CanvasGroup* group = entry.canvas.Get();
    if (!group) return;
    group->GetGameObject().SetActive(active);
    group->interactable = inputOn;
    group->blocksRaycasts = inputOn;
}

}  // namespace

// Looks everything up before storing anything, so an error leaves the earlier configuration whole.
// Once it succeeds, the map, the game type, the mode, the match kind and the character type are
// all non-null.
base::Result<void> ArenaConfig::Configure(const protocol::RoomProps& data) {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub || !hub->mapList || !hub->others) return base::Error{"the arena has no content"};
    const Others& others = *hub->others;
    const Map* roomMap = hub->mapList->GetMapById(data.roomMap);
    if (!roomMap) return base::Error{fmt::format("map {} is not in this game", data.roomMap)};
    const GameType* type = others.GetGameType(data.roomGameType);
    const GameMode* mode = others.GetGameModeWithProperly(data.roomGameMode);
    const MatchProperty* kind = others.GetMatchWithProperly(data.roomMatch);
    const CharacterType* characters = others.GetCharacterTypeWithProperly(data.roomCharacterType);
    struct Rule {
        bool found;
        const char* kind;
        // A reference into the room's properties, which outlive the loop below; nothing is copied
        // for the message.
        const std::string& code;
    };
    for (const Rule& rule :
         {Rule{type != nullptr, "game type", data.roomGameType},
          Rule{mode != nullptr, "game mode", data.roomGameMode},
          Rule{kind != nullptr, "match kind", data.roomMatch},
          Rule{characters != nullptr, "character type", data.roomCharacterType}}) {
        // The first code that is not found is the one reported, in the order game type, mode,
        // match kind, character type.
        if (!rule.found) {
            return base::Error{fmt::format("{} \"{}\" is not in this game", rule.kind, rule.code)};
        }
    }

    map = roomMap;
    gameType = type;
    gameMode = mode;
    match = kind;
    characterType = characters;
    podeVirarGorvan = data.roomGorvan;
    podeVoar = data.roomCanFly;
    ignoreAttributes = data.ignoreAttributes;
    reverseTransformation = data.reverseTransformation;
    // Needs the map stored just above. Camera, network client and HUD are each optional, and a
    // missing one does not fail the configuration.
    if (PlayerCamera* view = camera.Get()) SetUpMap(*view, *map);
    if (NetworkClient* client = hub->networkClient.Get()) client->JoinPlayerGroup();
    if (HUD* shown = hud.Get()) {
        const SocialManager* account = hub->socialManager.Get();
        // Colour 0 stands in when there is no player data.
        const int colorId = hub->UserData ? hub->UserData->NicknameColor() : 0;
        shown->UpdateCharacterName(account ? account->Name() : std::string(),
                                   others.GetColor(colorId));
    }
    if (match->properly == "TM") SetTeamMoode();
    return {};
}

void ArenaConfig::SetTeamMoode() {
    if (engine::GameObject* board = teamHUD.Get()) board->SetActive(true);
}

// Takes the team that lost a fighter, so the point goes to the other one: at 2 to 1, a victim of
// "T1" makes it 2 to 2. Any other code changes nothing.
void ArenaConfig::SetTeamPoint(const std::string& victimTeam) {
    if (victimTeam == "T1") {
        ++scoreTeam2;
    } else if (victimTeam == "T2") {
        ++scoreTeam1;
    } else {
        return;
    }
    ShowScores();
}

// Replaces the counted points instead of adding to them.
void ArenaConfig::UpdateTeamScore(int team1, int team2) {
    scoreTeam1 = team1;
    scoreTeam2 = team2;
    ShowScores();
}

void ArenaConfig::ShowScores() {
    if (engine::Text* label = placarTeam1Text.Get()) label->SetText(std::to_string(scoreTeam1));
    if (engine::Text* label = placarTeam2Text.Get()) label->SetText(std::to_string(scoreTeam2));
}

void ArenaConfig::ShowGameHud(bool show) {
    if (engine::GameObject* root = canvasObject.Get()) root->SetActive(show);
    if (telasIngame.empty()) return;
    for (const MenuGroupCanvas& entry : telasIngame[0].menus) {
        // On this path a shown entry takes input only if its blockMenus is set.
        Switch(entry, show, entry.blockMenus);
    }
}

// Switches every screen off first, so at most one group is left on. An index outside the list,
// such as -1, leaves them all off.
void ArenaConfig::TrocarTela(int group) {
    for (const MenuGroupArena& screens : telasIngame) {
        for (const MenuGroupCanvas& entry : screens.menus) {
            Switch(entry, false, false);
        }
    }
    if (group < 0 || static_cast<size_t>(group) >= telasIngame.size()) return;
    for (const MenuGroupCanvas& entry : telasIngame[static_cast<size_t>(group)].menus) {
        Switch(entry, true, entry.blockMenus);
    }
}

// Unlike ShowGameHud this leaves the HUD's root object alone, and input follows the visibility
// whatever blockMenus says.
void ArenaConfig::OpenCloseDeathScreen(bool open) {
    if (telasIngame.empty()) return;
    for (const MenuGroupCanvas& entry : telasIngame[0].menus) {
        Switch(entry, open, open);
    }
}

void ArenaConfig::PlayerReadyToPlay() {
    if (engine::Text* caption = buttonPlayText.Get()) {
        caption->SetText(texts.Get(GetWorld(), "tapToRespaw"));
    }
    if (engine::Button* play = PlayButton.Get()) play->interactable = true;
}

void ArenaConfig::RespawPlayer() {
    // Locked before the request goes out, so a second tap cannot ask again; PlayerReadyToPlay
    // unlocks it.
    if (engine::Button* play = PlayButton.Get()) play->interactable = false;
    if (!telasIngame.empty() && !telasIngame[0].menus.empty()) {
        if (engine::CanvasGroup* first = telasIngame[0].menus[0].canvas.Get()) {
            first->blocksRaycasts = false;
        }
    }
    if (IRoomRequests* requests = room ? room() : nullptr) requests->Respaw();
    if (engine::Text* caption = buttonPlayText.Get()) {
        caption->SetText(texts.Get(GetWorld(), "loading"));
    }
}
