// The character catalogue on the service hub.
#pragma once

#include <string>
#include <vector>

#include "client/records/character.h"
#include "engine/component.h"

namespace GlobalAPI {

class Database : public engine::Component {
public:
    const std::vector<const GlobalAPI::CharacterDatabase*>& CharacterDatabase() const {
        return characterDatabase;
    }
    // Categories, families and characters in order; exact id comparison.
    const Character* GetCharacter(const std::string& characterId) const;
    const CharacterData* GetCharacterData(const Character& character) const;
    // The category holding a character with that id; 0 when none does.
    int GetCharacterIndex(const Character& character) const;

    std::vector<const GlobalAPI::CharacterDatabase*> characterDatabase;
};

}  // namespace GlobalAPI
