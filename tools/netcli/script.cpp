/*
 * Runs a parsed script over one connection and prints each received event as a line of JSON.
 * RunScript connects, waits for the login to finish, then executes the lines in order and stops at
 * the first failure. Session does the receiving: each poll prints an event, updates the remembered
 * room, fighter and connection state, and queues the event for later waits. Since waits search
 * that queue first, a script need not be waiting at the moment an event arrives.
 */
#include "script.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

#include "json_values.h"
#include "netlib/net_client.h"
#include "protocol/names.h"

namespace netcli {
namespace {

using Clock = std::chrono::steady_clock;

std::string DisconnectText(netlib::DisconnectReason reason) {
    switch (reason) {
        case netlib::DisconnectReason::LostConnection:
            return "the connection was lost";
        case netlib::DisconnectReason::Disconnected:
            return "the server closed the connection";
        case netlib::DisconnectReason::Redirecting:
            return "the server redirected the connection";
    }
    return "the connection ended";
}

// Couples the client with what has been received from it. Events are handled only while a Session
// method pumps, all on the caller's thread. The output stream is held by reference and must
// outlive the session.
class Session {
public:
    explicit Session(std::ostream& out) : out_(out) {}

    netlib::NetClient client;

    enum class WaitResult { Matched, TimedOut, Disconnected };

