/*
 * Signs the player in with the online account. Init has the account authenticated, Login posts its
 * id, and OnSignInAnswer either hands the profile on or starts a registration that leads back to
 * Login. The callbacks given to Init are kept, so a later Login reports through them too.
 */
#include "client/web/login_google_play.h"

#include "client/web/online_account.h"
#include "client/web/php_answers.h"
#include "client/web/php_interpreter.h"
#include "client/web/register_google_play.h"
#include "client/web/social_manager.h"
#include "engine/world.h"

void LoginGooglePlay::Init(std::function<void()> fail,
                           std::function<void(const std::string&)> sucess) {
    onFail = std::move(fail);
    onSucess = std::move(sucess);
    OnlineAccount* online = account.Get();
    if (!online) {
        Fail();
        return;
    }
    online->Activate();
    // The answer comes in a later frame, so the callback holds a handle and does nothing when this
    // component has gone by then.
    online->Authenticate([self = engine::HandleOf(*this)](AccountAnswer answer) {
        if (!self) return;
        if (answer == AccountAnswer::Authenticated) {
            self->Login();
        } else {
            self->Fail();
        }
    });
}

void LoginGooglePlay::Login() {
    PHPInterpreter* php = _php.Get();
    // AccountId is empty both without an account component and before an id was drawn; either way
    // no request with a blank userId goes out.
    if (!php || AccountId().empty()) {
        Fail();
        return;
    }
    // Keeps F12 from sending a second sign-in while this one waits; OnSignInAnswer and Fail clear
    // it.
    signingIn_ = true;
    form.OverrideValue("userId", AccountId());
    form.OverrideValue("gameId", std::to_string(gameId));
    php->Execute(url, form, [self = engine::HandleOf(*this)](const std::string& answer) {
        if (self) self->OnSignInAnswer(answer);
    });
}

const std::string& LoginGooglePlay::AccountId() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string kNone;
    const OnlineAccount* online = account.Get();
    return online ? online->Id() : kNone;
}

void LoginGooglePlay::Update() {
    const OnlineAccount* online = account.Get();
    if (GetWorld().GetInput().GetKeyDown(engine::Key::F12) && !signingIn_ && online &&
        online->IsAuthenticated()) {
        Login();
    }
}

void LoginGooglePlay::OnSignInAnswer(const std::string& answer) {
    signingIn_ = false;
    SignInAnswer signIn = ClassifySignIn(answer);
    switch (signIn.result) {
        case SignInAnswer::Result::NotRegistered:
            if (RegisterGooglePlay* registration = _register.Get()) {
                // The failure callback comes first, the success one second. A successful
                // registration signs in again, since the profile comes only from the sign-in
                // answer.
                registration->Register(
                    [self = engine::HandleOf(*this)] {
                        if (self) self->Fail();
                    },
                    [self = engine::HandleOf(*this)] {
                        if (self) self->Login();
                    });
            } else {
                Fail();
            }
            return;
        case SignInAnswer::Result::NoAnswer:
            Fail();
            return;
        case SignInAnswer::Result::SignedIn:
            break;
    }
    userInfo = signIn.info;
    const std::string nickname = userInfo.userName.Get();
    // The profile is registered before onSucess runs, so whatever that callback starts can already
    // read it.
    if (SocialManager* social = socialManager.Get()) social->Register(userInfo, AccountId());
    if (onSucess) onSucess(nickname);
}

void LoginGooglePlay::Fail() {
    signingIn_ = false;
    if (onFail) onFail();
}
