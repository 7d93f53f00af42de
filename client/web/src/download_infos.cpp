/*
 * Asks a web address at start-up which version is out, and turns the answer into a scene change, a
 * panel or another try. Begin sends the request while Animate turns the waiting texts; OnDownload
 * stops them and picks the outcome; RetryLater counts down on the same label and calls Begin
 * again. retryPause_ carries the growing wait from one round to the next, and gameURL holds the
 * package whose page OpenGameURL opens.
 */
#include "client/web/download_infos.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "client/frame/scene_names.h"
#include "client/ui/idioma_config.h"
#include "client/web/patch.h"
#include "client/web/php_answers.h"
#include "engine/game_object.h"
#include "engine/http_routine.h"
#include "engine/open_url.h"
#include "engine/text.h"
#include "engine/ui_tween.h"
#include "engine/world.h"

namespace {

void Show(const engine::Handle<engine::Text>& label, std::string text) {
    if (engine::Text* shown = label.Get()) shown->SetText(std::move(text));
}

// Fills the first placeholder only: "again in {seconds} s" with 5 gives "again in 5 s". A text
// without one comes back unchanged.
std::string WithSeconds(std::string text, int seconds) {
    static constexpr std::string_view kSeconds = "{seconds}";
    if (const auto at = text.find(kSeconds); at != std::string::npos) {
        text.replace(at, kSeconds.size(), std::to_string(seconds));
    }
    return text;
}

}  // namespace

void DownloadInfos::Start() {
    // Set before Begin, because RetryLater reads it as soon as the first request fails.
    retryPause_ = firstRetrySeconds;
    if (engine::UiTween* panel = animacaoInformacao.Get()) panel->GetGameObject().SetActive(false);
    Begin();
}

int DownloadInfos::Language() const {
    return IdiomaConfig::StoredLanguage(GetWorld());
}

void DownloadInfos::Begin() {
    count = 0;
    if (engine::GameObject* offline = offlineButton.Get()) offline->SetActive(false);
    // Kept so that OnDownload can stop it; left running, it would write over the countdown or the
    // feedback on the same label.
    animation_ = GetWorld().Routines().Start(Animate(), this);
    engine::HttpRequest request;
    request.url = URL;
    engine::SendWithRoutine(*this, std::move(request),
                            [this](const engine::HttpResponse& response) { OnDownload(response); });
}

// Wraps around: with three texts count goes 0, 1, 2, 0. An empty list ends the routine at once,
// which also keeps the modulo from dividing by zero.
engine::Routine DownloadInfos::Animate() {
    while (!texts.empty()) {
        Show(downloadInfo, texts[static_cast<size_t>(count) % texts.size()]);
        co_await engine::WaitForSeconds{speed};
        count = (count + 1) % static_cast<int>(texts.size());
    }
}

void DownloadInfos::OnDownload(const engine::HttpResponse& response) {
    GetWorld().Routines().Stop(animation_);
    const DownloadInfoAnswer answer = ClassifyDownloadInfo(response);
    switch (answer.result) {
        case DownloadInfoAnswer::Result::TransportFailed:
            spdlog::warn("Try Again ({})", response.error);
            GetWorld().Routines().Start(RetryLater(RetryReason::Unreachable), this);
            return;
        case DownloadInfoAnswer::Result::Empty:
        case DownloadInfoAnswer::Result::Unreadable:
            // A service that has no start-up information yet (or sends something else)
            // would leave the player waiting forever: it is asked again like one that is down.
            GetWorld().Routines().Start(RetryLater(RetryReason::NoInformation), this);
            return;
        case DownloadInfoAnswer::Result::StorePackage:
            gameURL = answer.package;
            Show(downloadInfo, {});
            ShowPanel(messages.Get(GetWorld(), "moved"));
            return;
        case DownloadInfoAnswer::Result::Version:
            break;
    }
    // Only a readable version brings the pause back to its first length; empty and unreadable
    // answers let it go on doubling.
    retryPause_ = firstRetrySeconds;
    // Equality, not order: with currentVersion 12, an answer of 11 does not load the scene either.
    if (answer.version == currentVersion) {
        GetWorld().LoadScene(scenes::kCadastro);
        return;
    }
    spdlog::info("start-up information: version {} is out, this is {}", answer.version,
                 currentVersion);
    const int language = Language();
    if (language >= 0 && static_cast<size_t>(language) < downloadInfoFeedback.size()) {
        const DownloadInfoFeedback& feedback = downloadInfoFeedback[static_cast<size_t>(language)];
        Show(downloadInfo, feedback.titulo);
        // Beyond the label, the way to the new version: this game's own download page.
        gameURL = gameBundle;
        ShowPanel(feedback.descricao);
    }
}

// The offline button shows only for an unreachable service; Begin hides it again when the next
// request goes out.
engine::Routine DownloadInfos::RetryLater(RetryReason reason) {
    const bool unreachable = reason == RetryReason::Unreachable;
    const std::string message =
        messages.Get(GetWorld(), unreachable ? "unreachable" : "noInformation");
    // Without the server the sign-in can still go on offline.
    if (engine::GameObject* offline = offlineButton.Get()) offline->SetActive(unreachable);
    // This round waits the old value and the doubled one is left for the next: with 5 first and 60
    // longest, the waits are 5, 10, 20, 40, 60, 60.
    const float pause = retryPause_;
    retryPause_ = std::min(retryPause_ * 2, longestRetrySeconds);
    // The last step waits only what is left: a pause of 2.5 shows 3, 2, 1 and waits 1, 1 and 0.5
    // seconds.
    for (float left = pause; left > 0; left -= 1) {
        Show(downloadInfo, WithSeconds(message, static_cast<int>(std::ceil(left))));
        co_await engine::WaitForSeconds{std::min(left, 1.0f)};
    }
    Begin();
}

void DownloadInfos::ShowPanel(std::string message) {
    Show(informacaoText, std::move(message));
    if (engine::UiTween* panel = animacaoInformacao.Get()) {
        // Start switched this object off, so it has to be on again before the intro plays.
        panel->GetGameObject().SetActive(true);
        panel->PlayIntro();
    }
}

void DownloadInfos::PlayOffline() {
    GetWorld().LoadScene(scenes::kCadastro);
}

void DownloadInfos::OpenGameURL() {
    // gameURL is a package name, not an address. When no browser opens, the full address goes
    // under the message for the player to copy by hand.
    const std::string address = DownloadPageOf(downloadPage, gameURL);
    if (engine::OpenUrl(address)) return;
    Show(informacaoText, messages.Get(GetWorld(), "openFailed") + "\n" + address);
}
