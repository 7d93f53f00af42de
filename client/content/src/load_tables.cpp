// Rewards, missions, the character catalogue, maps, rules and the game's own tables.
#include <fmt/format.h>

#include "loader.h"
#include "protocol/rule_tables.h"

namespace content {

namespace {

// Turns a missing list into an empty one, for tables that a file may leave out.
std::vector<std::string> Names(const Node& node, std::string_view key) {
    auto member = node.Find(key);
    return member ? member->StringList() : std::vector<std::string>{};
}

}  // namespace

// Creates the subclass named by "kind", fills its own fields in the branch, then sets the shared
// fields once through the base pointer. Missions refer to rewards by name, so this has to run
// before ParseMissions.
void Loader::ParseRewards(const Node& root) {
    for (const Node& node : root["rewards"].Items()) {
        std::string kind = node["kind"].String();
        std::unique_ptr<BaseReward> reward;
        if (kind == "DiamondReward") {
            auto coins = std::make_unique<DiamondReward>();
            coins->coinType = node["coinType"].Enum<CoinType>();
            coins->value.SetValue(node["value"].Int());
            reward = std::move(coins);
        } else if (kind == "ExperienceReward") {
            auto experience = std::make_unique<ExperienceReward>();
            experience->value.SetValue(node["value"].Int());
            reward = std::move(experience);
        } else if (kind == "BeanReward") {
            auto bean = std::make_unique<BeanReward>();
            bean->itemId = node["itemId"].Int();
            bean->data = Item(node["itemId"]);
            reward = std::move(bean);
        } else if (kind == "CharacterReward") {
            auto character = std::make_unique<CharacterReward>();
            character->id = node["id"].String();
            reward = std::move(character);
        } else if (kind == "TransformationReward") {
            auto level = std::make_unique<TransformationReward>();
            level->id = node["id"].String();
            level->transformation = node["transformation"].Int();
            reward = std::move(level);
        } else if (kind == "LicenseReward") {
            auto licence = std::make_unique<LicenseReward>();
            licence->type = node["type"].Enum<Race>();
            licence->id = node["id"].Int();
            reward = std::move(licence);
        } else {
            // The lines below dereference `reward`, which is still null here; they rely on Fail
            // not returning.
            node["kind"].Fail("unknown reward kind \"" + kind + "\"");
        }
        reward->name = node["name"].String();
        reward->icon = node.String("icon", "");
        reward->description = node.String("description", "");
        // Registered before the move, since `reward` is null afterwards. The raw pointer stays
        // good because the move hands over ownership and leaves the object where it is, even when
        // the list grows.
        Register(rewards_, reward->name, reward.get(), node, "reward name");
        content_.rewards.push_back(std::move(reward));
    }
}

// Works in two passes: the first builds the missions with their steps, the second registers them
// by Id.
void Loader::ParseMissions(const Node& root) {
    auto& missions = content_.missionDatabase.database;
    // Kept for the second pass, which pairs nodes[i] with missions[i] to name the right place in
    // an error. The pairing holds only if the mission list is empty at the start.
    std::vector<Node> nodes = root["database"].Items();
    for (const Node& node : nodes) {
        // Registering &mission here would be wrong: a later emplace_back may move the elements and
        // leave the pointer dangling.
        GlobalMission& mission = missions.emplace_back();
        mission.Id = node["Id"].Int();
        mission.Type = node["Type"].Enum<GlobalMissionType>();
        mission.Loop = node.Bool("Loop", false);
        mission.requireCharacter = node.Bool("requireCharacter", false);
        mission.characterId = node.String("characterId", "");
        for (const Node& stepNode : node["Data"].Items()) {
            GlobalInternalMission& step = mission.Data.emplace_back();
            step.icon = stepNode.String("icon", "");
            step.description = stepNode["description"].String();
            step.requireTransformation = stepNode.Bool("requireTransformation", false);
            step.transformation = stepNode.Int("transformation", 0);
            for (const Node& name : stepNode.Items("Reward")) {
                // A name that resolves to no reward is left out, so step.Reward never holds a null
                // pointer.
                if (const BaseReward* reward = RewardNamed(name)) step.Reward.push_back(reward);
            }
            for (const Node& goal : stepNode["Objetive"].Items()) {
                auto objective = std::make_shared<MissionObjetive>();
                // An objective without a map gets -1 and one without a character gets an empty
                // string, so readers can tell that the key was absent.
                objective->mapTarget = goal.Int("mapTarget", -1);
                objective->characterTarget = goal.String("characterTarget", "");
                objective->target = goal["target"].Int();
                step.Objetive.push_back(std::move(objective));
            }
        }
    }
    // The list is complete: its elements no longer move.
    for (size_t i = 0; i < missions.size(); ++i) {
        Register(missions_, missions[i].Id, &missions[i], nodes[i], "mission Id");
    }
}

// Walks categories, families and characters, adding to the list at each depth. The references stay
// valid during the inner loops because those only grow lists further in, never the one that holds
// the referenced element.
void Loader::ParseCharacters(const Node& root) {
    for (const Node& categoryNode : root["characterDatabase"].Items()) {
        GlobalAPI::CharacterDatabase& category = content_.characterDatabase.emplace_back();
        category.name = categoryNode["name"].String();
        category.icon = categoryNode.String("icon", "");
        for (const Node& familyNode : categoryNode["database"].Items()) {
            GlobalAPI::CharacterData& family = category.database.emplace_back();
            family.name = familyNode["name"].String();
            family.icon = familyNode.String("icon", "");
            for (const Node& node : familyNode["Data"].Items()) {
                GlobalAPI::Character& character = family.Data.emplace_back();
                character.name = node["name"].String();
                character.id = node["id"].String();
                character.characterIcon = node.String("characterIcon", "");
                character.Race = node["Race"].Enum<Race>();
                character.Transformation = node["Transformation"].Enum<Transformation>();
                character.openned = node.Bool("openned", false);
                for (const Node& level : node["Data"].Items()) {
                    // The purchase record is read with Purchase, not OptionalPurchase, so a level
                    // without "defaultUnlocked" starts locked.
                    character.Data.push_back(
                        {Purchase(level["purchaseSettings"]), level.Bool("blocked", false)});
                }
                for (const Node& skinNode : node["SkinShop"].Items()) {
                    GlobalAPI::CharacterSkinShop& skin = character.SkinShop.emplace_back();
                    skin.id = skinNode["id"].String();
                    skin.purchaseSettings = Purchase(skinNode["purchaseSettings"]);
                    for (const Node& record : skinNode["OutfitData"].Items()) {
                        // The four values go to the constructor by position: type, layer, item id,
                        // then the list of colours.
                        skin.OutfitData.emplace_back(
                            record["Type"].Enum<ItemType>(), record["Layer"].Enum<ItemLayer>(),
                            record["ItemId"].Int(), record["ItemColor"].IntList());
                    }
                    for (const Node& technique : skinNode["TechniqueData"].Items()) {
                        skin.TechniqueData.push_back(
                            {technique["techniqueId"].Int(), technique["techniqueColor"].Int()});
                    }
                }
                for (const Node& id : node.Items("MissionData")) {
                    // Missions are looked up by id, so ParseMissions has to be done first. An id
                    // that resolves to nothing is skipped, which keeps null pointers out of the
                    // list.
                    if (const GlobalMission* mission = Mission(id)) {
                        character.MissionData.push_back(mission);
                    }
                }
            }
        }
    }
}

void Loader::ParseMaps(const Node& root) {
    // Ids and player limits are the server's concern too: one reader decides them for both.
    auto rules = protocol::ReadMapRules(root.Json());
    // The rules are checked before the first map is added, so a refusal here leaves the map list
    // untouched.
    if (!rules) root.Fail(rules.Reason());
    std::vector<Node> nodes = root["mapList"].Items();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        Map& map = content_.mapList.mapList.emplace_back();
        // Rules and nodes are paired by position, which relies on ReadMapRules giving one entry
        // per "mapList" element in the same order. The player limits below use the same pairing.
        map.id = rules.Value()[i].id;
        map.mapName = node["mapName"].StringList();
        map.background = node.String("background", "");
        map.roomBackground = node.String("roomBackground", "");
        map.roomIcon = node.String("roomIcon", "");
        map.backgroundMaterial = node.String("backgroundMaterial", "");
        if (auto size = node.Find("backgroundSize")) map.backgroundSize = size->Vec3();
        map.mapObject = node.String("mapObject", "");
        // The field's current value is passed as the default, so the fallback for camera and
        // gravity lives in the Map type and not here.
        map.cameraLimite = node.Float("cameraLimite", map.cameraLimite);
        map.cameraSize = node.Float("cameraSize", map.cameraSize);
        map.gravityScale = node.Float("gravityScale", map.gravityScale);
        if (auto start = node.Find("cameraStartPos")) map.cameraStartPos = start->Vec3();
        if (auto position = node.Find("instantiateMapPos")) {
            map.instantiateMapPos = position->Vec3();
        }
        if (auto color = node.Find("mapColor")) map.mapColor = color->Color();
        map.playerQuantity = rules.Value()[i].playerQuantity;
        // A map is open unless the file says otherwise, and its coin rate is 1 when not given.
        map.isOpenMap = node.Bool("isOpenMap", true);
        map.mapCoinRate = node.Int("mapCoinRate", 1);
    }
}

