// The records the web service's JSON answers decode into. Field names are matched without
// regard to letter case; a field the answer lacks keeps its zero or empty value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "engine/protected.h"

enum class PHPMessageType : std::int32_t { Error = 1, Sucess = 2 };

enum class RewardType : std::int32_t { error = 0, money = 1, character = 2, vip = 3, exp = 4 };

struct PHPData {
    PHPData() = default;
    PHPData(std::int32_t id, std::int32_t code, PHPMessageType type, std::string message)
        : id(id), code(code), type(type), message(std::move(message)) {}

    std::int32_t id = 0;
    std::int32_t code = 0;
    PHPMessageType type{};
    std::string message;
};

struct PHPRewardData {
    RewardType type = RewardType::error;
    std::string result;  // a second JSON document whose shape `type` names
};

struct PHPSingleData {
    std::string value;
};

struct PHPCoinData {
    std::string value;      // a decimal integer, as sent
    std::int32_t type = 0;  // the currency's number (Yellow 1, Red 2, Blue 3, Green 4)
};

class PHPRankingData {
public:
    std::string UserId;
    std::string Score;
    std::string Name;
};

class GlobalUserInfo {
public:
    GlobalUserInfo() = default;
    // A profile known only by its nickname (offline players).
    explicit GlobalUserInfo(std::string_view nickname) : userName(nickname) {}

    engine::Protected<std::string> userName;
    engine::Protected<std::string> userTag;
    engine::Protected<std::string> clanName;
    std::int32_t userP = 0;
    std::int32_t clanId = 0;
    std::int32_t clanColor = 0;
};

// Each fails, naming the record and the faulty field ("PHPData.code: expected a whole number"),
// when the text is not that record's JSON.
base::Result<PHPData> DecodePHPData(std::string_view json);
base::Result<PHPRewardData> DecodePHPRewardData(std::string_view json);
base::Result<PHPSingleData> DecodePHPSingleData(std::string_view json);
base::Result<PHPCoinData> DecodePHPCoinData(std::string_view json);
base::Result<GlobalUserInfo> DecodeGlobalUserInfo(std::string_view json);
base::Result<std::vector<PHPRankingData>> DecodeRankingList(std::string_view json);
