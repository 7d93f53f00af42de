/*
 * Builds the hub's object in code: it adds the hub, then the managers one after another, fills
 * each from the loaded content and stores a handle to it in the hub. Much of the content is handed
 * over as pointers rather than copies, so the managers read the content set itself. Managers that
 * need one another are linked here too, which fixes part of the creation order. Nothing is built
 * at registration; the object is made when a world instantiates the template.
 */
#include "client/hub/static_components_template.h"

#include "client/appearance/customization_manager.h"
#include "client/content/content_set.h"
#include "client/economy/coin_manager.h"
#include "client/economy/inventory.h"
#include "client/frame/static_components.h"
#include "client/hub/hub_startup.h"
#include "client/network/network_client.h"
#include "client/progression/experience_manager.h"
#include "client/progression/global_mission_manager.h"
#include "client/progression/propaganda.h"
#include "client/progression/ranking_character.h"
#include "client/stores/database.h"
#include "client/stores/upgrade_manager.h"
#include "client/stores/user_data.h"
#include "client/ui/sound_manager.h"
#include "client/web/online_account.h"
#include "client/web/social_manager.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace {

// An empty name means no clip is wanted and gives null without a search.
std::shared_ptr<engine::AudioClip> FindClip(engine::World& world, const std::string& name) {
    return name.empty() ? nullptr : engine::AudioClip::Find(world, name);
}

engine::GameObject& BuildHub(engine::World& world, const content::ContentSet& content) {
    engine::GameObject& object = world.CreateObject(StaticComponents::kTemplateName);
    // The hub first: its creation callback makes it the instance the others reach.
    auto& hub = object.AddComponent<StaticComponents>();
    // HubStartup looks for the hub on this same object, and its start-up works through the handles
    // stored below. A manager added without its handle in the hub would never be loaded by it.
    object.AddComponent<HubStartup>();

    hub.Customize = content.hub.Customize;
    // These are addresses inside the content set. Replacing or freeing a part of it while the hub
    // lives would leave the hub reading dead memory.
    hub.BadgeDatabase = &content.badges;
    hub.mapList = &content.mapList;
    hub.configuracaoKavo = &content.configuracaoKavo;
    hub.others = &content.others;
    hub.lobbySettings = &content.lobby;
    hub.CustomDatabase = &content.customDatabase;
    hub.keyBindings = &content.keyBindings;

    // Two separate sources, one for the loop and one for effects, let the music and the effects be
    // controlled apart.
    auto& music = object.AddComponent<engine::AudioSource>();
    auto& effects = object.AddComponent<engine::AudioSource>();
    auto& sound = object.AddComponent<SoundManager>();
    sound.audioSourceLoop = engine::HandleOf(music);
    sound.audioSourceEffects = engine::HandleOf(effects);
    sound.menuSound = FindClip(world, content.hub.sound.menuMusic);
    sound.battleSound = FindClip(world, content.hub.sound.battleMusic);
    // One entry is added for each name, even an empty one, so positions match the content's list:
    // three names with the second empty give a null clip at index 1 and leave the third at index
    // 2.
    for (const std::string& effect : content.hub.sound.effects) {
        sound.audioClips.push_back(FindClip(world, effect));
    }
    hub.soundManager = engine::HandleOf(sound);

    auto& database = object.AddComponent<GlobalAPI::Database>();
    // The loop variable must stay a reference: with a copy, the stored address would point at a
    // local that is gone after each pass. The same holds for the upgrades below.
    for (const auto& category : content.characterDatabase) {
        database.characterDatabase.push_back(&category);
    }
    hub.Database = engine::HandleOf(database);

    auto& upgrades = object.AddComponent<UpgradeManager>();
    for (const auto& upgrade : content.upgrades) {
        upgrades.database.push_back(&upgrade);
    }
    hub.upgradeManager = engine::HandleOf(upgrades);

    auto& coins = object.AddComponent<CoinManager>();
    coins.data = content.coins;
    hub.coinManager = engine::HandleOf(coins);

    auto& inventory = object.AddComponent<Inventory>();
    inventory.database = &content.customDatabase;
    inventory.defaultValue.SetValue(content.hub.inventoryDefaultValue);
    hub.Inventory = engine::HandleOf(inventory);

    auto& customization = object.AddComponent<CustomizationManager>();
    // A plain pointer to a component of the same object, so the inventory has to be added before
    // this manager.
    customization.inventory = &inventory;
    hub.CustomizationManager = engine::HandleOf(customization);

    auto& experience = object.AddComponent<ExperienceManager>();
    hub.Experience = engine::HandleOf(experience);

    auto& ranking = object.AddComponent<RankingCharacter>();
    ranking.others = &content.others;
    hub.ranking = engine::HandleOf(ranking);

    auto& profile = object.AddComponent<UserData>();
    hub.UserData = engine::HandleOf(profile);

    auto& missions = object.AddComponent<GlobalMissionManager>();
    missions.database = &content.missionDatabase;
    // The callback holds a handle and tests it at each call, so missions get the character
    // selected at that moment, or null once the profile is gone.
    missions.currentCharacter = [profile = engine::HandleOf(profile)]() {
        return profile ? profile->SelectedCharacter() : nullptr;
    };
    hub.Mission = engine::HandleOf(missions);

    auto& social = object.AddComponent<SocialManager>();
    social.others = &content.others;
    hub.socialManager = engine::HandleOf(social);

    auto& account = object.AddComponent<OnlineAccount>();
    account.url = content.configuracaoKavo.webAddresses.account;
    account.gameId = content.configuracaoKavo.Id();
    hub.onlineAccount = engine::HandleOf(account);

    auto& adverts = object.AddComponent<Propaganda>();
    adverts.appKey = content.configuracaoKavo.gameAppKey;
    hub.propaganda = engine::HandleOf(adverts);

    auto& network = object.AddComponent<NetworkClient>();
    // The identity is worked out when the client asks for it, not now, so a later sign-in is
    // reflected. Without the social manager it is an empty name and 0; with the manager but no
    // user info, the name is kept and the number is 0.
    network.identity = [social = engine::HandleOf(social)] {
        const GlobalUserInfo* info = social ? social->Info() : nullptr;
        return LobbyIdentity{social ? social->Name() : std::string(), info ? info->userP : 0};
    };
    hub.networkClient = engine::HandleOf(network);
    return object;
}

}  // namespace

void RegisterStaticComponentsTemplate(engine::World& world, const content::ContentSet& content) {
    // The builder receives the world that instantiates the template, which is the one the clips
    // are looked up in. It uses the same name StaticComponents::Instance asks for, so this must
    // run before the first such call.
    world.RegisterTemplate(StaticComponents::kTemplateName,
                           [&content](engine::World& target) -> engine::GameObject& {
                               return BuildHub(target, content);
                           });
}
