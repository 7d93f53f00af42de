// The cost the protocol library adds to each arriving procedure: the table lookup and the
// typed decoding of its arguments, next to encoding a call for sending.
#include <benchmark/benchmark.h>

#include "protocol/lobby_calls.h"
#include "protocol/match_calls.h"
#include "protocol/procedure_table.h"

namespace {

namespace to_server = protocol::to_server;

using Table = protocol::ProcedureTable<protocol::Direction::ToServer, int&>;

// Times how a procedure table finds the handler for an incoming call, decodes its arguments and
// runs it, and separately how a call's struct becomes an argument list. The handlers add one
// decoded field to a caller-supplied int, so the decoding has a visible result. Tables and
// messages are built before the timed loops.
Table MakeTable() {
    Table table;
    table.On<to_server::NetworkSpecial>(
        [](int& sum, const to_server::NetworkSpecial& call) { sum += call.techniquePosition; });
    table.On<to_server::Flip>([](int& sum, const to_server::Flip& call) { sum += call.direction; });
    table.On<to_server::CreateRoom>(
        [](int& sum, const to_server::CreateRoom& call) { sum += call.roomMaxPlayers; });
    return table;
}

void DispatchFighterProcedure(benchmark::State& state) {
    const Table table = MakeTable();
    // The name comes from the same NameOf that belongs to the registered type, so the message
    // matches a handler in the table.
    const netlib::RpcMessage rpc{1005, std::string(protocol::NameOf<to_server::NetworkSpecial>),
                                 protocol::Arguments(to_server::NetworkSpecial{1.5f, 3})};
    int sum = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Dispatch(protocol::ViewKind::Fighter, rpc, sum));
    }
    // Marks the final sum as used, so the compiler cannot drop the handlers' additions.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(DispatchFighterProcedure);

to_server::CreateRoom Room() {
    // The values are positional and must follow the field order of CreateRoom.
    return {"Arena", "", 0, 10, "O", "DM", "A", true, false, false, false, false, 0, 0, "C"};
}

void DispatchCreateRoom(benchmark::State& state) {
    const Table table = MakeTable();
    const netlib::RpcMessage rpc{1, std::string(protocol::NameOf<to_server::CreateRoom>),
                                 protocol::Arguments(Room())};
    int sum = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Dispatch(protocol::ViewKind::Lobby, rpc, sum));
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(DispatchCreateRoom);

void EncodeCreateRoom(benchmark::State& state) {
    const to_server::CreateRoom room = Room();
    for (auto _ : state) {
        // Only the conversion to arguments is timed; the room itself is built once, outside the
        // loop.
        benchmark::DoNotOptimize(protocol::Arguments(room));
    }
}
BENCHMARK(EncodeCreateRoom);

}  // namespace
