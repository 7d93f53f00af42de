/*
 * Compares this build's version with the web service's before the sign-in may start. Start
 * launches the request and a delayed notice side by side; answered_ and checkingShown_ tell each
 * which of them came first. OnVersion then either passes control to LoginManager, after closing
 * the notice if it is up, or turns the dialog into an offer of the download page.
 */
#include "client/web/patch.h"

#include <spdlog/spdlog.h>

#include "client/ui/notice_motor.h"
#include "client/web/login_manager.h"
#include "client/web/php_answers.h"
#include "engine/http_routine.h"
#include "engine/open_url.h"
#include "engine/world.h"

// Every byte outside the plain set becomes a percent sign and two hex digits: a slash, 0x2F,
// splits into 2 and 15 and gives %2F, and a two-byte UTF-8 letter gives two such groups. Only the
// package name is escaped; downloadPage is taken as it is.
std::string DownloadPageOf(const std::string& downloadPage, const std::string& packageName) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address = downloadPage;
    for (const char c : packageName) {
        // Without the unsigned cast, a byte above 127 could be negative and index before the start
        // of kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '.' || byte == '-' ||
                           byte == '_' || byte == '~';
        if (plain) {
            address += c;
        } else {
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 0xF];
        }
    }
    return address;
}

void Patch::Start() {
    // Without the dialog nothing is asked, and the sign-in is not started from here.
    if (!_notice) return;
    engine::HttpRequest request;
    request.url = versionUrl;
    engine::SendWithRoutine(*this, std::move(request),
                            [self = engine::HandleOf(*this)](const engine::HttpResponse& response) {
                                if (self) self->OnVersion(response);
                            });
    GetWorld().Routines().Start(ShowCheckingNotice(), this);
}

engine::Routine Patch::ShowCheckingNotice() {
    // A quick answer has nothing to say: a notice opening and closing again would only delay
    // the sign-in.
    co_await engine::WaitForSeconds{checkingNoticeSeconds};
    NoticeMotor* notice = _notice.Get();
    // With a wait of 0.5 seconds, an answer after 0.3 leaves the notice unopened; one after 0.8
    // finds it on screen.
    if (answered_ || !notice) co_return;
    checkingShown_ = true;
    notice->ConfigureTittle(texts.Get(GetWorld(), "checkingTitle"));
    notice->Configure(texts.Get(GetWorld(), "checkingText"), nullptr, nullptr);
    notice->Open();
}

// With the notice up, `next` is left to Close, so the sign-in does not set up its dialog while the
// notice is still closing.
void Patch::AfterCheckingNotice(std::function<void()> next) {
    NoticeMotor* notice = _notice.Get();
    if (checkingShown_ && notice) {
        notice->Close(std::move(next));
    } else {
        next();
    }
}

void Patch::OnVersion(const engine::HttpResponse& response) {
    // Set before anything else, so that a ShowCheckingNotice still waiting ends without opening
    // its notice over what follows.
    answered_ = true;
    NoticeMotor* notice = _notice.Get();
    if (!notice) return;
    const auto self = engine::HandleOf(*this);
    const bool unreachable = response.outcome == engine::HttpOutcome::TransportFailed;
    if (unreachable) {
        spdlog::warn("version check: the web service cannot be reached ({})", response.error);
    }
    const std::string& answer = response.body;
    // The unreachable test has to come first: a failed transfer has no version text, and an empty
    // one would be classified as outdated. An error page is an answer, so its text is compared and
    // does not match.
    if (unreachable || ClassifyVersion(answer, gameVersion) == VersionAnswer::UpToDate) {
        AfterCheckingNotice([self] {
            LoginManager* login = self ? self->_loginManager.Get() : nullptr;
            if (login) login->Init();
        });
        return;
    }
    // An answer over 40 bytes, such as an error page, is cut to 40 and marked with dots.
    spdlog::info("version check: this game is {}, the web service says \"{}\"", gameVersion,
                 answer.size() > 40 ? answer.substr(0, 40) + "..." : answer);
    notice->ConfigureTittle(texts.Get(GetWorld(), "errorTitle"));
    notice->Configure(texts.Get(GetWorld(), "updatedText"), nullptr, [self] {
        if (self) self->OpenAppStore(self->gameBundle);
    });
    // Shown in place of the checking notice, or opened now that something has to be said.
    if (!checkingShown_) notice->Open();
}

// When the browser opens, the dialog stays as it was. Otherwise the address is added to its text
// and the button is set again, so the player can retry or type the address.
void Patch::OpenAppStore(const std::string& packageName) {
    const std::string address = DownloadPageOf(downloadPage, packageName);
    if (engine::OpenUrl(address)) return;
    if (NoticeMotor* notice = _notice.Get()) {
        const auto self = engine::HandleOf(*this);
        notice->Configure(texts.Get(GetWorld(), "updatedText") + "\n" + address, nullptr, [self] {
            if (self) self->OpenAppStore(self->gameBundle);
        });
    }
}