    // Polls once, printing and keeping every event.
    void Pump() {
        for (const auto& event : client.Poll()) {
            out_ << EventToJson(event).dump() << '\n' << std::flush;
            // State is updated on arrival, not when a wait takes the event, so "room" and
            // "fighter" can be used in a send even if the script never waited for their creation.
            Remember(event);
            pending_.push_back(event);
        }
    }
    // Keeps receiving for the duration, or until the connection ends.
    void PumpFor(std::chrono::duration<double> duration) {
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(duration);
        // The body runs before the test, so even a zero duration polls once.
        do {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (Clock::now() < end && !UnexpectedDisconnect());
    }

    // Takes the oldest pending event the name matches: a procedure name, "created:TEMPLATE",
    // "removed", "state", "connected" or "disconnected". An end of the connection stops any
    // other wait.
    WaitResult Wait(const std::string& name, std::chrono::duration<double> timeout) {
        // The cast turns fractional seconds into the clock's own ticks, which a steady_clock time
        // point needs.
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
        for (;;) {
            // The queue is searched before the connection and the deadline are checked. Events
            // that came in just before a disconnect or in the last poll can therefore still match,
            // and a zero timeout tests only what is already queued.
            for (auto it = pending_.begin(); it != pending_.end(); ++it) {
                if (Matches(*it, name)) {
                    if (std::holds_alternative<netlib::DisconnectedEvent>(*it)) {
                        // A script that waits for the end has accounted for it, so from here on
                        // UnexpectedDisconnect stays false and the following lines are not stopped
                        // by it.
                        disconnectExpected_ = true;
                    }
                    // Only the match is removed. Waiting for "A" with state, A, state queued
                    // leaves both states for later waits.
                    pending_.erase(it);
                    return WaitResult::Matched;
                }
            }
            if (UnexpectedDisconnect()) {
                return WaitResult::Disconnected;
            }
            if (Clock::now() >= end) {
                return WaitResult::TimedOut;
            }
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool ConnectFailed() const { return connectFailed_.has_value(); }
    // Call only when ConnectFailed is true, as the optional is dereferenced unchecked.
    const netlib::ConnectFailedEvent& Failure() const { return *connectFailed_; }

    // The connection ended and no "wait disconnected" took it.
    bool UnexpectedDisconnect() const { return disconnect_.has_value() && !disconnectExpected_; }
    // Why the connection ended, with the last procedure the server sent before it.
    std::string DisconnectReport() const {
        // Needs a recorded disconnect; the callers ask for the report only after
        // UnexpectedDisconnect or a Disconnected wait result.
        std::string text = DisconnectText(*disconnect_);
        if (!lastProcedure_.empty()) {
            text += " after \"" + lastProcedure_ + "\"";
        }
        return text;
    }

    // Resolves a script's view word at the time of the call. Empty means that the room or fighter
    // does not exist at present; other words are read as decimal view numbers.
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
        return std::stoi(word);
    }

private:
    void Remember(const netlib::ClientEvent& event) {
        if (const auto* failed = std::get_if<netlib::ConnectFailedEvent>(&event)) {
            connectFailed_ = *failed;
        } else if (const auto* ended = std::get_if<netlib::DisconnectedEvent>(&event)) {
            disconnect_ = ended->reason;
        } else if (const auto* rpc = std::get_if<netlib::RpcEvent>(&event)) {
            lastProcedure_ = rpc->name;
        } else if (const auto* created = std::get_if<netlib::ViewCreatedEvent>(&event)) {
            if (created->templateName == protocol::kRoomTemplate) {
                room_ = created->view;
            } else if (created->templateName == protocol::kFighterTemplate &&
                       created->owner == client.LocalPlayerId()) {
                fighter_ = created->view;
            }
        } else if (const auto* removed = std::get_if<netlib::ViewRemovedEvent>(&event)) {
            // Compared by id, so a late removal of an old view does no harm: if room 7 was
            // replaced by 9, removing 7 leaves 9 in place.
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
            // Procedures match by their name alone and return here, so the fixed words below are
            // tested only against other kinds of event.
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
    // Events that no wait has taken yet, oldest first.
    std::vector<netlib::ClientEvent> pending_;
    // Zero stands for no view, here and for the fighter.
    netlib::ViewId room_ = 0;
    netlib::ViewId fighter_ = 0;
    std::optional<netlib::ConnectFailedEvent> connectFailed_;
    std::optional<netlib::DisconnectReason> disconnect_;
    bool disconnectExpected_ = false;
    std::string lastProcedure_;
};

std::string FailureText(const netlib::ConnectFailedEvent& failed) {
    // The kind is tested before the answer, so a full server is reported as such whatever the
    // answer field holds.
    if (failed.kind == netlib::ConnectFailure::LimitedPlayers) {
        return "the server is full (limited players)";
    }
    return failed.answer == netlib::ServerAnswer::Refused ? "the server refused the login"
                                                          : "the connection failed (no answer)";
}

}  // namespace

ScriptOutcome RunScript(const ScriptTarget& target, const std::vector<ScriptLine>& script,
                        std::ostream& out, std::ostream& err) {
    Session session(out);
    const std::string address = target.host + ":" + std::to_string(target.port);
    // The outcome is not known on return; the loop below polls until the client is connected,
    // reports a failure or runs out of time.
    session.client.Connect(target.host, target.port, target.password, target.login);
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(target.connectTimeoutSeconds));
    while (!session.client.IsConnected()) {
        if (session.ConnectFailed()) {
            err << address << ": " << FailureText(session.Failure()) << '\n';
            return ScriptOutcome::ConnectFailed;
        }
        if (Clock::now() > deadline) {
            session.client.Disconnect();
            err << "no answer from " << address << " within " << target.connectTimeoutSeconds
                << " s\n";
            return ScriptOutcome::ConnectFailed;
        }
        // Events received here stay queued, so a connected event from this phase can still satisfy
        // a "wait connected" in the script.
        session.PumpFor(std::chrono::milliseconds(1));
    }

    auto disconnected = [&](const ScriptLine& line) {
        err << "line " << line.number << ": " << session.DisconnectReport() << '\n';
        return ScriptOutcome::Disconnected;
    };
    for (const ScriptLine& line : script) {
        // Wait lines are let through after a disconnect because they may be waiting for that very
        // event or for one queued before it. Wait reports the disconnect itself when nothing
        // matches.
        if (session.UnexpectedDisconnect() && line.kind != ScriptLine::Kind::Wait) {
            return disconnected(line);
        }
        switch (line.kind) {
            case ScriptLine::Kind::Sleep:
                // A disconnect cuts the sleep short without an error here; the next line or the
                // check after the loop reports it.
                session.PumpFor(std::chrono::duration<double>(line.seconds));
                break;
            case ScriptLine::Kind::Wait: {
                const auto result =
                    session.Wait(line.name, std::chrono::duration<double>(line.seconds));
                if (result == Session::WaitResult::Disconnected) {
                    return disconnected(line);
                }
                if (result == Session::WaitResult::TimedOut) {
                    err << "line " << line.number << ": timed out waiting for " << line.name
                        << '\n';
                    return ScriptOutcome::WaitTimedOut;
                }
                break;
            }
            case ScriptLine::Kind::Send:
            case ScriptLine::Kind::State: {
                // Looked up when the line runs, so the same word can mean a different view later
                // in the script, after a change of room or a respawn.
                auto view = session.View(line.view);
                if (!view) {
                    err << "line " << line.number << ": no " << line.view << " view yet\n";
                    return ScriptOutcome::BadScript;
                }
                const auto result = line.kind == ScriptLine::Kind::Send
                                        ? session.client.Rpc(*view, line.name, line.values)
                                        : session.client.SendState(*view, line.values);
                if (result != netlib::SendResult::Queued) {
                    err << "line " << line.number
                        << ": could not send (not the owner, or over a limit)\n";
                    return ScriptOutcome::BadScript;
                }
                // Queued means accepted, not sent. Flushing per line pushes the message out before
                // the next line runs, and the poll after it picks up whatever has already arrived.
                session.client.Flush();
                session.Pump();
                break;
            }
        }
    }
    // Catches a connection that ended during the last line, which no later line would notice.
    if (session.UnexpectedDisconnect()) {
        err << "end of script: " << session.DisconnectReport() << '\n';
        return ScriptOutcome::Disconnected;
    }
    // Comes after the check above, so the script's own disconnect is not reported as an error. The
    // last poll prints events that are still waiting.
    session.client.Disconnect();
    session.Pump();
    return ScriptOutcome::Done;
}

}  // namespace netcli