// Takes the rule codes from the protocol reader and everything else from the nodes. The lobby
// looks up its choices in these lists, so ParseLobby has to come later.
void Loader::ParseOthers(const Node& root) {
    auto codes = protocol::ReadRuleCodes(root.Json());
    if (!codes) root.Fail(codes.Reason());
    const protocol::RuleCodes& code = codes.Value();
    Others& others = content_.others;
    for (const Node& node : root["layerData"].Items()) {
        others.layerData.push_back({node["id"].Int(), node.String("name", "")});
    }
    if (auto prices = root.Find("upgradePrice")) {
        // The prices are read as plain integers, and emplace_back builds the list's element type
        // from each.
        for (int price : prices->IntList()) {
            others.upgradePrice.emplace_back(price);
        }
    }
    for (const Node& node : root["colorProps"].Items()) {
        others.colorProps.push_back(
            {node["name"].String(), node["color"].Color(), node["hex"].String()});
    }
    others.gadgetList = Names(root, "gadgetList");
    others.gadgetsSprites = Names(root, "gadgetsSprites");
    if (auto money = root.Find("gadgetMoneyReward")) others.gadgetMoneyReward = money->IntList();
    others.rankSprite = Names(root, "rankSprite");
    others.inGameRankSprite = Names(root, "inGameRankSprite");
    others.rankValues = root["rankValues"].IntList();
    for (const Node& node : root["gameModeList"].Items()) {
        GameMode& mode = others.gameModeList.emplace_back();
        mode.gameMode = node["gameMode"].StringList();
        // The mode has just been added, so size() - 1 is its own index: for the first mode the
        // size is 1 and the code is gameModes[0]. This holds only if the list was empty at the
        // start; the three lists below count the same way.
        mode.properly = code.gameModes[others.gameModeList.size() - 1];
        if (auto color = node.Find("gameModeColor")) mode.gameModeColor = color->Color();
        mode.gameModeEnum = node["gameModeEnum"].Enum<GameModeEnum>();
    }
    for (const Node& node : root["matchList"].Items()) {
        MatchProperty& match = others.matchList.emplace_back();
        match.matchMode = node["matchMode"].StringList();
        match.properly = code.matches[others.matchList.size() - 1];
        if (auto color = node.Find("matchColor")) match.matchColor = color->Color();
        // A missing limit is stored as 0, here and for the game types below.
        match.maxPlayers = node.Int("maxPlayers", 0);
    }
    for (const Node& node : root["characterTypeList"].Items()) {
        CharacterType& type = others.characterTypeList.emplace_back();
        type.characterType = node["characterType"].StringList();
        type.properly = code.characterTypes[others.characterTypeList.size() - 1];
        if (auto color = node.Find("color")) type.color = color->Color();
        type.characterTypeEnum = node["characterTypeEnum"].Enum<CharacterTypeEnum>();
    }
    others.eloSprites = Names(root, "eloSprites");
    for (const Node& node : root["gameTypeList"].Items()) {
        GameType& type = others.gameTypeList.emplace_back();
        type.matchMode = node["matchMode"].StringList();
        type.properly = code.gameTypes[others.gameTypeList.size() - 1];
        if (auto color = node.Find("matchColor")) type.matchColor = color->Color();
        type.maxPlayers = node.Int("maxPlayers", 0);
        type.minPlayers = node.Int("minPlayers", 0);
        type.gameTypeSprite = node.String("gameTypeSprite", "");
        // Flying is the one flag of a game type that is on when absent; the others are off.
        type.canFly = node.Bool("canFly", true);
        type.aposta = node.Bool("aposta", false);
        type.gorvans = node.Bool("gorvans", false);
        type.PlayerLimite = node.Bool("PlayerLimite", false);
        type.overrideMap = node.Bool("overrideMap", false);
        type.mapId = node.Int("mapId", 0);
        type.createDirectly = node.Bool("createDirectly", false);
        type.messageBeforeOpen = node.Bool("messageBeforeOpen", false);
    }
}

