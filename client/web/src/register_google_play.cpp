/*
 * Asks the player for a nickname, sends it to the web service and shows the outcome in the notice
 * window. Register opens the input, TryToRegister posts the form, and OnAnswer leads to onSucess,
 * to onFail, or to a name-taken notice that starts Register again. The steps run through
 * callbacks, so these capture a handle and test it before touching the object. The callbacks and
 * the form live in members shared by the steps.
 */
#include "client/web/register_google_play.h"

#include "client/ui/notice_motor.h"
#include "client/web/login_google_play.h"
#include "client/web/php_answers.h"
#include "client/web/php_interpreter.h"

void RegisterGooglePlay::Register(std::function<void()> fail, std::function<void()> sucess) {
    // The callbacks are stored because a retry after a taken name calls Register without arguments
    // and must still find them.
    onFail = std::move(fail);
    onSucess = std::move(sucess);
    Register();
}

void RegisterGooglePlay::Register() {
    NoticeMotor* notice = _notice.Get();
    if (!notice) return;
    notice->EnableButtons(false);
    // The new title and input are set in the callback given to Close, not straight away, and the
    // notice is fetched again there because it may have gone in the meantime.
    notice->Close([self = engine::HandleOf(*this)] {
        NoticeMotor* n = self ? self->_notice.Get() : nullptr;
        if (!n) return;
        n->ConfigureTittle(self->texts.Get(self->GetWorld(), "registerTitle"));
        n->ConfigureInput(
            self->texts.Get(self->GetWorld(), "onlineNickname"), self->inputSettings,
            [self] {
                if (self && self->onFail) self->onFail();
            },
            [self](const std::string& nickname) {
                if (self) self->TryToRegister(nickname);
            });
        n->Open();
    });
}

void RegisterGooglePlay::TryToRegister(const std::string& nickname) {
    PHPInterpreter* php = _php.Get();
    const LoginGooglePlay* login = _googlePlay.Get();
    if (!php || !login) {
        if (onFail) onFail();
        return;
    }
    // OverrideValue changes existing fields only, so form must already hold userName, userId and
    // gameId; a missing one is logged and the request goes out without it.
    form.OverrideValue("userName", nickname);
    form.OverrideValue("userId", login->AccountId());
    form.OverrideValue("gameId", std::to_string(gameId));
    php->Execute(url, form, [self = engine::HandleOf(*this)](const std::string& answer) {
        if (self) self->OnAnswer(answer);
    });
}

void RegisterGooglePlay::OnAnswer(const std::string& answer) {
    NoticeMotor* notice = _notice.Get();
    const RegistrationAnswer registration = ClassifyRegistration(answer);
    // An answer that says nothing (service down, an error page) leaves the player the way
    // the failed sign-in does: offline.
    if (!notice || registration == RegistrationAnswer::NoAnswer) {
        if (onFail) onFail();
        return;
    }
    const auto self = engine::HandleOf(*this);
    if (registration == RegistrationAnswer::Registered) {
        notice->Close([self] {
            NoticeMotor* n = self ? self->_notice.Get() : nullptr;
            if (!n) return;
            n->ConfigureTittle(self->texts.Get(self->GetWorld(), "sucessTitle"));
            n->Configure(self->texts.Get(self->GetWorld(), "registeredText"), nullptr, nullptr);
            // The caller hears of success through this callback given to Open, not at the moment
            // the answer arrives.
            n->Open([self] {
                if (self && self->onSucess) self->onSucess();
            });
        });
        return;
    }
    notice->Close([self] {
        NoticeMotor* n = self ? self->_notice.Get() : nullptr;
        if (!n) return;
        n->ConfigureTittle(self->texts.Get(self->GetWorld(), "errorTitle"));
        n->Configure(self->texts.Get(self->GetWorld(), "nameTaken"), nullptr, [self] {
            if (self) self->Register();
        });
        n->Open();
    });
}
