// The authored settings of the lobby's windows: the room list's rows and pictures, the room
// creation wizard's choices and the letter limits of the texts typed on the way into a room.
#pragma once

#include <string>
#include <vector>

class GameType;
class GameMode;
class MatchProperty;
class CharacterType;

struct LetterLimits {
    int maxLetters = 0;
    int minLetters = 0;
};

// Sprite names; an empty one shows nothing.
struct RoomIcons {
    std::string gadget;
    std::string fly;
    std::string ignoreAttributes;
    std::string locked;
    // The picture of a row without a room.
    std::string empty;
};

// What the wizard can offer, and what it starts from.
struct CreateRoomPreset {
    // No step changes it: every room the wizard creates has this game type.
    const GameType* gameType = nullptr;
    std::vector<const MatchProperty*> matchData;
    std::vector<const CharacterType*> characterData;
    std::vector<const GameMode*> gameData;
    int matchIndex = 0;
    int characterIndex = 0;
    int gameModeIndex = 0;
    LetterLimits roomName;
    // An empty password makes an open room; otherwise it must fit the join prompt's limits.
    LetterLimits roomPassword;
};

struct LobbySettings {
    // Rooms on one page of the room list.
    int roomRows = 4;
    RoomIcons roomIcons;
    // The prompt of a private room's password.
    LetterLimits passwordPrompt;
    CreateRoomPreset createRoom;
};
