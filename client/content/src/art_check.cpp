// The art the records name: atlas sprites and animator controllers.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "check_context.h"
#include "client/content/content_check.h"
#include "engine/atomic_file.h"

namespace content {

namespace {

// Gathers the sprite and controller names that the content records use, each with the file and
// record it came from, and compares them with the names read from a built art folder. A caller
// first fills a catalogue with LoadArtCatalogue and then hands it to CheckArt, which walks the
// content through a Collector. Controllers worn by the fighter go into a second list as well,
// because they must also answer the triggers the fighter sets. Neither content nor catalogue is
// changed by the check; problems come back as issues.
enum class ArtKind { Sprite, Controller };

// Only kind and name take part in the lookup; file and record are carried along so that an issue
// can say where the name was written. The strings are copies, so a reference doesn't depend on the
// temporary text it was built from.
struct ArtReference {
    ArtKind kind;
    std::string name;
    std::string file;
    std::string record;
};

class Collector {
public:
    void Sprite(const std::string& name, const std::string& file, const std::string& record) {
        // A record without a picture leaves the name empty, so empty names are dropped here and
        // callers can pass optional fields without testing them.
        if (!name.empty()) references.push_back({ArtKind::Sprite, name, file, record});
    }
    void Controller(const std::string& name, const std::string& file, const std::string& record) {
        if (!name.empty()) references.push_back({ArtKind::Controller, name, file, record});
    }
    void Sprites(const std::vector<std::string>& names, const std::string& file,
                 const std::string& record) {
        for (const std::string& name : names) {
            Sprite(name, file, record);
        }
    }
    void Look(const ItemProperty& look, const std::string& file, const std::string& record) {
        Sprite(look.gameplayUI.icon, file, record);
        for (const ItemRendererProperty& renderer : look.rendererData) {
            Sprite(renderer.icon, file, record);
            Controller(renderer.animation, file, record);
            // A look with IgnoreAnimator still needs its controller to exist, which the line above
            // covers, but that controller is not held to the fighter's triggers.
            if (!look.IgnoreAnimator && !renderer.animation.empty()) {
                fighterControllers.push_back(
                    {ArtKind::Controller, renderer.animation, file, record});
            }
        }
    }
    // Each level holds either one look or a list of alternatives. GetProperty gives the single
    // look; when it gives null, the cast tries the list and every entry in it is collected,
    // whichever race or line it is for. A level that is neither adds nothing. The level pointers
    // themselves must not be null.
    void Item(const ItemObject& item, const std::string& file, const std::string& record) {
        Sprite(item.icon, file, record);
        for (const auto& level : item.data) {
            if (const ItemProperty* single = level->GetProperty()) {
                Look(*single, file, record);
            } else if (const auto* multiple =
                           dynamic_cast<const MultipleItemProperty*>(level.get())) {
                for (const ItemPropertyData& entry : multiple->data) {
                    Look(entry.property, file, record);
                }
            }
        }
    }

