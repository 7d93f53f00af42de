// JSON reading: every error names the path of the faulty value, and no fault escapes a reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/json_reader.h"
#include "support/temp_folder.h"

namespace {

using base::JsonNode;
using nlohmann::json;

// Each member is there to trigger a certain fault. 4294967296 is one more than a 32-bit unsigned
// number can hold, and 1e300 fits a double but not a float. The list elements carry an id, a name
// or neither, to exercise the different labels in error paths.
const char* const kMaps = R"({
  "mapList": [
    {"id": 1, "playerQuantity": 4, "name": "Plains"},
    {"id": 2, "playerQuantity": "ten"},
    {"name": "Moon", "playerQuantity": 99999999999},
    [1, 2]
  ],
  "count": 4294967296,
  "gravity": 1e300,
  "ratio": 0.5,
  "open": 1
})";

TEST(JsonReaderTest, ErrorsNameThePathOfTheFaultyValue) {
    struct Case {
        const char* what;
        // The value read is thrown away; what matters is the fault raised on the way.
        std::function<void(const JsonNode&)> read;
        const char* expected;
    };
    // The expected texts also fix how a path is built. A list element is shown by its index from
    // 0, followed by its id if it has one, else by its name, and by the index alone if it is not
    // an object. The first element has both id and name and is labelled with the id.
    const Case cases[] = {
        {"wrong type in a list element",
         [](const JsonNode& root) { root["mapList"].Items()[1]["playerQuantity"].Int(); },
         "mapList[1] (id 2).playerQuantity: expected a whole number"},
        {"missing member", [](const JsonNode& root) { root["mapList"].Items()[0]["background"]; },
         "mapList[0] (id 1): missing member \"background\""},
        {"missing member at the root", [](const JsonNode& root) { root["maps"]; },
         "missing member \"maps\""},
        {"element labelled by name",
         [](const JsonNode& root) { root["mapList"].Items()[2]["playerQuantity"].Int(); },
         "mapList[2] (name \"Moon\").playerQuantity: number out of range (-2147483648 to "
         "2147483647)"},
        {"element that is not an object",
         [](const JsonNode& root) { root["mapList"].Items()[3]["id"]; },
         "mapList[3]: expected an object"},
        {"not an array", [](const JsonNode& root) { root["ratio"].Items(); },
         "ratio: expected an array"},
        {"whole number past its range",
         [](const JsonNode& root) { root["count"].Whole<std::uint32_t>(); },
         "count: number out of range (0 to 4294967295)"},
        {"whole number below a minimum",
         [](const JsonNode& root) { root["mapList"].Items()[0]["playerQuantity"].Whole(5, 10); },
         "mapList[0] (id 1).playerQuantity: number out of range (5 to 10)"},
        {"fraction for a whole number", [](const JsonNode& root) { root["ratio"].Whole<int>(); },
         "ratio: expected a whole number"},
        {"float past float's range", [](const JsonNode& root) { root["gravity"].Float(); },
         "gravity: number out of range"},
        {"number for true or false", [](const JsonNode& root) { root["open"].Bool(); },
         "open: expected true or false"},
        {"number for a text", [](const JsonNode& root) { root["open"].String(); },
         "open: expected a text"},
        {"present but wrong beats the fallback",
         [](const JsonNode& root) { root.Bool("open", false); }, "open: expected true or false"},
        {"a fault only the reader sees",
         [](const JsonNode& root) { root["mapList"].Items()[1].Fail("map id used twice"); },
         "mapList[1] (id 2): map id used twice"},
    };
    const json document = json::parse(kMaps);
    for (const Case& c : cases) {
        // ReadJson catches what the reader throws and returns it as a failed result with the
        // message as its reason, so the table needs no exception handling of its own.
        const auto result = base::ReadJson([&] { c.read(JsonNode(document)); });
        ASSERT_FALSE(result.Ok()) << c.what;
        EXPECT_EQ(result.Reason(), c.expected) << c.what;
    }
}

