/*
 * Keeps games, profiles, texts, daily rewards, gift codes and score totals in a SQLite database.
 * Reads run on a connection belonging to the calling thread, while changes are passed as lambdas
 * to the one StoreWriter, and each lambda returns End::Keep or End::Undo to say whether its
 * changes stay. Lambdas hand their results back through captured locals, so Run must have finished
 * the lambda by the time it returns. The constructor migrates the schema before any other method
 * can be called. Helpers ending in On take the connection as a parameter, so that a write can use
 * them on the writer's connection.
 */
#include "webservice/sqlite_store.h"

#include <array>

#include <spdlog/spdlog.h>

#include "ranking_query.h"
#include "sqlite_connection.h"
#include "store_writer.h"

namespace webservice {
namespace {

// Each entry moves the schema one version up; entries are never edited once shipped.
constexpr std::array<const char*, 3> kMigrations = {
    R"sql(
CREATE TABLE games(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL DEFAULT '');
CREATE TABLE profiles(
    user_p INTEGER PRIMARY KEY AUTOINCREMENT,
    game_id INTEGER NOT NULL REFERENCES games(id),
    user_id TEXT NOT NULL,
    user_name TEXT NOT NULL COLLATE NOCASE,
    user_tag TEXT NOT NULL DEFAULT '',
    clan_name TEXT NOT NULL DEFAULT '',
    clan_id INTEGER NOT NULL DEFAULT 0,
    clan_color INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    UNIQUE(game_id, user_id),
    UNIQUE(game_id, user_name));
CREATE INDEX profiles_by_user ON profiles(user_id);
CREATE TABLE texts(
    game_id INTEGER NOT NULL REFERENCES games(id),
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY(game_id, key));
CREATE TABLE daily_rewards(
    game_id INTEGER NOT NULL REFERENCES games(id),
    day TEXT NOT NULL,
    reward_id TEXT NOT NULL,
    PRIMARY KEY(game_id, day));
CREATE TABLE daily_claims(
    user_p INTEGER NOT NULL REFERENCES profiles(user_p),
    day TEXT NOT NULL,
    reward_id TEXT NOT NULL,
    claimed_at INTEGER NOT NULL,
    UNIQUE(user_p, day));
CREATE TABLE gift_codes(
    id INTEGER PRIMARY KEY,
    game_id INTEGER NOT NULL REFERENCES games(id),
    code TEXT NOT NULL,
    reward_type INTEGER NOT NULL,
    coin_type INTEGER NOT NULL DEFAULT 0,
    amount INTEGER NOT NULL DEFAULT 0,
    character_id TEXT NOT NULL DEFAULT '',
    use_limit INTEGER,
    expires_at INTEGER,
    uses INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    UNIQUE(game_id, code));
CREATE TABLE code_redemptions(
    code_id INTEGER NOT NULL REFERENCES gift_codes(id),
    redeemed_at INTEGER NOT NULL);
CREATE TABLE score_totals(
    game_id INTEGER NOT NULL,
    unique_id TEXT NOT NULL,
    period TEXT NOT NULL,
    period_key TEXT NOT NULL,
    user_p INTEGER NOT NULL REFERENCES profiles(user_p),
    total INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY(game_id, unique_id, period, period_key, user_p)) WITHOUT ROWID;
CREATE INDEX score_rank ON score_totals(game_id, unique_id, period, period_key, total DESC);
)sql",
    // Redemptions made before this step name no account; NULLs never collide in a UNIQUE index.
    R"sql(
ALTER TABLE code_redemptions ADD COLUMN user_id TEXT;
CREATE UNIQUE INDEX code_redemptions_once_per_account ON code_redemptions(code_id, user_id);
)sql",
    // A player's six totals side by side, so that a score changes one page of the table
    // rather than six; and the list's whole order in an index, so that a list reads its rows
    // in order and stops at its limit instead of sorting every player of the ranking.
    R"sql(
CREATE TABLE score_totals_by_player(
    game_id INTEGER NOT NULL,
    unique_id TEXT NOT NULL,
    period TEXT NOT NULL,
    period_key TEXT NOT NULL,
    user_p INTEGER NOT NULL REFERENCES profiles(user_p),
    total INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY(game_id, user_p, unique_id, period, period_key)) WITHOUT ROWID;
INSERT INTO score_totals_by_player(
    game_id, unique_id, period, period_key, user_p, total, updated_at)
    SELECT game_id, unique_id, period, period_key, user_p, total, updated_at FROM score_totals;
DROP TABLE score_totals;
ALTER TABLE score_totals_by_player RENAME TO score_totals;
CREATE INDEX score_order ON score_totals(
    game_id, unique_id, period, period_key, total DESC, updated_at, user_p);
)sql",
};

