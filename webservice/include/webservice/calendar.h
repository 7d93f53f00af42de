#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace webservice {

enum class RankPeriod { Daily, Week, Month };

// "daily", "week" or "month": the name requests, operators and the store use.
const char* RankPeriodName(RankPeriod period);
std::optional<RankPeriod> ParseRankPeriod(std::string_view name);

// The UTC calendar keys of one instant: the day ("2024-05-31"), its weekday ("fri"),
// the ISO week ("2024-W22") and the month ("2024-05").
struct CalendarKeys {
    std::string day;
    std::string weekday;
    std::string week;
    std::string month;

    static CalendarKeys At(std::chrono::system_clock::time_point when);
    const std::string& For(RankPeriod period) const;
};

// Seconds since 1970 in UTC.
std::int64_t UnixSeconds(std::chrono::system_clock::time_point when);

}  // namespace webservice
