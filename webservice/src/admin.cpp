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
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? std::nullopt : std::optional<std::string>(std::move(text));
}

struct AdminOptions {
    std::int32_t game = 1;
    // code add
    std::string code;
    std::int32_t coinType = 0;
    std::int64_t amount = 0;
    std::string characterId;
    std::optional<std::int64_t> uses;
    std::string expires;
    // daily set
    std::string day;
    std::string rewardId;
    // text set
    std::string version;
    std::string privacyFile;
    std::string info;
    bool versionGiven = false;
    bool infoGiven = false;
    // ranking
    std::string uniqueId = "global";
    std::string period = "daily";
    int rows = 50;
    // game add
    std::string name;
};

bool IsWeekday(const std::string& day) {
    static const std::vector<std::string> kDays = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    return std::find(kDays.begin(), kDays.end(), day) != kDays.end();
}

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
    const std::multimap<std::string, std::string> fields = {{what, value}};
    const auto checked = FormInput(fields, maxBytes).Text(what);
    if (!checked) {
        std::cerr << checked.error << '\n';
    }
    return static_cast<bool>(checked);
}

}  // namespace

std::optional<std::int64_t> ParseUtcTime(const std::string& text) {
    int y = 0;
    unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    int consumed = 0;
    const bool dateOnly = std::sscanf(text.c_str(), "%4d-%2u-%2u%n", &y, &mo, &d, &consumed) == 3 &&
                          static_cast<size_t>(consumed) == text.size();
    const bool dateTime = !dateOnly &&
                          std::sscanf(text.c_str(), "%4d-%2u-%2uT%2u:%2u:%2u%c%n", &y, &mo, &d, &h,
                                      &mi, &s, &tail, &consumed) == 7 &&
                          tail == 'Z' && static_cast<size_t>(consumed) == text.size();
    if (!dateOnly && !dateTime) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{year{y}, month{mo}, day{d}};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    const auto at = sys_days{date} + hours{h} + minutes{mi} + seconds{s};
    return duration_cast<seconds>(at.time_since_epoch()).count();
}