// These names are the stored values of texts.key, so changing one would orphan the rows already
// written under it. A value outside the enum falls through the switch to "info".
const char* TextName(TextKey key) {
    switch (key) {
        case TextKey::Version:
            return "version";
        case TextKey::Info:
            return "info";
        case TextKey::Privacy:
            return "privacy";
    }
    return "info";
}

// Seconds of the wall clock, for the time columns. RedeemCodeOn takes its time from the caller
// instead, so that the expiry check and redeemed_at use the same moment.
std::int64_t Now() {
    return UnixSeconds(std::chrono::system_clock::now());
}

std::optional<std::int64_t> FindUserP(Connection& db, std::int32_t game,
                                      const std::string& userId) {
    // UNIQUE(game_id, user_id) allows one row at the most, so a single step is enough.
    auto find = db.Prepare("SELECT user_p FROM profiles WHERE game_id = ?1 AND user_id = ?2");
    find.Bind(1, game).Bind(2, userId);
    if (!find.Step()) {
        return std::nullopt;
    }
    return find.Int(0);
}

// Serves both GameExists on a reading connection and the checks made inside a write, which must
// see the writer's own state.
bool GameExistsOn(Connection& db, std::int32_t game) {
    auto find = db.Prepare("SELECT 1 FROM games WHERE id = ?1");
    find.Bind(1, game);
    return find.Step();
}

using End = StoreWriter::End;

// Binds ?1 to ?4 to the ranking a score row belongs to: game, ranking id, period and its key.
Statement& BindRanking(Statement& statement, std::int32_t game, const std::string& uniqueId,
                       RankPeriod period, const CalendarKeys& now) {
    // Parameters from ?5 on are left to the caller; Ranking puts its limit there.
    return statement.Bind(1, game)
        .Bind(2, uniqueId)
        .Bind(3, std::string_view(RankPeriodName(period)))
        .Bind(4, now.For(period));
}

// ReadCode picks these columns by position, so the two must change together. The trailing space
// lets callers append their WHERE clause directly.
constexpr const char* kCodeColumns =
    "SELECT id, code, reward_type, coin_type, amount, character_id, use_limit, expires_at, uses "
    "FROM gift_codes ";

// Reads the row the statement stands on, so Step must have returned true. Column 0, the row's id,
// is not part of GiftCode; RedeemCodeOn reads it separately.
GiftCode ReadCode(const Statement& row) {
    GiftCode code;
    code.code = row.Text(1);
    code.reward = static_cast<CodeReward>(row.Int(2));
    code.coinType = static_cast<std::int32_t>(row.Int(3));
    code.amount = row.Int(4);
    code.characterId = row.Text(5);
    code.useLimit = row.OptionalInt(6);
    code.expiresAt = row.OptionalInt(7);
    code.uses = row.Int(8);
    return code;
}

