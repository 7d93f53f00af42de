// A procedure table hands each handler its decoded call, and says why when it cannot.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "protocol/lobby_calls.h"
#include "protocol/match_calls.h"
#include "protocol/procedure_table.h"

namespace protocol {
namespace {

// The context handed to each handler. Its lines show which handlers ran, in what order and with
// which decoded values.
struct Log {
    std::vector<std::string> lines;
};

using ServerTable = ProcedureTable<Direction::ToServer, Log&>;

// Registers two handlers for the room object and one for the chat object, each writing its own
// prefix so that a misrouted call shows in the log. Each test gets a table of its own.
ServerTable MakeTable() {
    ServerTable table;
    table.On<to_server::Death>([](Log& log, const to_server::Death& d) {
        log.lines.push_back("death " + std::to_string(d.killerId));
    });
    table.On<to_server::UpdateChat>([](Log& log, const to_server::UpdateChat& c) {
        log.lines.push_back("room chat " + c.message);
    });
    table.On<to_server::Message>([](Log& log, const to_server::Message& m) {
        log.lines.push_back("chat object " + m.message);
    });
    return table;
}

TEST(Dispatch, ACallGoesToTheHandlerOfItsViewAndName) {
    const ServerTable table = MakeTable();
    Log log;
    // The kind of view is a separate argument. The number inside the message, 1000 here, does not
    // choose the handler.
    EXPECT_EQ(table
                  .Dispatch(ViewKind::RoomObject,
                            {1000, std::string(NameOf<to_server::Death>), {std::int32_t{4}}}, log)
                  .outcome,
              DispatchOutcome::Handled);
    table.Dispatch(ViewKind::RoomObject,
                   {1000, std::string(NameOf<to_server::UpdateChat>), {std::string("hi")}}, log);
    table.Dispatch(ViewKind::Chat,
                   {1001, std::string(NameOf<to_server::Message>), {std::string("yo")}}, log);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"death 4", "room chat hi", "chat object yo"}));
}

TEST(Dispatch, UnknownNamesAndWrongArgumentsReachNoHandler) {
    const ServerTable table = MakeTable();
    Log log;
    // The arguments fit Death, but its handler belongs to the room object. Sent through a chat
    // view the lookup fails first, and the reason names the kind of view.
    auto elsewhere = table.Dispatch(
        ViewKind::Chat, {1001, std::string(NameOf<to_server::Death>), {std::int32_t{4}}}, log);
    EXPECT_EQ(elsewhere.outcome, DispatchOutcome::UnknownProcedure);
    EXPECT_EQ(elsewhere.reason, "unknown chat procedure 'Death'");
    // Here the lookup succeeds and decoding fails. The text "4" is not converted to the number 4.
    auto wrong =
        table.Dispatch(ViewKind::RoomObject,
                       {1000, std::string(NameOf<to_server::Death>), {std::string("4")}}, log);
    EXPECT_EQ(wrong.outcome, DispatchOutcome::WrongArguments);
    EXPECT_EQ(wrong.reason, "'Death': value 0 is text, expected int32");
    EXPECT_TRUE(log.lines.empty());
}

TEST(Dispatch, ARefusalHandlerHearsWhyTheArgumentsDidNotFit) {
    ServerTable table;
    Log log;
    // The second callback is optional, as MakeTable shows by leaving it out. It runs in place of
    // the first one when decoding fails, and gets the same kind of reason text that Dispatch
    // returns.
    table.On<to_server::ConnectRoom>(
        [](Log& into, const to_server::ConnectRoom&) { into.lines.push_back("entered"); },
        [](Log& into, const std::string& reason) { into.lines.push_back("refused: " + reason); });
    table.Dispatch(ViewKind::Lobby,
                   {1, std::string(NameOf<to_server::ConnectRoom>), {std::string("7")}}, log);
    // The number 7 alone is a complete call, since the room password may be left out. So the log
    // gains "entered" after the refusal, and the earlier failure has no effect on this call.
    table.Dispatch(ViewKind::Lobby,
                   {1, std::string(NameOf<to_server::ConnectRoom>), {std::int32_t{7}}}, log);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"refused: 'ConnectRoom': value 0 is text, expected int32",
                                        "entered"}));
}

// A second registration throws and does not quietly replace the first handler, so a duplicate
// shows up while the table is being built.
TEST(Dispatch, ASecondHandlerForOneProcedureIsAMistake) {
    ServerTable table = MakeTable();
    EXPECT_THROW(table.On<to_server::Death>([](Log&, const to_server::Death&) {}),
                 std::logic_error);
}

}  // namespace
}  // namespace protocol
