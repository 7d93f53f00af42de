/*
 * Cross-checks a loaded ContentSet and returns what is wrong with it as a list of issues.
 * CheckContent puts the content and an empty issue list into one Checker and hands it by reference
 * to the checks in turn; they read the content, append findings and go on, so one run can report
 * many problems. A check therefore has to cope with data that another has already found faulty.
 * JumpTriggers derives the jump trigger names from the races' data, and CheckFighterTriggers tests
 * that same list. Repeated findings are dropped at the end.
 */
#include "client/content/content_check.h"

#include <fmt/format.h>

#include "check_context.h"

namespace content {

namespace {

// Attributes are held by position: entry i must carry the type at kCharacterAttributeOrder[i], so
// a set with the right types in another order is reported at each position that differs.
void CheckAttributeSet(Checker& check, const CharacterAttribute& set, const std::string& record) {
    if (set.attributeData.size() != CharacterAttribute::kPositions) {
        check.Issue("races.json", record,
                    fmt::format("has {} attributes; the list holds the eight types in order",
                                set.attributeData.size()));
        // The loop below indexes kCharacterAttributeOrder by the set's own size, so a longer set
        // would read past its end. The jump speeds are not looked at either in this case.
        return;
    }
    for (size_t i = 0; i < set.attributeData.size(); ++i) {
        if (set.attributeData[i].Type != kCharacterAttributeOrder[i]) {
            check.Issue(
                "races.json", fmt::format("{}.attributeData[{}]", record, i),
                fmt::format("is {}; position {} holds {}", EnumName(set.attributeData[i].Type), i,
                            EnumName(kCharacterAttributeOrder[i])));
        }
    }
    if (set.jumpSpeed.empty()) check.Issue("races.json", record, "has no jump speeds");
}

// Serves the override items of transformation lines and of inventory items alike; file and record
// say where a finding belongs.
void CheckOverrideItem(Checker& check, const OverrideItem& item, const std::string& file,
                       const std::string& record) {
    if (!check.content.customDatabase.GetDatabase(item.type, item.layer)) {
        check.Issue(
            file, record,
            fmt::format("no outfit section {} {}", EnumName(item.type), EnumName(item.layer)));
    }
    // An item without a property has no look, so only its section matters.
    if (!item.property) return;
    if (!item.colorPallete) {
        check.Issue(file, record, "an override item with a look needs a colorPallete");
        // The colour check below dereferences the palette, so it cannot run without one.
        return;
    }
    check.Colors(file, record, item.property->data, item.colorData, *item.colorPallete);
}

void CheckRaces(Checker& check) {
    const auto& races = check.content.customDatabase.raceDatabase;
    if (!check.content.customDatabase.GetRace(Race::Human)) {
        check.Issue("races.json", "raceDatabase",
                    "has no Human race; every technique takes its settings there");
    }
    std::set<Race> seen;
    for (const RaceProperty& race : races) {
        std::string name = fmt::format("race {}", EnumName(race.type));
        if (!seen.insert(race.type).second) check.Issue("races.json", name, "listed twice");
        CheckAttributeSet(check, race.attribute, name + ".attribute");
        CheckAttributeSet(check, race.genericAttribute, name + ".genericAttribute");
        // Built anew for each race: two races may share a settings id, but one race may not use it
        // twice.
        std::set<int> settingIds;
        for (const CustomTechniqueSettings& settings : race.techniqueData) {
            if (!settingIds.insert(settings.id).second) {
                check.Issue("races.json", fmt::format("{}.techniqueData id {}", name, settings.id),
                            "technique settings id used twice");
            }
        }
        std::set<Transformation> lines;
        // Declared outside the loop over lines, so a transformationId must be unique across all
        // levels of all lines of the race. Id 3 on level 0 of one line and on level 1 of another
        // is reported at the second.
        std::set<int> licenceIds;
        for (const TransformationProperty& line : race.transformationData) {
            std::string lineName = fmt::format("{} line {}", name, EnumName(line.type));
            if (!lines.insert(line.type).second) {
                check.Issue("races.json", lineName, "listed twice");
            }
            if (line.multiplier.empty()) check.Issue("races.json", lineName, "has no levels");
            for (size_t level = 0; level < line.multiplier.size(); ++level) {
                const BaseAttribute& stage = line.multiplier[level];
                std::string levelName = fmt::format("{} level {}", lineName, level);
                if (stage.attributeData.size() > race.attribute.attributeData.size()) {
                    check.Issue("races.json", levelName,
                                "has more operations than the race has attributes");
                }
                if (!check.content.customDatabase.colorTransformation.Contains(
                        stage.transformationColorIndex)) {
                    check.Issue("races.json", levelName,
                                fmt::format("transformationColorIndex {} is outside the "
                                            "transformation palette",
                                            stage.transformationColorIndex));
                }
                if (!licenceIds.insert(stage.info.transformationId).second) {
                    check.Issue("races.json", levelName,
                                fmt::format("transformationId {} used twice in this race",
                                            stage.info.transformationId));
                }
                for (const OverrideColorData& color : stage.overrideColor) {
                    // A colour without a palette is reported like one whose index the palette
                    // lacks; the null test has to come first.
                    if (!color.ColorDatabase || !color.ColorDatabase->Contains(color.ColorIndex)) {
                        check.Issue("races.json", levelName,
                                    fmt::format("override colour index {} is outside its palette",
                                                color.ColorIndex));
                    }
                }
            }
            for (const OverrideItemData& entry : line.overrideData) {
                std::string record =
                    fmt::format("{} override item of level {}", lineName, entry.index);
                // Levels count from 0, so a line with 3 multipliers takes 0 to 2. The negative
                // test comes before the cast to an unsigned type, which would turn -1 into a huge
                // number.
                if (entry.index < 0 || static_cast<size_t>(entry.index) >= line.multiplier.size()) {
                    check.Issue("races.json", record, "names a level the line does not have");
                }
                CheckOverrideItem(check, entry.data, "races.json", record);
            }
        }
    }
}

void CheckTechniques(Checker& check) {
    const CustomizationDatabase& database = check.content.customDatabase;
    const RaceProperty* human = database.GetRace(Race::Human);
    for (size_t i = 0; i < database.TechniqueDatabase.size(); ++i) {
        const TechniqueCustomProperty& entry = database.TechniqueDatabase[i];
        std::string record = fmt::format("TechniqueDatabase[{}] (id {})", i, entry.id);
        // Skipped when Human is missing: CheckRaces has already reported that, and each entry
        // would otherwise add a finding of its own.
        if (human && !human->GetTechniqueProperty(entry.configId)) {
            check.Issue("techniques.json", record,
                        fmt::format("configId {} has no Human technique settings", entry.configId));
        }
        check.TechniqueTrigger("techniques.json", record, entry.animation);
    }
    for (const TechniqueProperty& technique : check.content.techniqueProperties) {
        if (technique.artConfig.empty()) {
            check.Issue("techniques.json", "technique asset " + technique.name, "has no art");
        }
    }
}

void CheckFighterTriggers(Checker& check) {
    const FighterTriggers& fighter = check.content.fighter;
    for (const MeleeProperty& step : fighter.comboSteps) {
        if (step.hash.find("CO") == std::string::npos) {
            check.Issue("fighter.json", "comboSteps",
                        fmt::format("melee step \"{}\" does not contain \"CO\"", step.hash));
        }
    }
    for (const std::string& jump : JumpTriggers(check.content)) {
        check.TechniqueTrigger("fighter.json", "jumpPrefix", jump);
    }
}

void CheckOutfitSections(Checker& check) {
    std::set<std::pair<ItemType, ItemLayer>> seen;
    for (const CustomizationDatabaseProperty& section : check.content.customDatabase.Database) {
        std::string name =
            fmt::format("section {} {}", EnumName(section.Type), EnumName(section.Layer));
        if (!seen.insert({section.Type, section.Layer}).second) {
            check.Issue("outfit.json", name, "listed twice; only the first is ever searched");
        }
        // Ids are unique per section only: Layer1 and Layer2 of a type may both hold an item 5.
        std::set<int> ids;
        for (const DatabaseItem& entry : section.Data) {
            std::string record = fmt::format("{} item {}", name, entry.id);
            if (!ids.insert(entry.id).second) {
                check.Issue("outfit.json", record, "id used twice in its section");
            }
            if (section.Layer == ItemLayer::Layer2 && !entry.optionalData.empty()) {
                check.Issue("outfit.json", record, "only Layer1 items offer second pieces");
            }
            for (const auto& look : entry.item.data) {
                const ItemProperty* single = look->GetProperty();
                // A look may give no single property, and an item may have no palette; such looks
                // are passed over here.
                if (single && entry.item.colorPallete) {
                    for (int index : single->overrideColorData) {
                        if (!entry.item.colorPallete->Contains(index)) {
                            check.Issue(
                                "outfit.json", record,
                                fmt::format("override colour {} is outside its palette", index));
                        }
                    }
                }
            }
        }
    }
    // Both layers are needed for each of these 11 types, which makes 22 sections. Presence is
    // enough: a section without items counts, since seen is filled before its items are read.
    for (ItemType type : {ItemType::Hair, ItemType::Cloth, ItemType::Body, ItemType::Pants,
                          ItemType::Boots, ItemType::Tail, ItemType::Arm_Band, ItemType::Belt,
                          ItemType::Aura, ItemType::Gloves, ItemType::Acessory1}) {
        for (ItemLayer layer : {ItemLayer::Layer1, ItemLayer::Layer2}) {
            if (!seen.count({type, layer})) {
                check.Issue("outfit.json", "Database",
                            fmt::format("has no section {} {} for the customization menu",
                                        EnumName(type), EnumName(layer)));
            }
        }
    }
}

void CheckItems(Checker& check) {
    for (const auto& item : check.content.items) {
        // The cast gives null for the other item kinds, which are skipped.
        if (const auto* powerUp = dynamic_cast<const OutfitInventoryItem*>(item.get())) {
            CheckOverrideItem(check, powerUp->outfitData, "items.json",
                              fmt::format("item {} outfitData", item->id));
        }
    }
}

}  // namespace

// Takes the longest jumpSpeed list over all races and both attribute sets, then numbers from 1.
// Lists of 2 and 3 entries with a jumpPrefix of "Jump" would give Jump1, Jump2 and Jump3. Without
// races or jump speeds the result is empty.
std::vector<std::string> JumpTriggers(const ContentSet& content) {
    size_t jumps = 0;
    for (const RaceProperty& race : content.customDatabase.raceDatabase) {
        jumps = std::max(
            {jumps, race.attribute.jumpSpeed.size(), race.genericAttribute.jumpSpeed.size()});
    }
    std::vector<std::string> triggers;
    for (size_t n = 1; n <= jumps; ++n) {
        triggers.push_back(content.fighter.jumpPrefix + std::to_string(n));
    }
    return triggers;
}

// Returns the distinct issues in the order they were first found; an empty result means that no
// check had a complaint. The content itself is not changed.
std::vector<ContentIssue> CheckContent(const ContentSet& content) {
    Checker check{content, {}};
    CheckRaces(check);
    CheckTechniques(check);
    CheckFighterTriggers(check);
    CheckOutfitSections(check);
    CheckItems(check);
    CheckCatalogue(check);
    CheckTables(check);
    // A look checked at every level repeats the same finding once per level.
    std::vector<ContentIssue> unique;
    std::set<std::string> seen;
    for (ContentIssue& issue : check.issues) {
        // ToString is evaluated before the move, and its text is the key: two issues with the same
        // text count as one, and the first is kept.
        if (seen.insert(issue.ToString()).second) unique.push_back(std::move(issue));
    }
    return unique;
}

}  // namespace content
