#include "holidays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace {

struct Date {
    int year, month, day;
};

std::ostream& operator<<(std::ostream& os, const Date& d) {
    return os << d.year << '-' << d.month << '-' << d.day;
}

// The code a dated row gives, seen through a Monday outside week 25: every
// holiday code is above 1, so it shows unchanged.
std::int32_t RowCode(const Date& d) {
    std::int32_t k = 1;
    IsStorHelg(d.year, d.month, d.day, 1, k);
    return k;
}

TEST(EasterSunday, KnownDates) {
    struct Case {
        int year, month, day;
    } const cases[] = {
        {2018, 4, 1},
        {2019, 4, 21},
        {2020, 4, 12},
        {2021, 4, 4},
        {2022, 4, 17},
        {2023, 4, 9},
        {2024, 3, 31},
        {2025, 4, 20},
        {2026, 4, 5},
        {2027, 3, 28},
        {2028, 4, 16},
        {2029, 4, 1},
        {2030, 4, 21},
        // The extremes of the Gregorian calendar: earliest and latest Easter.
        {1818, 3, 22},
        {2285, 3, 22},
        {1943, 4, 25},
        {2038, 4, 25},
    };
    for (const Case& c : cases) {
        const MonthDay e = EasterSunday(c.year);
        EXPECT_EQ(e.month, c.month) << c.year;
        EXPECT_EQ(e.day, c.day) << c.year;
    }
}

