/*
 * Asks the character rule, then the game mode, about the selected character at its current
 * transformation, and returns the first refusal.
 */
#include "join_check.h"

#include "client/frame/static_components.h"
#include "client/records/character.h"
#include "client/records/match_rules.h"
#include "client/stores/user_data.h"

std::string JoinRefusal(const CharacterType* type, const GameMode* mode) {
    StaticComponents* hub = StaticComponents::instance.Get();
    const UserData* profile = hub ? hub->UserData.Get() : nullptr;
    const GlobalAPI::Character* character = profile ? profile->SelectedCharacter() : nullptr;
    // Without a hub, profile or selected character no rule is asked, and the result is empty too.
    if (!character) return {};
    const int level = profile->CharacterTransformation();
    if (type) {
        if (std::string refusal = type->CanJoinRoom(*character, level); !refusal.empty()) {
            return refusal;
        }
    }
    return mode ? mode->CanJoinRoom(*character, level) : std::string();
}
