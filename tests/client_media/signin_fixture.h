// The sign-in scenes against a real skyfray-web: a world whose frames poll an HTTP client, a
// hub with the signed-in identity and the online account, the game identity pointing at the
// service, and helpers that run frames (in real time, so answers arrive) until a state shows.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "client/frame/static_components.h"
#include "client/records/configuracao_kavo.h"
#include "client/records/sign_in_settings.h"
#include "client/ui/notice_motor.h"
#include "client/web/online_account.h"
#include "client/web/social_manager.h"
#include "engine/button.h"
#include "engine/http_client.h"
#include "engine/text.h"
#include "web_test_support/service_process.h"
#include "widget_test.h"

namespace testsupport {

// An HTTP server of the test's own on a free loopback port, serving on its own thread until it
// goes. Serving has begun when the constructor returns: a stop before that would be missed and
// leave the thread serving for ever.
class ServingThread {
public:
    explicit ServingThread(httplib::Server& server)
        : server_(server), port_(server.bind_to_any_port("127.0.0.1")) {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~ServingThread() {
        server_.stop();
        thread_.join();
    }
    ServingThread(const ServingThread&) = delete;
    ServingThread& operator=(const ServingThread&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server& server_;
    int port_;
    std::thread thread_;
};

class SignInFixture : public ::testing::Test {
protected:
    SignInFixture() {
        ui_.world.Provide(http_);
        ui_.world.AddHook(engine::FramePhase::BeginFrame, [this] { http_.Poll(); });
        engine::GameObject& object = ui_.world.CreateObject(StaticComponents::kTemplateName);
        hub_ = &object.AddComponent<StaticComponents>();
        social_ = &object.AddComponent<SocialManager>();
        account_ = &object.AddComponent<OnlineAccount>();
        hub_->socialManager = engine::HandleOf(*social_);
        hub_->onlineAccount = engine::HandleOf(*account_);
        PointAt(service_->BaseUrl());
        settings_.currentVersion = 7;
        settings_.firstRetrySeconds = 1;
        settings_.longestRetrySeconds = 4;
        settings_.nicknameMinLetters = 3;
        settings_.nicknameMaxLetters = 12;
        ServiceTexts("0.1.0", "7");
    }

    // Every address of the game on that service.
    void PointAt(const std::string& base) {
        game_.id = 1;
        game_.gameVersion = "0.1.0";
        game_.gameBundle = {"org", ".skyfray", ".game"};
        game_.gameURLInfo = base + "/version";
        WebAddresses& web = game_.webAddresses;
        web.signIn = base + "/signin";
        web.registration = base + "/register";
        web.downloadInfo = base + "/info";
        web.account = base + "/account";
        web.downloadPage = base + "/download?id=";
        account_->url = web.account;
        account_->gameId = game_.id;
    }
    // A port nothing listens on.
    static std::string NobodyThere() { return "http://127.0.0.1:1"; }

    void ServiceTexts(const std::string& version, const std::string& info) {
        const auto result = service_->Admin({"text", "set", "--version", version, "--info", info});
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }
    std::string Post(const std::string& path, const httplib::Params& fields) const {
        httplib::Client client("127.0.0.1", service_->Port());
        const auto result = client.Post(path, fields);
        return result ? result->body : std::string();
    }

    // Frames of 1/60 s, each after a short real pause, until the condition holds; false after
    // ten seconds of real time.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            ui_.world.Frame(UiDriver::kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The scene's notice dialog once it is open with that title and its opening has played.
    NoticeMotor* Notice() {
        engine::GameObject* object = ui_.world.Find("Notice Canvas");
        return object ? object->GetComponent<NoticeMotor>() : nullptr;
    }
    std::string NoticeTitle() {
        NoticeMotor* notice = Notice();
        return notice && ui_.Shown("Notice Background") ? notice->_ui.tittleText->GetText() : "";
    }
    std::string NoticeText() {
        NoticeMotor* notice = Notice();
        return notice ? notice->_ui.descriptionText->GetText() : "";
    }
    // And, when given, with that text.
    ::testing::AssertionResult NoticeShows(const std::string& title, const std::string& text = {}) {
        if (!RunUntil(
                [&] { return NoticeTitle() == title && (text.empty() || NoticeText() == text); })) {
            return ::testing::AssertionFailure()
                   << "the notice shows \"" << NoticeTitle() << "\": \"" << NoticeText() << "\"";
        }
        ui_.Run(0.5f);
        return ::testing::AssertionSuccess();
    }
    // The buttons shown and usable, by object name.
    bool Usable(const std::string& name) {
        engine::GameObject* object = ui_.world.Find(name);
        engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
        return button && button->interactable;
    }
    std::string Caption(const std::string& name) {
        engine::GameObject* object = ui_.world.Find(name);
        engine::Text* text = object ? object->GetComponentInChildren<engine::Text>() : nullptr;
        return text ? text->GetText() : "";
    }
    void TypeNickname(const std::string& nickname) {
        ui_.Click("Notice Field");
        ui_.Type(nickname);
    }

    static std::string Path() { return std::getenv("PATH") ? std::getenv("PATH") : ""; }
    static void WithPath(const std::string& path, const std::function<void()>& steps) {
        const std::string kept = Path();
        ::setenv("PATH", path.c_str(), 1);
        steps();
        ::setenv("PATH", kept.c_str(), 1);
    }

    web_test::TempFolder folder_;
    std::unique_ptr<web_test::ServiceProcess> service_ = std::make_unique<web_test::ServiceProcess>(
        folder_.Path() / "web.sqlite", web_test::TestConfig());
    engine::HttpClient http_;  // outlives the world, whose objects hold its requests
    // Clicks the button with a stand-in for xdg-open first on the PATH: the address it got.
    std::string OpenedByTheButton(const std::string& button) {
        const auto log = app_.folder_ / "opened.txt";
        std::filesystem::remove(log);
        const auto script = app_.folder_ / "bin" / "xdg-open";
        std::filesystem::create_directories(script.parent_path());
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" > '" << log.string() << "'\n";
        ::chmod(script.c_str(), 0755);
        std::string opened;
        WithPath(script.parent_path().string() + ":" + Path(), [&] {
            ui_.Click(button);
            RunUntil([&] {
                std::ifstream(log) >> opened;
                return !opened.empty();
            });
        });
        return opened;
    }
    // Runs with a PATH on which no program opens addresses.
    void WithoutABrowser(const std::function<void()>& steps) {
        std::filesystem::create_directories(app_.folder_ / "empty");
        WithPath((app_.folder_ / "empty").string(), steps);
    }

    WidgetWorld app_;
    UiDriver& ui_ = app_.ui;
    StaticComponents* hub_ = nullptr;
    SocialManager* social_ = nullptr;
    OnlineAccount* account_ = nullptr;
    ConfiguracaoKavo game_;
    SignInSettings settings_;
};

}  // namespace testsupport