    // Kept in the order of the walk, repeats included; CheckArt drops the repeats and reports in
    // this order.
    std::vector<ArtReference> references;
    // Controllers of fighter layers, which must answer every trigger the fighter sets.
    std::vector<ArtReference> fighterControllers;
};

// The file names and record labels are written out by hand here, since the loaded records don't
// carry them. A new picture or controller field in any record has to be added to this walk, or a
// wrong name in it goes unnoticed.
Collector CollectArt(const ContentSet& content) {
    Collector art;
    for (const auto& section : content.customDatabase.Database) {
        for (const auto& entry : section.Data) {
            art.Item(entry.item, "outfit.json",
                     fmt::format("{} {} item {}", EnumName(section.Type), EnumName(section.Layer),
                                 entry.id));
        }
    }
    for (const auto& race : content.customDatabase.raceDatabase) {
        for (const auto& line : race.transformationData) {
            std::string record =
                fmt::format("race {} line {}", EnumName(race.type), EnumName(line.type));
            for (const auto& stage : line.multiplier) {
                art.Sprite(stage.info.icon, "races.json", record);
            }
            for (const auto& entry : line.overrideData) {
                // An override may have no property; it then brings no look of its own to collect.
                if (entry.data.property) art.Look(entry.data.property->data, "races.json", record);
            }
        }
    }
    for (const auto& technique : content.techniqueProperties) {
        std::string record = "technique asset " + technique.name;
        for (const auto& variant : technique.artConfig) {
            art.Sprite(variant.baseSprite, "techniques.json", record);
            art.Controller(variant.animation, "techniques.json", record);
            art.Sprite(variant.blastRenderer.sprite, "techniques.json", record);
            // The material is looked up among the sprites, so its name has to appear in an atlas.
            // The same goes for a map's backgroundMaterial below.
            art.Sprite(variant.blastRenderer.material, "techniques.json", record);
        }
    }
    for (const auto& entry : content.customDatabase.TechniqueDatabase) {
        art.Sprite(entry.icon, "techniques.json", fmt::format("technique {}", entry.id));
    }
    for (const auto& effect : content.effects) {
        for (const auto& variant : effect.data) {
            art.Sprite(variant.icon, "effects.json", "effect " + effect.name);
            art.Controller(variant.animation, "effects.json", "effect " + effect.name);
        }
    }
    for (const auto& item : content.items) {
        std::string record = fmt::format("item {}", item->id);
        art.Sprite(item->icon, "items.json", record);
        // The item's icon is collected for every kind; the two casts pick out the kinds that carry
        // further art.
        if (const auto* bean = dynamic_cast<const HealthInventoryItem*>(item.get())) {
            art.Sprite(bean->gameplayIcon, "items.json", record);
        }
        if (const auto* powerUp = dynamic_cast<const OutfitInventoryItem*>(item.get());
            powerUp && powerUp->outfitData.property) {
            art.Look(powerUp->outfitData.property->data, "items.json", record);
        }
    }
    for (const auto& category : content.characterDatabase) {
        art.Sprite(category.icon, "characters.json", "category " + category.name);
        for (const auto& family : category.database) {
            art.Sprite(family.icon, "characters.json", "family " + family.name);
            for (const auto& character : family.Data) {
                art.Sprite(character.characterIcon, "characters.json",
                           "character \"" + character.id + "\"");
            }
        }
    }
    for (const auto& map : content.mapList.mapList) {
        std::string record = fmt::format("map {}", map.id);
        // Pointers to the four fields keep the list from copying the strings.
        for (const std::string* sprite :
             {&map.background, &map.roomBackground, &map.roomIcon, &map.backgroundMaterial}) {
            art.Sprite(*sprite, "maps.json", record);
        }
    }
    for (const MapScenery& scenery : content.arena.scenery) {
        for (const SceneryPiece& piece : scenery.pieces) {
            art.Sprite(piece.sprite, "arena.json", "scenery \"" + scenery.name + "\"");
        }
    }
    const Others& others = content.others;
    art.Sprites(others.gadgetsSprites, "others.json", "gadgetsSprites");
    art.Sprites(others.rankSprite, "others.json", "rankSprite");
    art.Sprites(others.inGameRankSprite, "others.json", "inGameRankSprite");
    art.Sprites(others.eloSprites, "others.json", "eloSprites");
    for (const auto& type : others.gameTypeList) {
        art.Sprite(type.gameTypeSprite, "others.json", "game type \"" + type.properly + "\"");
    }
    for (const auto& reward : content.rewards) {
        art.Sprite(reward->icon, "rewards.json", "reward \"" + reward->name + "\"");
    }
    for (const auto& mission : content.missionDatabase.database) {
        for (const auto& step : mission.Data) {
            art.Sprite(step.icon, "missions.json", fmt::format("mission {}", mission.Id));
        }
    }
    for (const auto& coin : content.coins) {
        art.Sprite(coin.property.icon, "currencies.json", "currency " + coin.name);
    }
    for (const auto& upgrade : content.upgrades) {
        art.Sprite(upgrade.icon, "upgrades.json", "upgrade \"" + upgrade.Name + "\"");
    }
    for (const auto& badge : content.badges.data) {
        art.Sprite(badge.icon, "badges.json", "badge \"" + badge.name + "\"");
    }
    art.Sprite(content.configuracaoKavo.gameLogo, "game.json", "gameLogo");
    art.Sprite(content.configuracaoKavo.gameBackground, "game.json", "gameBackground");
    for (const auto& region : content.configuracaoKavo.hostConfig) {
        art.Sprite(region.icon, "game.json", "region \"" + region.country + "\"");
    }
    const RoomIcons& icons = content.lobby.roomIcons;
    art.Sprites({icons.gadget, icons.fly, icons.ignoreAttributes, icons.locked, icons.empty},
                "lobby.json", "roomIcons");
    const HudLayout& hud = content.hud;
    art.Sprites({hud.portraitFrame, hud.health.frame, hud.health.fill, hud.energy.frame,
                 hud.energy.fill, hud.soul.frame, hud.soul.fill, hud.useItem.background,
                 hud.switchItem.background, hud.itemDefaultIcon, hud.switchIcon,
                 hud.chat.buttonBackground, hud.chat.buttonIcon, hud.killBanner.background},
                "hud.json", "HUD");
    for (const SpriteAlternative& picture : hud.transformationPictures) {
        art.Sprite(picture.icon, "hud.json",
                   fmt::format("transformation picture {}", EnumName(picture.alternative)));
    }
    return art;
}

// Every trigger the fighter sets on its layers.
std::vector<std::string> FighterTriggerNames(const ContentSet& content) {
    // Fixed triggers come first, followed by those that depend on the data: jumps, combo steps and
    // technique animations. A new technique animation therefore becomes a demand on every fighter
    // controller as soon as it is in the data.
    std::vector<std::string> triggers = {"I", "R", "J2", "B", "E", "F", "D"};
    for (auto& jump : JumpTriggers(content)) {
        triggers.push_back(std::move(jump));
    }
    for (const MeleeProperty& step : content.fighter.comboSteps) {
        triggers.push_back(step.hash);
    }
    for (const auto& entry : content.customDatabase.TechniqueDatabase) {
        triggers.push_back(entry.animation);
    }
    return triggers;
}

}  // namespace

std::optional<ArtCatalogue> LoadArtCatalogue(const std::filesystem::path& artDir,
                                             std::vector<ContentIssue>& issues) {
    std::error_code error;
    // The error code overload makes a missing or unreadable folder a plain "no catalogue" instead
    // of an exception.
    if (!std::filesystem::is_directory(artDir, error)) return std::nullopt;
    ArtCatalogue art;
    bool anyAtlas = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(artDir, error)) {
        const std::string file = entry.path().filename().string();
        bool atlas = file.ends_with(".atlas.json");
        bool controller = file.ends_with(".controller.json");
        if (!atlas && !controller) continue;
        // Set before the file is read, so a broken atlas still marks the folder as built art. The
        // caller then gets a catalogue without that atlas's remaining sprites, plus the issue that
        // explains it.
        anyAtlas = anyAtlas || atlas;
        const std::string shown = std::filesystem::relative(entry.path(), artDir, error).string();
        // One try per file: a file that can't be read, isn't JSON, or lacks a key or has the wrong
        // type there gives a single issue, and the walk goes on. Names inserted before the failure
        // stay in the catalogue.
        try {
            auto text = engine::ReadWholeFile(entry.path());
            if (!text) throw std::runtime_error("cannot be read");
            auto json = nlohmann::json::parse(*text);
            if (atlas) {
                for (const auto& sprite : json.at("sprites")) {
                    art.sprites.insert(sprite.at("name").get<std::string>());
                }
            } else {
                // The entry is created even when the list of states is empty, so such a controller
                // counts as existing but answers no trigger. Two files with the same controller
                // name add their triggers to one set.
                auto& triggers = art.controllers[json.at("name").get<std::string>()];
                for (const auto& state : json.at("states")) {
                    triggers.insert(state.at("trigger").get<std::string>());
                }
            }
        } catch (const std::exception& e) {
            issues.push_back({"art/" + shown, "", e.what()});
        }
    }
    // Art sources hold no atlases; only a built art folder is a catalogue.
    if (!anyAtlas) return std::nullopt;
    return art;
}