// The dated Easter and Ascension rows of the years the calendar was first
// written for; the computed rows must give exactly these.
TEST(IsStorHelg, EasterAndAscensionRowsOfTheFirstYears) {
    struct Case {
        Date date;
        std::int32_t code;
    } const cases[] = {
        {{2018, 3, 29}, 8}, {{2018, 3, 30}, 9},  {{2018, 3, 31}, 9},  {{2018, 4, 1}, 9},
        {{2018, 4, 2}, 10}, {{2019, 4, 18}, 8},  {{2019, 4, 19}, 9},  {{2019, 4, 20}, 9},
        {{2019, 4, 21}, 9}, {{2019, 4, 22}, 10}, {{2020, 4, 9}, 8},   {{2020, 4, 10}, 9},
        {{2020, 4, 11}, 9}, {{2020, 4, 12}, 9},  {{2020, 4, 13}, 10},

        {{2018, 5, 9}, 5},  {{2018, 5, 10}, 7},  {{2019, 5, 29}, 5},  {{2019, 5, 30}, 7},
        {{2020, 5, 20}, 5}, {{2020, 5, 21}, 7},  {{2021, 5, 12}, 5},  {{2021, 5, 13}, 7},
        {{2022, 5, 25}, 5}, {{2022, 5, 26}, 7},  {{2023, 5, 17}, 5},  {{2023, 5, 18}, 7},
        {{2024, 5, 8}, 5},  {{2024, 5, 9}, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(RowCode(c.date), c.code) << c.date;
}

TEST(IsStorHelg, EveryYearRows) {
    struct Case {
        Date date;
        std::int32_t code;
    } const cases[] = {
        {{2023, 1, 5}, 5},
        {{2023, 1, 6}, 7},
        {{2023, 4, 30}, 5},
        {{2023, 5, 1}, 7},
        {{2023, 6, 5}, 5},
        {{2023, 6, 6}, 7},
        {{2023, 12, 23}, 8},
        {{2023, 12, 24}, 9},
        {{2023, 12, 25}, 9},
        {{2023, 12, 26}, 9},
        {{2023, 12, 31}, 9},
        {{2023, 1, 1}, 9},
        {{2023, 1, 2}, 10},
        // The days around them are no holidays.
        {{2023, 1, 3}, 1},
        {{2023, 1, 7}, 1},
        {{2023, 5, 2}, 1},
        {{2023, 12, 22}, 1},
        {{2023, 12, 27}, 1},
        {{2023, 12, 30}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(RowCode(c.date), c.code) << c.date;
}

// Easter and Ascension are known for every year the record holds.
TEST(IsStorHelg, EasterAndAscensionInLaterYears) {
    struct Case {
        Date date;
        std::int32_t code;
    } const cases[] = {
        {{2021, 4, 1}, 8},
        {{2021, 4, 2}, 9},
        {{2021, 4, 3}, 9},
        {{2021, 4, 4}, 9},
        {{2021, 4, 5}, 10},
        {{2026, 4, 2}, 8},
        {{2026, 4, 3}, 9},
        {{2026, 4, 5}, 9},
        {{2026, 4, 6}, 10},
        {{2027, 3, 25}, 8},
        {{2027, 3, 29}, 10},
        {{2030, 4, 18}, 8},
        {{2030, 4, 22}, 10},

        {{2025, 5, 28}, 5},
        {{2025, 5, 29}, 7},
        {{2026, 5, 13}, 5},
        {{2026, 5, 14}, 7},
        {{2027, 5, 5}, 5},
        {{2027, 5, 6}, 7},
        {{2030, 5, 29}, 5},
        {{2030, 5, 30}, 7},
        // Not last year's or next year's dates.
        {{2026, 4, 17}, 1},
        {{2026, 5, 29}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(RowCode(c.date), c.code) << c.date;
}

// Whole-path classification: the date's own ISO week and weekday, raised
// by the calendar.
TEST(DayClass, EdgeCases) {
    struct Case {
        Date date;
        std::int32_t dayClass;
        const char* why;
    } const cases[] = {
        {{2019, 5, 1}, 7, "May Day on a Wednesday"},
        {{2021, 5, 1}, 7, "May Day on a Saturday"},
        {{2020, 6, 6}, 7, "National Day on a Saturday"},
        {{2019, 4, 30}, 5, "eve on a Tuesday"},
        {{2022, 4, 30}, 6, "an eve on a Saturday stays a Saturday"},
        {{2018, 12, 23}, 8, "the major holiday outranks the Sunday"},
        {{2021, 1, 2}, 10, "day after New Year on a Saturday"},
        {{2020, 6, 18}, 8, "Midsummer Thursday"},
        {{2020, 6, 19}, 9, "Midsummer Eve"},
        {{2020, 6, 20}, 9, "Midsummer Day"},
        {{2020, 6, 21}, 10, "Midsummer Sunday"},
        {{2020, 6, 15}, 1, "Monday of week 25"},
        {{2020, 6, 17}, 3, "Wednesday of week 25"},
        {{2020, 6, 22}, 1, "Monday after Midsummer"},
        {{2019, 4, 18}, 8, "Maundy Thursday"},
        {{2019, 4, 19}, 9, "Good Friday"},
        {{2019, 4, 20}, 9, "Easter Eve"},
        {{2019, 4, 21}, 9, "Easter Day"},
        {{2019, 4, 22}, 10, "Easter Monday"},
        {{2019, 3, 29}, 5, "an ordinary Friday"},
        {{2018, 5, 9}, 5, "eve of Ascension"},
        {{2018, 5, 10}, 7, "Ascension Day"},
        {{2018, 5, 11}, 5, "Friday after Ascension"},
        {{2021, 4, 2}, 9, "Good Friday 2021"},
        {{2025, 5, 29}, 7, "Ascension Day 2025"},
        {{2026, 4, 3}, 9, "Good Friday 2026"},
        {{2026, 5, 14}, 7, "Ascension Day 2026"},
        {{2030, 4, 22}, 10, "Easter Monday 2030"},
        {{2019, 5, 2}, 4, "day after May Day"},
        {{2020, 1, 7}, 2, "day after Epiphany"},
        {{2019, 12, 31}, 9, "New Year's Eve in ISO week 1 of the next year"},
        {{2018, 1, 10}, 3, "an ordinary Wednesday"},
        {{2018, 1, 13}, 6, "an ordinary Saturday"},
        {{2018, 1, 14}, 7, "an ordinary Sunday"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayClass(c.date.year, c.date.month, c.date.day), c.dayClass)
            << c.date << ": " << c.why;
}

// Midsummer Eve is the Friday between 19 and 25 June; in every year the
// record holds that Friday lies in ISO week 25.
TEST(DayClass, MidsummerEveryYear) {
    struct Case {
        int year, eveDay;
    } const cases[] = {
        {2018, 22}, {2019, 21}, {2020, 19}, {2021, 25}, {2022, 24}, {2023, 23}, {2024, 21},
        {2025, 20}, {2026, 19}, {2027, 25}, {2028, 23}, {2029, 22}, {2030, 21},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayClass(c.year, 6, c.eveDay - 2), 3) << c.year;
        EXPECT_EQ(DayClass(c.year, 6, c.eveDay - 1), 8) << c.year;
        EXPECT_EQ(DayClass(c.year, 6, c.eveDay), 9) << c.year;
        EXPECT_EQ(DayClass(c.year, 6, c.eveDay + 1), 9) << c.year;
        EXPECT_EQ(DayClass(c.year, 6, c.eveDay + 2), 10) << c.year;
        EXPECT_EQ(DayClass(c.year, 6, c.eveDay + 3), 1) << c.year;
    }
}

// Midsummer follows the week and weekday handed in, not the date, and it
// replaces a dated row.
TEST(IsStorHelg, MidsummerRuleIsKeyedOnWeekAndWeekday) {
    struct Case {
        Date date;
        std::int32_t vv, kIn, kOut;
    } const cases[] = {
        {{2018, 3, 1}, 25, 4, 8},
        {{2018, 3, 1}, 25, 5, 9},
        {{2018, 3, 1}, 25, 6, 9},
        {{2018, 3, 1}, 25, 7, 10},
        {{2018, 3, 1}, 25, 3, 3},
        {{2018, 3, 1}, 24, 5, 5},
        {{2018, 3, 1}, 26, 7, 7},
        // Christmas Eve's 9 gives way to the Midsummer code.
        {{2018, 12, 24}, 25, 4, 8},
        {{2018, 12, 24}, 25, 7, 10},
    };
    for (const Case& c : cases) {
        std::int32_t k = c.kIn;
        IsStorHelg(c.date.year, c.date.month, c.date.day, c.vv, k);
        EXPECT_EQ(k, c.kOut) << c.date << " week " << c.vv << " weekday " << c.kIn;
    }
}

// A holiday code never lowers the class it comes in with.
TEST(IsStorHelg, CodeIsAMaximum) {
    struct Case {
        Date date;
        std::int32_t kIn, kOut;
    } const cases[] = {
        {{2022, 1, 5}, 3, 5}, {{2022, 1, 5}, 5, 5}, {{2022, 1, 5}, 6, 6}, {{2022, 1, 5}, 7, 7},
        {{2022, 1, 6}, 6, 7}, {{2022, 1, 6}, 7, 7}, {{2022, 1, 1}, 6, 9}, {{2022, 1, 2}, 7, 10},
    };
    for (const Case& c : cases) {
        std::int32_t k = c.kIn;
        IsStorHelg(c.date.year, c.date.month, c.date.day, 1, k);
        EXPECT_EQ(k, c.kOut) << c.date << " weekday " << c.kIn;
    }
}

TEST(DayClass, DateThatDoesNotExist) {
    EXPECT_THROW(DayClass(2019, 2, 29), std::invalid_argument);
    EXPECT_THROW(DayClass(2019, 13, 1), std::invalid_argument);
    EXPECT_THROW(DayClass(70000, 1, 1), std::invalid_argument);
}

}  // namespace
