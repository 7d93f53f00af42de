/*
 * Turns a moment into the UTC text keys used for rankings and daily rewards, and maps ranking
 * periods to their names and back. CalendarKeys::At derives all keys from one time point, so they
 * agree even around midnight, and For picks the key that belongs to a period.
 */
#include "webservice/calendar.h"

#include <array>

#include <fmt/format.h>

namespace webservice {

const char* RankPeriodName(RankPeriod period) {
    switch (period) {
        case RankPeriod::Daily:
            return "daily";
        case RankPeriod::Week:
            return "week";
        case RankPeriod::Month:
            break;
    }
    return "month";
}

// Compares with RankPeriodName itself, so both directions share one spelling. A new period must be
// added to this list too, or its name is not recognised.
std::optional<RankPeriod> ParseRankPeriod(std::string_view name) {
    for (const auto period : {RankPeriod::Daily, RankPeriod::Week, RankPeriod::Month}) {
        if (name == RankPeriodName(period)) {
            return period;
        }
    }
    return std::nullopt;
}

CalendarKeys CalendarKeys::At(std::chrono::system_clock::time_point when) {
    namespace chrono = std::chrono;
    static constexpr std::array<const char*, 7> kWeekdays = {"sun", "mon", "tue", "wed",
                                                             "thu", "fri", "sat"};
    const auto today = chrono::floor<chrono::days>(when);
    const chrono::year_month_day date{today};
    const chrono::weekday wd{today};

    // The ISO week belongs to the year of its Thursday.
    const auto thursday = today + chrono::days{4 - static_cast<int>(wd.iso_encoding())};
    const chrono::year_month_day thursdayDate{thursday};
    const chrono::sys_days firstOfYear{thursdayDate.year() / chrono::January / 1};
    // Whole weeks from 1 January to that Thursday, plus one. For Monday 2024-12-30 the Thursday is
    // 2025-01-02, so 1 / 7 + 1 gives week 1 and the key 2025-W01, while the month key is 2024-12.
    const int week = static_cast<int>((thursday - firstOfYear).count() / 7) + 1;

    CalendarKeys keys;
    keys.day = fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                           static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    // c_encoding counts from Sunday as 0, so kWeekdays has to begin with "sun".
    keys.weekday = kWeekdays[wd.c_encoding()];
    keys.week = fmt::format("{:04}-W{:02}", static_cast<int>(thursdayDate.year()), week);
    keys.month = fmt::format("{:04}-{:02}", static_cast<int>(date.year()),
                             static_cast<unsigned>(date.month()));
    return keys;
}

const std::string& CalendarKeys::For(RankPeriod period) const {
    switch (period) {
        case RankPeriod::Daily:
            return day;
        case RankPeriod::Week:
            return week;
        case RankPeriod::Month:
            break;
    }
    return month;
}

std::int64_t UnixSeconds(std::chrono::system_clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
}

}  // namespace webservice