// Reads the coins, then the optional choices of coin amounts.
void Loader::ParseCurrencies(const Node& root) {
    for (const Node& node : root["data"].Items()) {
        CoinData& coin = content_.coins.emplace_back();
        coin.name = node["name"].String();
        coin.type = node["type"].Enum<CoinType>();
        Node property = node["property"];
        // Without an id of its own, a coin takes the number of its type's enum value, so
        // renumbering CoinType would change the ids of such coins.
        coin.property.id = property.Int("id", static_cast<int>(coin.type));
        coin.property.cryptoKey = property["cryptoKey"].String();
        coin.property.icon = property.String("icon", "");
        if (auto color = property.Find("Color")) coin.property.Color = color->Color();
    }
    for (const Node& node : root.Items("coinChoices")) {
        content_.coinChoices.push_back(
            {node["Type"].Enum<CoinType>(), EasyTool::EasyInt(node["Value"].Int())});
    }
}

// Reads the upgrades, each with its attribute, its factor and a list of steps to buy.
void Loader::ParseUpgrades(const Node& root) {
    for (const Node& node : root["database"].Items()) {
        Upgrade& upgrade = content_.upgrades.emplace_back();
        upgrade.Name = node["Name"].String();
        upgrade.Key = node["Key"].String();
        upgrade.Type = node["Type"].Enum<AttributeType>();
        upgrade.icon = node.String("icon", "");
        upgrade.factor = node["factor"].Float();
        for (const Node& level : node["Data"].Items()) {
            // A step pairs the level it requires, 0 if not given, with its purchase record.
            upgrade.Data.push_back({EasyTool::EasyInt(level.Int("levelRequired", 0)),
                                    Purchase(level["purchaseSettings"])});
        }
    }
}

