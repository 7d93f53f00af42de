/*
 * Answers the game's requests from their form fields. A handler reads its fields through
 * FormInput, answers 400 with the reason of the first bad one, calls the store and turns the
 * outcome into JSON or plain text. Outcomes such as a taken name still go out with status 200 and
 * are told apart by the numbers in the body. Ranking lists are kept in rankingAnswers_, which
 * RankingScore notifies after a counted score, so the two handlers depend on each other.
 */
#include "endpoints.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "form_input.h"

namespace webservice {
namespace {

// The game's answer numbers.
constexpr int kMessageError = 1;
constexpr int kMessageSuccess = 2;
// What a code says depends on the handler: 1 is a taken name in Register and a reward already
// delivered in DailyReward.
constexpr int kCodeRepeated = 1;
constexpr int kCodeNotAvailable = 2;
constexpr int kCodeUnknown = 3;
// Sent in the same "type" field as the CodeReward numbers, so no reward kind may have the value 0.
constexpr int kRewardError = 0;

Answer BadRequest(const std::string& reason) {
    return {400, reason};
}

// The reason of the first field that failed its checks; null when every field passed.
template <class... Checks>
const std::string* FirstError(const Checks&... checks) {
    // The fold goes through the checks from left to right, and once error is set the later ones
    // leave it alone. The pointer leads into the caller's check objects and is valid only while
    // they live.
    const std::string* error = nullptr;
    ((error = error != nullptr || checks ? error : &checks.Reason()), ...);
    return error;
}

Answer JsonText(std::string text) {
    return {200, std::move(text), "application/json; charset=utf-8"};
}

Answer Json(const nlohmann::json& value) {
    return JsonText(value.dump());
}

// A JSON string of UTF-8 text.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    // Bytes from 0x80 up pass unchanged, which is valid JSON as long as the text is UTF-8. The
    // cast to unsigned char is needed: where char is signed, such a byte is negative and would be
    // taken for a control character.
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
        } else {
            out += c;
        }
    }
    out += '"';
}

Answer MessageAnswer(int type, int code, const std::string& message) {
    return Json({{"id", 0}, {"code", code}, {"type", type}, {"message", message}});
}

// Lists of ranking ids no game has would otherwise be kept without end.
constexpr std::size_t kKeptRankingLists = 1024;

// The public profile number stands in for the account id, which is not shown to others.
// Written directly rather than through a JSON tree, which cost more than the query.
std::string RankingListText(const std::vector<RankingEntry>& rows) {
    std::string list = "[";
    for (const auto& row : rows) {
        // More than the opening bracket means that a row came before, so the first row gets no
        // comma. Without rows the result is "[]".
        if (list.size() > 1) {
            list += ',';
        }
        list += R"({"Name":)";
        AppendJsonString(list, row.name);
        // Score and UserId go out as JSON strings, not numbers: 120 becomes "120".
        list += R"(,"Score":")" + std::to_string(row.score) + R"(","UserId":")" +
                std::to_string(row.userP) + R"("})";
    }
    list += ']';
    return list;
}

}  // namespace

Endpoints::Endpoints(const ServiceConfig& config, Store& store)
    : config_(config), store_(store), rankingAnswers_(kKeptRankingLists) {}

// Writes the n of each "null" as its JSON escape, which a parser reads as the same letter within a
// string. SignIn answers the bare word null for an unknown player, and a user called "nullify"
// would otherwise bring that word into a real record. A null literal outside a string would be
// broken by this, so the input must not hold one.
std::string HideNullWord(std::string json) {
    static constexpr std::string_view kWord = "null";
    static constexpr std::string_view kEscaped = "\\u006eull";
    for (auto at = json.find(kWord); at != std::string::npos; at = json.find(kWord, at)) {
        json.replace(at, kWord.size(), kEscaped);
        at += kEscaped.size();
    }
    return json;
}

Answer Endpoints::SignIn(const Fields& fields) {
    const FormInput input(fields, config_.maxFieldBytes);
    const auto userId = input.Text("userId");
    const auto game = input.Int32("gameId");
    if (const auto* error = FirstError(userId, game)) {
        return BadRequest(*error);
    }
    const auto profile = store_.FindProfile(*game, *userId);
    if (!profile) {
        // An unknown player is not an error status: the answer is 200 with the plain text null.
        return {200, "null"};
    }
    const nlohmann::json record = {
        {"userName", profile->userName}, {"userTag", profile->userTag},
        {"clanName", profile->clanName}, {"userP", profile->userP},
        {"clanId", profile->clanId},     {"clanColor", profile->clanColor}};
    return JsonText(HideNullWord(record.dump()));
}

