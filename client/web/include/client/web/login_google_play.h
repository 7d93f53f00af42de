// The online-account sign-in: activates and authenticates the player's online account, then
// asks the web service for the account's profile. An account the service does not know yet
// goes through registration first, which signs in again once it has succeeded.
#pragma once

#include <functional>
#include <string>

#include "client/web/php_form.h"
#include "client/web/php_records.h"
#include "engine/component.h"
#include "engine/handle.h"

class OnlineAccount;
class PHPInterpreter;
class RegisterGooglePlay;
class SocialManager;

class LoginGooglePlay : public engine::Component {
public:
    engine::Handle<PHPInterpreter> _php;
    engine::Handle<RegisterGooglePlay> _register;
    engine::Handle<OnlineAccount> account;
    engine::Handle<SocialManager> socialManager;
    PHPForm form;  // "userId", "gameId"
    std::string url;
    int gameId = 0;
    GlobalUserInfo userInfo;
    std::function<void(const std::string&)> onSucess;
    std::function<void()> onFail;

    void Init(std::function<void()> fail, std::function<void(const std::string&)> sucess);
    // The sign-in request; its answer registers, fails or signs the player in.
    void Login();

    // The account's id, for the registration request; empty before authentication.
    const std::string& AccountId() const;

protected:
    // F12 sends the sign-in request again (a developer's shortcut).
    void Update() override;

private:
    void OnSignInAnswer(const std::string& answer);
    void Fail();

    bool signingIn_ = false;
};