void Loader::ParseBadges(const Node& root) {
    for (const Node& node : root["data"].Items()) {
        ItemInfo& badge = content_.badges.data.emplace_back();
        // Only the name is read without a fallback; a badge may lack a description and an icon.
        badge.name = node["name"].String();
        badge.description = node.String("description", "");
        badge.icon = node.String("icon", "");
    }
}

// Collects the game's own settings and links them to tables that are already loaded. It has to run
// after ParseCharacters, because it takes pointers to the categories.
void Loader::ParseGame(const Node& root) {
    ConfiguracaoKavo& game = content_.configuracaoKavo;
    game.id = root["id"].Int();
    game.gameName = root["gameName"].String();
    // The second id repeats the first unless the file sets it.
    game.gameID = root.Int("gameID", game.id);
    game.gameLogo = root.String("gameLogo", "");
    game.gameBackground = root.String("gameBackground", "");
    game.gameBundle = Names(root, "gameBundle");
    game.gameVersion = root["gameVersion"].String();
    game.gameURLInfo = root["gameURLInfo"].String();
    for (const Node& node : root.Items("gameHostConfig")) {
        game.gameHostConfig.push_back(
            {node["country"].String(), node["ipToConnect"].String(), node["port"].Int()});
    }
    for (const Node& node : root["hostConfig"].Items()) {
        HostConfig& region = game.hostConfig.emplace_back();
        region.country = node["country"].String();
        region.icon = node.String("icon", "");
        for (const Node& host : node["hostList"].Items()) {
            int port = host["port"].Int();
            // Both ends are valid: 1 and 65535 pass, 0 and 65536 fail. The upper end is the
            // largest number a 16-bit port field can hold.
            if (port < 1 || port > 65535) host["port"].Fail("a port lies between 1 and 65535");
            region.hostList.push_back({host["ipToConnect"].String(), port});
        }
    }
    game.gameAppKey = root.String("gameAppKey", "");
    Node web = root["webAddresses"];
    // Eleven addresses are matched to the struct by position. They are all strings, so two swapped
    // entries would still compile and send requests to the wrong page.
    game.webAddresses = {
        web["signIn"].String(),       web["registration"].String(), web["dailyReward"].String(),
        web["giftCode"].String(),     web["rankingList"].String(),  web["rankingScore"].String(),
        web["downloadInfo"].String(), web["leaveClan"].String(),    web["privacyPolicy"].String(),
        web["account"].String(),      web["downloadPage"].String()};
    // This and the next line store addresses of members of content_, not copies, so they hold only
    // while content_ stays where it is.
    game.MissionDatabase = &content_.missionDatabase;
    game.gameMapList = &content_.mapList;
    // `const auto&` matters: a copy would put the address of a loop variable in the list. A
    // category added after this loop would be missing from it, and the growth could move the ones
    // already pointed to.
    for (const auto& category : content_.characterDatabase) {
        game.characterDatabase.push_back(&category);
    }
}

