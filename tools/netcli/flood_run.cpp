/*
 * Runs two scripted loads against a server and prints what came of them. Both are built from Peer
 * connections, which log in, enter a room and keep received procedures until they are asked for,
 * and both use SendPairs to send respawn and death pairs at a fixed rate. The respawn run leaves
 * the other room members unread and watches the server's memory; the farm run keeps its peers
 * reading and compares the kill lines with the team scores. Everything happens on the calling
 * thread, so a peer receives nothing unless some loop polls it.
 */
#include "flood_run.h"

#include <chrono>
#include <fstream>
#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "netlib/net_client.h"
#include "protocol/lobby_calls.h"
#include "protocol/match_calls.h"
#include "protocol/names.h"
#include "protocol/object_data.h"
#include "protocol/room_props.h"
#include "protocol/send.h"

namespace netcli {
namespace {

namespace to_server = protocol::to_server;
namespace to_client = protocol::to_client;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Resident memory of a process in MB, from /proc; negative when unreadable.
double ResidentMegabytes(int pid) {
    // The file has one "Key: value" line per figure; a line "VmRSS: 20480 kB" gives 20480 / 1024 =
    // 20 MB.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
        // Drops the rest of the line, so that the next word read is again a key.
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

// One connection that keeps what it received and can wait for a procedure.
class Peer {
public:
    Peer(const FloodOptions& options, const std::string& name, int index) : name_(name) {
        netlib::NetClientOptions clientOptions;
        // The index and 4 go where the load run passes the client's index and its peersPerAddress.
        clientOptions.localAddress = LocalAddress(options.host, index, 4);
        client = std::make_unique<netlib::NetClient>(clientOptions);
        protocol::LoginValues login;
        login.nickname = name;
        // Connecting only begins here. Its outcome arrives as events, so the peer has to be
        // polled, which Enter does through Take.
        client->Connect(options.host, options.port, options.password, protocol::ToValues(login));
    }

    std::unique_ptr<netlib::NetClient> client;
    netlib::ViewId roomView = 0;
    bool disconnected = false;
    int fightersSeen = 0;
    int killLines = 0;
    // The team scores on joining the group.
    std::optional<to_client::PlayerJoinedGroup> joined;

    void Poll() {
        for (const auto& event : client->Poll()) {
            if (std::holds_alternative<netlib::DisconnectedEvent>(event) ||
                std::holds_alternative<netlib::ConnectFailedEvent>(event)) {
                disconnected = true;
            } else if (const auto* created = std::get_if<netlib::ViewCreatedEvent>(&event)) {
                // Views made from other templates leave the room's view as it was.
                roomView =
                    created->templateName == protocol::kRoomTemplate ? created->view : roomView;
                // Adds 1 for a fighter and 0 otherwise. All fighters count, whoever owns them.
                fightersSeen += created->templateName == protocol::kFighterTemplate;
            } else if (const auto* rpc = std::get_if<netlib::RpcEvent>(&event)) {
                killLines += rpc->name == protocol::NameOf<to_client::UpdateLogPVP>;
                // Every procedure is kept, including ones nobody waits for yet, so Take also finds
                // a reply that came before it was called.
                arrived_.push_back(*rpc);
            }
        }
    }

    // The oldest arrival of that procedure, waiting for it up to the timeout.
    template <protocol::ProcedureCall Call>
    std::optional<Call> Take(Clock::duration timeout = 3s) {
        // The stored arrivals are searched before the timeout and the connection are tested, so a
        // reply already received is returned even after a disconnect. Arrivals that do not decode
        // as the wanted call stay in place for a later Take.
        const auto end = Clock::now() + timeout;
        for (;;) {
            for (auto it = arrived_.begin(); it != arrived_.end(); ++it) {
                if (auto call = protocol::DecodeCall<Call>(*it)) {
                    arrived_.erase(it);
                    return call.Value();
                }
            }
            if (disconnected || Clock::now() > end) {
                return std::nullopt;
            }
            Poll();
            std::this_thread::sleep_for(1ms);
        }
    }

    // Flushes at once, which suits single requests; SendPairs calls protocol::Send directly so
    // that a batch shares one flush.
    template <protocol::ProcedureCall Call>
    void Send(netlib::ViewId view, const Call& call) {
        protocol::Send(*client, view, call);
        client->Flush();
    }

    // Logs in and enters the room (creating it when none is given), then joins its group.
    std::optional<std::int32_t> Enter(std::optional<std::int32_t> room, const RoomChoice& choice) {
        // Lobby requests wait for this confirmation of the login. With the default timeout of 3 s
        // for each of three replies, a silent server makes Enter give up after about 9 s at most.
        if (!Take<to_client::ConectadoComSucesso>()) {
            return std::nullopt;
        }
        if (room) {
            Send(protocol::kLobbyView, to_server::ConnectRoom{*room, std::nullopt});
        } else {
            Send(protocol::kLobbyView, Creation(choice, name_));
        }
        auto entered = Take<to_client::ConnectedToRoom>();
        if (!entered) {
            return std::nullopt;
        }
        // The record holds the room's group id, which the creator returns so that the next peers
        // can enter the same room.
        auto record = protocol::ParseRoomRecord(entered->roomRecord);
        Send(protocol::kLobbyView, to_server::JoinPlayerToGroup{});
        joined = Take<to_client::PlayerJoinedGroup>();
        // Both are needed: the id for the caller, and the join reply as proof that the peer is in
        // the group.
        if (!record || !joined) {
            return std::nullopt;
        }
        return record.Value().groupID;
    }

private:
    std::string name_;
    std::vector<netlib::RpcEvent> arrived_;
};

// Sends pairs at the options' rate until done, the time is up or the sender is disconnected;
// returns how many went out and when the sender was dropped, if it was.
struct PairsSent {
    int pairs = 0;
    // Seconds from the start of sending until the disconnect was noticed; empty when the
    // connection held.
    std::optional<double> droppedAfter;
    // Stays at -1 when no sample was taken.
    double peakMegabytes = -1;
};

// `reading` are the other peers that keep receiving meanwhile.
PairsSent SendPairs(const FloodOptions& options, Peer& sender, std::int32_t killer,
                    const std::string& announcement, std::chrono::duration<double> limit,
                    const std::vector<Peer*>& reading) {
    PairsSent sent;
    const auto start = Clock::now();
    const auto period = std::chrono::duration<double>(1.0 / options.rate);
    auto next = start;
    auto nextSample = start;
    while (sent.pairs < options.pairs && Clock::now() - start < limit) {
        const auto now = Clock::now();
        // Sends every pair that has come due. At 1000 pairs/s one is due each millisecond, so a
        // round that begins 5 ms late sends about five, and the average rate holds despite the
        // sleep. `now` stays fixed for the round, so the loop ends.
        while (next <= now && sent.pairs < options.pairs) {
            protocol::Send(*sender.client, sender.roomView,
                           to_server::RespawPlayer{announcement, "[]", 0, 0});
            protocol::Send(*sender.client, sender.roomView, to_server::Death{killer});
            ++sent.pairs;
            // Steps from the due time and not from the current time, otherwise each delay would
            // lower the rate.
            next += std::chrono::duration_cast<Clock::duration>(period);
        }
        sender.client->Flush();
        sender.Poll();
        // Peers that are not in this list are not polled here, and what the server sends them is
        // left unread.
        for (Peer* peer : reading) {
            peer->Poll();
        }
        // Tested after the poll, which is what sets the flag. The count may include pairs queued
        // shortly before the disconnect was seen.
        if (sender.disconnected && !sent.droppedAfter) {
            sent.droppedAfter = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        // Reads /proc about ten times a second at most, so that sampling does not slow the
        // sending.
        if (options.serverPid > 0 && now >= nextSample) {
            sent.peakMegabytes = std::max(sent.peakMegabytes, ResidentMegabytes(options.serverPid));
            nextSample = now + 100ms;
        }
        std::this_thread::sleep_for(1ms);
    }
    return sent;
}

void PrintPairs(const PairsSent& sent, std::ostream& out) {
    out << "  pairs sent:              " << sent.pairs << "\n";
    if (sent.droppedAfter) {
        out << "  sender disconnected after " << *sent.droppedAfter << " s\n";
    } else {
        out << "  sender never disconnected\n";
    }
}

int RunRespawnFlood(const FloodOptions& options, std::ostream& out) {
    // Taken before the first connection, as the figure the later ones are compared with.
    const double before = options.serverPid > 0 ? ResidentMegabytes(options.serverPid) : -1;
    std::vector<std::unique_ptr<Peer>> members;
    Peer attacker(options, "flooder", 0);
    auto room = attacker.Enter(std::nullopt, options.room);
    if (!room) {
        out << "the flooder could not enter a room\n";
        return 1;
    }
    for (int i = 0; i < options.members; ++i) {
        // The indices begin at 4, past the flooder's 0 and the group of four given to
        // LocalAddress.
        members.push_back(std::make_unique<Peer>(options, "silent" + std::to_string(i), 4 + i));
        if (!members.back()->Enter(room, options.room)) {
            out << "member " << i << " could not enter the room\n";
            return 1;
        }
    }
    // From here on the members read nothing: the server's sends to them pile up.
    const std::string announcement(static_cast<std::size_t>(options.descriptionBytes), 'x');
    // No peer is listed as reading, which keeps the members silent. The 10 s limit ends slow runs
    // early: 5000 pairs need at least 500 pairs/s to fit.
    const PairsSent sent = SendPairs(options, attacker, 0, announcement, 10s, {});
    // All connections are closed before the pause, so the last memory figure shows what the server
    // still holds with everyone gone. The flooder must not be polled after this.
    members.clear();
    attacker.client.reset();
    std::this_thread::sleep_for(3s);
    out << std::fixed << std::setprecision(2);
    out << "flood respawn: " << options.members << " silent members, " << options.rate
        << " pairs/s, " << options.descriptionBytes << "-byte descriptions\n";
    PrintPairs(sent, out);
    if (options.serverPid > 0) {
        out << "  server memory (MB):      before " << before << ", peak " << sent.peakMegabytes
            << ", 3 s after everyone left " << ResidentMegabytes(options.serverPid) << "\n";
    }
    return 0;
}

int RunFarm(const FloodOptions& options, std::ostream& out) {
    RoomChoice teams = options.room;
    // Kill credit is read from team scores, so the match kind is set to teams whatever the options
    // say.
    teams.match = std::string(protocol::kTeamMatch);
    Peer killer(options, "killer", 0);
    Peer victim(options, "victim", 4);
    auto room = killer.Enter(std::nullopt, teams);
    if (!room || !victim.Enter(room, teams)) {
        out << "the two players could not enter a team room\n";
        return 1;
    }
    killer.Send(killer.roomView, to_server::RespawPlayer{"{}", "[]", 0, 0});
    // The victim sends and names the killer in each death. The killer is polled along with it,
    // because its kill lines and fighters are counted as they arrive. 5000 pairs fit in 120 s from
    // about 42 pairs/s up.
    const PairsSent sent =
        SendPairs(options, victim, killer.client->LocalPlayerId(), "{}", 120s, {&killer});
    // Deaths that waited for the respawn delay are counted within a second or two.
    const auto settle = Clock::now() + 3s;
    while (Clock::now() < settle) {
        killer.Poll();
        victim.Poll();
        std::this_thread::sleep_for(1ms);
    }
    // Joins after the deaths have settled, because the reply to joining carries the team scores as
    // they stand at that moment.
    Peer observer(options, "observer", 8);
    // The result is not tested here; without a join reply the scores are simply left out below.
    observer.Enter(room, teams);
    out << "flood farm: " << options.pairs << " pairs at " << options.rate << "/s\n";
    PrintPairs(sent, out);
    out << "  kills credited:          " << killer.killLines << "\n";
    out << "  fighters seen by killer: " << killer.fightersSeen << "\n";
    if (observer.joined) {
        out << "  team scores:             " << observer.joined->scoreTeamOne << " : "
            << observer.joined->scoreTeamTwo << "\n";
    }
    return 0;
}

}  // namespace

int RunFlood(const FloodOptions& options, std::ostream& out) {
    return options.kind == FloodKind::Respawn ? RunRespawnFlood(options, out)
                                              : RunFarm(options, out);
}

}  // namespace netcli
