// The game's identity towards the services it talks to: game id and version for the web
// service, the store package, the advertising key and the game-server regions.
#pragma once

#include <string>
#include <vector>

class MissionDatabase;
class MapList;
namespace GlobalAPI {
class CharacterDatabase;
}

// One game server.
struct Host {
    std::string ipToConnect;
    int port = 0;
};

// One region offered by the server choice.
class HostConfig {
public:
    const std::string& Icon() const { return icon; }
    const std::string& Description() const { return country; }

    std::string country;
    std::string icon;
    std::vector<Host> hostList;
};

// The web service's addresses, one per request the screens send.
struct WebAddresses {
    std::string signIn;
    std::string registration;
    std::string dailyReward;
    std::string giftCode;
    std::string rankingList;
    std::string rankingScore;
    std::string downloadInfo;
    std::string leaveClan;
    std::string privacyPolicy;  // the page the consent scene's privacy button opens
    std::string account;        // where the online account is authenticated
    // A game's download page is this address followed by its package name (where a phone
    // game opens its store page).
    std::string downloadPage;
};

struct ClientConfig {
    std::string country;
    std::string ipToConnect;
    int port = 0;
};

class ConfiguracaoKavo {
public:
    int Id() const { return id; }
    int GetGameID() const { return gameID; }
    // The package identifier: every piece in order, without separators.
    std::string GetGameBundle() const {
        std::string bundle;
        for (const std::string& piece : gameBundle) {
            bundle += piece;
        }
        return bundle;
    }
    // None for an index outside the list.
    const HostConfig* GetHostConfig(int hostId) const {
        return hostId >= 0 && static_cast<size_t>(hostId) < hostConfig.size() ? &hostConfig[hostId]
                                                                              : nullptr;
    }

    int id = 0;
    const ::MissionDatabase* MissionDatabase = nullptr;
    std::string gameName;
    int gameID = 0;
    std::string gameLogo;
    std::string gameBackground;
    std::vector<std::string> gameBundle;
    std::string gameVersion;
    std::string gameURLInfo;
    std::vector<const GlobalAPI::CharacterDatabase*> characterDatabase;
    const MapList* gameMapList = nullptr;
    std::vector<ClientConfig> gameHostConfig;
    std::vector<HostConfig> hostConfig;
    std::string gameAppKey;
    WebAddresses webAddresses;
};
