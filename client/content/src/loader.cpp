/*
 * Reads the content JSON files in a fixed order into one ContentSet and collects problems as
 * issues instead of stopping at the first. LoadContent creates the set, runs a Loader over it and,
 * if no file failed as a whole, adds the findings of CheckContent. The registries are shared by
 * the whole run: Resolve finds only what has been registered so far, so the file order matters.
 * Characters, FindCharacter and Summary walk the nested database of a set.
 */
#include "loader.h"

#include <type_traits>

#include <fmt/format.h>

#include "base/check.h"
#include "client/content/content_check.h"
#include "engine/atomic_file.h"

namespace content {

// The record part is left out when the issue concerns the whole file, so a missing file reads
// "items.json: cannot be read".
std::string ContentIssue::ToString() const {
    if (record.empty()) return file + ": " + message;
    return file + ": " + record + ": " + message;
}

// Flattens category, family and character into one list in database order. The pointers refer to
// the set's own records, so they must not outlive the set or a change to its containers.
std::vector<const GlobalAPI::Character*> ContentSet::Characters() const {
    std::vector<const GlobalAPI::Character*> all;
    for (const auto& category : characterDatabase) {
        for (const auto& family : category.database) {
            for (const auto& character : family.Data) {
                all.push_back(&character);
            }
        }
    }
    return all;
}

// Builds the flat list anew on each call and scans it, so keep it out of tight loops. If two
// characters share an id, the first in database order is returned; an unknown id gives null.
const GlobalAPI::Character* ContentSet::FindCharacter(const std::string& id) const {
    for (const GlobalAPI::Character* character : Characters()) {
        if (character->id == id) return character;
    }
    return nullptr;
}

void Loader::LoadAll() {
    // A file that registers records has to stand before the files that refer to them. Moved behind
    // them, its names would not be in the registry yet and valid references would be reported as
    // unresolved.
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
        {"signin.json", &Loader::ParseSignIn},
        {"controls.json", &Loader::ParseControls},
        {"lobby.json", &Loader::ParseLobby},
        {"hud.json", &Loader::ParseHud},
        {"arena.json", &Loader::ParseArena},
        {"kills.json", &Loader::ParseKills},
    };
    // A failed file does not end the loop, so one run gathers the issues of all files. References
    // to records the failed file would have registered can then turn up as further issues.
    for (const auto& [file, parse] : parsers) {
        LoadFile(file, parse);
    }
}

void Loader::LoadFile(const std::string& name, Parser parse) {
    auto text = engine::ReadWholeFile(dataDir_ / name);
    if (!text) {
        issues_.push_back({name, "", "cannot be read"});
        ++filesFailed_;
        return;
    }
    const auto root = base::ParseJson(*text);
    if (!root) {
        issues_.push_back({name, "", root.Reason()});
        ++filesFailed_;
        return;
    }
    // Report takes the file name from here, so it must be set before the parser runs. The two
    // failures above happen earlier and use the name directly.
    file_ = name;
    try {
        (this->*parse)(Node(base::JsonNode(root.Value())));
    } catch (const base::JsonError& e) {
        // The parser stops at the first structural error, but what it stored before that is not
        // rolled back here. Issues added through Report leave the failure count alone, so
        // AllFilesRead can be true while issues exist.
        issues_.push_back({name, e.Path(), e.Problem()});
        ++filesFailed_;
    }
    file_.clear();
}

void Loader::Report(const Node& node, const std::string& message) {
    // Nodes live only while their file is parsed, so every issue has its file.
    CHECK(!file_.empty());
    issues_.push_back({file_, node.Path(), message});
}

// The registry's key type decides how the node is read: as an integer for int keys, otherwise as a
// string. A miss is reported and gives null, so callers must accept null. Id 7 missing from the
// items gives "no consumable item with id 7"; string keys are shown in quotes.
template <class Registry>
auto Loader::Resolve(const Registry& registry, const Node& node, std::string_view what) ->
    typename Registry::mapped_type {
    using Key = typename Registry::key_type;
    Key key;
    std::string shown;
    if constexpr (std::is_same_v<Key, int>) {
        key = node.Int();
        shown = std::to_string(key);
    } else {
        key = node.String();
        shown = "\"" + key + "\"";
    }
    auto it = registry.find(key);
    if (it != registry.end()) return it->second;
    Report(node, fmt::format("no {} {}", what, shown));
    return nullptr;
}

const ColorDatabase* Loader::Palette(const Node& node) {
    return Resolve(palettes_, node, "palette named");
}

// An absent member gives null without an issue, while a member naming an unknown palette gives
// null and an issue.
const ColorDatabase* Loader::OptionalPalette(const Node& parent, std::string_view key) {
    auto member = parent.Find(key);
    return member ? Palette(*member) : nullptr;
}

const EffectProperty* Loader::Effect(const Node& node) {
    return Resolve(effects_, node, "effect named");
}

const TechniqueProperty* Loader::Technique(const Node& node) {
    return Resolve(techniques_, node, "technique asset named");
}

const BaseInventoryItem* Loader::Item(const Node& node) {
    return Resolve(items_, node, "consumable item with id");
}

const BaseReward* Loader::RewardNamed(const Node& node) {
    return Resolve(rewards_, node, "reward named");
}

const GlobalMission* Loader::Mission(const Node& node) {
    return Resolve(missions_, node, "mission with Id");
}

LoadResult LoadContent(const std::filesystem::path& dataDir) {
    LoadResult result;
    result.content = std::make_unique<ContentSet>();
    // The loader holds references to the set and the issue list inside the result, so both must
    // exist before it and stay in place while it runs.
    Loader loader(dataDir, *result.content, result.issues);
    loader.LoadAll();
    // Checking a set whose files did not all load would mostly repeat their errors.
    if (loader.AllFilesRead()) {
        for (ContentIssue& issue : CheckContent(*result.content)) {
            result.issues.push_back(std::move(issue));
        }
    }
    // The set is returned even when files failed, so a non-null content does not mean a complete
    // one; the issues tell.
    return result;
}

std::string Summary(const ContentSet& content) {
    size_t families = 0;
    size_t skins = 0;
    for (const auto& category : content.characterDatabase) {
        families += category.database.size();
    }
    auto characters = content.Characters();
    for (const auto* character : characters) {
        skins += character->SkinShop.size();
    }
    size_t outfitItems = 0;
    for (const auto& section : content.customDatabase.Database) {
        outfitItems += section.Data.size();
    }
    // Counts the multipliers of each transformation line: a race with two lines of 3 and 4
    // multipliers adds 7.
    size_t levels = 0;
    for (const auto& race : content.customDatabase.raceDatabase) {
        for (const auto& line : race.transformationData) {
            levels += line.multiplier.size();
        }
    }
    // Arguments are matched to placeholders by position alone. They are all counts, so swapping
    // two would still compile and print numbers under the wrong label.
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
