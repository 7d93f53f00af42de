#include "client/stores/database.h"

namespace GlobalAPI {

int CharacterData::GetCharacterIndex(const std::string& characterId) const {
    for (size_t i = 0; i < Data.size(); ++i) {
        if (Data[i].id == characterId) return static_cast<int>(i);
    }
    return 0;
}

const Character* Database::GetCharacter(const std::string& characterId) const {
    for (const auto* category : characterDatabase) {
        for (const CharacterData& family : category->database) {
            for (const Character& character : family.Data) {
                if (character.id == characterId) return &character;
            }
        }
    }
    return nullptr;
}

const CharacterData* Database::GetCharacterData(const Character& character) const {
    for (const auto* category : characterDatabase) {
        for (const CharacterData& family : category->database) {
            for (const Character& member : family.Data) {
                if (member.id == character.id) return &family;
            }
        }
    }
    return nullptr;
}

int Database::GetCharacterIndex(const Character& character) const {
    for (size_t i = 0; i < characterDatabase.size(); ++i) {
        for (const CharacterData& family : characterDatabase[i]->database) {
            for (const Character& member : family.Data) {
                if (member.id == character.id) return static_cast<int>(i);
            }
        }
    }
    return 0;
}

}  // namespace GlobalAPI
