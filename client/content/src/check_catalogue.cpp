// The character catalogue, its skins' looks and techniques, the rewards and the missions.
#include <set>

#include <fmt/format.h>

#include "check_context.h"

namespace content {

// Follows the links of the character catalogue, the rewards and the missions, and adds an issue
// for a link that leads nowhere or an index outside what it selects from. CheckCatalogue runs the
// three groups in turn; they share only the Checker, reading its content and appending to its
// issues. For a character the path runs from its race line to its skins, and from each skin to
// outfit items, palettes and technique assets. Checks carry on after a problem where they can, so
// one run reports as much as possible.
void Checker::Colors(const std::string& file, const std::string& record, const ItemProperty& look,
                     const std::vector<int>& colors, const ColorDatabase& palette) {
    // Override colours replace the given list as a whole, not entry by entry, so both tests below
    // look at the list that is really drawn.
    const std::vector<int>& used = look.overrideColorData.empty() ? colors : look.overrideColorData;
    for (int index : used) {
        if (!palette.Contains(index)) {
            Issue(file, record,
                  fmt::format("colour index {} is outside palette \"{}\" ({} colours)", index,
                              palette.name, palette.data.size()));
        }
    }
    // Each drawn layer needs a colour, but spare colours are allowed: 2 colours for 3 layers is an
    // issue, 4 colours for 3 layers is not.
    if (used.size() < look.rendererData.size()) {
        Issue(file, record,
              fmt::format("{} colours for {} drawn layers", used.size(), look.rendererData.size()));
    }
}

void Checker::TechniqueTrigger(const std::string& file, const std::string& record,
                               const std::string& trigger) {
    // Both are searched for anywhere in the name and in capitals only: "J1" passes, while "KICKER"
    // is refused for its "E" and "ACO" for its "CO".
    if (trigger.find("CO") != std::string::npos || trigger.find('E') != std::string::npos) {
        Issue(file, record,
              fmt::format("trigger \"{}\" contains \"CO\" or \"E\", kept for melee steps and "
                          "charging",
                          trigger));
    }
}

namespace {

// Null either when the race is unknown or when it has no line for the character's transformation;
// the caller reports both with the same message.
const TransformationProperty* LineOf(const ContentSet& content,
                                     const GlobalAPI::Character& character) {
    const RaceProperty* race = content.customDatabase.GetRace(character.Race);
    return race ? race->GetTransformationProperty(character.Transformation) : nullptr;
}

// Every level the character can reach draws this item.
void CheckLook(Checker& check, const GlobalAPI::Character& character, size_t levels,
               const ItemObject& item, const std::vector<int>& colors, const std::string& record) {
    // Without a palette the colour indexes have nothing to be checked against, so the item is left
    // alone, including whether it has a look at each level.
    if (!item.colorPallete) return;
    // Level 0 is examined even for a character with no levels: 3 levels check 0, 1 and 2, and 0
    // levels still check 0.
    for (size_t level = 0; level < std::max<size_t>(levels, 1); ++level) {
        const ItemProperty* look =
            item.GetItemProperty(static_cast<int>(level), character.Race, character.Transformation);
        if (!look) {
            check.Issue("characters.json", record,
                        fmt::format("item has no look for line {} at level {}",
                                    EnumName(character.Transformation), level));
            // Stops at the first level without a look, so an item missing them all gives one issue
            // and not one per level.
            return;
        }
        check.Colors("characters.json", record, *look, colors, *item.colorPallete);
    }
}

// Outfit records come first, then techniques. Only Layer1 records resolve by their own item id;
// records on other layers depend on a Layer1 record in the same skin.
void CheckSkin(Checker& check, const GlobalAPI::Character& character,
               const GlobalAPI::CharacterSkinShop& skin, const std::string& name, size_t levels) {
    const CustomizationDatabase& database = check.content.customDatabase;
    for (size_t i = 0; i < skin.OutfitData.size(); ++i) {
        const CharacterOutfitParam& record = skin.OutfitData[i];
        std::string where =
            fmt::format("{}.OutfitData[{}] ({} {} {})", name, i, EnumName(record.itemType),
                        EnumName(record.itemLayer), record.itemId);
        if (record.itemLayer == ItemLayer::Layer1) {
            const ItemObject* item = database.GetDabaseItem(record);
            if (!item) {
                check.Issue("characters.json", where, "outfit item does not resolve");
                continue;
            }
            CheckLook(check, character, levels, *item, record.itemColor, where);
            continue;
        }
        // On the other layers itemId is no database id but a position among the optional pieces of
        // the skin's Layer1 item of the same type. The first such Layer1 record decides, wherever
        // it stands in the list. No owner, an owner that doesn't resolve and a position without a
        // piece all end in the issue below.
        const DatabaseItem* owner = nullptr;
        for (const CharacterOutfitParam& other : skin.OutfitData) {
            if (other.itemLayer == ItemLayer::Layer1 && other.itemType == record.itemType) {
                owner = database.GetElement(other);
                break;
            }
        }
        const ItemObject* piece = owner ? owner->GetOptionalData(record.itemId) : nullptr;
        if (!piece) {
            check.Issue("characters.json", where,
                        "second piece does not resolve: the look's Layer1 item of this type "
                        "offers no piece at that position");
            continue;
        }
        CheckLook(check, character, levels, *piece, record.itemColor, where);
    }
    bool smallBall = false;
    // Charge-up settings are taken from the Human race for every character, whatever its own race.
    // If the content has no Human race, the effect's variants are not checked.
    const RaceProperty* human = database.GetRace(Race::Human);
    for (size_t i = 0; i < skin.TechniqueData.size(); ++i) {
        const TechniqueData& entry = skin.TechniqueData[i];
        std::string where = fmt::format("{}.TechniqueData[{}]", name, i);
        const TechniqueCustomProperty* technique = database.GetTechnique(entry.techniqueId);
        if (!technique) {
            check.Issue("characters.json", where,
                        fmt::format("technique {} does not resolve", entry.techniqueId));
            continue;
        }
        const TechniqueProperty* asset = technique->techniqueProperty;
        // Without an asset there are no art variants to index; the entry is skipped, and can't
        // count as the skin's SmallBall either.
        if (!asset) continue;
        // Noted before the colour tests, so a SmallBall technique with a bad colour gives the
        // colour issue only, not a second one about a missing SmallBall.
        smallBall = smallBall || asset->damageType == TechniqueDamageType::SmallBall;
        // The colour is a position in artConfig: with 3 variants 0 to 2 pass, while 3 and -1 are
        // reported.
        if (entry.techniqueColor < 0 ||
            static_cast<size_t>(entry.techniqueColor) >= asset->artConfig.size()) {
            check.Issue("characters.json", where,
                        fmt::format("colour {} is outside the {} art variants of \"{}\"",
                                    entry.techniqueColor, asset->artConfig.size(), asset->name));
        }
        const CustomTechniqueSettings* settings =
            human ? human->GetTechniqueProperty(technique->configId) : nullptr;
        // The same colour also picks the variant of the charge-up effect, so it has to fit both
        // lists. Colour 2 with 3 art variants but only 2 effect variants passes the test above and
        // is reported here.
        if (settings && settings->effect &&
            (entry.techniqueColor < 0 ||
             static_cast<size_t>(entry.techniqueColor) >= settings->effect->data.size())) {
            check.Issue("characters.json", where,
                        fmt::format("colour {} is outside the {} variants of charge-up effect "
                                    "\"{}\"",
                                    entry.techniqueColor, settings->effect->data.size(),
                                    settings->effect->name));
        }
    }
    if (!smallBall) check.Issue("characters.json", name, "skin has no SmallBall technique");
}

void CheckCharacters(Checker& check) {
    std::set<std::string> ids;
    auto characters = check.content.Characters();
    if (!check.content.FindCharacter("00")) {
        check.Issue("characters.json", "characterDatabase",
                    "has no character \"00\" for a new player");
    }
    for (const GlobalAPI::Character* character : characters) {
        std::string name = fmt::format("character \"{}\"", character->id);
        // The second and later uses of an id are reported, yet those characters still go through
        // the rest of the checks.
        if (!ids.insert(character->id).second) {
            check.Issue("characters.json", name, "character id used twice");
        }
        const TransformationProperty* line = LineOf(check.content, *character);
        if (!line) {
            check.Issue("characters.json", name,
                        fmt::format("race {} has no {} line", EnumName(character->Race),
                                    EnumName(character->Transformation)));
            // Looks and levels are judged against the race line, so without one the character's
            // remaining checks are left out.
            continue;
        }
        // A character may have fewer levels than its line but not more: 5 levels on a line of 4 is
        // an issue, 3 on a line of 4 is fine.
        if (character->Data.size() > line->multiplier.size()) {
            check.Issue(
                "characters.json", name,
                fmt::format("has {} levels but its race's {} line only {}", character->Data.size(),
                            EnumName(character->Transformation), line->multiplier.size()));
        }
        if (character->SkinShop.empty()) check.Issue("characters.json", name, "has no skin");
        for (size_t s = 0; s < character->SkinShop.size(); ++s) {
            CheckSkin(check, *character, character->SkinShop[s], fmt::format("{} skin {}", name, s),
                      character->Data.size());
        }
        // A stage can force one technique colour on whoever reaches it, so that index must fit the
        // art of each technique in each of the character's skins. All stages of the line are
        // tried, even those past the character's own levels. The issue goes to races.json, where
        // the index is written, but names the character whose technique doesn't fit.
        for (const BaseAttribute& stage : line->multiplier) {
            if (!stage.overrideTechniqueColor) continue;
            for (const auto& skin : character->SkinShop) {
                for (const TechniqueData& entry : skin.TechniqueData) {
                    const auto* technique =
                        check.content.customDatabase.GetTechnique(entry.techniqueId);
                    const auto* asset = technique ? technique->techniqueProperty : nullptr;
                    // A technique that doesn't resolve was already reported by CheckSkin and is
                    // passed over here. The cast turns a negative index into a huge one, so -1 is
                    // reported as well.
                    if (asset &&
                        static_cast<size_t>(stage.techniqueColorIndex) >= asset->artConfig.size()) {
                        check.Issue("races.json", name,
                                    fmt::format("forced technique colour {} is outside the art of "
                                                "\"{}\"",
                                                stage.techniqueColorIndex, asset->name));
                    }
                }
            }
        }
    }
}

// Compares the stage's own transformationId, not its position, and looks through all lines of the
// race, because a licence names a race and an id but no line.
bool HasLevelWithId(const ContentSet& content, Race race, int transformationId) {
    const RaceProperty* entry = content.customDatabase.GetRace(race);
    if (!entry) return false;
    for (const auto& line : entry->transformationData) {
        for (const auto& stage : line.multiplier) {
            if (stage.info.transformationId == transformationId) return true;
        }
    }
    return false;
}

// The casts sort each reward by its kind, and each kind has its own link to follow. A reward that
// matches none of them is accepted as it is.
void CheckRewards(Checker& check) {
    for (const auto& reward : check.content.rewards) {
        std::string name = fmt::format("reward \"{}\"", reward->name);
        if (const auto* coins = dynamic_cast<const DiamondReward*>(reward.get())) {
            bool found = false;
            for (const CoinData& coin : check.content.coins) {
                found = found || coin.type == coins->coinType;
            }
            if (!found) {
                check.Issue("rewards.json", name,
                            fmt::format("currency {} is not in currencies.json",
                                        EnumName(coins->coinType)));
            }
        } else if (const auto* character = dynamic_cast<const CharacterReward*>(reward.get())) {
            if (!check.content.FindCharacter(character->id)) {
                check.Issue("rewards.json", name, "no character \"" + character->id + "\"");
            }
        } else if (const auto* level = dynamic_cast<const TransformationReward*>(reward.get())) {
            const GlobalAPI::Character* target = check.content.FindCharacter(level->id);
            if (!target) {
                check.Issue("rewards.json", name, "no character \"" + level->id + "\"");
            } else if (level->transformation < 0 ||
                       static_cast<size_t>(level->transformation) >= target->Data.size()) {
                check.Issue("rewards.json", name,
                            fmt::format("character \"{}\" has no level {}", level->id,
                                        level->transformation));
            }
        } else if (const auto* licence = dynamic_cast<const LicenseReward*>(reward.get())) {
            if (!HasLevelWithId(check.content, licence->type, licence->id)) {
                check.Issue("rewards.json", name,
                            fmt::format("race {} has no level with transformationId {}",
                                        EnumName(licence->type), licence->id));
            }
        }
    }
}

void CheckMissions(Checker& check) {
    for (const GlobalMission& mission : check.content.missionDatabase.database) {
        std::string name = fmt::format("mission {}", mission.Id);
        if (mission.Data.empty()) check.Issue("missions.json", name, "has no steps");
        // The character id matters only when the mission requires a character; otherwise whatever
        // it holds is ignored.
        if (mission.requireCharacter && !check.content.FindCharacter(mission.characterId)) {
            check.Issue("missions.json", name, "no character \"" + mission.characterId + "\"");
        }
        for (size_t s = 0; s < mission.Data.size(); ++s) {
            for (const auto& objective : mission.Data[s].Objetive) {
                const auto* goal = dynamic_cast<const MissionObjetive*>(objective.get());
                std::string where = fmt::format("{} step {}", name, s);
                // An objective of another kind has no target, map or character to check here.
                if (!goal) continue;
                if (goal->target < 1) {
                    check.Issue("missions.json", where, "an objective's target is at least 1");
                }
                // A mapTarget of -1 and an empty characterTarget below mean that the objective
                // names no map or character, so neither is looked up.
                if (goal->mapTarget != -1 && !check.content.mapList.GetMapById(goal->mapTarget)) {
                    check.Issue("missions.json", where,
                                fmt::format("no map with id {}", goal->mapTarget));
                }
                if (!goal->characterTarget.empty() &&
                    !check.content.FindCharacter(goal->characterTarget)) {
                    check.Issue("missions.json", where,
                                "no character \"" + goal->characterTarget + "\"");
                }
            }
        }
    }
}

}  // namespace

// The order only decides the order of the issues; no group relies on what another found.
void CheckCatalogue(Checker& check) {
    CheckCharacters(check);
    CheckRewards(check);
    CheckMissions(check);
}

}  // namespace content
