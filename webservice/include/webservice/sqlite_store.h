#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "webservice/store.h"

namespace webservice {

class Connection;
class StoreWriter;

// SQLite in WAL mode. Reads run on a connection of the calling thread, made on first use; every
// write goes to one writing connection on a thread of its own, which commits the writes waiting
// together in one transaction and returns to each caller once its write is committed.
class SqliteStore final : public Store {
public:
    // Opens (or creates) the file and brings its schema up to date.
    explicit SqliteStore(std::string path, int busyTimeoutMs = 5000);
    ~SqliteStore() override;

    // The schema version this build writes.
    static int SchemaVersion();

    bool Ping() override;
    bool GameExists(std::int32_t game) override;
    void EnsureGame(std::int32_t game, const std::string& name) override;
    std::vector<Game> Games() override;

    std::optional<Profile> FindProfile(std::int32_t game, const std::string& userId) override;
    RegisterOutcome Register(std::int32_t game, const std::string& userId,
                             const std::string& userName) override;
    int LeaveClan(const std::string& userId) override;

    DailyClaim ClaimDaily(std::int32_t game, const std::string& userId,
                          const CalendarKeys& today) override;
    void SetDailyReward(std::int32_t game, const std::string& day,
                        const std::string& rewardId) override;
    std::vector<DailyRewardEntry> DailyRewards(std::int32_t game) override;

    Redemption RedeemCode(std::int32_t game, const std::string& code,
                          const std::optional<std::string>& account, std::int64_t now) override;
    AddCodeOutcome AddGiftCode(std::int32_t game, const GiftCode& code) override;
    std::vector<GiftCode> GiftCodes(std::int32_t game) override;

    bool AddScore(std::int32_t game, const std::string& userId, const std::string& characterId,
                  std::int64_t score, const CalendarKeys& now) override;
    std::vector<RankingEntry> Ranking(std::int32_t game, const std::string& uniqueId,
                                      RankPeriod period, const CalendarKeys& now,
                                      int limit) override;

    std::optional<std::string> Text(std::int32_t game, TextKey key) override;
    void SetText(std::int32_t game, TextKey key, const std::string& value) override;

private:
    Connection& ThreadConnection();
    void Migrate();

    std::string path_;
    int busyTimeoutMs_;
    std::mutex mutex_;
    std::map<std::thread::id, std::unique_ptr<Connection>> connections_;
    std::unique_ptr<StoreWriter> writer_;
};

}  // namespace webservice
