/*
 * Sorts the text of web answers into small result values that callers can branch on. Most of the
 * functions hand the text to a JSON decoder from php_records and set a result only once decoding
 * succeeds, so an answer that fails to decode is logged and leaves the initial result in place.
 * The version check is a plain comparison, and the download check works on the whole response
 * because it also needs the transport outcome. The functions share no state and can be called in
 * any order.
 */
#include "client/web/php_answers.h"

#include <spdlog/spdlog.h>

#include <charconv>

namespace {

// An answer that cannot be decoded is logged with the reason and taken as no answer.
template <class Record>
bool Decoded(const base::Result<Record>& record) {
    if (!record.Ok()) {
        spdlog::error("{}", record.Reason());
    }
    return record.Ok();
}

}  // namespace

SignInAnswer ClassifySignIn(std::string_view answer) {
    SignInAnswer classified;
    // This test comes before decoding because a bare null is valid JSON but not an object, so
    // DecodeGlobalUserInfo would refuse it and an error would be logged.
    if (answer.find("null") != std::string_view::npos) {
        classified.result = SignInAnswer::Result::NotRegistered;
        return classified;
    }
    // Empty text would fail to parse and be logged as an error; returning early keeps the initial
    // result quietly.
    if (answer.empty()) {
        return classified;
    }
    if (auto info = DecodeGlobalUserInfo(answer); Decoded(info)) {
        classified.result = SignInAnswer::Result::SignedIn;
        classified.info = std::move(*info);
    }
    return classified;
}

RegistrationAnswer ClassifyRegistration(std::string_view answer) {
    const auto data = DecodePHPData(answer);
    if (!Decoded(data)) {
        return RegistrationAnswer::NoAnswer;
    }
    // A decoded type other than Sucess counts as NameTaken, whatever its code and message say.
    return data->type == PHPMessageType::Sucess ? RegistrationAnswer::Registered
                                                : RegistrationAnswer::NameTaken;
}

DailyRewardAnswer ClassifyDailyReward(std::string_view answer) {
    DailyRewardAnswer classified;
    const auto data = DecodePHPData(answer);
    if (!Decoded(data)) {
        return classified;
    }
    if (data->type == PHPMessageType::Error) {
        // The code matters only for errors: type Error with code 1 gives AlreadyDelivered, and
        // Error with code 2 gives Nothing.
        classified.result = data->code == 1 ? DailyRewardAnswer::Result::AlreadyDelivered
                                            : DailyRewardAnswer::Result::Nothing;
        return classified;
    }
    classified.result = DailyRewardAnswer::Result::Reward;
    classified.rewardId = data->message;
    return classified;
}

GiftCodeAnswer ClassifyGiftCode(std::string_view answer) {
    GiftCodeAnswer classified;
    if (answer.empty()) {
        return classified;
    }
    const auto reward = DecodePHPRewardData(answer);
    if (!Decoded(reward)) {
        return classified;
    }
    // The reward is decoded in two steps: type says how to read result, which is itself JSON held
    // as text. If that inner decode fails, the initial result stands rather than NotFound.
    switch (reward->type) {
        case RewardType::error:
            classified.result = GiftCodeAnswer::Result::NotFound;
            return classified;
        case RewardType::money:
            if (auto coin = DecodePHPCoinData(reward->result); Decoded(coin)) {
                classified.result = GiftCodeAnswer::Result::Money;
                classified.coin = std::move(*coin);
            }
            return classified;
        case RewardType::character:
            if (auto character = DecodePHPSingleData(reward->result); Decoded(character)) {
                classified.result = GiftCodeAnswer::Result::Character;
                classified.character = std::move(*character);
            }
            return classified;
        // The type number is cast to the enum without a range check, so a number that matches no
        // case also leaves the switch here and ends as Ignored.
        case RewardType::vip:
        case RewardType::exp:
            break;
    }
    classified.result = GiftCodeAnswer::Result::Ignored;
    return classified;
}

RankingListAnswer ClassifyRankingList(std::string_view answer) {
    RankingListAnswer classified;
    if (answer.empty()) {
        return classified;
    }
    // An empty JSON array still gives Result::Rows, with no rows in it, unlike empty text.
    if (auto rows = DecodeRankingList(answer); Decoded(rows)) {
        classified.result = RankingListAnswer::Result::Rows;
        classified.rows = std::move(*rows);
    }
    return classified;
}

VersionAnswer ClassifyVersion(std::string_view answer, std::string_view gameVersion) {
    // The match is exact, character by character: with gameVersion 1.2, the answer 1.2.0 is
    // Outdated.
    return answer == gameVersion ? VersionAnswer::UpToDate : VersionAnswer::Outdated;
}

DownloadInfoAnswer ClassifyDownloadInfo(const engine::HttpResponse& response) {
    DownloadInfoAnswer classified;
    if (response.outcome == engine::HttpOutcome::TransportFailed) {
        classified.result = DownloadInfoAnswer::Result::TransportFailed;
        return classified;
    }
    const std::string& text = response.body;
    if (text.empty()) {
        return classified;
    }
    // The package test runs before the number is parsed, since a package name would fail there as
    // unreadable.
    if (text.find("com") != std::string::npos) {
        classified.result = DownloadInfoAnswer::Result::StorePackage;
        classified.package = text;
        return classified;
    }
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), classified.version);
    // Both checks are needed: abc fails with an error, while 12abc parses as 12 without one and is
    // refused only because parsing stopped before the end.
    if (error != std::errc() || end != text.data() + text.size()) {
        spdlog::error("download information is neither a version number nor a package name");
        classified.result = DownloadInfoAnswer::Result::Unreadable;
        return classified;
    }
    classified.result = DownloadInfoAnswer::Result::Version;
    return classified;
}
