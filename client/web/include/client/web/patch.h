// The sign-in scene's version check: while the notice says so, the game's version is asked of
// the web service; the same text starts the sign-in, any other (or none) says the game was
// updated and offers the download page. A service that cannot be reached at all starts the
// sign-in too, whose online way then fails and leaves the offline one.
#pragma once

#include <string>

#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"

class LoginManager;
class NoticeMotor;

namespace engine {
struct HttpResponse;
}

class Patch : public engine::Component {
public:
    engine::Handle<NoticeMotor> _notice;
    engine::Handle<LoginManager> _loginManager;
    std::string versionUrl;    // the game identity's version address
    std::string gameVersion;   // this build's version text
    std::string gameBundle;    // this game's package, for its download page
    std::string downloadPage;  // the download page's address, to which a package is added
    TextTable texts;

    // Opens the download page of that package in the browser; the address is shown in the
    // notice when no browser can be started.
    void OpenAppStore(const std::string& packageName);

protected:
    void Start() override;

private:
    void OnVersion(const engine::HttpResponse& response);
};

// The download page of a package: the page's address followed by the package name, escaped
// for an address (the name may come from the web service).
std::string DownloadPageOf(const std::string& downloadPage, const std::string& packageName);