void AddAdminCommands(CLI::App& admin, std::function<std::unique_ptr<Store>()> openStore,
                      int& exitCode) {
    auto options = std::make_shared<AdminOptions>();
    admin.require_subcommand(1);
    auto run = [openStore, &exitCode](auto body) {
        return [openStore, &exitCode, body] {
            try {
                auto store = openStore();
                exitCode = body(*store) ? 0 : 1;
            } catch (const StoreError& error) {
                std::cerr << "store error: " << error.what() << '\n';
                exitCode = 1;
            }
        };
    };
    auto gameOption = [options](CLI::App* command) {
        command->add_option("--game", options->game, "game id")->capture_default_str();
    };
    auto requireGame = [options](Store& store) {
        if (store.GameExists(options->game)) {
            return true;
        }
        std::cerr << "unknown game " << options->game << " (add it with: admin game add)\n";
        return false;
    };

    auto* game = admin.add_subcommand("game", "games the service answers for");
    game->require_subcommand(1);
    auto* gameAdd = game->add_subcommand("add", "add a game");
    gameAdd->add_option("--id", options->game, "game id")->required();
    gameAdd->add_option("--name", options->name, "game name");
    gameAdd->callback(run([options](Store& store) {
        store.EnsureGame(options->game, options->name);
        std::cout << "game " << options->game << " ready\n";
        return true;
    }));
    game->add_subcommand("list", "list the games")->callback(run([](Store& store) {
        for (const auto& entry : store.Games()) {
            std::cout << entry.id << '\t' << entry.name << '\n';
        }
        return true;
    }));

    auto* code = admin.add_subcommand("code", "gift codes");
    code->require_subcommand(1);
    auto* codeAdd = code->add_subcommand("add", "add a gift code");
    gameOption(codeAdd);
    codeAdd->add_option("--code", options->code, "the code (stored in upper case)")->required();
    auto* coin = codeAdd->add_option("--coin", options->coinType, "currency type (1-4)")
                     ->check(CLI::Range(1, 4));
    auto* amount = codeAdd->add_option("--amount", options->amount, "currency amount")
                       ->check(CLI::Range(std::int64_t{1}, std::int64_t{2'000'000'000}));
    auto* character = codeAdd->add_option("--character", options->characterId, "character id");
    coin->needs(amount);
    amount->needs(coin);
    character->excludes(coin);
    codeAdd->add_option("--uses", options->uses, "how many times it can be redeemed")
        ->check(CLI::PositiveNumber);
    codeAdd->add_option("--expires", options->expires,
                        "UTC time from which it is refused: 2025-01-31 or 2025-01-31T18:00:00Z");
    codeAdd->callback(run([options, requireGame](Store& store) {
        GiftCode entry;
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
            entry.reward = CodeReward::Money;
            entry.coinType = options->coinType;
            entry.amount = options->amount;
        }
        entry.useLimit = options->uses;
        if (!options->expires.empty()) {
            entry.expiresAt = ParseUtcTime(options->expires);
            if (!entry.expiresAt) {
                std::cerr << "bad --expires time: " << options->expires << '\n';
                return false;
            }
        }
        if (!requireGame(store)) {
            return false;
        }
        if (store.AddGiftCode(options->game, entry) == AddCodeOutcome::AlreadyExists) {
            std::cerr << "code " << entry.code << " already exists\n";
            return false;
        }
        std::cout << "code " << entry.code << " added\n";
        return true;
    }));
    auto* codeList = code->add_subcommand("list", "list the gift codes");
    gameOption(codeList);
    codeList->callback(run([options](Store& store) {
        for (const auto& entry : store.GiftCodes(options->game)) {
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

    auto* daily = admin.add_subcommand("daily", "daily rewards");
    daily->require_subcommand(1);
    auto* dailySet = daily->add_subcommand("set", "set the reward of a weekday or a date");
    gameOption(dailySet);
    dailySet->add_option("--day", options->day, "mon..sun, or a UTC date 2025-01-31")->required();
    dailySet->add_option("--reward", options->rewardId, "reward id the game pays")->required();
    dailySet->callback(run([options, requireGame](Store& store) {
        const bool date = options->day.size() == 10 && ParseUtcTime(options->day).has_value();
        if (!date && !IsWeekday(options->day)) {
            std::cerr << "--day must be mon..sun or a date such as 2025-01-31\n";
            return false;
        }
        if (!CheckedText(options->rewardId, "reward", 128) || !requireGame(store)) {
            return false;
        }
        store.SetDailyReward(options->game, options->day, options->rewardId);
        std::cout << "daily reward for " << options->day << ": " << options->rewardId << '\n';
        return true;
    }));
    auto* dailyList = daily->add_subcommand("list", "list the daily rewards");
    gameOption(dailyList);
    dailyList->callback(run([options](Store& store) {
        for (const auto& entry : store.DailyRewards(options->game)) {
            std::cout << entry.day << '\t' << entry.rewardId << '\n';
        }
        return true;
    }));

    auto* text = admin.add_subcommand("text", "version and start-up texts");
    text->require_subcommand(1);
    auto* textSet = text->add_subcommand("set", "set the texts GET /version and GET /info answer");
    gameOption(textSet);
    textSet->add_option("--version", options->version, "the version text")
        ->each([options](const std::string&) { options->versionGiven = true; });
    textSet->add_option("--info", options->info, "a version number or a store package name")
        ->each([options](const std::string&) { options->infoGiven = true; });
    textSet
        ->add_option("--privacy-file", options->privacyFile,
                     "a text file GET /privacy answers with")
        ->check(CLI::ExistingFile);
    textSet->callback(run([options, requireGame](Store& store) {
        if (!options->versionGiven && !options->infoGiven && options->privacyFile.empty()) {
            std::cerr << "give --version, --info and/or --privacy-file\n";
            return false;
        }
        std::optional<std::string> privacy;
        if (!options->privacyFile.empty()) {
            privacy = ReadTextFile(options->privacyFile);
            if (!privacy) {
                std::cerr << "cannot read " << options->privacyFile << "; no text changed\n";
                return false;
            }
        }
        if (!requireGame(store)) {
            return false;
        }
        if (options->versionGiven) {
            store.SetText(options->game, TextKey::Version, options->version);
        }
        if (options->infoGiven) {
            store.SetText(options->game, TextKey::Info, options->info);
        }
        if (privacy) {
            store.SetText(options->game, TextKey::Privacy, *privacy);
        }
        std::cout << "texts updated\n";
        return true;
    }));
    auto* textShow = text->add_subcommand("show", "show the texts");
    gameOption(textShow);
    textShow->callback(run([options](Store& store) {
        std::cout << "version\t" << store.Text(options->game, TextKey::Version).value_or("")
                  << "\ninfo\t" << store.Text(options->game, TextKey::Info).value_or("") << '\n';
        return true;
    }));

    auto* ranking = admin.add_subcommand("ranking", "list a ranking of the current period");
    gameOption(ranking);
    ranking->add_option("--unique", options->uniqueId, "\"global\" or a character id")
        ->capture_default_str();
    ranking->add_option("--period", options->period, "daily, week or month")
        ->check(CLI::IsMember({"daily", "week", "month"}))
        ->capture_default_str();
    ranking->add_option("--rows", options->rows, "rows to show")
        ->check(CLI::Range(1, 10000))
        ->capture_default_str();
    ranking->callback(run([options](Store& store) {
        // The option's check admits only the period names.
        const RankPeriod period = ParseRankPeriod(options->period).value_or(RankPeriod::Month);
        const auto rows =
            store.Ranking(options->game, options->uniqueId, period,
                          CalendarKeys::At(std::chrono::system_clock::now()), options->rows);
        int position = 1;
        for (const auto& row : rows) {
            std::cout << position++ << '\t' << row.score << '\t' << row.name << '\t' << row.userP
                      << '\n';
        }
        return true;
    }));
}

}  // namespace webservice
