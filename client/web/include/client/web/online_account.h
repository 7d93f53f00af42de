// The player's online account, kept by skyfray-web: where a phone game has the platform's
// sign-in service, this game has an account id of 128 random bits, drawn on first use and
// kept in the encrypted store. Authenticating sends it to the web service, which says whether
// the game may use it. The id is a secret: it goes to the web service and nowhere else (no
// log, no other player, no screen).
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"

enum class AccountAnswer { Authenticated, Failed };

class OnlineAccount : public engine::Component {
public:
    // The encrypted store's key of the id.
    static constexpr const char* kAccountKey = "onlineAccount";
    static constexpr std::size_t kIdBytes = 16;

    // Turns on the debug lines of the account's steps (which never show the id).
    void Activate();
    // Draws and keeps the id on first use, then asks the web service. `done` runs in a later
    // frame: Failed when the service cannot be reached, refuses the id or does not know the
    // game. A call while one is under way replaces its `done` and sends nothing more.
    void Authenticate(std::function<void(AccountAnswer)> done);
    bool IsAuthenticated() const { return authenticated_; }
    // The id; empty until the first Authenticate.
    const std::string& Id() const { return id_; }

    std::string url;  // the web service's authentication address
    int gameId = 0;

private:
    void Answered(AccountAnswer answer);

    bool activated_ = false;
    bool authenticated_ = false;
    bool pending_ = false;
    std::string id_;
    std::function<void(AccountAnswer)> done_;
};
