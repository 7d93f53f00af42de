/*
 * Leads the player through the choice of online or offline play in a single notice dialog. Ask
 * offers both; Online hands over to LoginGooglePlay, and Offline uses a stored nickname or asks
 * for one. Both ways end in Welcome, whose button loads the game scene, while a failed online
 * sign-in ends in Fail, which leaves only the offline way. Dialog callbacks may outlive this
 * component, so they hold handles and test them.
 */
#include "client/web/login_manager.h"

#include "client/frame/scene_names.h"
#include "client/ui/notice_motor.h"
#include "client/web/login_google_play.h"
#include "client/web/social_manager.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

// "Lets play {name}!" in the player's language.
std::string WithName(std::string text, const std::string& nickname) {
    static constexpr std::string_view kName = "{name}";
    // Only the first placeholder is filled in; a translation without one is shown as it stands.
    if (const auto at = text.find(kName); at != std::string::npos) {
        text.replace(at, kName.size(), nickname);
    }
    return text;
}

}  // namespace

void LoginManager::Init() {
    Ask();
}

std::string LoginManager::Text(const char* key) const {
    return texts.Get(GetWorld(), key);
}

void LoginManager::Ask() {
    NoticeMotor* notice = _notice.Get();
    if (!notice) return;
    const auto self = engine::HandleOf(*this);
    notice->ConfigureTittle(Text("askTitle"));
    // The first callback belongs to the offline button and the second to the online one;
    // ConfigureButtonTexts takes its texts in the same order, so the two calls must be changed
    // together.
    notice->Configure(
        Text("askText"),
        [self] {
            if (self) self->Offline();
        },
        [self] {
            if (self) self->Online();
        });
    notice->ConfigureButtonTexts(Text("offlineButton"), Text("onlineButton"));
    notice->Open();
}

void LoginManager::Online() {
    NoticeMotor* notice = _notice.Get();
    LoginGooglePlay* login = _googlePlay.Get();
    if (!notice || !login) return;
    // The dialog stays open while the service is asked; with its buttons off, a second press
    // cannot start another sign-in.
    notice->EnableButtons(false);
    const auto self = engine::HandleOf(*this);
    login->Init(
        [self] {
            if (self) self->Fail();
        },
        [self](const std::string& nickname) {
            if (self) self->Welcome(nickname);
        });
}

// Runs while the dialog from Ask is still open, so it changes the texts and callbacks and does not
// call Open. The second button gets neither a callback nor a text.
void LoginManager::Fail() {
    NoticeMotor* notice = _notice.Get();
    if (!notice) return;
    const auto self = engine::HandleOf(*this);
    notice->ConfigureTittle(Text("failTitle"));
    notice->Configure(
        Text("failText"),
        [self] {
            if (self) self->Offline();
        },
        nullptr);
    notice->ConfigureButtonTexts(Text("offlineButton"), {});
}

// Reached from the question and from Fail.
void LoginManager::Offline() {
    NoticeMotor* notice = _notice.Get();
    if (!notice) return;
    notice->EnableButtons(false);
    const std::string stored =
        GetWorld().Service<engine::Storage>().Encrypted().GetString(kUserNameKey);
    if (!stored.empty()) {
        // The profile is in place before Welcome, whose button leads into the game.
        if (SocialManager* social = socialManager.Get()) social->RegisterWithoutLogin(stored);
        Welcome(stored);
        return;
    }
    const auto self = engine::HandleOf(*this);
    // The nickname input is set up only in Close's callback, once the question is out of the way,
    // and then needs its own Open. The handles are looked up again because either component may
    // have gone in the meantime.
    notice->Close([self] {
        NoticeMotor* n = self ? self->_notice.Get() : nullptr;
        if (!n) return;
        n->ConfigureTittle(self->Text("registerTitle"));
        n->ConfigureInput(
            self->Text("offlineNickname"), self->inputSettings,
            [self] {
                NoticeMotor* again = self ? self->_notice.Get() : nullptr;
                if (!again) return;
                again->EnableButtons(false);
                // Giving up the input returns to the first question. Ask opens the dialog itself,
                // so it has to wait until this one has closed.
                again->Close([self] {
                    if (self) self->Ask();
                });
            },
            [self](const std::string& nickname) {
                if (!self) return;
                self->GetWorld().Service<engine::Storage>().Plain().SetString(kUserNameKey,
                                                                              nickname);
                if (SocialManager* social = self->socialManager.Get()) {
                    social->RegisterWithoutLogin(nickname);
                }
                self->Welcome(nickname);
            });
        n->Open();
    });
}

// Never calls Open: it counts on the dialog already being on screen, as every path here leaves it.
void LoginManager::Welcome(const std::string& nickname) {
    NoticeMotor* notice = _notice.Get();
    if (!notice) return;
    const auto self = engine::HandleOf(*this);
    // The open dialog turns into the welcome, as it turns into Fail: closing and opening it
    // again between two messages of one sign-in kept the player from the menu for half a second.
    notice->ConfigureTittle(Text("sucessTitle"));
    notice->Configure(WithName(Text("welcomeText"), nickname), nullptr, [self] {
        if (!self) return;
        // Switched off first, so that a second press cannot ask for the scene load again.
        if (NoticeMotor* shown = self->_notice.Get()) shown->EnableButtons(false);
        self->GetWorld().LoadScene(scenes::kGame);
    });
}
