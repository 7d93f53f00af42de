// The catalogue of procedures and templates is the one docs/protocol.md shows, row for row.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/lobby_calls.h"
#include "protocol/match_calls.h"
#include "protocol/object_data.h"

namespace protocol {
namespace {

// The rows of the first table under the heading, as written.
std::vector<std::string> DocumentedRows(const std::string& heading) {
    // If the document can't be opened, the first getline fails and the result is empty, so the
    // comparing tests fail instead of passing on nothing.
    std::ifstream doc(SKYFRAY_PROTOCOL_DOC);
    std::vector<std::string> rows;
    std::string line;
    bool inSection = false;
    bool headerSeen = false;
    while (std::getline(doc, line)) {
        // A heading of any level closes the section, so a deeper heading placed above the table
        // would hide it. The match is on the whole line, including the number of # marks.
        if (line.starts_with("#")) {
            if (inSection) {
                break;
            }
            inSection = line == heading;
            continue;
        }
        if (!inSection || !line.starts_with("|")) {
            continue;
        }
        // The flag is set once for the section, not once per table. A second table under the same
        // heading would have its column names and separator taken as rows, so each section must
        // hold one table.
        if (!headerSeen) {
            headerSeen = true;  // the column names; the separator row follows
            std::getline(doc, line);
            continue;
        }
        rows.push_back(line);
    }
    return rows;
}

// Ends each row with a newline, so the failure message prints a block that can be pasted into the
// document.
std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows) {
        text += row + "\n";
    }
    return text;
}

TEST(Catalogue, TheDocumentListsEveryProcedureWithItsSignature) {
    std::vector<std::string> expected;
    for (const ProcedureSpec& spec : Procedures()) {
        const Procedure& p = spec.procedure;
        // Rows are compared as plain strings, so the spacing, the backquotes round the name and
        // the order of the columns must match the document exactly.
        expected.push_back("| " + std::string(ViewKindName(p.view)) + " | " +
                           std::string(DirectionName(p.direction)) + " | `" + std::string(p.name) +
                           "` | " + SignatureText(spec.arguments) + " |");
    }
    // Comparing whole vectors also checks the order and number of rows, so moving an entry in the
    // catalogue means moving its row too.
    const auto documented = DocumentedRows("### Procedure catalogue");
    EXPECT_EQ(documented, expected) << "the section should read:\n" << Joined(expected);
}

TEST(Catalogue, TheDocumentListsEveryTemplateWithItsInitialData) {
    std::vector<std::string> expected;
    for (const TemplateSpec& spec : Templates()) {
        expected.push_back("| `" + std::string(spec.name) + "` | " +
                           SignatureText(spec.initialData) + " |");
    }
    const auto documented = DocumentedRows("### Template catalogue");
    EXPECT_EQ(documented, expected) << "the section should read:\n" << Joined(expected);
}

TEST(Catalogue, EachProcedureIsFoundWhereItTravelsAndNowhereElse) {
    // The key needs all three parts, because a name may come back under another view or direction.
    std::set<std::tuple<ViewKind, Direction, std::string_view>> seen;
    for (const ProcedureSpec& spec : Procedures()) {
        const Procedure& p = spec.procedure;
        EXPECT_TRUE(seen.emplace(p.view, p.direction, p.name).second) << p.name << " twice";
        // Compares addresses: the lookup has to return the catalogue's own entry, not an equal
        // copy.
        EXPECT_EQ(FindProcedure(p.view, p.direction, p.name), &spec) << p.name;
    }
    // One name, two directions, two signatures.
    const auto* up = FindProcedure(ViewKind::RoomObject, Direction::ToServer, "UpdateChat");
    const auto* down = FindProcedure(ViewKind::RoomObject, Direction::ToClient, "UpdateChat");
    ASSERT_TRUE(up && down);
    EXPECT_EQ(SignatureText(up->arguments), "text");
    EXPECT_EQ(SignatureText(down->arguments), "text, text, text, int32");
    // The name exists, but not for this view. The lookup must return null and not fall back to a
    // match on the name alone.
    EXPECT_EQ(FindProcedure(ViewKind::Lobby, Direction::ToServer, "UpdateChat"), nullptr);
    EXPECT_EQ(FindProcedure(ViewKind::Fighter, Direction::ToServer, "OnFlipNetwork"), nullptr);
}

}  // namespace
}  // namespace protocol
