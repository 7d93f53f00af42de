// Whether the player's fighter may enter a room of these rules.
#pragma once

#include <string>

class CharacterType;
class GameMode;

// Empty when it may (either rule may be missing); otherwise the rules' refusal code.
std::string JoinRefusal(const CharacterType* type, const GameMode* mode);
