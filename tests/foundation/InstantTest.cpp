// The instant and the date every layer passes: their order, their Julian
// days, their ISO texts against printf's (which every formatter they
// replace wrote with), and what their readers take and refuse.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/Calendar.h"
#include "foundation/Digits.h"
#include "foundation/Instant.h"
#include "foundation/Result.h"

using namespace orvel;

namespace {

std::string Printed(const char* format, int a, int b, int c) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

}  // namespace

// Whatever the fields hold (a damaged row of a log may hold anything), the
// texts are printf's %04d and %02d.
TEST(InstantText, IsWhatPrintfWrites) {
    const UTInstant cases[] = {
        {2024, 3, 5, 8, 30, 15}, {1601, 1, 1, 0, 0, 0},  {9999, 12, 31, 23, 59, 59}, {5, 7, 9, 1, 2, 3},
        {10000, 1, 1, 0, 0, 0},  {-44, 3, 15, 12, 0, 0}, {2024, 123, -4, 100, -1, 7}, {0, 0, 0, 0, 0, 0},
    };
    for (const UTInstant& t : cases) {
        const std::string date = Printed("%04d-%02d-%02d", t.UTYear, t.UTMonth, t.UTDay);
        const std::string clock = Printed("%02d:%02d:%02d", t.UTHour, t.UTMinute, t.UTSecond);
        EXPECT_EQ(DateText(t.Date()), date);
        EXPECT_EQ(BasicDateText(t.Date()), Printed("%04d%02d%02d", t.UTYear, t.UTMonth, t.UTDay));
        EXPECT_EQ(ClockSecondsText(t), clock);
        EXPECT_EQ(ClockText(t), clock.substr(0, clock.rfind(':')));
        EXPECT_EQ(InstantText(t), date + " " + clock + " UT");
        EXPECT_EQ(DateClockText(t), date + " " + ClockText(t));
    }
    const UTInstant t{2024, 3, 5, 8, 7, 6};
    EXPECT_EQ(HhmmText(t), "0807");
    char row[18];
    char* end = PutClockSeconds(t, PutDate(t.Date(), row));
    EXPECT_EQ(std::string(row, end), "2024-03-0508:07:06");
}

// Field by field, as the instant reads: the order every sort of the log
// and the reports relies on.
TEST(UTInstant, IsOrderedAsItReads) {
    const UTInstant order[] = {{2023, 12, 31, 23, 59, 59}, {2024, 1, 1, 0, 0, 0}, {2024, 1, 1, 0, 0, 1},
                               {2024, 1, 1, 0, 1, 0},     {2024, 1, 1, 1, 0, 0}, {2024, 1, 2, 0, 0, 0},
                               {2024, 2, 1, 0, 0, 0}};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        EXPECT_LT(order[i], order[i + 1]) << i;
        EXPECT_LT(order[i].JulianDay(), order[i + 1].JulianDay()) << i;
        EXPECT_LE(order[i].Date(), order[i + 1].Date()) << i;  // the same day, or a later one
    }
    EXPECT_EQ((UTInstant{2024, 1, 1, 8, 0, 0}.Date()), (CalendarDate{2024, 1, 1}));
}

TEST(UTInstant, JulianDaysAndTheDaysBetween) {
    EXPECT_EQ((UTInstant{2000, 1, 1, 12, 0, 0}.JulianDay()), JulianDayJ2000);
    EXPECT_EQ((UTInstant{1582, 10, 15, 0, 0, 0}.JulianDay()), 2299160.5);  // the Gregorian calendar's first day
    EXPECT_EQ((UTInstant{1582, 10, 4, 0, 0, 0}.JulianDay()), 2299159.5);   // the Julian calendar's last
    EXPECT_DOUBLE_EQ(DaysBetween({2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 0, 0, 0}), 1.5);  // through 29 February
    EXPECT_DOUBLE_EQ(DaysBetween({2024, 3, 1, 0, 0, 0}, {2024, 2, 28, 12, 0, 0}), -1.5);
}