DailyClaim ClaimDailyOn(Connection& db, std::int32_t game, const std::string& userId,
                        const CalendarKeys& today) {
    const auto userP = FindUserP(db, game, userId);
    if (!userP) {
        return {DailyClaim::Outcome::UnknownPlayer, {}};
    }
    std::optional<std::string> rewardId;
    {
        // A reward set for the date wins over the one set for its weekday.
        auto reward = db.Prepare(
            "SELECT reward_id FROM daily_rewards WHERE game_id = ?1 AND day IN (?2, ?3) "
            "ORDER BY length(day) DESC LIMIT 1");
        // Up to two rows can match, one for the date and one for the weekday, and the longer key
        // is taken. That depends on date keys being longer than weekday keys: with keys such as
        // "2025-03-04" (10 characters) and "tuesday" (7), the date's row comes first.
        reward.Bind(1, game).Bind(2, today.day).Bind(3, today.weekday);
        if (reward.Step()) {
            rewardId = reward.Text(0);
        }
    }
    if (!rewardId) {
        // With no reward set for today, a claim already recorded for the day still answers
        // AlreadyDelivered, so the player is not told that there was nothing to get.
        auto claimed = db.Prepare("SELECT 1 FROM daily_claims WHERE user_p = ?1 AND day = ?2");
        claimed.Bind(1, *userP).Bind(2, today.day);
        return {claimed.Step() ? DailyClaim::Outcome::AlreadyDelivered
                               : DailyClaim::Outcome::NoRewardToday,
                {}};
    }
    auto claim = db.Prepare(
        "INSERT INTO daily_claims(user_p, day, reward_id, claimed_at) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(user_p, day) DO NOTHING");
    claim.Bind(1, *userP).Bind(2, today.day).Bind(3, *rewardId).Bind(4, Now()).Run();
    // UNIQUE(user_p, day) lets one claim a day through; a second one hits DO NOTHING and changes
    // no row. The insert is itself the check, so no separate lookup can disagree with it. Changes
    // must be read before another write runs on this connection.
    if (db.Changes() == 0) {
        return {DailyClaim::Outcome::AlreadyDelivered, {}};
    }
    return {DailyClaim::Outcome::Granted, *rewardId};
}

// Looks up the code, checks its expiry, records the redemption and then counts the use. A refusal
// at the last step leaves the redemption row already inserted, so the caller has to undo the write
// for every outcome but Redeemed.
Redemption RedeemCodeOn(Connection& db, std::int32_t game, const std::string& code,
                        const std::optional<std::string>& account, std::int64_t now) {
    static const std::string kFind = std::string(kCodeColumns) + "WHERE game_id = ?1 AND code = ?2";
    std::int64_t codeId = 0;
    Redemption result;
    {
        auto find = db.Prepare(kFind.c_str());
        find.Bind(1, game).Bind(2, code);
        if (!find.Step()) {
            // An unknown code leaves the outcome at its default, which RedeemCode undoes like any
            // other refusal as long as that default is not Redeemed.
            return result;
        }
        codeId = find.Int(0);
        result.code = ReadCode(find);
    }
    // The expiry second itself is already too late: with expiresAt 1000, a redemption at 999 goes
    // on and one at 1000 is Expired. A code without an expiry skips the check.
    if (result.code.expiresAt && now >= *result.code.expiresAt) {
        result.outcome = Redemption::Outcome::Expired;
        return result;
    }
    // The UNIQUE index decides whether this account has redeemed the code already.
    auto record = db.Prepare(
        "INSERT INTO code_redemptions(code_id, redeemed_at, user_id) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(code_id, user_id) DO NOTHING");
    record.Bind(1, codeId).Bind(2, now);
    // Without an account ?3 stays unbound and is stored as NULL. NULLs do not collide in the
    // index, so such redemptions are held back only by the code's use limit.
    if (account) {
        record.Bind(3, std::string_view(*account));
    }
    record.Run();
    // This comes before the use limit is looked at, so an account that redeemed a code which has
    // since run out is told AlreadyRedeemed, not UsedUp.
    if (db.Changes() == 0) {
        result.outcome = Redemption::Outcome::AlreadyRedeemed;
        return result;
    }
    // The limit is tested in the same statement that raises the count, so uses cannot pass it.
    // With use_limit 3, uses 2 becomes 3 and the next attempt matches no row, giving UsedUp. A
    // NULL limit always matches.
    auto use = db.Prepare(
        "UPDATE gift_codes SET uses = uses + 1 "
        "WHERE id = ?1 AND (use_limit IS NULL OR uses < use_limit)");
    use.Bind(1, codeId).Run();
    if (db.Changes() == 0) {
        result.outcome = Redemption::Outcome::UsedUp;
        return result;
    }
    result.outcome = Redemption::Outcome::Redeemed;
    // The code was read before the update, so the copy is raised to match the row: read as 4,
    // stored and returned as 5.
    result.code.uses += 1;
    return result;
}

