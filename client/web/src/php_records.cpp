#include "client/web/php_records.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

using Json = nlohmann::json;

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads the fields of one JSON object; the first failure is kept for the log.
class FieldReader {
public:
    FieldReader(const Json& object, const char* record) : object_(object), record_(record) {}

    void Text(const char* name, std::string& out) {
        const Json* value = Find(name);
        if (!value) {
            return;
        }
        if (value->is_string()) {
            out = value->get<std::string>();
        } else if (value->is_number()) {
            out = value->dump();
        } else {
            Fail(name, "is not a text");
        }
    }

    void Text(const char* name, engine::Protected<std::string>& out) {
        std::string plain;
        Text(name, plain);
        out.Set(plain);
    }

    void Int(const char* name, std::int32_t& out) {
        const Json* value = Find(name);
        if (!value) {
            return;
        }
        if (!value->is_number_integer()) {
            Fail(name, "is not a whole number");
            return;
        }
        const bool fits =
            value->is_number_unsigned()
                ? value->get<std::uint64_t>() <=
                      static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                : value->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      value->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) {
            Fail(name, "is out of range");
            return;
        }
        const auto number = value->get<std::int64_t>();
        out = static_cast<std::int32_t>(number);
    }

    template <class Enum>
    void Number(const char* name, Enum& out) {
        auto number = static_cast<std::int32_t>(out);
        Int(name, number);
        out = static_cast<Enum>(number);
    }

    bool Ok() const {
        if (!error_.empty()) {
            spdlog::error("{}: {}", record_, error_);
        }
        return error_.empty();
    }

private:
    // A null value counts as a missing field.
    const Json* Find(const char* name) const {
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            if (SameLetters(it.key(), name)) {
                return it.value().is_null() ? nullptr : &it.value();
            }
        }
        return nullptr;
    }

    void Fail(const char* name, const char* why) {
        if (error_.empty()) {
            error_ = std::string("field ") + name + " " + why;
        }
    }

    const Json& object_;
    const char* record_;
    std::string error_;
};

enum class JsonShape { Object, Array };

std::optional<Json> Parse(std::string_view text, const char* record, JsonShape shape) {
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        spdlog::error("{}: the answer is not JSON", record);
        return std::nullopt;
    }
    const bool array = shape == JsonShape::Array;
    if (array ? !json.is_array() : !json.is_object()) {
        spdlog::error("{}: the answer is not a JSON {}", record, array ? "array" : "object");
        return std::nullopt;
    }
    return json;
}

template <class Record, class Fill>
std::optional<Record> Read(const Json& object, const char* name, Fill fill) {
    Record record;
    FieldReader reader(object, name);
    fill(reader, record);
    if (!reader.Ok()) {
        return std::nullopt;
    }
    return record;
}

template <class Record, class Fill>
std::optional<Record> Decode(std::string_view text, const char* name, Fill fill) {
    const auto json = Parse(text, name, JsonShape::Object);
    if (!json) {
        return std::nullopt;
    }
    return Read<Record>(*json, name, fill);
}

}  // namespace

std::optional<PHPData> DecodePHPData(std::string_view json) {
    return Decode<PHPData>(json, "PHPData", [](FieldReader& in, PHPData& out) {
        in.Int("id", out.id);
        in.Int("code", out.code);
        in.Number("type", out.type);
        in.Text("message", out.message);
    });
}

std::optional<PHPRewardData> DecodePHPRewardData(std::string_view json) {
    return Decode<PHPRewardData>(json, "PHPRewardData", [](FieldReader& in, PHPRewardData& out) {
        in.Number("type", out.type);
        in.Text("result", out.result);
    });
}

std::optional<PHPSingleData> DecodePHPSingleData(std::string_view json) {
    return Decode<PHPSingleData>(json, "PHPSingleData", [](FieldReader& in, PHPSingleData& out) {
        in.Text("value", out.value);
    });
}

std::optional<PHPCoinData> DecodePHPCoinData(std::string_view json) {
    return Decode<PHPCoinData>(json, "PHPCoinData", [](FieldReader& in, PHPCoinData& out) {
        in.Text("value", out.value);
        in.Int("type", out.type);
    });
}

std::optional<GlobalUserInfo> DecodeGlobalUserInfo(std::string_view json) {
    return Decode<GlobalUserInfo>(json, "GlobalUserInfo", [](FieldReader& in, GlobalUserInfo& out) {
        in.Text("userName", out.userName);
        in.Text("userTag", out.userTag);
        in.Text("clanName", out.clanName);
        in.Int("userP", out.userP);
        in.Int("clanId", out.clanId);
        in.Int("clanColor", out.clanColor);
    });
}

std::optional<std::vector<PHPRankingData>> DecodeRankingList(std::string_view json) {
    const auto list = Parse(json, "PHPRankingData", JsonShape::Array);
    if (!list) {
        return std::nullopt;
    }
    const auto fillRow = [](FieldReader& in, PHPRankingData& out) {
        in.Text("UserId", out.UserId);
        in.Text("Score", out.Score);
        in.Text("Name", out.Name);
    };
    std::vector<PHPRankingData> rows;
    for (const auto& element : *list) {
        if (!element.is_object()) {
            spdlog::error("PHPRankingData: a row is not a JSON object");
            return std::nullopt;
        }
        auto row = Read<PHPRankingData>(element, "PHPRankingData", fillRow);
        if (!row) {
            return std::nullopt;
        }
        rows.push_back(std::move(*row));
    }
    return rows;
}