TEST(JsonReaderTest, ReadsValuesAtTheEdgesOfTheirRanges) {
    const json document = json::parse(
        R"({"low": -2147483648, "high": 2147483647, "big": 18446744073709551615, "n": 7,
            "f": 2, "list": [1, 2, 3], "names": ["a", "b"]})");
    const JsonNode root(document);
    EXPECT_EQ(root["low"].Int(), INT32_MIN);
    EXPECT_EQ(root["high"].Int(), INT32_MAX);
    // 18446744073709551615 is the largest 64-bit unsigned value. The last check of this test reads
    // the same number as a signed 64-bit one, where it must be refused and not wrap to -1.
    EXPECT_EQ(root["big"].Whole<std::uint64_t>(), UINT64_MAX);
    // Both limits belong to the range, so a range of a single value accepts that value.
    EXPECT_EQ(root["n"].Whole(7, 7), 7);
    // A number written without a fraction is accepted as a float, although the reverse, a fraction
    // read as a whole number, is an error.
    EXPECT_EQ(root["f"].Float(), 2.0f);
    EXPECT_EQ(root["list"].IntList(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(root["names"].StringList(), (std::vector<std::string>{"a", "b"}));
    // The forms that take a fallback, and Items with a member name, accept a missing member. A
    // member that is present with the wrong type still fails, as the table in the first test
    // shows.
    EXPECT_EQ(root.Int("absent", 12), 12);
    EXPECT_EQ(root.String("absent", "x"), "x");
    EXPECT_TRUE(root.Items("absent").empty());
    EXPECT_FALSE(base::ReadJson([&] { return root["big"].Whole<std::int64_t>(); }).Ok());
}

TEST(JsonReaderTest, KeysCanBeMatchedWithoutRegardToCase) {
    const json document = json::parse(R"({"UserP": 3})");
    // Matching is exact unless the caller asks for AnyCase.
    EXPECT_FALSE(JsonNode(document).Has("userP"));
    // The second argument names the root, so that error paths start with it.
    const JsonNode lenient(document, "GlobalUserInfo", base::KeyMatch::AnyCase);
    ASSERT_TRUE(lenient.Has("userP"));
    EXPECT_EQ(lenient["userp"].Int(), 3);
    const auto wrong = base::ReadJson([&] { return lenient["USERP"].String(); });
    // The path shows the key as the caller spelled it, not as the document has it ("UserP").
    EXPECT_EQ(wrong.Reason(), "GlobalUserInfo.USERP: expected a text");
}

TEST(JsonReaderTest, ErrorsOfTheJsonLibraryInsideAReaderBecomeResultsToo) {
    const json document = json::parse(R"({"id": "one"})");
    // Goes past JsonNode straight to nlohmann::json, whose own exception must also end up in the
    // result. Its message is only searched for a fragment, since the rest is the library's
    // wording.
    const auto result = base::ReadJson([&] { return document.at("id").get<int>(); });
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Reason().find("type must be number"), std::string::npos) << result.Reason();
    EXPECT_EQ(base::ReadJson([&] { return JsonNode(document)["id"].String(); }).Value(), "one");
}

class JsonFileTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const char* name, const char* text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned.
        std::ofstream(dir / name) << text;
        return dir / name;
    }

    // Must stay above dir: members are initialised in the order of declaration, and dir is bound
    // to a path obtained from this object.
    testsupport::TempFolder folder;
    const std::filesystem::path& dir = folder.Path();
};

TEST_F(JsonFileTest, AFileThatCannotBeReadOrParsedIsNamedInTheReason) {
    const auto good = base::ReadJsonFile(Write("good.json", R"({"a": [1]})"));
    ASSERT_TRUE(good.Ok());
    EXPECT_EQ(good.Value()["a"][0], 1);

    const auto missing = base::ReadJsonFile(dir / "missing.json");
    EXPECT_EQ(missing.Reason(), "cannot read " + (dir / "missing.json").string());

    // This local result hides the fixture member of the same name; dir still refers to the
    // temporary folder.
    const auto folder = base::ReadJsonFile(dir);
    EXPECT_EQ(folder.Reason(), "cannot read " + dir.string() + ": it is a folder");

    const auto broken = base::ReadJsonFile(Write("broken.json", R"({"a": [)"));
    ASSERT_FALSE(broken.Ok());
    // rfind with position 0 tests for a prefix. The text after the bracket comes from the parser,
    // so the test leaves it open.
    EXPECT_EQ(broken.Reason().rfind((dir / "broken.json").string() + ": not valid JSON (", 0), 0u)
        << broken.Reason();

    // The parser also refuses text that is not UTF-8, and numbers no double can hold.
    EXPECT_FALSE(base::ParseJson("\"\xC0\xAF\"").Ok());
    // A double ends at about 1.8e308, so this number has to be reported as an error and not turned
    // into infinity.
    const auto huge = base::ParseJson(R"({"messages": 1e8888})");
    ASSERT_FALSE(huge.Ok());
    EXPECT_NE(huge.Reason().find("not valid JSON"), std::string::npos) << huge.Reason();
}

}  // namespace