AddCodeOutcome AddGiftCodeOn(Connection& db, std::int32_t game, const GiftCode& code) {
    // Checked first because gift_codes.game_id references games, and with foreign keys on the
    // insert would fail with an error instead of an outcome.
    if (!GameExistsOn(db, game)) {
        return AddCodeOutcome::UnknownGame;
    }
    // The uses column is left out, so a new code starts at the column's default of 0 whatever
    // code.uses holds. An absent useLimit or expiresAt is stored as NULL, which redemption treats
    // as no limit and no expiry.
    auto add = db.Prepare(
        "INSERT INTO gift_codes(game_id, code, reward_type, coin_type, amount, character_id, "
        "use_limit, expires_at, created_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
        "ON CONFLICT(game_id, code) DO NOTHING");
    add.Bind(1, game)
        .Bind(2, code.code)
        .Bind(3, static_cast<std::int64_t>(code.reward))
        .Bind(4, code.coinType)
        .Bind(5, code.amount)
        .Bind(6, code.characterId)
        .Bind(7, code.useLimit)
        .Bind(8, code.expiresAt)
        .Bind(9, Now())
        .Run();
    if (db.Changes() == 0) {
        return AddCodeOutcome::AlreadyExists;
    }
    return AddCodeOutcome::Added;
}

void AddScoreOn(Connection& db, std::int32_t game, std::int64_t userP,
                const std::string& characterId, std::int64_t score, const CalendarKeys& now) {
    // The three periods of one ranking in one statement: the writer runs it for every score,
    // and each run of a statement costs about as much as the rows it changes.
    const auto updatedAt = Now();
    // Adds the score to one ranking's daily, weekly and monthly rows, creating those that do not
    // exist yet. On a conflict the sum is capped: a stored 9007199254740990 plus 5 becomes
    // 9007199254740991. The new updated_at matters too, as the score_order index sorts equal
    // totals by it.
    const auto addTo = [&](const std::string& uniqueId) {
        auto add = db.Prepare(
            "INSERT INTO score_totals(game_id, unique_id, period, period_key, user_p, total, "
            "updated_at) VALUES(?1, ?2, ?3, ?4, ?9, ?10, ?11), (?1, ?2, ?5, ?6, ?9, ?10, ?11), "
            "(?1, ?2, ?7, ?8, ?9, ?10, ?11) "
            "ON CONFLICT(game_id, user_p, unique_id, period, period_key) DO UPDATE SET "
            "total = min(total + excluded.total, 9007199254740991), "
            "updated_at = excluded.updated_at");
        add.Bind(1, game).Bind(2, uniqueId);
        // The period names and keys fill ?3 to ?8 in pairs: Daily takes 3 and 4, Week 5 and 6,
        // Month 7 and 8. The values shared by all three rows follow at ?9 to ?11, so another
        // period would shift those numbers in the SQL and in the binds.
        int index = 3;
        for (const auto period : {RankPeriod::Daily, RankPeriod::Week, RankPeriod::Month}) {
            add.Bind(index, std::string_view(RankPeriodName(period)))
                .Bind(index + 1, now.For(period));
            index += 2;
        }
        add.Bind(9, userP).Bind(10, score).Bind(11, updatedAt).Run();
    };
    addTo("global");
    // A character id of "global" names the ranking just updated; adding again would count a score
    // of 10 as 20. Any other id brings the score to six rows in total.
    if (characterId != "global") {
        addTo(characterId);
    }
}

}  // namespace

