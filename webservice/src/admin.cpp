/*
 * Builds the operator's command tree with CLI11 and runs the chosen command against the store.
 * AddAdminCommands makes one CommandRunner and hands it to the functions that add the commands;
 * each declares its options and registers a callback wrapped by that runner. Building the tree
 * does not touch the store, which is opened only when a callback fires after a successful parse. A
 * command's body answers true or false, and this becomes exit code 0 or 1 in a variable the caller
 * owns.
 */
#include "admin.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "form_input.h"

namespace webservice {
namespace {

// The whole file, or none when it cannot be read to its end; stdio tells a read error from the
// end of the file, which a stream does not.
std::optional<std::string> ReadTextFile(const std::string& path) {
    // Binary mode keeps the bytes as they are, without the line-end translation some platforms do
    // in text mode.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    // fread gives 0 at the end of the file and on an error alike, so the loop stops for both and
    // ferror decides afterwards. An empty file gives an empty text, not none.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    // The error flag belongs to the open stream, so it has to be read before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? std::nullopt : std::optional<std::string>(std::move(text));
}

// The match is exact and in lower case, so "Mon" and "monday" are refused. These are the names
// CalendarKeys::At puts into its weekday key; keep both lists spelled alike.
bool IsWeekday(const std::string& day) {
    static const std::vector<std::string> kDays = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    return std::find(kDays.begin(), kDays.end(), day) != kDays.end();
}

// Splits the seconds into a UTC day and the time left in it. floor rounds towards the past, so
// times before 1970 work as well: -1 gives 1969-12-31T23:59:59Z. For the years 0000 to 9999
// ParseUtcTime reads the result back to the same number.
std::string FormatUtc(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds at{std::chrono::seconds{seconds}};
    const auto day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

// Operator input still goes into the same checks as a request's fields.
bool CheckedText(const std::string& value, const char* what, std::size_t maxBytes) {
    // The value is wrapped as a form with one field, so that FormInput can be used unchanged. The
    // map is a named local and lives through the check.
    const std::multimap<std::string, std::string> fields = {{what, value}};
    const auto checked = FormInput(fields, maxBytes).Text(what);
    if (!checked) {
        std::cerr << checked.Reason() << '\n';
    }
    return static_cast<bool>(checked);
}

// Turns a command's body into its CLI callback: opens the store, runs the body, sets the exit
// code from its answer, and reports a store failure instead of letting it escape.
class CommandRunner {
public:
    // Callbacks write through this reference long after the runner is gone, so the int must
    // outlive the CLI parse.
    CommandRunner(std::function<std::unique_ptr<Store>()> openStore, int& exitCode)
        : openStore_(std::move(openStore)), exitCode_(exitCode) {}

    std::function<void()> operator()(std::function<bool(Store&)> body) const {
        // Captures a copy of the opener and a reference to the caller's int, not this object:
        // AddAdminCommands keeps its runner as a local, which is gone by the time a callback runs
        // after it returned. Capturing this would leave a dangling pointer.
        return [openStore = openStore_, &exitCode = exitCode_, body = std::move(body)] {
            // Only StoreError becomes exit code 1 here; an exception of another type passes on to
            // whoever started the parse.
            try {
                // The store lives for this one command and is released at the end of the try
                // block, also when the body throws.
                auto store = openStore();
                exitCode = body(*store) ? 0 : 1;
            } catch (const StoreError& error) {
                std::cerr << "store error: " << error.what() << '\n';
                exitCode = 1;
            }
        };
    }

private:
    std::function<std::unique_ptr<Store>()> openStore_;
    int& exitCode_;
};

// The option keeps a reference to game, which must therefore live until parsing is done.
// capture_default_str copies the value it holds now into the help text, so a default has to be set
// before this call.
void AddGameOption(CLI::App& command, std::int32_t& game) {
    command.add_option("--game", game, "game id")->capture_default_str();
}

// The commands that store something for a game call this before their first write, so an unknown
// id ends with exit code 1 and nothing changed. The listing commands do not call it and print what
// the store gives for the id.
bool RequireGame(Store& store, std::int32_t game) {
    if (store.GameExists(game)) {
        return true;
    }
    std::cerr << "unknown game " << game << " (add it with: admin game add)\n";
    return false;
}

void AddGameAdd(CLI::App& parent, const CommandRunner& run) {
    struct Options {
        std::int32_t game = 1;
        std::string name;
    };
    // Shared, because this function returns before parsing begins: CLI11 writes into the struct
    // later, and the pointer copied into the callback keeps it alive until then. The other
    // commands with options depend on the same arrangement.
    auto options = std::make_shared<Options>();
    auto* command = parent.add_subcommand("add", "add a game");
    // The id is required, so the 1 in Options is never stored by accident.
    command->add_option("--id", options->game, "game id")->required();
    command->add_option("--name", options->name, "game name");
    command->callback(run([options](Store& store) {
        store.EnsureGame(options->game, options->name);
        std::cout << "game " << options->game << " ready\n";
        return true;
    }));
}

void AddGameList(CLI::App& parent, const CommandRunner& run) {
    parent.add_subcommand("list", "list the games")->callback(run([](Store& store) {
        for (const auto& entry : store.Games()) {
            std::cout << entry.id << '\t' << entry.name << '\n';
        }
        return true;
    }));
}

void AddCodeAdd(CLI::App& parent, const CommandRunner& run) {
    struct Options {
        std::int32_t game = 1;
        std::string code;
        // 0 means that no --coin was given. The check on the option starts at 1, so 0 cannot come
        // from the command line.
        std::int32_t coinType = 0;
        std::int64_t amount = 0;
        std::string characterId;
        // Stays empty for a code without a limit, which the listing prints as "-".
        std::optional<std::int64_t> uses;
        std::string expires;
    };
    auto options = std::make_shared<Options>();
    auto* command = parent.add_subcommand("add", "add a gift code");
    AddGameOption(*command, options->game);
    command->add_option("--code", options->code, "the code (stored in upper case)")->required();
    auto* coin = command->add_option("--coin", options->coinType, "currency type (1-4)")
                     ->check(CLI::Range(1, 4));
    auto* amount = command->add_option("--amount", options->amount, "currency amount")
                       ->check(CLI::Range(std::int64_t{1}, std::int64_t{2'000'000'000}));
    auto* character = command->add_option("--character", options->characterId, "character id");
    // --coin and --amount come only as a pair, and --character shuts out --coin. --character with
    // --amount fails too, since --amount asks for the excluded --coin. These links do not demand
    // that a reward is given at all; the callback checks that.
    coin->needs(amount);
    amount->needs(coin);
    character->excludes(coin);
    command->add_option("--uses", options->uses, "how many times it can be redeemed")
        ->check(CLI::PositiveNumber);
    command->add_option("--expires", options->expires,
                        "UTC time from which it is refused: 2025-01-31 or 2025-01-31T18:00:00Z");
    command->callback(run([options](Store& store) {
        GiftCode entry;
        // The code is normalised before anything else, so the checked, stored and printed text is
        // the same. Endpoints::GiftCode puts a request's code through GiftCodeKey too, and both
        // sides meet on one key.
        entry.code = GiftCodeKey(options->code);
        if (!CheckedText(entry.code, "code", kMaxCodeBytes)) {
            return false;
        }
        if (options->characterId.empty() && options->coinType == 0) {
            std::cerr << "give --coin and --amount, or --character\n";
            return false;
        }
        if (!options->characterId.empty()) {
            if (!CheckedText(options->characterId, "character", 64)) {
                return false;
            }
            entry.reward = CodeReward::Character;
            entry.characterId = options->characterId;
        } else {
            // Here coinType is 1 to 4 and amount at least 1, because a coinType other than 0 means
            // --coin was given and --coin needs --amount.
            entry.reward = CodeReward::Money;
            entry.coinType = options->coinType;
            entry.amount = options->amount;
        }
        entry.useLimit = options->uses;
        // Without --expires the time stays empty and the code never expires. A time that cannot be
        // read is refused rather than taken as "never". A plain date stands for 00:00:00 UTC, so
        // with 2025-01-31 the last usable day is 30 January.
        if (!options->expires.empty()) {
            entry.expiresAt = ParseUtcTime(options->expires);
            if (!entry.expiresAt) {
                std::cerr << "bad --expires time: " << options->expires << '\n';
                return false;
            }
        }
        if (!RequireGame(store, options->game)) {
            return false;
        }
        if (store.AddGiftCode(options->game, entry) == AddCodeOutcome::AlreadyExists) {
            std::cerr << "code " << entry.code << " already exists\n";
            return false;
        }
        std::cout << "code " << entry.code << " added\n";
        return true;
    }));
}

void AddCodeList(CLI::App& parent, const CommandRunner& run) {
    auto game = std::make_shared<std::int32_t>(1);
    auto* command = parent.add_subcommand("list", "list the gift codes");
    AddGameOption(*command, *game);
    command->callback(run([game](Store& store) {
        for (const auto& entry : store.GiftCodes(*game)) {
            // Empty optionals are printed as text: no limit as "-", no expiry as "never". A code
            // for 500 of currency 2, used 3 times out of 10, shows "coin 2 x500", "used 3/10" and
            // "expires never", with tabs between them.
            std::cout << entry.code << '\t'
                      << (entry.reward == CodeReward::Money
                              ? fmt::format("coin {} x{}", entry.coinType, entry.amount)
                              : "character " + entry.characterId)
                      << "\tused " << entry.uses << '/'
                      << (entry.useLimit ? std::to_string(*entry.useLimit) : "-") << "\texpires "
                      << (entry.expiresAt ? FormatUtc(*entry.expiresAt) : "never") << '\n';
        }
        return true;
    }));
}

void AddDailySet(CLI::App& parent, const CommandRunner& run) {
    struct Options {
        std::int32_t game = 1;
        std::string day;
        std::string rewardId;
    };
    auto options = std::make_shared<Options>();
    auto* command = parent.add_subcommand("set", "set the reward of a weekday or a date");
    AddGameOption(*command, options->game);
    command->add_option("--day", options->day, "mon..sun, or a UTC date 2025-01-31")->required();
    command->add_option("--reward", options->rewardId, "reward id the game pays")->required();
    command->callback(run([options](Store& store) {
        // The length keeps out other forms ParseUtcTime accepts: a full time such as
        // 2025-01-31T18:00:00Z has 20 characters, and 2025-1-5 has 8 and would differ from the
        // zero-padded day text of CalendarKeys.
        const bool date = options->day.size() == 10 && ParseUtcTime(options->day).has_value();
        if (!date && !IsWeekday(options->day)) {
            std::cerr << "--day must be mon..sun or a date such as 2025-01-31\n";
            return false;
        }
        // The game is looked up only when the reward id has passed, so one bad command prints one
        // message.
        if (!CheckedText(options->rewardId, "reward", 128) || !RequireGame(store, options->game)) {
            return false;
        }
        store.SetDailyReward(options->game, options->day, options->rewardId);
        std::cout << "daily reward for " << options->day << ": " << options->rewardId << '\n';
        return true;
    }));
}

void AddDailyList(CLI::App& parent, const CommandRunner& run) {
    auto game = std::make_shared<std::int32_t>(1);
    auto* command = parent.add_subcommand("list", "list the daily rewards");
    AddGameOption(*command, *game);
    command->callback(run([game](Store& store) {
        for (const auto& entry : store.DailyRewards(*game)) {
            std::cout << entry.day << '\t' << entry.rewardId << '\n';
        }
        return true;
    }));
}

void AddTextSet(CLI::App& parent, const CommandRunner& run) {
    struct Options {
        std::int32_t game = 1;
        std::string version;
        std::string info;
        std::string privacyFile;
        // An empty text is a text too: it clears what GET /version or GET /info answers.
        bool versionGiven = false;
        bool infoGiven = false;
    };
    auto options = std::make_shared<Options>();
    auto* command = parent.add_subcommand("set", "set the texts GET /version and GET /info answer");
    AddGameOption(*command, options->game);
    // The string is empty both for a missing --version and for an empty one. The flag set while
    // the value is parsed tells them apart.
    command->add_option("--version", options->version, "the version text")
        ->each([options](const std::string&) { options->versionGiven = true; });
    command->add_option("--info", options->info, "a version number or a store package name")
        ->each([options](const std::string&) { options->infoGiven = true; });
    // ExistingFile is tested during the parse; reading can still fail later, so the callback
    // checks the result again.
    command
        ->add_option("--privacy-file", options->privacyFile,
                     "a text file GET /privacy answers with")
        ->check(CLI::ExistingFile);
    command->callback(run([options](Store& store) {
        if (!options->versionGiven && !options->infoGiven && options->privacyFile.empty()) {
            std::cerr << "give --version, --info and/or --privacy-file\n";
            return false;
        }
        std::optional<std::string> privacy;
        // The file is read before the first SetText, so an unreadable one leaves every text as it
        // was, as the message says.
        if (!options->privacyFile.empty()) {
            privacy = ReadTextFile(options->privacyFile);
            if (!privacy) {
                std::cerr << "cannot read " << options->privacyFile << "; no text changed\n";
                return false;
            }
        }
        if (!RequireGame(store, options->game)) {
            return false;
        }
        if (options->versionGiven) {
            store.SetText(options->game, TextKey::Version, options->version);
        }
        if (options->infoGiven) {
            store.SetText(options->game, TextKey::Info, options->info);
        }
        // An empty file is still a text and gets stored; GET /privacy then answers 404.
        if (privacy) {
            store.SetText(options->game, TextKey::Privacy, *privacy);
        }
        std::cout << "texts updated\n";
        return true;
    }));
}

void AddTextShow(CLI::App& parent, const CommandRunner& run) {
    auto game = std::make_shared<std::int32_t>(1);
    auto* command = parent.add_subcommand("show", "show the texts");
    AddGameOption(*command, *game);
    command->callback(run([game](Store& store) {
        std::cout << "version\t" << store.Text(*game, TextKey::Version).value_or("") << "\ninfo\t"
                  << store.Text(*game, TextKey::Info).value_or("") << '\n';
        return true;
    }));
}

void AddRanking(CLI::App& admin, const CommandRunner& run) {
    struct Options {
        std::int32_t game = 1;
        std::string uniqueId = "global";
        std::string period = "daily";
        int rows = 50;
    };
    auto options = std::make_shared<Options>();
    auto* command = admin.add_subcommand("ranking", "list a ranking of the current period");
    AddGameOption(*command, options->game);
    command->add_option("--unique", options->uniqueId, "\"global\" or a character id")
        ->capture_default_str();
    // These words must be the ones RankPeriodName gives. A word admitted here but unknown to
    // ParseRankPeriod would silently list the month.
    command->add_option("--period", options->period, "daily, week or month")
        ->check(CLI::IsMember({"daily", "week", "month"}))
        ->capture_default_str();
    command->add_option("--rows", options->rows, "rows to show")
        ->check(CLI::Range(1, 10000))
        ->capture_default_str();
    command->callback(run([options](Store& store) {
        // The option's check admits only the period names.
        const RankPeriod period = ParseRankPeriod(options->period).value_or(RankPeriod::Month);
        const auto rows =
            store.Ranking(options->game, options->uniqueId, period,
                          CalendarKeys::At(std::chrono::system_clock::now()), options->rows);
        // Positions count rows in the store's order, so players with equal scores still get
        // different numbers.
        int position = 1;
        for (const auto& row : rows) {
            std::cout << position++ << '\t' << row.score << '\t' << row.name << '\t' << row.userP
                      << '\n';
        }
        return true;
    }));
}

// A command group such as `code`, which needs one of its own commands.
CLI::App& AddGroup(CLI::App& admin, const char* name, const char* description) {
    // Exactly one subcommand is required, so a bare "admin code" is a usage error and not a run
    // that does nothing. The parent owns the new group, and the returned reference is valid as
    // long as admin is.
    auto* group = admin.add_subcommand(name, description);
    group->require_subcommand(1);
    return *group;
}

}  // namespace

// Tries the plain date, then the full time, and checks the ranges last. 2025-01-31 gives
// 1738281600, and 2025-01-31T18:00:00Z gives 64800 more, 1738346400. None means that the text has
// neither form or names a time that does not exist.
std::optional<std::int64_t> ParseUtcTime(const std::string& text) {
    int y = 0;
    unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    int consumed = 0;
    // %n stores the number of characters read and does not count in the result, so 3 means three
    // numbers. Comparing it with the length refuses trailing text: for 2025-01-31T18:00:00Z it is
    // 10 against 20, and the second pattern gets its turn.
    const bool dateOnly = std::sscanf(text.c_str(), "%4d-%2u-%2u%n", &y, &mo, &d, &consumed) == 3 &&
                          static_cast<size_t>(consumed) == text.size();
    // The Z is read as a seventh value, so without it the count is 6 and the match fails before
    // tail or consumed is looked at.
    const bool dateTime = !dateOnly &&
                          std::sscanf(text.c_str(), "%4d-%2u-%2uT%2u:%2u:%2u%c%n", &y, &mo, &d, &h,
                                      &mi, &s, &tail, &consumed) == 7 &&
                          tail == 'Z' && static_cast<size_t>(consumed) == text.size();
    if (!dateOnly && !dateTime) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{year{y}, month{mo}, day{d}};
    // The patterns limit only the number of digits, so 2025-02-30 or hour 24 gets this far and is
    // refused here. For a plain date h, mi and s are still 0. A leap second, 60, is refused.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    // sys_days counts UTC days since 1970, so the machine's time zone plays no part.
    const auto at = sys_days{date} + hours{h} + minutes{mi} + seconds{s};
    return duration_cast<seconds>(at.time_since_epoch()).count();
}

// Call this before parsing. What openStore captures must stay valid until the parse ends, as must
// exitCode. A usage error or a request for help runs no callback and leaves exitCode untouched, so
// the caller has to give it a starting value.
void AddAdminCommands(CLI::App& admin, std::function<std::unique_ptr<Store>()> openStore,
                      int& exitCode) {
    const CommandRunner run(std::move(openStore), exitCode);
    admin.require_subcommand(1);

    auto& game = AddGroup(admin, "game", "games the service answers for");
    AddGameAdd(game, run);
    AddGameList(game, run);

    auto& code = AddGroup(admin, "code", "gift codes");
    AddCodeAdd(code, run);
    AddCodeList(code, run);

    auto& daily = AddGroup(admin, "daily", "daily rewards");
    AddDailySet(daily, run);
    AddDailyList(daily, run);

    auto& text = AddGroup(admin, "text", "version and start-up texts");
    AddTextSet(text, run);
    AddTextShow(text, run);

    AddRanking(admin, run);
}

}  // namespace webservice
