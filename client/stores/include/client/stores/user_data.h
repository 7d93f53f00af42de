// The local profile: the selected character with its skin, transformation levels and
// nickname colour. Every change that must survive is written to the encrypted store at
// once.
#pragma once

#include <string>
#include <vector>

#include "client/records/user_network_data.h"
#include "engine/component.h"

namespace GlobalAPI {
class Character;
}

class UserData : public engine::Component {
public:
    static constexpr const char* kCurrentCharacter = "currentCharacter";
    static constexpr const char* kCurrentSkin = "currentCharacterSkin";
    static constexpr const char* kNicknameColor = "nicknameColor";
    static std::string TransformationKey(const std::string& characterId);
    static std::string CustomTransformationKey(const std::string& characterId);

    // A first run stores "00" as the current character; then the character loads.
    void Init();
    void LoadCharacter();
    // A missing character logs "Character not found!" and keeps the current selection.
    void SelectCharacter(const GlobalAPI::Character* character);
    void SelectCharacter(const std::string& characterId);
    void OverrideCharacter(const GlobalAPI::Character& character);
    void OverrideSkin(int index);
    void OverrideTransformation(int transformation);
    void OverrideTransformation(const std::vector<int>& levels);
    UserNetworkData NetworkData() const;
    void LoadTransformation(const std::string& id);
    void LoadSkin();
    void LoadNicknameColor();
    void SaveCharacter(const std::string& id);
    void SaveNicknameColor(int id);
    void ConfigureCustomization();

    const GlobalAPI::Character* SelectedCharacter() const { return selectedCharacter; }
    int CharacterTransformation() const { return characterTransformation; }
    int CharacterSkin() const { return characterSkin; }
    int NicknameColor() const { return nicknameColor; }
    void NicknameColor(int id);
    int CoinRate() const { return coinRate; }
    void CoinRate(int rate) { coinRate = rate; }
    std::vector<int>& TransformationData() { return transformationData; }
    const std::vector<int>& TransformationData() const { return transformationData; }

    const GlobalAPI::Character* selectedCharacter = nullptr;
    int characterTransformation = 0;
    int characterSkin = 0;
    int nicknameColor = 0;
    int coinRate = 1;
    std::vector<int> transformationData;
};
