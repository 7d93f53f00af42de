/*
 * Checks the UTC day, weekday, ISO week and month texts made from a point in time, mostly around
 * New Year, where the week's year and the calendar year can differ.
 */
#include <gtest/gtest.h>

#include "webservice/calendar.h"

namespace {

using namespace std::chrono;
using webservice::CalendarKeys;

struct CalendarCase {
    year_month_day date;
    const char* day;
    const char* weekday;
    const char* week;
    const char* month;
};

TEST(CalendarKeysTest, UtcDayWeekdayIsoWeekAndMonth) {
    // An ISO week belongs to the year of its Thursday. For 2021-01-03 that is 2020-12-31, hence
    // 2020-W53; for 2024-12-30 it is 2025-01-02, hence 2025-W01.
    const std::vector<CalendarCase> cases = {
        {2024y / May / 31, "2024-05-31", "fri", "2024-W22", "2024-05"},
        {2021y / January / 3, "2021-01-03", "sun", "2020-W53", "2021-01"},
        {2024y / December / 30, "2024-12-30", "mon", "2025-W01", "2024-12"},
        {2026y / January / 1, "2026-01-01", "thu", "2026-W01", "2026-01"},
        {2027y / January / 1, "2027-01-01", "fri", "2026-W53", "2027-01"},
    };
    for (const auto& expected : cases) {
        // Late in the UTC day, so a local-time mistake would show up as the next day.
        const auto keys = CalendarKeys::At(sys_days{expected.date} + hours{23} + minutes{59});
        EXPECT_EQ(keys.day, expected.day);
        EXPECT_EQ(keys.weekday, expected.weekday) << expected.day;
        EXPECT_EQ(keys.week, expected.week) << expected.day;
        EXPECT_EQ(keys.month, expected.month) << expected.day;
        EXPECT_EQ(keys.For(webservice::RankPeriod::Week), expected.week);
    }
}

}  // namespace
