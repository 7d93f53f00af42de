/*
 * Runs the real service as a separate process and talks to it over HTTP on the loopback address.
 * SetUp starts it with the default test settings, and a test may call Start again for a restart.
 * The folder outlives such a restart, so the new process finds the data of the one before.
 */
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "web_test_support/service_process.h"

// Status 0 means that no answer came, for instance because the connection failed.
struct HttpAnswer {
    int status = 0;
    std::string body;
};

using Fields = std::vector<std::pair<std::string, std::string>>;

// A running service on its own database, with a client for it.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Start(web_test::TestConfig()); }

    void Start(const std::string& config) {
        // The old process has to end before the new one opens the same database; a plain
        // assignment would start the new one first. If the start throws, service_ stays empty and
        // no request may follow.
        service_.reset();
        service_ =
            std::make_unique<web_test::ServiceProcess>(folder_.Path() / "web.sqlite", config);
    }

    HttpAnswer Post(const std::string& path, const Fields& fields) const {
        httplib::Params params;
        for (const auto& [name, value] : fields) {
            params.emplace(name, value);
        }
        httplib::Client client("127.0.0.1", service_->Port());
        const auto result = client.Post(path, params);
        return result ? HttpAnswer{result->status, result->body} : HttpAnswer{};
    }

    // Sends the body exactly as given, while Post leaves the form encoding to the client library.
    HttpAnswer PostRaw(const std::string& path, const std::string& body) const {
        httplib::Client client("127.0.0.1", service_->Port());
        const auto result = client.Post(path, body, "application/x-www-form-urlencoded");
        return result ? HttpAnswer{result->status, result->body} : HttpAnswer{};
    }

    HttpAnswer Get(const std::string& path) const {
        httplib::Client client("127.0.0.1", service_->Port());
        const auto result = client.Get(path);
        return result ? HttpAnswer{result->status, result->body} : HttpAnswer{};
    }

    void Admin(const std::vector<std::string>& arguments) const {
        const auto result = service_->Admin(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }

    std::string Register(const std::string& userId, const std::string& name,
                         const std::string& game = "1") const {
        return Post("/register", {{"userName", name}, {"userId", userId}, {"gameId", game}}).body;
    }

    // Throws on text that is not JSON, so a plain refusal text fails the test here.
    static nlohmann::json Json(const std::string& text) { return nlohmann::json::parse(text); }

    // Declared before service_ and so destroyed after it: the process has stopped by the time its
    // folder goes.
    web_test::TempFolder folder_;
    std::unique_ptr<web_test::ServiceProcess> service_;
};