void Loader::ParseHub(const Node& root) {
    content_.hub.Customize = root.Bool("Customize", true);
    content_.hub.inventoryDefaultValue = root["Inventory"]["defaultValue"].Int();
    // Zero is refused along with negative values.
    if (content_.hub.inventoryDefaultValue < 1) {
        root["Inventory"]["defaultValue"].Fail("the inventory unit is at least 1");
    }
    // The whole section is optional; without it hub.sound keeps its constructed value. Once
    // present, both pieces of music and the effects list are read.
    if (root.Has("sound")) {
        Node sound = root["sound"];
        content_.hub.sound = {sound["menuMusic"].String(), sound["battleMusic"].String(),
                              sound["effects"].StringList()};
    }
}

// Reads the timings and the name limits of signing in, checking each pair only after both of its
// values are stored.
void Loader::ParseSignIn(const Node& root) {
    SignInSettings& settings = content_.signIn;
    settings.currentVersion = root["currentVersion"].Int();
    settings.waitingSeconds = root["waitingSeconds"].Float();
    if (settings.waitingSeconds <= 0) root["waitingSeconds"].Fail("a frame lasts more than 0 s");
    settings.checkingNoticeSeconds = root["checkingNoticeSeconds"].Float();
    // Zero is allowed here, meaning no wait, whereas waitingSeconds above has to be positive.
    if (settings.checkingNoticeSeconds < 0) {
        root["checkingNoticeSeconds"].Fail("a wait is not shorter than 0 s");
    }
    const Node retry = root["retrySeconds"];
    settings.firstRetrySeconds = retry["first"].Float();
    settings.longestRetrySeconds = retry["longest"].Float();
    if (settings.firstRetrySeconds <= 0) retry["first"].Fail("the first pause lasts more than 0 s");
    // Equal pauses pass, so 2 and 2 give a constant pause, while 5 and 2 fail. As the first is
    // already known to be above 0, the longest is too.
    if (settings.longestRetrySeconds < settings.firstRetrySeconds) {
        retry["longest"].Fail("the longest pause is at least the first");
    }
    const Node nickname = root["nickname"];
    settings.nicknameMinLetters = nickname["minLetters"].Int();
    settings.nicknameMaxLetters = nickname["maxLetters"].Int();
    if (settings.nicknameMinLetters < 1) nickname["minLetters"].Fail("a nickname has a letter");
    // The minimum is at least 1 by now, so this also keeps the maximum from being 0 or negative.
    if (settings.nicknameMaxLetters < settings.nicknameMinLetters) {
        nickname["maxLetters"].Fail("the longest nickname is at least the shortest");
    }
}

void Loader::ParseFighter(const Node& root) {
    content_.fighter.jumpPrefix = root["jumpPrefix"].String();
    // Cleared because the loop appends; the steps then follow the order of the file.
    content_.fighter.comboSteps.clear();
    for (const Node& node : root["comboSteps"].Items()) {
        MeleeProperty step{node["hash"].String(), node["time"].Float()};
        // Zero, negative and NaN durations are all refused before the step is added.
        if (!(step.time > 0)) node["time"].Fail("a melee step lasts more than 0 seconds");
        content_.fighter.comboSteps.push_back(std::move(step));
    }
}

void Loader::ParseControls(const Node& root) {
    // KeyBindings parses JSON text itself, so the two sections are turned back into strings. It
    // reports one reason for both, which is why a failure is put on the root node.
    auto bindings = KeyBindings::FromJson(root["keys"].Json().dump(), root["pad"].Json().dump());
    if (!bindings) root.Fail(bindings.Reason());
    // Moving `bindings` lets the value be moved out instead of copied; it must not be read after
    // this.
    content_.keyBindings = std::move(bindings).Value();
    // ParseHud checks its button pictures against this list, so it must be complete before the HUD
    // is read.
    content_.onScreenControls.clear();
    for (const Node& node : root["buttons"].Items()) {
        OnScreenControl button;
        button.control = node["control"].Enum<ScreenControl>();
        button.label = node["label"].String();
        button.anchor = node["anchor"].Vec2();
        button.position = node["position"].Vec2();
        // A button without a size keeps the one OnScreenControl is constructed with.
        if (auto size = node.Find("size")) button.size = size->Vec2();
        content_.onScreenControls.push_back(std::move(button));
    }
}

}  // namespace content
