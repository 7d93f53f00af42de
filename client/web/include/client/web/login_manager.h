// The sign-in screen: one notice dialog through the prompts of signing in, with the online
// account or offline with a nickname kept on this device, ending with the main menu.
#pragma once

#include <string>

#include "client/ui/input_settings.h"
#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"

class LoginGooglePlay;
class NoticeMotor;
class SocialManager;

class LoginManager : public engine::Component {
public:
    // The key of the offline nickname (written plain, read through the encrypted store).
    static constexpr const char* kUserNameKey = "userName";

    engine::Handle<NoticeMotor> _notice;
    engine::Handle<LoginGooglePlay> _googlePlay;
    engine::Handle<SocialManager> socialManager;
    CustomInputSettings inputSettings;
    TextTable texts;

    // Starts the sequence with its first question.
    void Init();

private:
    void Ask();
    void Online();
    void Fail();
    void Offline();
    void Welcome(const std::string& nickname);
    std::string Text(const char* key) const;
};
