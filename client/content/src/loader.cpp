#include "loader.h"

#include <fmt/format.h>

#include "client/content/content_check.h"
#include "engine/atomic_file.h"

namespace content {

namespace {

template <class Map, class Key>
auto Lookup(const Map& registry, const Key& key) -> typename Map::mapped_type {
    auto it = registry.find(key);
    return it == registry.end() ? nullptr : it->second;
}

}  // namespace

std::string ContentIssue::ToString() const {
    if (record.empty()) return file + ": " + message;
    return file + ": " + record + ": " + message;
}

std::vector<const GlobalAPI::Character*> ContentSet::Characters() const {
    std::vector<const GlobalAPI::Character*> all;
    for (const auto& category : characterDatabase) {
        for (const auto& family : category.database) {
            for (const auto& character : family.Data)
                all.push_back(&character);
        }
    }
    return all;
}

const GlobalAPI::Character* ContentSet::FindCharacter(const std::string& id) const {
    for (const GlobalAPI::Character* character : Characters()) {
        if (character->id == id) return character;
    }
    return nullptr;
}

void Loader::LoadAll() {
    const std::pair<const char*, Parser> parsers[] = {
        {"palettes.json", &Loader::ParsePalettes},
        {"effects.json", &Loader::ParseEffects},
        {"techniques.json", &Loader::ParseTechniques},
        {"races.json", &Loader::ParseRaces},
        {"outfit.json", &Loader::ParseOutfit},
        {"items.json", &Loader::ParseItems},
        {"rewards.json", &Loader::ParseRewards},
        {"missions.json", &Loader::ParseMissions},
        {"characters.json", &Loader::ParseCharacters},
        {"maps.json", &Loader::ParseMaps},
        {"others.json", &Loader::ParseOthers},
        {"currencies.json", &Loader::ParseCurrencies},
        {"upgrades.json", &Loader::ParseUpgrades},
        {"badges.json", &Loader::ParseBadges},
        {"game.json", &Loader::ParseGame},
        {"hub.json", &Loader::ParseHub},
        {"fighter.json", &Loader::ParseFighter},
    };
    for (const auto& [file, parse] : parsers)
        LoadFile(file, parse);
}

void Loader::LoadFile(const std::string& name, Parser parse) {
    auto text = engine::ReadWholeFile(dataDir_ / name);
    if (!text) {
        issues_.push_back({name, "", "cannot be read"});
        ++filesFailed_;
        return;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        issues_.push_back({name, "", fmt::format("not valid JSON ({})", e.what())});
        ++filesFailed_;
        return;
    }
    try {
        (this->*parse)(Node(root, name, ""));
    } catch (const ContentError& e) {
        issues_.push_back({e.file, e.record, e.what()});
        ++filesFailed_;
    }
}

void Loader::Report(const Node& node, const std::string& message) {
    issues_.push_back({node.File(), node.Path(), message});
}

const ColorDatabase* Loader::Palette(const Node& node) {
    std::string name = node.String();
    const ColorDatabase* palette = Lookup(palettes_, name);
    if (!palette) Report(node, "no palette named \"" + name + "\"");
    return palette;
}

const ColorDatabase* Loader::OptionalPalette(const Node& parent, std::string_view key) {
    auto member = parent.Find(key);
    return member ? Palette(*member) : nullptr;
}

const EffectProperty* Loader::Effect(const Node& node) {
    std::string name = node.String();
    const EffectProperty* effect = Lookup(effects_, name);
    if (!effect) Report(node, "no effect named \"" + name + "\"");
    return effect;
}

const TechniqueProperty* Loader::Technique(const Node& node) {
    std::string name = node.String();
    const TechniqueProperty* technique = Lookup(techniques_, name);
    if (!technique) Report(node, "no technique asset named \"" + name + "\"");
    return technique;
}

const BaseInventoryItem* Loader::Item(const Node& node) {
    int id = node.Int();
    const BaseInventoryItem* item = Lookup(items_, id);
    if (!item) Report(node, fmt::format("no consumable item with id {}", id));
    return item;
}

const BaseReward* Loader::RewardNamed(const Node& node) {
    std::string name = node.String();
    const BaseReward* reward = Lookup(rewards_, name);
    if (!reward) Report(node, "no reward named \"" + name + "\"");
    return reward;
}

const GlobalMission* Loader::Mission(const Node& node) {
    int id = node.Int();
    const GlobalMission* mission = Lookup(missions_, id);
    if (!mission) Report(node, fmt::format("no mission with Id {}", id));
    return mission;
}

LoadResult LoadContent(const std::filesystem::path& dataDir) {
    LoadResult result;
    result.content = std::make_unique<ContentSet>();
    Loader loader(dataDir, *result.content, result.issues);
    loader.LoadAll();
    // Checking a set whose files did not all load would mostly repeat their errors.
    if (loader.AllFilesRead()) {
        for (ContentIssue& issue : CheckContent(*result.content))
            result.issues.push_back(std::move(issue));
    }
    return result;
}

std::string Summary(const ContentSet& content) {
    size_t families = 0;
    size_t skins = 0;
    for (const auto& category : content.characterDatabase)
        families += category.database.size();
    auto characters = content.Characters();
    for (const auto* character : characters)
        skins += character->SkinShop.size();
    size_t outfitItems = 0;
    for (const auto& section : content.customDatabase.Database)
        outfitItems += section.Data.size();
    size_t levels = 0;
    for (const auto& race : content.customDatabase.raceDatabase) {
        for (const auto& line : race.transformationData)
            levels += line.multiplier.size();
    }
    return fmt::format(
        "{} categories, {} families, {} characters, {} skins; {} races, {} transformation "
        "levels; {} techniques ({} assets), {} effects; {} outfit sections, {} outfit items, {} "
        "palettes; {} consumable items; {} maps; {} game modes, {} match kinds, {} character "
        "types, {} game types; {} missions, {} rewards; {} currencies, {} upgrade tracks, {} "
        "badges; {} server regions",
        content.characterDatabase.size(), families, characters.size(), skins,
        content.customDatabase.raceDatabase.size(), levels,
        content.customDatabase.TechniqueDatabase.size(), content.techniqueProperties.size(),
        content.effects.size(), content.customDatabase.Database.size(), outfitItems,
        content.palettes.size(), content.items.size(), content.mapList.mapList.size(),
        content.others.gameModeList.size(), content.others.matchList.size(),
        content.others.characterTypeList.size(), content.others.gameTypeList.size(),
        content.missionDatabase.database.size(), content.rewards.size(), content.coins.size(),
        content.upgrades.size(), content.badges.data.size(),
        content.configuracaoKavo.hostConfig.size());
}

}  // namespace content