// The writer is built from path_, so path_ has to be declared before writer_ in the class. Migrate
// needs the writer and therefore runs in the body, once the members exist.
SqliteStore::SqliteStore(std::string path, int busyTimeoutMs)
    : path_(std::move(path)),
      busyTimeoutMs_(busyTimeoutMs),
      writer_(std::make_unique<StoreWriter>(path_, busyTimeoutMs)) {
    Migrate();
}

// Defaulted here because StoreWriter is a complete type at this point, which unique_ptr needs in
// order to delete it.
SqliteStore::~SqliteStore() = default;

int SqliteStore::SchemaVersion() {
    // The version is the number of migrations, so appending an entry raises it without a second
    // constant to keep in step.
    return static_cast<int>(kMigrations.size());
}

// Opens a thread's connection on its first call and returns the same one afterwards. The mutex
// guards only the map; the connection is used after the lock is released, so a caller must not
// pass the reference to another thread. The map holds pointers, so adding entries does not move a
// connection in use.
Connection& SqliteStore::ThreadConnection() {
    std::lock_guard lock(mutex_);
    auto& slot = connections_[std::this_thread::get_id()];
    if (!slot) {
        slot = std::make_unique<Connection>(path_, busyTimeoutMs_);
    }
    return *slot;
}

void SqliteStore::Migrate() {
    writer_->Run(Durability::Full, [](Connection& db) {
        int version = 0;
        {
            // A new database reports version 0, so every migration runs on it. The inner scope
            // resets the statement before the schema is changed.
            auto read = db.Prepare("PRAGMA user_version");
            if (read.Step()) {
                version = static_cast<int>(read.Int(0));
            }
        }
        // A higher number means tables this code does not know, so it stops before touching them.
        if (version > SchemaVersion()) {
            throw StoreError("the database was written by a newer skyfray-web (schema " +
                             std::to_string(version) + ")");
        }
        // The stored version is also the index of the next entry to run. From version 1, entries 1
        // and 2 run and are logged as versions 2 and 3; from version 3 the loop does nothing.
        for (int step = version; step < SchemaVersion(); ++step) {
            db.Execute(kMigrations[static_cast<size_t>(step)]);
            spdlog::info("store: schema migrated to version {}", step + 1);
        }
        db.Execute(("PRAGMA user_version=" + std::to_string(SchemaVersion())).c_str());
        return End::Keep;
    });
}

bool SqliteStore::Ping() {
    // Fetching the connection is inside the try as well, so a database that cannot be opened makes
    // the check return false instead of throwing.
    try {
        auto ping = ThreadConnection().Prepare("SELECT count(*) FROM games");
        return ping.Step();
    } catch (const StoreError& error) {
        spdlog::warn("store: health check failed: {}", error.what());
        return false;
    }
}

bool SqliteStore::GameExists(std::int32_t game) {
    return GameExistsOn(ThreadConnection(), game);
}

void SqliteStore::EnsureGame(std::int32_t game, const std::string& name) {
    writer_->Run(Durability::Normal, [&](Connection& db) {
        // A game that already exists keeps its stored name; the one passed in is then ignored.
        auto add =
            db.Prepare("INSERT INTO games(id, name) VALUES(?1, ?2) ON CONFLICT(id) DO NOTHING");
        add.Bind(1, game).Bind(2, name).Run();
        return End::Keep;
    });
}

std::vector<Game> SqliteStore::Games() {
    auto list = ThreadConnection().Prepare("SELECT id, name FROM games ORDER BY id");
    std::vector<Game> games;
    while (list.Step()) {
        games.push_back({static_cast<std::int32_t>(list.Int(0)), list.Text(1)});
    }
    return games;
}

