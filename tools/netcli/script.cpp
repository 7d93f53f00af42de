#include "script.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "json_values.h"
#include "netlib/net_client.h"
#include "protocol/names.h"

namespace netcli {
namespace {

using Clock = std::chrono::steady_clock;

class Session {
public:
    explicit Session(std::ostream& out) : out_(out) {}

    netlib::NetClient client;

    // Polls once, printing and keeping every event.
    void Pump() {
        for (const auto& event : client.Poll()) {
            out_ << EventToJson(event).dump() << '\n' << std::flush;
            Remember(event);
            pending_.push_back(event);
        }
    }
    void PumpFor(std::chrono::duration<double> duration) {
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(duration);
        do {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (Clock::now() < end);
    }

    // Takes the oldest pending event the name matches: a procedure name, "created:TEMPLATE",
    // "removed", "state", "connected" or "disconnected".
    bool Wait(const std::string& name, std::chrono::duration<double> timeout) {
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
        for (;;) {
            for (auto it = pending_.begin(); it != pending_.end(); ++it) {
                if (Matches(*it, name)) {
                    pending_.erase(it);
                    return true;
                }
            }
            if (Clock::now() >= end) {
                return false;
            }
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool ConnectFailed() const { return connectFailed_; }

    std::optional<netlib::ViewId> View(const std::string& word) const {
        if (word == "lobby") {
            return protocol::kLobbyView;
        }
        if (word == "room") {
            return room_ != 0 ? std::optional(room_) : std::nullopt;
        }
        if (word == "fighter") {
            return fighter_ != 0 ? std::optional(fighter_) : std::nullopt;
        }
        try {
            std::size_t used = 0;
            const int id = std::stoi(word, &used);
            if (used == word.size() && id > 0) {
                return id;
            }
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }

private:
    void Remember(const netlib::ClientEvent& event) {
        connectFailed_ =
            connectFailed_ || std::holds_alternative<netlib::ConnectFailedEvent>(event);
        if (const auto* created = std::get_if<netlib::ViewCreatedEvent>(&event)) {
            if (created->templateName == protocol::kRoomTemplate) {
                room_ = created->view;
            } else if (created->templateName == protocol::kFighterTemplate &&
                       created->owner == client.LocalPlayerId()) {
                fighter_ = created->view;
            }
        } else if (const auto* removed = std::get_if<netlib::ViewRemovedEvent>(&event)) {
            if (removed->view == room_) {
                room_ = 0;
            }
            if (removed->view == fighter_) {
                fighter_ = 0;
            }
        }
    }

    static bool Matches(const netlib::ClientEvent& event, const std::string& name) {
        if (const auto* rpc = std::get_if<netlib::RpcEvent>(&event)) {
            return rpc->name == name;
        }
        if (const auto* created = std::get_if<netlib::ViewCreatedEvent>(&event)) {
            return name == "created:" + created->templateName;
        }
        return (name == "removed" && std::holds_alternative<netlib::ViewRemovedEvent>(event)) ||
               (name == "state" && std::holds_alternative<netlib::StateEvent>(event)) ||
               (name == "connected" && std::holds_alternative<netlib::ConnectedEvent>(event)) ||
               (name == "disconnected" && std::holds_alternative<netlib::DisconnectedEvent>(event));
    }

    std::ostream& out_;
    std::vector<netlib::ClientEvent> pending_;
    netlib::ViewId room_ = 0;
    netlib::ViewId fighter_ = 0;
    bool connectFailed_ = false;
};

std::optional<double> Seconds(const std::string& word) {
    try {
        std::size_t used = 0;
        const double s = std::stod(word, &used);
        if (used == word.size() && s >= 0 && s <= 3600) {
            return s;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace

ScriptOutcome RunScript(const ScriptTarget& target, std::istream& script, std::ostream& out,
                        std::ostream& err) {
    Session session(out);
    session.client.Connect(target.host, target.port, target.password, target.login);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!session.client.IsConnected()) {
        if (session.ConnectFailed()) {
            return ScriptOutcome::ConnectFailed;
        }
        if (Clock::now() > deadline) {
            err << "no answer from " << target.host << ':' << target.port << '\n';
            return ScriptOutcome::ConnectFailed;
        }
        session.PumpFor(std::chrono::milliseconds(1));
    }

    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        std::istringstream words(line);
        std::string command;
        if (!(words >> command) || command[0] == '#') {
            continue;
        }
        auto fail = [&](const std::string& why) {
            err << "line " << number << ": " << why << '\n';
            return ScriptOutcome::BadScript;
        };
        if (command == "quit") {
            break;
        }
        if (command == "sleep") {
            std::string s;
            words >> s;
            auto seconds = Seconds(s);
            if (!seconds) {
                return fail("sleep SECONDS");
            }
            session.PumpFor(std::chrono::duration<double>(*seconds));
        } else if (command == "wait") {
            std::string name;
            std::string s = "5";
            words >> name >> s;
            auto seconds = Seconds(s);
            if (name.empty() || !seconds) {
                return fail("wait NAME [SECONDS]");
            }
            if (!session.Wait(name, std::chrono::duration<double>(*seconds))) {
                err << "line " << number << ": timed out waiting for " << name << '\n';
                return ScriptOutcome::WaitTimedOut;
            }
        } else if (command == "send" || command == "state") {
            std::string viewWord;
            std::string procedure;
            words >> viewWord;
            if (command == "send") {
                words >> procedure;
            }
            std::string rest;
            std::getline(words, rest);
            auto view = session.View(viewWord);
            if (!view) {
                return fail("unknown view '" + viewWord + "' (lobby, room, fighter or a number)");
            }
            const bool blank = rest.find_first_not_of(" \t\r") == std::string::npos;
            const auto args = nlohmann::json::parse(blank ? "[]" : rest, nullptr, false);
            auto values = ValuesFromJson(args);
            if (!values) {
                return fail(args.is_discarded() ? "arguments are not JSON" : values.ErrorMessage());
            }
            const auto result =
                command == "send" ? session.client.Rpc(*view, procedure, std::move(values).Value())
                                  : session.client.SendState(*view, std::move(values).Value());
            if (result != netlib::SendResult::Queued) {
                return fail("could not send (not connected, not the owner, or over a limit)");
            }
            session.client.Flush();
            session.Pump();
        } else {
            return fail("unknown command '" + command + "'");
        }
    }
    session.client.Disconnect();
    session.Pump();
    return ScriptOutcome::Done;
}

}  // namespace netcli
