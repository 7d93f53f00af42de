// The start screen's version check: while a waiting animation plays, the start-up information
// is downloaded from the web service. This build's version number goes on to the sign-in
// scene; another number says the game is outdated, and a package name shows the panel that
// leads to that game's download page. A server that cannot be reached is asked again after a
// pause that grows up to a limit; meanwhile the screen says so and offers to play offline.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routines.h"

namespace engine {
class GameObject;
struct HttpResponse;
class Text;
class UiTween;
}  // namespace engine

// The outdated game's texts in one language.
struct DownloadInfoFeedback {
    std::string titulo;
    std::string descricao;
};

class DownloadInfos : public engine::Component {
public:
    engine::Handle<engine::Text> downloadInfo;
    std::vector<std::string> texts;  // the frames of the waiting animation
    float speed = 0.2f;              // seconds a frame
    int count = 0;                   // the frame shown
    std::string URL;
    std::int32_t currentVersion = 0;
    engine::Handle<engine::UiTween> animacaoInformacao;  // the redirection panel, built hidden
    engine::Handle<engine::Text> informacaoText;         // the panel's message
    engine::Handle<engine::GameObject> offlineButton;    // shown while the server is unreachable
    std::vector<DownloadInfoFeedback> downloadInfoFeedback;  // one per language
    std::string gameURL;  // the package whose download page the panel's button opens

    std::string gameBundle;    // this game's package
    std::string downloadPage;  // the address a package name is added to
    float firstRetrySeconds = 1;
    float longestRetrySeconds = 30;
    TextTable messages;  // "unreachable", "noInformation", "moved", "openFailed"

    void OpenGameURL();
    // On to the sign-in scene without the server: the sign-in offers offline play.
    void PlayOffline();
    // The pause before the next attempt after a failed one.
    float RetryPause() const { return retryPause_; }

protected:
    void Start() override;

private:
    void Begin();
    engine::Routine Animate();
    enum class RetryReason { Unreachable, NoInformation };
    engine::Routine RetryLater(RetryReason reason);
    void OnDownload(const engine::HttpResponse& response);
    void ShowPanel(std::string message);
    int Language() const;

    engine::RoutineId animation_ = 0;
    float retryPause_ = 0;
};