// Works in two passes: first that each name exists, then that the fighter's controllers answer the
// triggers. An empty result means both passed.
std::vector<ContentIssue> CheckArt(const ContentSet& content, const ArtCatalogue& art) {
    std::vector<ContentIssue> issues;
    Collector references = CollectArt(content);
    std::set<std::string> reported;
    for (const ArtReference& reference : references.references) {
        bool found = reference.kind == ArtKind::Sprite ? art.sprites.count(reference.name) > 0
                                                       : art.controllers.count(reference.name) > 0;
        // The insert runs only for a name that wasn't found, and fails when the same file, record
        // and name were already reported. If map 3 uses a missing "sky" for both background and
        // roomBackground, that is one issue; map 4 using it too gets its own.
        if (found || !reported.insert(reference.file + reference.record + reference.name).second) {
            continue;
        }
        issues.push_back({reference.file, reference.record,
                          fmt::format("{} \"{}\" is not in the art",
                                      reference.kind == ArtKind::Sprite ? "sprite" : "controller",
                                      reference.name)});
    }
    const std::vector<std::string> triggers = FighterTriggerNames(content);
    std::set<std::string> checked;
    for (const ArtReference& reference : references.fighterControllers) {
        auto controller = art.controllers.find(reference.name);
        // A controller that doesn't exist was already reported by the first pass, as every fighter
        // controller is also in the general list. The others are examined once each, so an issue
        // names the first record that uses the controller, not all of them.
        if (controller == art.controllers.end() || !checked.insert(reference.name).second) continue;
        for (const std::string& trigger : triggers) {
            // One issue per missing trigger: a controller answering only "I", "R" and "J2" is
            // reported for "B", "E", "F" and "D", then for any jump, combo or technique trigger it
            // lacks.
            if (!controller->second.count(trigger)) {
                issues.push_back({reference.file, reference.record,
                                  fmt::format("controller \"{}\" does not answer trigger \"{}\"",
                                              reference.name, trigger)});
            }
        }
    }
    return issues;
}

}  // namespace content
