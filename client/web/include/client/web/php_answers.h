// What each request's answer means to the game, by the classification rules of that
// request: the "null" test, the empty answer, then the decoded record. An answer that
// cannot be decoded is logged and taken as no answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/web/php_records.h"
#include "engine/http_client.h"

// Sign-in: "null" anywhere means not registered; checked before the empty test.
struct SignInAnswer {
    enum class Result { NotRegistered, NoAnswer, SignedIn };
    Result result = Result::NoAnswer;
    GlobalUserInfo info;
};
SignInAnswer ClassifySignIn(std::string_view answer);

// Registration has no empty test: an empty answer is an undecodable one.
enum class RegistrationAnswer { Registered, NameTaken, NoAnswer };
RegistrationAnswer ClassifyRegistration(std::string_view answer);

struct DailyRewardAnswer {
    enum class Result { AlreadyDelivered, Nothing, Reward, NoAnswer };
    Result result = Result::NoAnswer;
    std::string rewardId;  // for Reward
};
DailyRewardAnswer ClassifyDailyReward(std::string_view answer);

// The outer `type` alone selects the record that `result` is decoded into.
struct GiftCodeAnswer {
    enum class Result { NoAnswer, NotFound, Money, Character, Ignored };
    Result result = Result::NoAnswer;
    PHPCoinData coin;         // for Money
    PHPSingleData character;  // for Character: `value` is the character id
};
GiftCodeAnswer ClassifyGiftCode(std::string_view answer);

struct RankingListAnswer {
    enum class Result { NoAnswer, Rows };
    Result result = Result::NoAnswer;
    std::vector<PHPRankingData> rows;  // in the order received
};
RankingListAnswer ClassifyRankingList(std::string_view answer);

enum class VersionAnswer { UpToDate, Outdated };
// Exact text comparison; an empty answer is outdated.
VersionAnswer ClassifyVersion(std::string_view answer, std::string_view gameVersion);

// The only answer whose transport failure matters: the request is then sent again.
struct DownloadInfoAnswer {
    enum class Result { TransportFailed, Empty, StorePackage, Version, Unreadable };
    Result result = Result::Empty;
    std::string package;       // for StorePackage
    std::int32_t version = 0;  // for Version
};
DownloadInfoAnswer ClassifyDownloadInfo(const engine::HttpResponse& response);