TEST(CalendarDate, DaysAfterCarryThroughMonthsAndYears) {
    struct Case {
        CalendarDate from;
        int days;
        CalendarDate to;
    } cases[] = {
        {{2024, 2, 28}, 1, {2024, 2, 29}},  {{2023, 2, 28}, 1, {2023, 3, 1}},   {{2024, 12, 31}, 1, {2025, 1, 1}},
        {{2025, 1, 1}, -1, {2024, 12, 31}}, {{2024, 3, 1}, -1, {2024, 2, 29}},  {{2024, 1, 15}, 366, {2025, 1, 15}},
        {{2024, 1, 15}, -400, {2022, 12, 11}}, {{2024, 5, 5}, 0, {2024, 5, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaysAfter(c.from, c.days), c.to) << DateText(c.from) << " + " << c.days;
}

TEST(CalendarDate, ReadAsIsoTakesOnlyDatesOfTheCalendar) {
    EXPECT_EQ(ReadIsoDate("2024-02-29"), (CalendarDate{2024, 2, 29}));
    EXPECT_EQ(ReadIsoDate("0001-01-01"), (CalendarDate{1, 1, 1}));
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-00-10", "2024-04-31", "2024-4-01", "2024-04-1",
                            "2024/04/01", "+024-04-01", "2024-04-01 ", "2024-04", "", "２024-04-01"})
        EXPECT_FALSE(ReadIsoDate(bad)) << bad;
    // The fields as written, for a reader with words of its own for each fault.
    EXPECT_EQ(ReadDateFields("2024-13"), (CalendarDate{2024, 13, 0}));
    EXPECT_EQ(ReadDateFields("2024-02-30"), (CalendarDate{2024, 2, 30}));
    EXPECT_FALSE(ReadDateFields("2024-1a"));
    EXPECT_FALSE(ReadDateFields("2024-02-3"));
}

TEST(UTInstant, ClockReadAsIso) {
    EXPECT_EQ(ReadIsoClock("08:30", {2024, 3, 5}), (UTInstant{2024, 3, 5, 8, 30, 0}));
    EXPECT_EQ(ReadIsoClock("23:59:59"), (UTInstant{0, 0, 0, 23, 59, 59}));
    for (const char* bad : {"24:00", "23:60", "23:59:60", "8:30", "08:3", "08-30", "08:30:", "08:30:5", "08:30 ",
                            "-8:30", ""})
        EXPECT_FALSE(ReadIsoClock(bad)) << bad;
    EXPECT_TRUE(IsCalendarInstant({2024, 2, 29, 23, 59, 59}));
    EXPECT_FALSE(IsCalendarInstant({2023, 2, 29, 12, 0, 0}));
    EXPECT_FALSE(IsCalendarInstant({2024, 2, 28, 24, 0, 0}));
}

TEST(Digits, AreReadOnlyWhereTheyStand) {
    EXPECT_EQ(DigitsAt("ab0123", 2, 4), 123);
    EXPECT_FALSE(DigitsAt("ab0123", 3, 4));  // runs past the end
    EXPECT_FALSE(DigitsAt("12-4", 0, 4));
    EXPECT_FALSE(DigitsAt("12", 5, 1));
    char out[4];
    EXPECT_EQ(std::string(out, PutFourDigits(2024, out)), "2024");
    EXPECT_EQ(std::string(out, PutTwoDigits(7, out)), "07");
}

namespace {

struct Refusal {
    std::string Why;
};

Result<int, Refusal> Half(int n) {
    if (n % 2 != 0) return Refusal{std::to_string(n) + " is odd"};
    return n / 2;
}

// A value and an error of one type: the error goes in by Fail.
Result<std::string, std::string> Named(bool known) {
    if (!known) return Fail(std::string("no name"));
    return std::string("Orvel");
}

}  // namespace

TEST(Result, HoldsTheValueOrTheError) {
    const auto even = Half(8);
    ASSERT_TRUE(even);
    EXPECT_EQ(*even, 4);
    const auto odd = Half(7);
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.Error().Why, "7 is odd");

    ASSERT_TRUE(Named(true));
    EXPECT_EQ(*Named(true), "Orvel");
    const auto unnamed = Named(false);
    ASSERT_FALSE(unnamed.HasValue());
    EXPECT_EQ(unnamed.Error(), "no name");
    std::string taken = *Named(true);  // moved out of a temporary
    EXPECT_EQ(taken, "Orvel");
}
