// The lobby's windows: room rows and pictures, the creation wizard's choices, letter limits.
#include <functional>

#include "loader.h"

namespace content {

namespace {

// Reads a pair of letter limits used for the password prompt, the room name and the room password.
LetterLimits Limits(const Node& node) {
    LetterLimits limits{node["maxLetters"].Whole(1, 64), node["minLetters"].Whole(0, 64)};
    // The two ranges are checked separately, so a minimum of 16 with a maximum of 12 gets through
    // both and is caught only here. Equal limits pass and mean a fixed length.
    if (limits.minLetters > limits.maxLetters) node.Fail("minLetters is above maxLetters");
    return limits;
}

// The entries of `key` by their codes, and a starting index into them; a code that names no
// room rule is an issue and is left out.
template <class Record>
std::vector<const Record*> Choices(const Node& parent, std::string_view key,
                                   std::string_view indexKey, int& index,
                                   const Record* (Others::*lookup)(const std::string&) const,
                                   const Others& others,
                                   const std::function<void(const Node&, std::string)>& report) {
    std::vector<const Record*> choices;
    // The nodes are kept as a list because their number is needed for the index range before they
    // are looked up.
    const std::vector<Node> codes = parent[key].Items();
    if (codes.empty()) parent[key].Fail("the wizard needs at least one choice");
    // The upper bound comes from the codes in the file, not from those found: four codes allow 0
    // to 3. The check for an empty list must come first, or the bound would be -1.
    index = parent[indexKey].Whole(0, static_cast<int>(codes.size()) - 1);
    for (const Node& code : codes) {
        if (const Record* record = (others.*lookup)(code.String())) {
            // The record's pointer is kept, not a copy, so the record has to outlive the lobby
            // settings.
            choices.push_back(record);
        } else {
            report(code, "no room rule with the code \"" + code.String() + "\" in others.json");
            // Leaving out a code shifts those after it. With codes A, B, C and index 2, losing B
            // leaves two choices, and 2 would point past the end; the start therefore falls back
            // to the first choice.
            index = 0;
        }
    }
    return choices;
}

}  // namespace

// Needs content_.others to be filled already, since the game type and the wizard's choices are
// looked up there by code.
void Loader::ParseLobby(const Node& root) {
    LobbySettings& lobby = content_.lobby;
    const Others& others = content_.others;
    // Lets the free function Choices pass issues to the loader's Report. Unlike Fail, a report
    // lets reading go on.
    const auto report = [this](const Node& node, const std::string& message) {
        Report(node, message);
    };
    lobby.roomRows = root["roomRows"].Whole(1, 10);
    Node icons = root["roomIcons"];
    // The five icons are matched to the struct by position; one that is absent is stored as an
    // empty string.
    lobby.roomIcons = {icons.String("gadget", ""), icons.String("fly", ""),
                       icons.String("ignoreAttributes", ""), icons.String("locked", ""),
                       icons.String("empty", "")};
    // Read before the wizard because the room password's limits are compared with these at the
    // end.
    lobby.passwordPrompt = Limits(root["passwordPrompt"]);

    Node wizard = root["createRoom"];
    CreateRoomPreset& preset = lobby.createRoom;
    const std::string gameType = wizard["gameType"].String();
    preset.gameType = others.GetGameType(gameType);
    // An unknown game type is reported, not fatal: preset.gameType stays null, so code using the
    // preset has to allow for that.
    if (!preset.gameType) {
        report(wizard["gameType"], "no game type \"" + gameType + "\" in others.json");
    }
    // The index is an output argument: Choices sets it together with the list, which keeps the two
    // in step.
    preset.matchData = Choices(wizard, "matchData", "matchIndex", preset.matchIndex,
                               &Others::GetMatchWithProperly, others, report);
    preset.characterData = Choices(wizard, "characterData", "characterIndex", preset.characterIndex,
                                   &Others::GetCharacterTypeWithProperly, others, report);
    preset.gameData = Choices(wizard, "gameData", "gameModeIndex", preset.gameModeIndex,
                              &Others::GetGameModeWithProperly, others, report);
    preset.roomName = Limits(wizard["roomName"]);
    // Limits accepts a minimum of 0, which suits other fields but would let a room go without a
    // name.
    if (preset.roomName.minLetters < 1) {
        wizard["roomName"]["minLetters"].Fail("a room needs a name");
    }
    preset.roomPassword = Limits(wizard["roomPassword"]);
    // A password the prompt would not take could never be typed to enter the room.
    if (preset.roomPassword.minLetters < lobby.passwordPrompt.minLetters ||
        preset.roomPassword.maxLetters > lobby.passwordPrompt.maxLetters) {
        // The room's range must lie inside the prompt's. With a prompt of 4 to 12, a room range of
        // 6 to 10 passes, while 4 to 16 fails because of its maximum and 2 to 12 because of its
        // minimum.
        wizard["roomPassword"].Fail("a room's password must fit the limits of passwordPrompt");
    }
}

}  // namespace content