Answer Endpoints::Register(const Fields& fields) {
    const FormInput input(fields, config_.maxFieldBytes);
    const auto userName = input.Nickname("userName", config_.maxNicknameLetters);
    const auto userId = input.Text("userId");
    const auto game = input.Int32("gameId");
    // The argument order decides which problem is reported when several fields are bad, here
    // userName first.
    if (const auto* error = FirstError(userName, userId, game)) {
        return BadRequest(*error);
    }
    switch (store_.Register(*game, *userId, *userName)) {
        case RegisterOutcome::Registered:
            return MessageAnswer(kMessageSuccess, 0, "registered");
        case RegisterOutcome::NameTaken:
            return MessageAnswer(kMessageError, kCodeRepeated, "name in use");
        case RegisterOutcome::AlreadyRegistered:
            return MessageAnswer(kMessageError, kCodeNotAvailable, "already registered");
        case RegisterOutcome::UnknownGame:
            break;
    }
    return MessageAnswer(kMessageError, kCodeUnknown, "unknown game");
}

Answer Endpoints::DailyReward(const Fields& fields) {
    const FormInput input(fields, config_.maxFieldBytes);
    const auto userId = input.Text("userId");
    const auto game = input.Int32("gameId");
    if (const auto* error = FirstError(userId, game)) {
        return BadRequest(*error);
    }
    // The keys come from the server's clock in UTC, so the day changes at 00:00 UTC wherever the
    // player is.
    const auto claim =
        store_.ClaimDaily(*game, *userId, CalendarKeys::At(std::chrono::system_clock::now()));
    switch (claim.outcome) {
        case DailyClaim::Outcome::Granted:
            // On success the message carries the reward id itself, not a sentence.
            return MessageAnswer(kMessageSuccess, 0, claim.rewardId);
        case DailyClaim::Outcome::AlreadyDelivered:
            return MessageAnswer(kMessageError, kCodeRepeated, "already delivered today");
        case DailyClaim::Outcome::NoRewardToday:
            return MessageAnswer(kMessageError, kCodeNotAvailable, "no reward today");
        case DailyClaim::Outcome::UnknownPlayer:
            break;
    }
    return MessageAnswer(kMessageError, kCodeUnknown, "unknown player");
}

Answer Endpoints::GiftCode(const Fields& fields) {
    // This limit applies to code and gameId. userId is read further down through a second
    // FormInput with the general field limit.
    const FormInput input(fields, kMaxCodeBytes);
    const auto code = input.Text("code");
    const auto game = input.Int32("gameId");
    if (const auto* error = FirstError(code, game)) {
        return BadRequest(*error);
    }
    // The game sends no account of its own; a form that carries "userId" gets the
    // once-per-account rule on top of the game's once-per-device one.
    std::optional<std::string> account;
    // A missing userId leaves account empty, but one that is present and bad is refused instead of
    // being ignored.
    if (input.Has("userId")) {
        const auto userId = FormInput(fields, config_.maxFieldBytes).Text("userId");
        if (!userId) {
            return BadRequest(userId.Reason());
        }
        account = *userId;
    }
    const auto now = UnixSeconds(std::chrono::system_clock::now());
    const auto redemption = store_.RedeemCode(*game, GiftCodeKey(*code), account, now);
    // Every outcome but Redeemed gives the same answer, type 0 with an empty result, so the reason
    // for a refusal is not passed on.
    if (redemption.outcome != Redemption::Outcome::Redeemed) {
        return Json({{"type", kRewardError}, {"result", ""}});
    }
    const auto& granted = redemption.code;
    // The reward is JSON packed into a string: this object is dumped to text, and the outer dump
    // escapes its quotes. 500 of currency 2 has the inner text {"type":2,"value":"500"}, the
    // amount as a string and the type as a number.
    const nlohmann::json inner =
        granted.reward == CodeReward::Money
            ? nlohmann::json{{"value", std::to_string(granted.amount)}, {"type", granted.coinType}}
            : nlohmann::json{{"value", granted.characterId}};
    return Json({{"type", static_cast<int>(granted.reward)}, {"result", inner.dump()}});
}

