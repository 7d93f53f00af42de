/*
 * Decodes JSON answers into typed records. Decode parses the text, insists on an object and runs a
 * lambda that names the record's fields through a FieldReader; DecodeRankingList follows the same
 * path for an array, one row at a time. Text that is not JSON or has the wrong outer shape comes
 * back as an error naming the record, and the fields are read inside base::ReadJson. Apart from
 * the outer shape, no field is required.
 */
#include "client/web/php_records.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "base/json_reader.h"

namespace {

using base::JsonNode;
using Json = nlohmann::json;

// The fields of one answer record. Names match whatever their letter case, a null counts as a
// missing field, and a missing field leaves its value as it was.
class FieldReader {
public:
    // Only a reference to the node is kept, so a reader must not outlive it; Read makes one just
    // for the duration of the fill call.
    explicit FieldReader(const JsonNode& record) : record_(record) {}

    void Text(const char* name, std::string& out) const {
        if (const auto value = Field(name)) {
            // A number is accepted where text is expected and becomes its JSON spelling, so 1500
            // and the string 1500 both give the text 1500.
            out = value->Json().is_number() ? value->Json().dump() : value->String();
        }
    }

    void Text(const char* name, engine::Protected<std::string>& out) const {
        // The text goes through a plain local because the protected value is written with Set. The
        // local starts empty and is stored in either case, so here a missing or null field stores
        // an empty string.
        std::string plain;
        Text(name, plain);
        out.Set(plain);
    }

    void Int(const char* name, std::int32_t& out) const {
        if (const auto value = Field(name)) {
            out = value->Int();
        }
    }

    template <class Enum>
    void Number(const char* name, Enum& out) const {
        // Starting from the current value means a missing field casts back to the same enumerator.
        // A number from the answer is not range-checked, so code that switches on the enum must
        // cope with values that match no case.
        auto number = static_cast<std::int32_t>(out);
        Int(name, number);
        out = static_cast<Enum>(number);
    }

private:
    std::optional<JsonNode> Field(const char* name) const {
        auto value = record_.Find(name);
        if (!value || value->Json().is_null()) {
            return std::nullopt;
        }
        return value;
    }

    const JsonNode& record_;
};

enum class JsonShape { Object, Array };

base::Result<Json> Parse(std::string_view text, const char* record, JsonShape shape) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // tested next.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return base::Error{std::string(record) + ": the answer is not JSON"};
    }
    const bool array = shape == JsonShape::Array;
    // Well-formed JSON can still have the wrong shape: a bare 5 or null gets past the parser and
    // is refused here.
    if (array ? !json.is_array() : !json.is_object()) {
        return base::Error{std::string(record) + ": the answer is not a JSON " +
                           (array ? "array" : "object")};
    }
    return json;
}

template <class Record, class Fill>
Record Read(const JsonNode& object, Fill fill) {
    // Fields that fill does not set keep what the record's own constructor gave them.
    Record record;
    fill(FieldReader(object), record);
    return record;
}

template <class Record, class Fill>
base::Result<Record> Decode(std::string_view text, const char* name, Fill fill) {
    const auto json = Parse(text, name, JsonShape::Object);
    if (!json) {
        return json.Failure();
    }
    return base::ReadJson(
        [&] { return Read<Record>(JsonNode(json.Value(), name, base::KeyMatch::AnyCase), fill); });
}

}  // namespace

base::Result<PHPData> DecodePHPData(std::string_view json) {
    // An object such as {} is not refused; it leaves id, code and type at their initial values,
    // and the Classify functions then judge by those.
    return Decode<PHPData>(json, "PHPData", [](const FieldReader& in, PHPData& out) {
        in.Int("id", out.id);
        in.Int("code", out.code);
        in.Number("type", out.type);
        in.Text("message", out.message);
    });
}

base::Result<PHPRewardData> DecodePHPRewardData(std::string_view json) {
    return Decode<PHPRewardData>(json, "PHPRewardData",
                                 [](const FieldReader& in, PHPRewardData& out) {
                                     in.Number("type", out.type);
                                     // The payload stays as text here because its layout depends
                                     // on type; ClassifyGiftCode picks the decoder for it.
                                     in.Text("result", out.result);
                                 });
}

base::Result<PHPSingleData> DecodePHPSingleData(std::string_view json) {
    return Decode<PHPSingleData>(
        json, "PHPSingleData",
        [](const FieldReader& in, PHPSingleData& out) { in.Text("value", out.value); });
}

base::Result<PHPCoinData> DecodePHPCoinData(std::string_view json) {
    return Decode<PHPCoinData>(json, "PHPCoinData", [](const FieldReader& in, PHPCoinData& out) {
        in.Text("value", out.value);
        in.Int("type", out.type);
    });
}

base::Result<GlobalUserInfo> DecodeGlobalUserInfo(std::string_view json) {
    return Decode<GlobalUserInfo>(json, "GlobalUserInfo",
                                  [](const FieldReader& in, GlobalUserInfo& out) {
                                      in.Text("userName", out.userName);
                                      in.Text("userTag", out.userTag);
                                      in.Text("clanName", out.clanName);
                                      in.Int("userP", out.userP);
                                      in.Int("clanId", out.clanId);
                                      in.Int("clanColor", out.clanColor);
                                  });
}

base::Result<std::vector<PHPRankingData>> DecodeRankingList(std::string_view json) {
    const auto list = Parse(json, "PHPRankingData", JsonShape::Array);
    if (!list) {
        return list.Failure();
    }
    const auto fillRow = [](const FieldReader& in, PHPRankingData& out) {
        in.Text("UserId", out.UserId);
        // Score is kept as text, so a caller that wants to compare scores as numbers has to
        // convert it first.
        in.Text("Score", out.Score);
        in.Text("Name", out.Name);
    };
    return base::ReadJson([&] {
        std::vector<PHPRankingData> rows;
        for (const JsonNode& row :
             JsonNode(list.Value(), "PHPRankingData", base::KeyMatch::AnyCase).Items()) {
            // Parse checks only the outer value, so a list such as [1] gets this far and the row
            // has to be checked by itself.
            if (!row.Json().is_object()) {
                row.Fail("a row is not a JSON object");
            }
            rows.push_back(Read<PHPRankingData>(row, fillRow));
        }
        return rows;
    });
}
