/*
 * Holds the player's profile (character, transformation levels, skin, nickname colour) and mirrors
 * it in the encrypted store. Init makes sure a character id is stored, then LoadCharacter resolves
 * it through the database and reads the rest. Selecting a character also loads its upgrades into
 * the shared upgrade manager when it is loaded or overridden. The selected character is a pointer
 * into data owned elsewhere, so that data must outlive the selection.
 */
#include "client/stores/user_data.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "client/appearance/customization_manager.h"
#include "client/frame/static_components.h"
#include "client/stores/database.h"
#include "client/stores/upgrade_manager.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

engine::EncryptedPreferences& Store(const UserData& profile) {
    return profile.GetWorld().Service<engine::Storage>().Encrypted();
}

StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

void LoadUpgrades(const GlobalAPI::Character& character) {
    StaticComponents* hub = Hub();
    if (hub && hub->upgradeManager) hub->upgradeManager->Load(character.id);
}

}  // namespace

std::string UserData::TransformationKey(const std::string& characterId) {
    // Part of the stored format: character "00" uses "Transformacao00". Changing the prefix would
    // leave existing saves unread.
    return "Transformacao" + characterId;
}

std::string UserData::CustomTransformationKey(const std::string& characterId) {
    return "customTransformation" + characterId;
}

void UserData::Init() {
    // The first start has no stored id, so character "00" is written before the load reads it
    // back.
    if (!Store(*this).HasKey(kCurrentCharacter)) SaveCharacter("00");
    LoadCharacter();
}

void UserData::LoadCharacter() {
    SelectCharacter(Store(*this).GetString(kCurrentCharacter));
    // The steps below need a character. The skin has to be read before ConfigureCustomization,
    // which uses characterSkin as its index.
    if (!selectedCharacter) return;
    LoadTransformation(selectedCharacter->id);
    LoadSkin();
    LoadUpgrades(*selectedCharacter);
    LoadNicknameColor();
    ConfigureCustomization();
}

void UserData::SelectCharacter(const GlobalAPI::Character* character) {
    // A failed lookup keeps the previous selection instead of clearing it.
    if (!character) {
        spdlog::warn("Character not found!");
        return;
    }
    selectedCharacter = character;
}

void UserData::SelectCharacter(const std::string& characterId) {
    StaticComponents* hub = Hub();
    // A missing hub or database ends in the same null path as an unknown id.
    SelectCharacter(hub && hub->Database ? hub->Database->GetCharacter(characterId) : nullptr);
}

// Makes the character current and remembers it for the next LoadCharacter. Skin, nickname colour
// and customization are left as they are. The reference is kept as a pointer, so a temporary must
// not be passed.
void UserData::OverrideCharacter(const GlobalAPI::Character& character) {
    SelectCharacter(&character);
    SaveCharacter(character.id);
    LoadTransformation(character.id);
    LoadUpgrades(character);
}

void UserData::OverrideSkin(int index) {
    characterSkin = index;
    // One key serves all characters, so the index may not fit the next one; ConfigureCustomization
    // checks the range.
    Store(*this).SetInt(kCurrentSkin, index);
}

void UserData::OverrideTransformation(int transformation) {
    characterTransformation = transformation;
    if (selectedCharacter) LoadTransformation(selectedCharacter->id);
}

void UserData::OverrideTransformation(const std::vector<int>& levels) {
    // Changes memory only; the next LoadTransformation replaces it from the store.
    transformationData = levels;
}

UserNetworkData UserData::NetworkData() const {
    // Without a selection the id is sent as an empty string.
    return UserNetworkData(selectedCharacter ? selectedCharacter->id : std::string(),
                           characterTransformation, characterSkin, nicknameColor);
}

// Fills the list of levels from one of two sources. A stored custom list wins, so "[0,2]" gives
// levels 0 and 2. Otherwise every level up to the owned one is listed, so an owned level of 2
// gives 0, 1 and 2.
void UserData::LoadTransformation(const std::string& id) {
    characterTransformation = Store(*this).GetInt(TransformationKey(id));
    transformationData.clear();
    const std::string customKey = CustomTransformationKey(id);
    if (Store(*this).HasKey(customKey)) {
        // Both malformed text and JSON that is not a list of integers throw, and either one falls
        // through to the loop below.
        try {
            transformationData =
                nlohmann::json::parse(Store(*this).GetString(customKey)).get<std::vector<int>>();
            return;
        } catch (const std::exception& e) {
            // The stored text stays as it is; the levels owned stand in for the choice.
            spdlog::error("{} unreadable, using the owned levels: {}", customKey, e.what());
            transformationData.clear();
        }
    }
    // The bound is inclusive, so level 0 still yields one entry, while a negative value yields
    // none.
    for (int level = 0; level <= characterTransformation; ++level) {
        transformationData.push_back(level);
    }
}

void UserData::LoadSkin() {
    characterSkin = Store(*this).GetInt(kCurrentSkin);
}

void UserData::LoadNicknameColor() {
    nicknameColor = Store(*this).GetInt(kNicknameColor);
}

void UserData::SaveCharacter(const std::string& id) {
    Store(*this).SetString(kCurrentCharacter, id);
}

void UserData::SaveNicknameColor(int id) {
    Store(*this).SetInt(kNicknameColor, id);
}

void UserData::NicknameColor(int id) {
    nicknameColor = id;
    SaveNicknameColor(id);
}

void UserData::ConfigureCustomization() {
    StaticComponents* hub = Hub();
    if (!selectedCharacter || !hub || !hub->CustomizationManager) return;
    const auto& skins = selectedCharacter->SkinShop;
    // Has to come before the range check, whose fallback to skin 0 needs at least one skin.
    if (skins.empty()) {
        spdlog::warn("character {} has no skin", selectedCharacter->id);
        return;
    }
    size_t index = static_cast<size_t>(characterSkin);
    // With three skins, a stored 5 or -1 becomes 0. Only the local index changes; characterSkin
    // and the store keep their value.
    if (characterSkin < 0 || index >= skins.size()) {
        // A stored index from a character with more skins, or an edited store.
        spdlog::warn("skin {} not found for character {}, wearing skin 0", characterSkin,
                     selectedCharacter->id);
        index = 0;
    }
    hub->CustomizationManager->OverrideData(skins[index].OutfitData, skins[index].TechniqueData,
                                            selectedCharacter->Race,
                                            selectedCharacter->Transformation);
}
