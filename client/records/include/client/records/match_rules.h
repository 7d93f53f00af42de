// The authored room rules: game modes, match kinds, character types and game types, each
// named on the wire by its code `properly`; and the small global records.
#pragma once

#include <string>
#include <vector>

#include "client/frame/enum_names.h"
#include "engine/math.h"
#include "engine/protected.h"

namespace GlobalAPI {
class Character;
}

enum class GameModeEnum { Free = 0, Beginner = 1, Gods = 2 };
enum class CharacterTypeEnum { AllTypes = 0, Hero = 1, Villain = 2 };
// The transformation button's art variant.
enum class Alternative { Default = 0, Alternative1 = 1, Alternative2 = 2 };

template <>
struct EnumNames<GameModeEnum> {
    static constexpr std::array<EnumEntry<GameModeEnum>, 3> entries{{
        {GameModeEnum::Free, "Free"},
        {GameModeEnum::Beginner, "Beginner"},
        {GameModeEnum::Gods, "Gods"},
    }};
};

template <>
struct EnumNames<CharacterTypeEnum> {
    static constexpr std::array<EnumEntry<CharacterTypeEnum>, 3> entries{{
        {CharacterTypeEnum::AllTypes, "AllTypes"},
        {CharacterTypeEnum::Hero, "Hero"},
        {CharacterTypeEnum::Villain, "Villain"},
    }};
};

template <>
struct EnumNames<Alternative> {
    static constexpr std::array<EnumEntry<Alternative>, 3> entries{{
        {Alternative::Default, "Default"},
        {Alternative::Alternative1, "Alternative1"},
        {Alternative::Alternative2, "Alternative2"},
    }};
};

// What a record without that text shows.
inline const std::string kNoText;

// The first name of a per-language list, or empty text.
inline const std::string& FirstName(const std::vector<std::string>& names) {
    return names.empty() ? kNoText : names.front();
}

// The name in that language (by Idioma index); the first name when the list has none for it.
inline const std::string& NameIn(const std::vector<std::string>& names, int language) {
    if (language >= 0 && static_cast<size_t>(language) < names.size()) {
        return names[static_cast<size_t>(language)];
    }
    return FirstName(names);
}

class GameMode {
public:
    const std::string& Icon() const { return kNoText; }
    const std::string& Description() const { return FirstName(gameMode); }
    // Empty text: the character may enter a room of this mode.
    std::string CanJoinRoom(const GlobalAPI::Character& character, int transformation) const;

    std::vector<std::string> gameMode;
    std::string properly;
    engine::Color gameModeColor;
    GameModeEnum gameModeEnum = GameModeEnum::Free;
};

class MatchProperty {
public:
    const std::string& Icon() const { return kNoText; }
    const std::string& Description() const { return FirstName(matchMode); }

    std::vector<std::string> matchMode;
    std::string properly;
    engine::Color matchColor;
    int maxPlayers = 0;
};

class CharacterType {
public:
    const std::string& Icon() const { return kNoText; }
    const std::string& Description() const { return FirstName(characterType); }
    // Empty text, "#11" (a villain refused) or "#12" (a hero refused).
    std::string CanJoinRoom(const GlobalAPI::Character& character, int transformation) const;

    std::vector<std::string> characterType;
    std::string properly;
    engine::Color color;
    CharacterTypeEnum characterTypeEnum = CharacterTypeEnum::AllTypes;
};

class GameType {
public:
    const std::string& Icon() const { return gameTypeSprite; }
    const std::string& Description() const { return FirstName(matchMode); }

    std::vector<std::string> matchMode;
    std::string properly;
    engine::Color matchColor;
    int maxPlayers = 0;
    int minPlayers = 0;
    std::string gameTypeSprite;
    bool canFly = true;
    bool aposta = false;
    bool gorvans = false;
    engine::Protected<bool> PlayerLimite;
    bool overrideMap = false;
    engine::Protected<int> mapId;
    bool createDirectly = false;
    bool messageBeforeOpen = false;
};

struct ColorProps {
    std::string name;
    engine::Color color;
    std::string hex;  // as used inside a rich-text colour tag, "#BFFF00"
};

struct LayerData {
    int id = 0;
    std::string name;
};

struct SpriteAlternative {
    std::string icon;
    ::Alternative alternative = ::Alternative::Default;
};