std::optional<Profile> SqliteStore::FindProfile(std::int32_t game, const std::string& userId) {
    auto find = ThreadConnection().Prepare(
        "SELECT user_name, user_tag, clan_name, user_p, clan_id, clan_color FROM profiles "
        "WHERE game_id = ?1 AND user_id = ?2");
    find.Bind(1, game).Bind(2, userId);
    if (!find.Step()) {
        return std::nullopt;
    }
    return Profile{find.Text(0),
                   find.Text(1),
                   find.Text(2),
                   static_cast<std::int32_t>(find.Int(3)),
                   static_cast<std::int32_t>(find.Int(4)),
                   static_cast<std::int32_t>(find.Int(5))};
}

RegisterOutcome SqliteStore::Register(std::int32_t game, const std::string& userId,
                                      const std::string& userName) {
    // Stands as the answer when the game check below ends the write early.
    auto outcome = RegisterOutcome::UnknownGame;
    writer_->Run(Durability::Full, [&](Connection& db) {
        if (!GameExistsOn(db, game)) {
            return End::Undo;
        }
        // The insert's ON CONFLICT covers only the name. A repeated user id would break the other
        // UNIQUE constraint and throw, so it is caught here, and the answer is AlreadyRegistered
        // whatever name was sent.
        if (FindUserP(db, game, userId)) {
            outcome = RegisterOutcome::AlreadyRegistered;
            return End::Undo;
        }
        // The UNIQUE constraint decides whether the name is free.
        auto add = db.Prepare(
            "INSERT INTO profiles(game_id, user_id, user_name, created_at) "
            "VALUES(?1, ?2, ?3, ?4) ON CONFLICT(game_id, user_name) DO NOTHING");
        add.Bind(1, game).Bind(2, userId).Bind(3, userName).Bind(4, Now()).Run();
        // No changed row can only mean a name conflict here. The name column ignores ASCII case,
        // so "Anna" is taken once "anna" exists in the same game. Keep is harmless then, as
        // nothing was inserted.
        outcome = db.Changes() == 0 ? RegisterOutcome::NameTaken : RegisterOutcome::Registered;
        return End::Keep;
    });
    return outcome;
}

int SqliteStore::LeaveClan(const std::string& userId) {
    int changed = 0;
    writer_->Run(Durability::Normal, [&](Connection& db) {
        // Matches the user in every game, not just one. Profiles already without a clan are
        // filtered out so that the count means real departures: three profiles of which two have a
        // clan return 2.
        auto leave = db.Prepare(
            "UPDATE profiles SET clan_name = '', clan_id = 0, clan_color = 0 "
            "WHERE user_id = ?1 AND (clan_id <> 0 OR clan_name <> '')");
        leave.Bind(1, userId).Run();
        changed = db.Changes();
        return End::Keep;
    });
    return changed;
}

DailyClaim SqliteStore::ClaimDaily(std::int32_t game, const std::string& userId,
                                   const CalendarKeys& today) {
    DailyClaim claim;
    writer_->Run(Durability::Full, [&](Connection& db) {
        claim = ClaimDailyOn(db, game, userId, today);
        // Only a granted claim has inserted a row, so the other outcomes have nothing to keep.
        return claim.outcome == DailyClaim::Outcome::Granted ? End::Keep : End::Undo;
    });
    return claim;
}

void SqliteStore::SetDailyReward(std::int32_t game, const std::string& day,
                                 const std::string& rewardId) {
    writer_->Run(Durability::Normal, [&](Connection& db) {
        // Setting the same day again replaces its reward. Claims already made are unaffected, as
        // daily_claims stores its own copy of the reward id.
        auto set = db.Prepare(
            "INSERT INTO daily_rewards(game_id, day, reward_id) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(game_id, day) DO UPDATE SET reward_id = excluded.reward_id");
        set.Bind(1, game).Bind(2, day).Bind(3, rewardId).Run();
        return End::Keep;
    });
}

std::vector<DailyRewardEntry> SqliteStore::DailyRewards(std::int32_t game) {
    auto list = ThreadConnection().Prepare(
        "SELECT day, reward_id FROM daily_rewards WHERE game_id = ?1 ORDER BY day");
    list.Bind(1, game);
    std::vector<DailyRewardEntry> entries;
    while (list.Step()) {
        entries.push_back({list.Text(0), list.Text(1)});
    }
    return entries;
}

