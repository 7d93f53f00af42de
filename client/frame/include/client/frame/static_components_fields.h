// What the service hub holds: one instance of every long-lived manager and the authored
// tables. Components are reached through handles; authored data through pointers into
// the loaded content, which outlives every world. The hub's template fills them all.
#pragma once

#include <optional>
#include <string>

#include "engine/handle.h"

class UserData;
class UpgradeManager;
class SocialManager;
class GlobalMissionManager;
class ExperienceManager;
class SoundManager;
class Propaganda;
class OnlineAccount;
class NetworkClient;
class RankingCharacter;
class PlayerItem;
class CoinManager;
class CustomizationManager;
class Inventory;
struct BadgeDatabase;
class MapList;
class ConfiguracaoKavo;
class Others;
struct LobbySettings;
class CustomizationDatabase;
class KeyBindings;
namespace GlobalAPI {
class Database;
}

// A message a scene had to end before it could show, for the next scene that can.
struct PendingNotice {
    std::string title;
    std::string message;
};

struct StaticComponentsFields {
    // When true, start-up also initialises the customization manager.
    bool Customize = true;
    const ::BadgeDatabase* BadgeDatabase = nullptr;
    engine::Handle<::UpgradeManager> upgradeManager;
    engine::Handle<::SocialManager> socialManager;
    engine::Handle<::UserData> UserData;
    engine::Handle<GlobalAPI::Database> Database;
    engine::Handle<GlobalMissionManager> Mission;
    engine::Handle<ExperienceManager> Experience;
    engine::Handle<SoundManager> soundManager;
    const ::MapList* mapList = nullptr;
    engine::Handle<::Propaganda> propaganda;
    // The player's online account, where a phone game has its platform's sign-in service.
    engine::Handle<::OnlineAccount> onlineAccount;
    engine::Handle<::NetworkClient> networkClient;
    const ::ConfiguracaoKavo* configuracaoKavo = nullptr;
    const ::Others* others = nullptr;
    const ::LobbySettings* lobbySettings = nullptr;
    engine::Handle<RankingCharacter> ranking;
    engine::Handle<PlayerItem> itemInfo;
    engine::Handle<::CoinManager> coinManager;
    engine::Handle<::CustomizationManager> CustomizationManager;
    const ::CustomizationDatabase* CustomDatabase = nullptr;
    // The installation key, read or drawn when the hub starts.
    std::string key;
    engine::Handle<::Inventory> Inventory;
    // The fighter's authored keys and pad inputs, before the player's own choice.
    const ::KeyBindings* keyBindings = nullptr;
    // Shown by the start scene: why a match ended there (a lost connection).
    std::optional<PendingNotice> pendingNotice;
};
