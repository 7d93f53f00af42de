// The sign-in scene's version check: the game's version is asked of the web service at once, and
// a notice says so only when the answer keeps the player waiting; the same text starts the
// sign-in, any other (or none) says the game was updated and offers the download page. A
// service that cannot be reached at all starts the sign-in too, whose online way then fails and
// leaves the offline one.
#pragma once

#include <string>

#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routines.h"

class LoginManager;
class NoticeMotor;

namespace engine {
struct HttpResponse;
}

class Patch : public engine::Component {
public:
    engine::Handle<NoticeMotor> _notice;
    engine::Handle<LoginManager> _loginManager;
    std::string versionUrl;           // the game identity's version address
    std::string gameVersion;          // this build's version text
    std::string gameBundle;           // this game's package, for its download page
    std::string downloadPage;         // the download page's address, to which a package is added
    float checkingNoticeSeconds = 0;  // how long an answer may take before the notice shows
    TextTable texts;

    // Opens the download page of that package in the browser; the address is shown in the
    // notice when no browser can be started.
    void OpenAppStore(const std::string& packageName);

protected:
    void Start() override;

private:
    engine::Routine ShowCheckingNotice();
    void OnVersion(const engine::HttpResponse& response);
    // Runs `next` once the checking notice is out of the way (at once when it never showed).
    void AfterCheckingNotice(std::function<void()> next);

    bool answered_ = false;
    bool checkingShown_ = false;
};

// The download page of a package: the page's address followed by the package name, escaped
// for an address (the name may come from the web service).
std::string DownloadPageOf(const std::string& downloadPage, const std::string& packageName);
