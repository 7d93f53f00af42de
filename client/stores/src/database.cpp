/*
 * Finds characters by id with a linear walk over categories, families and characters, and answers
 * with the character, its family, its category's index or its position within a family.
 */
#include "client/stores/database.h"

namespace GlobalAPI {
namespace {

// Where the first character with an id stands: its category's index, its family, itself.
struct Place {
    size_t category = 0;
    const CharacterData* family = nullptr;
    const Character* character = nullptr;
};

Place Locate(const std::vector<const CharacterDatabase*>& categories,
             const std::string& characterId) {
    for (size_t i = 0; i < categories.size(); ++i) {
        for (const CharacterData& family : categories[i]->database) {
            for (const Character& character : family.Data) {
                // The first match wins. Both pointers lead into the stored vectors, which is why
                // the loops bind by reference, and they hold only while those vectors stay
                // unchanged.
                if (character.id == characterId) return {i, &family, &character};
            }
        }
    }
    return {};
}

}  // namespace

int CharacterData::GetCharacterIndex(const std::string& characterId) const {
    for (size_t i = 0; i < Data.size(); ++i) {
        if (Data[i].id == characterId) return static_cast<int>(i);
    }
    // An unknown id gives 0, the same answer as the first entry.
    return 0;
}

const Character* Database::GetCharacter(const std::string& characterId) const {
    return Locate(characterDatabase, characterId).character;
}

const CharacterData* Database::GetCharacterData(const Character& character) const {
    return Locate(characterDatabase, character.id).family;
}

// A character in the second category gives 1, wherever it stands in its family.
int Database::GetCharacterIndex(const Character& character) const {
    return static_cast<int>(Locate(characterDatabase, character.id).category);
}

}  // namespace GlobalAPI