Answer Endpoints::RankingList(const Fields& fields) {
    const FormInput input(fields, config_.maxFieldBytes);
    const auto ref = input.Text("ref");
    const auto uniqueId = input.Text("uniqueId");
    const auto rankType = input.Text("rankType");
    const auto game = input.Int32("gameId");
    if (const auto* error = FirstError(ref, uniqueId, rankType, game)) {
        return BadRequest(*error);
    }
    if (*ref != "get") {
        return BadRequest("unknown ref");
    }
    const auto period = ParseRankPeriod(*rankType);
    if (!period) {
        return BadRequest("unknown rankType");
    }
    const auto now = CalendarKeys::At(std::chrono::system_clock::now());
    // Fields cannot hold a line break, so the key is the ranking's unambiguously.
    const auto key =
        fmt::format("{}\n{}\n{}\n{}", *game, *uniqueId, RankPeriodName(*period), now.For(*period));
    // The ticket passes through Find before the ranking is read and goes back to Keep with the
    // list, so the order Find, Ranking, Keep matters.
    RankingAnswers::Ticket ticket;
    if (auto kept = rankingAnswers_.Find(key, ticket)) {
        return JsonText(std::move(*kept));
    }
    auto list =
        RankingListText(store_.Ranking(*game, *uniqueId, *period, now, config_.rankingRows));
    // This must come before the return, which moves list away; the other way round an emptied
    // string could be kept.
    rankingAnswers_.Keep(std::move(ticket), list);
    return JsonText(std::move(list));
}

Answer Endpoints::RankingScore(const Fields& fields) {
    const FormInput input(fields, config_.maxFieldBytes);
    const auto score = input.Count("score", config_.maxScore);
    const auto userId = input.Text("userId");
    const auto uniqueId = input.Text("uniqueId");
    const auto game = input.Int32("gameId");
    if (const auto* error = FirstError(score, userId, uniqueId, game)) {
        return BadRequest(*error);
    }
    const bool counted = store_.AddScore(*game, *userId, *uniqueId, *score,
                                         CalendarKeys::At(std::chrono::system_clock::now()));
    // Notified only after the store has taken the score. If this came earlier, a request in
    // between could read the old ranking and keep it. A score that was not counted changes no
    // list.
    if (counted) {
        rankingAnswers_.ScoreAdded();
    }
    return {200, counted ? "ok" : "null"};
}

Answer Endpoints::ConfiguredText(const Fields& fields, TextKey key) {
    const FormInput input(fields, config_.maxFieldBytes);
    std::int32_t game = config_.defaultGame;
    // The default game is used only when gameId is missing; a bad gameId gets a 400 and does not
    // fall back.
    if (input.Has("gameId")) {
        const auto given = input.Int32("gameId");
        if (!given) {
            return BadRequest(given.Reason());
        }
        game = *given;
    }
    // A text the store does not have is answered with 200 and an empty body.
    return {200, store_.Text(game, key).value_or("")};
}

Answer Endpoints::Version(const Fields& fields) {
    return ConfiguredText(fields, TextKey::Version);
}

Answer Endpoints::StartupInfo(const Fields& fields) {
    return ConfiguredText(fields, TextKey::Info);
}

Answer Endpoints::PrivacyPolicy(const Fields& fields) {
    Answer answer = ConfiguredText(fields, TextKey::Privacy);
    // An empty text becomes 404 here, unlike in Version and StartupInfo. The 400 for a bad gameId
    // passes through unchanged.
    if (answer.status == 200 && answer.body.empty()) return {404, "no privacy policy"};
    return answer;
}

Answer Endpoints::LeaveClan(const Fields& fields) {
    // The field is called playerID here, not userId, and no gameId is read, so the store call gets
    // no game.
    const auto playerId = FormInput(fields, config_.maxFieldBytes).Text("playerID");
    if (!playerId) {
        return BadRequest(playerId.Reason());
    }
    // The store gives a number, and 0 is answered as "no clan", still with status 200.
    return {200, store_.LeaveClan(*playerId) > 0 ? "left" : "no clan"};
}

Answer Endpoints::Health() {
    if (store_.Ping()) {
        return {200, "ok"};
    }
    return {503, "store unavailable"};
}

}  // namespace webservice
