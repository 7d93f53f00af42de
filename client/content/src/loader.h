// The loader's shared state: the files' parsed trees, the name registries through which
// records are resolved, and the issues found so far.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "client/content/content_loader.h"
#include "json_node.h"

namespace content {

class Loader {
public:
    Loader(std::filesystem::path dataDir, ContentSet& content, std::vector<ContentIssue>& issues)
        : dataDir_(std::move(dataDir)), content_(content), issues_(issues) {}

    void LoadAll();
    // False when some file could not be read or parsed as a whole.
    bool AllFilesRead() const { return filesFailed_ == 0; }

private:
    using Parser = void (Loader::*)(const Node& root);

    // Reads and parses one file, then runs `parse` on its root; a structural error stops
    // that file and becomes an issue.
    void LoadFile(const std::string& name, Parser parse);
    void Report(const Node& node, const std::string& message);
    // Registers a record under its key; a key used twice is an issue ("<what> used twice").
    template <class Registry, class Key, class Value>
    void Register(Registry& registry, const Key& key, const Value* value, const Node& node,
                  std::string_view what) {
        if (!registry.emplace(key, value).second) Report(node, std::string(what) + " used twice");
    }

    // Reference resolution by name or id; an unresolved reference is an issue ("no
    // <what> <key>") and reads as none.
    template <class Registry>
    auto Resolve(const Registry& registry, const Node& node, std::string_view what) ->
        typename Registry::mapped_type;
    const ColorDatabase* Palette(const Node& node);
    const ColorDatabase* OptionalPalette(const Node& parent, std::string_view key);
    const EffectProperty* Effect(const Node& node);
    const TechniqueProperty* Technique(const Node& node);
    const BaseInventoryItem* Item(const Node& node);
    const BaseReward* RewardNamed(const Node& node);
    const GlobalMission* Mission(const Node& node);

    // Parsers of records shared between files (load_records.cpp).
    GlobalPurchaseData Purchase(const Node& node);
    ItemProperty Look(const Node& node);
    std::shared_ptr<const BaseItemProperty> LevelLook(const Node& node);
    ItemObject OutfitItem(const Node& node, ItemType type, ItemLayer layer, int id);
    OverrideItem Override(const Node& node);
    CharacterAttribute AttributeSet(const Node& node);
    BaseAttribute Level(const Node& node);
    AttributeProperty Bonus(const Node& node);
    GlobalPurchaseData OptionalPurchase(const Node& parent);

    // One parser per file.
    void ParsePalettes(const Node& root);
    void ParseEffects(const Node& root);
    void ParseTechniques(const Node& root);
    void ParseRaces(const Node& root);
    void ParseOutfit(const Node& root);
    void ParseItems(const Node& root);
    void ParseRewards(const Node& root);
    void ParseMissions(const Node& root);
    void ParseCharacters(const Node& root);
    void ParseMaps(const Node& root);
    void ParseOthers(const Node& root);
    void ParseCurrencies(const Node& root);
    void ParseUpgrades(const Node& root);
    void ParseBadges(const Node& root);
    void ParseGame(const Node& root);
    void ParseHub(const Node& root);
    void ParseFighter(const Node& root);
    void ParseSignIn(const Node& root);
    void ParseControls(const Node& root);
    void ParseLobby(const Node& root);
    void ParseHud(const Node& root);
    void ParseArena(const Node& root);
    void ParseKills(const Node& root);

    std::filesystem::path dataDir_;
    ContentSet& content_;
    std::vector<ContentIssue>& issues_;
    std::string file_;  // the file being parsed, named in its issues
    std::map<std::string, const ColorDatabase*, std::less<>> palettes_;
    std::map<std::string, const EffectProperty*, std::less<>> effects_;
    std::map<std::string, const TechniqueProperty*, std::less<>> techniques_;
    std::map<std::string, const BaseReward*, std::less<>> rewards_;
    std::map<int, const BaseInventoryItem*> items_;
    std::map<int, const GlobalMission*> missions_;
    int filesFailed_ = 0;
};

}  // namespace content
