// The length limits of a typed text (a nickname, a room name, a password), in characters.
#pragma once

#include <string>

class CustomInputSettings {
public:
    CustomInputSettings() = default;
    CustomInputSettings(int maxLetters, int minLetters)
        : maxLetters(maxLetters), minLetters(minLetters) {}

    int maxLetters = 0;
    int minLetters = 0;
};

class InputSettings : public CustomInputSettings {
public:
    using CustomInputSettings::CustomInputSettings;

    std::string name;
};
