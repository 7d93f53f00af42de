// The online-account registration: asks for a nickname in the notice dialog and sends it with
// the account id; the player may try another name as often as the service says it is taken.
#pragma once

#include <functional>
#include <string>

#include "client/ui/input_settings.h"
#include "client/ui/text_table.h"
#include "client/web/php_form.h"
#include "engine/component.h"
#include "engine/handle.h"

class LoginGooglePlay;
class NoticeMotor;
class PHPInterpreter;

class RegisterGooglePlay : public engine::Component {
public:
    engine::Handle<PHPInterpreter> _php;
    engine::Handle<NoticeMotor> _notice;
    engine::Handle<LoginGooglePlay> _googlePlay;
    CustomInputSettings inputSettings;
    PHPForm form;  // "userName", "userId", "gameId"
    std::string url;
    int gameId = 0;
    std::function<void()> onSucess;
    std::function<void()> onFail;
    TextTable texts;

    // Keeps the callbacks, then asks for the nickname.
    void Register(std::function<void()> fail, std::function<void()> sucess);
    // Asks for the nickname again, with the callbacks kept.
    void Register();
    void TryToRegister(const std::string& nickname);

private:
    void OnAnswer(const std::string& answer);
};