Redemption SqliteStore::RedeemCode(std::int32_t game, const std::string& code,
                                   const std::optional<std::string>& account, std::int64_t now) {
    Redemption redemption;
    writer_->Run(Durability::Full, [&](Connection& db) {
        redemption = RedeemCodeOn(db, game, code, account, now);
        // Undo matters for UsedUp: it takes back the redemption row inserted before the limit was
        // tested. If that row stayed, the account would count as having redeemed a code it never
        // received.
        return redemption.outcome == Redemption::Outcome::Redeemed ? End::Keep : End::Undo;
    });
    return redemption;
}

AddCodeOutcome SqliteStore::AddGiftCode(std::int32_t game, const GiftCode& code) {
    auto outcome = AddCodeOutcome::UnknownGame;
    writer_->Run(Durability::Full, [&](Connection& db) {
        outcome = AddGiftCodeOn(db, game, code);
        return outcome == AddCodeOutcome::Added ? End::Keep : End::Undo;
    });
    return outcome;
}

std::vector<GiftCode> SqliteStore::GiftCodes(std::int32_t game) {
    // The text is built once and then stays the same, so Prepare finds the same cached statement
    // on every call.
    static const std::string kList = std::string(kCodeColumns) + "WHERE game_id = ?1 ORDER BY code";
    auto list = ThreadConnection().Prepare(kList.c_str());
    list.Bind(1, game);
    std::vector<GiftCode> codes;
    while (list.Step()) {
        codes.push_back(ReadCode(list));
    }
    return codes;
}

bool SqliteStore::AddScore(std::int32_t game, const std::string& userId,
                           const std::string& characterId, std::int64_t score,
                           const CalendarKeys& now) {
    // A profile is never removed and keeps its number, so the writer need not look it up, and
    // a score for nobody never reaches the writer.
    const auto userP = FindUserP(ThreadConnection(), game, userId);
    if (!userP) {
        return false;
    }
    // The lookup's statement was already reset when FindUserP returned, so this thread holds no
    // read open while it waits for the writer.
    writer_->Run(Durability::Normal, [&](Connection& db) {
        AddScoreOn(db, game, *userP, characterId, score, now);
        return End::Keep;
    });
    return true;
}

std::vector<RankingEntry> SqliteStore::Ranking(std::int32_t game, const std::string& uniqueId,
                                               RankPeriod period, const CalendarKeys& now,
                                               int limit) {
    // The rows are copied out in the query's order, and a ranking without scores gives an empty
    // list. The column positions read below must match those in kRankingQuery.
    auto list = ThreadConnection().Prepare(kRankingQuery);
    BindRanking(list, game, uniqueId, period, now).Bind(5, limit);
    std::vector<RankingEntry> rows;
    while (list.Step()) {
        rows.push_back({static_cast<std::int32_t>(list.Int(0)), list.Int(1), list.Text(2)});
    }
    return rows;
}

std::optional<std::string> SqliteStore::Text(std::int32_t game, TextKey key) {
    auto find =
        ThreadConnection().Prepare("SELECT value FROM texts WHERE game_id = ?1 AND key = ?2");
    find.Bind(1, game).Bind(2, std::string_view(TextName(key)));
    // No row and an empty text are different answers: nullopt means the text was never set, while
    // a stored empty value comes back as an empty string.
    if (!find.Step()) {
        return std::nullopt;
    }
    return find.Text(0);
}

void SqliteStore::SetText(std::int32_t game, TextKey key, const std::string& value) {
    writer_->Run(Durability::Normal, [&](Connection& db) {
        // The first call for a key inserts the row and later ones overwrite its value, so each
        // game holds one value per key.
        auto set = db.Prepare(
            "INSERT INTO texts(game_id, key, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(game_id, key) DO UPDATE SET value = excluded.value");
        set.Bind(1, game).Bind(2, std::string_view(TextName(key))).Bind(3, value).Run();
        return End::Keep;
    });
}

}  // namespace webservice
