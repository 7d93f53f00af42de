/*
 * Points the configured web addresses at another host and port while keeping each one's scheme and
 * path.
 */
#include "client/records/web_host_override.h"

std::string WithHost(const std::string& address, const Host& host) {
    const auto scheme = address.find("://");
    if (scheme == std::string::npos) return address;
    const auto start = scheme + 3;
    const auto end = address.find_first_of("/?#", start);
    return address.substr(0, start) + host.ipToConnect + ":" + std::to_string(host.port) +
           (end == std::string::npos ? std::string() : address.substr(end));
}

// A web address added to the identity must move with the others.
static_assert(sizeof(WebAddresses) == 11 * sizeof(std::string));

void OverrideWebHost(ConfiguracaoKavo& game, const Host& host) {
    WebAddresses& web = game.webAddresses;
    // gameURLInfo lies outside WebAddresses, so the size check above does not cover it.
    for (std::string* address :
         {&web.signIn, &web.registration, &web.dailyReward, &web.giftCode, &web.rankingList,
          &web.rankingScore, &web.downloadInfo, &web.leaveClan, &web.privacyPolicy, &web.account,
          &web.downloadPage, &game.gameURLInfo}) {
        *address = WithHost(*address, host);
    }
}
