// Maps, room rules, global tables, currencies, upgrades, badges and the game identity.
#include <set>

#include <fmt/format.h>

#include "base/hex_color.h"
#include "check_context.h"

namespace content {

namespace {

// The set remembers the codes already met, so a repeated code is reported from its second use on.
// The required codes are then looked up in that set: with {"DM", "TM"} and a list holding only
// "DM", one issue names "TM". An empty required list leaves just the rules that codes are filled
// in and distinct.
template <class T>
void CheckCodes(Checker& check, const std::vector<T>& list, const char* listName,
                std::initializer_list<const char*> required) {
    std::set<std::string> codes;
    for (const T& entry : list) {
        if (entry.properly.empty()) {
            check.Issue("others.json", listName, "an entry has an empty code");
        }
        if (!codes.insert(entry.properly).second) {
            check.Issue("others.json", listName,
                        fmt::format("code \"{}\" used twice", entry.properly));
        }
    }
    for (const char* code : required) {
        if (!codes.count(code)) {
            check.Issue("others.json", listName, fmt::format("has no code \"{}\"", code));
        }
    }
}

// Nickname colours go into rich-text tags without alpha.
bool IsHexColor(const std::string& text) {
    // ParseHexColor also takes the form with alpha, so the length decides: "#FFAA00" has 7
    // characters and may pass, "#FFAA00FF" has 9 and is refused.
    return text.size() == 7 && base::ParseHexColor(text);
}

void CheckMaps(Checker& check) {
    std::set<int> ids;
    for (const Map& map : check.content.mapList.mapList) {
        if (!ids.insert(map.id).second) {
            check.Issue("maps.json", fmt::format("map {}", map.id), "map id used twice");
        }
        if (map.mapName.empty()) {
            check.Issue("maps.json", fmt::format("map {}", map.id), "has no name");
        }
    }
    if (ids.empty()) check.Issue("maps.json", "mapList", "has no map");
}

// Every map has its scenery with ground and the training mode's spawn points; the dummy is
// a skin of the catalogue.
void CheckArena(Checker& check) {
    const ArenaSettings& arena = check.content.arena;
    const TrainingSettings& training = arena.training;
    for (const Map& map : check.content.mapList.mapList) {
        std::string record = fmt::format("map {}", map.id);
        const MapScenery* scenery = arena.FindScenery(map.mapObject);
        if (!scenery) {
            check.Issue("arena.json", record,
                        fmt::format("no scenery named \"{}\"", map.mapObject));
            // Without scenery there are no pieces or spawn points to look at, and the code below
            // dereferences the pointer.
            continue;
        }
        bool ground = false;
        for (const SceneryPiece& piece : scenery->pieces) {
            ground = ground || piece.kind == SceneryKind::Ground;
        }
        if (!ground) check.Issue("arena.json", record, "its scenery has no ground");
        int points = static_cast<int>(scenery->spawnPoints.size());
        // Training has one pair of spawn indexes for all maps, so both must fit the spawn points
        // of each map. Indexes count from 0: with 2 points, 1 passes and 2 is reported.
        for (int spawn : {training.playerSpawn, training.dummySpawn}) {
            if (spawn < 0 || spawn >= points) {
                check.Issue("arena.json", record,
                            fmt::format("the training mode's spawn point {} is not among its {}",
                                        spawn, points));
            }
        }
    }
    if (!check.content.mapList.GetMapById(training.defaultMap)) {
        check.Issue("arena.json", "training",
                    fmt::format("no map with id {}", training.defaultMap));
    }
    const GlobalAPI::Character* dummy = check.content.FindCharacter(training.dummyCharacter);
    // The missing character is tested first, because the skin count is read through the pointer.
    // dummySkin is an index, so a character with 3 skins takes 0 to 2, and one without skins fails
    // for any value.
    if (!dummy || training.dummySkin < 0 ||
        training.dummySkin >= static_cast<int>(dummy->SkinShop.size())) {
        check.Issue("arena.json", "training",
                    fmt::format("no skin {} of character \"{}\"", training.dummySkin,
                                training.dummyCharacter));
    }
}

void CheckOthers(Checker& check) {
    const Others& others = check.content.others;
    // The first two lists must hold these codes; the two after them may hold any, as long as each
    // is filled in and distinct.
    CheckCodes(check, others.gameModeList, "gameModeList", {"O", "B", "G"});
    CheckCodes(check, others.matchList, "matchList", {"DM", "TM"});
    CheckCodes(check, others.characterTypeList, "characterTypeList", {});
    CheckCodes(check, others.gameTypeList, "gameTypeList", {});
    if (others.layerData.empty()) {
        check.Issue("others.json", "layerData", "has no entry; the first is every layer's default");
    }
    if (others.colorProps.empty()) {
        check.Issue("others.json", "colorProps", "has no nickname colour");
    }
    for (size_t i = 0; i < others.colorProps.size(); ++i) {
        if (!IsHexColor(others.colorProps[i].hex)) {
            check.Issue(
                "others.json", fmt::format("colorProps[{}]", i),
                fmt::format("hex \"{}\" is not of the form #RRGGBB", others.colorProps[i].hex));
        }
    }
    // Starts at 1 so that each value has a predecessor; a list of none or one passes. Equal
    // neighbours pass too: 0, 100, 100 is accepted, while 0, 100, 50 is reported at the third
    // value.
    for (size_t i = 1; i < others.rankValues.size(); ++i) {
        if (others.rankValues[i] < others.rankValues[i - 1]) {
            check.Issue("others.json", "rankValues", "thresholds are in ascending order");
        }
    }
    for (const GameType& type : others.gameTypeList) {
        // mapId counts only when overrideMap is set; otherwise it may name a map that does not
        // exist.
        if (type.overrideMap && !check.content.mapList.GetMapById(type.mapId.Get())) {
            check.Issue("others.json", fmt::format("game type \"{}\"", type.properly),
                        fmt::format("no map with id {}", type.mapId.Get()));
        }
    }
}

// Together the two loops demand exactly one entry per CoinType: the first catches a type listed
// twice, the second a type of the enumeration that has none.
void CheckCurrencies(Checker& check) {
    std::set<CoinType> types;
    for (const CoinData& coin : check.content.coins) {
        if (!types.insert(coin.type).second) {
            check.Issue("currencies.json", fmt::format("currency {}", EnumName(coin.type)),
                        "listed twice");
        }
    }
    for (const auto& entry : EnumNames<CoinType>::entries) {
        if (!types.count(entry.value)) {
            check.Issue("currencies.json", "data", fmt::format("has no currency {}", entry.name));
        }
    }
}

void CheckUpgrades(Checker& check) {
    std::set<std::string> keys;
    for (const Upgrade& upgrade : check.content.upgrades) {
        // The empty test comes first, so an empty Key is reported for each upgrade that has one
        // and does not enter the set. Name identifies the record, since the Key is what may be
        // missing or shared.
        if (upgrade.Key.empty() || !keys.insert(upgrade.Key).second) {
            check.Issue("upgrades.json", "upgrade \"" + upgrade.Name + "\"",
                        "needs a Key of its own: it prefixes the stored level");
        }
        if (upgrade.Data.empty()) {
            check.Issue("upgrades.json", "upgrade \"" + upgrade.Name + "\"", "has no level");
        }
    }
    // One upgrade per slot is enough; several of the same Type pass.
    for (AttributeType slot : kFighterSlotOrder) {
        bool found = false;
        for (const Upgrade& upgrade : check.content.upgrades) {
            found = found || upgrade.Type == slot;
        }
        if (!found) {
            check.Issue("upgrades.json", "database",
                        fmt::format("has no track for the {} slot", EnumName(slot)));
        }
    }
}

void CheckGame(Checker& check) {
    const ConfiguracaoKavo& game = check.content.configuracaoKavo;
    if (game.hostConfig.empty()) check.Issue("game.json", "hostConfig", "has no server region");
    for (const HostConfig& region : game.hostConfig) {
        if (region.hostList.empty()) {
            check.Issue("game.json", "region \"" + region.country + "\"", "has no host");
        }
    }
    if (check.content.badges.data.empty()) check.Issue("badges.json", "data", "has no badge");
}

}  // namespace

// Runs the checks of these tables over one shared Checker. They only read the content and add
// issues, so their order settles just the order of the findings. A check cannot rely on an earlier
// one having passed: CheckArena looks up the default map itself, whatever CheckMaps found.
void CheckTables(Checker& check) {
    CheckMaps(check);
    CheckArena(check);
    CheckOthers(check);
    CheckCurrencies(check);
    CheckUpgrades(check);
    CheckGame(check);
}

}  // namespace content
