#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "webservice/calendar.h"

namespace webservice {

// A failure of the storage itself (disk, corruption); never caused by a request's content.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Profile {
    std::string userName;
    std::string userTag;
    std::string clanName;
    std::int32_t userP = 0;
    std::int32_t clanId = 0;
    std::int32_t clanColor = 0;
};

enum class RegisterOutcome { Registered, NameTaken, AlreadyRegistered, UnknownGame };

struct DailyClaim {
    enum class Outcome { Granted, AlreadyDelivered, NoRewardToday, UnknownPlayer };
    Outcome outcome = Outcome::UnknownPlayer;
    std::string rewardId;
};

// The reward kinds a gift code can carry; the numbers are the ones sent to the game.
enum class CodeReward { Money = 1, Character = 2 };

struct GiftCode {
    std::string code;
    CodeReward reward = CodeReward::Money;
    std::int32_t coinType = 0;  // for money
    std::int64_t amount = 0;    // for money
    std::string characterId;    // for a character
    std::optional<std::int64_t> useLimit;
    std::optional<std::int64_t> expiresAt;  // unix seconds
    std::int64_t uses = 0;
};

struct Redemption {
    // AlreadyRedeemed: this account has redeemed the code before, on any device.
    enum class Outcome { Redeemed, NotFound, Expired, UsedUp, AlreadyRedeemed };
    Outcome outcome = Outcome::NotFound;
    GiftCode code;
};

enum class AddCodeOutcome { Added, AlreadyExists, UnknownGame };

struct RankingEntry {
    std::int32_t userP = 0;
    std::int64_t score = 0;
    std::string name;
};

enum class TextKey { Version, Info, Privacy };

struct DailyRewardEntry {
    std::string day;  // a date "YYYY-MM-DD" or a weekday "mon".."sun"
    std::string rewardId;
};

struct Game {
    std::int32_t id = 0;
    std::string name;
};

// Everything the service keeps. Implementations are safe to call from several threads at once.
class Store {
public:
    virtual ~Store() = default;

    virtual bool Ping() = 0;
    virtual bool GameExists(std::int32_t game) = 0;
    // Adds the game when missing, keeps an existing one as it is.
    virtual void EnsureGame(std::int32_t game, const std::string& name) = 0;
    virtual std::vector<Game> Games() = 0;

    virtual std::optional<Profile> FindProfile(std::int32_t game, const std::string& userId) = 0;
    virtual RegisterOutcome Register(std::int32_t game, const std::string& userId,
                                     const std::string& userName) = 0;
    // Clears the clan of that player in every game; the number of profiles changed.
    virtual int LeaveClan(const std::string& userId) = 0;

    virtual DailyClaim ClaimDaily(std::int32_t game, const std::string& userId,
                                  const CalendarKeys& today) = 0;
    virtual void SetDailyReward(std::int32_t game, const std::string& day,
                                const std::string& rewardId) = 0;
    virtual std::vector<DailyRewardEntry> DailyRewards(std::int32_t game) = 0;

    // The account, when the request names one, is recorded and may redeem each code once.
    virtual Redemption RedeemCode(std::int32_t game, const std::string& code,
                                  const std::optional<std::string>& account, std::int64_t now) = 0;
    virtual AddCodeOutcome AddGiftCode(std::int32_t game, const GiftCode& code) = 0;
    virtual std::vector<GiftCode> GiftCodes(std::int32_t game) = 0;

    // False when the player is unknown; the score then counts nowhere.
    virtual bool AddScore(std::int32_t game, const std::string& userId,
                          const std::string& characterId, std::int64_t score,
                          const CalendarKeys& now) = 0;
    virtual std::vector<RankingEntry> Ranking(std::int32_t game, const std::string& uniqueId,
                                              RankPeriod period, const CalendarKeys& now,
                                              int limit) = 0;

    virtual std::optional<std::string> Text(std::int32_t game, TextKey key) = 0;
    virtual void SetText(std::int32_t game, TextKey key, const std::string& value) = 0;
};

}  // namespace webservice
