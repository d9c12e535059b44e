/*
 * Tests the holiday calendar: EasterSunday, IsStorHelg, which raises a weekday code to a holiday's
 * code, and DayClass, which gives a date's class from its ISO weekday raised by that code. In the
 * tables, the day before a major holiday reads 8, its days 9 and the day after 10, while other
 * holidays and their eves read 7 and 5. Dates are checked three ways: by written-out cases,
 * against a stored table for 2018–2030, and against ExpectedYear. ExpectedYear rebuilds each later
 * year from its own Easter computation and the fixed dates. Any date that is not a holiday keeps
 * its weekday's class.
 */
#include "holidays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "dayclasses_2018_2030.h"
#include "saldek.h"

namespace {

// A plain date for the case tables and failure messages, with no checking of its own.
struct Date {
    int year, month, day;
};

// Prints the date as year-month-day, so failures show which case broke.
std::ostream& operator<<(std::ostream& os, const Date& d) {
    return os << d.year << '-' << d.month << '-' << d.day;
}

// The code a date gets, seen through a Monday: every holiday code is above
// 1, so it shows unchanged.
std::int32_t RowCode(const Date& d) {
    // Starts at 1, Monday's code. IsStorHelg only raises the value, so a plain date gives back 1
    // and a holiday gives its own code. The week number 1 plays no part.
    std::int32_t k = 1;
    IsStorHelg(d.year, d.month, d.day, 1, k);
    return k;
}

// Includes the earliest and latest possible Easter dates, 22 March and 25 April, each in two
// years.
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
    // Month and day are checked apart, so a failure shows which one is wrong.
    for (const Case& c : cases) {
        const MonthDay e = EasterSunday(c.year);
        EXPECT_EQ(e.month, c.month) << c.year;
        EXPECT_EQ(e.day, c.day) << c.year;
    }
}

// The dated Easter and Ascension rows of the years the calendar was first
// written for; the computed rows must give exactly these.
TEST(IsStorHelg, EasterAndAscensionRowsOfTheFirstYears) {
    // Each year's Maundy Thursday reads 8, Good Friday to Easter Day 9 and Easter Monday 10, while
    // the eve of Ascension reads 5 and Ascension Day 7.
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

// The fixed dates give the same codes every year. The days just around them must come back as 1,
// the Monday they are seen through.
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

// IsStorHelg itself answers for any year by the same rules, and a date that
// does not exist is no holiday.
TEST(IsStorHelg, BeyondTheSupportedYears) {
    // IsStorHelg answers for years outside the supported range too. A date that cannot exist, such
    // as 31 April, 29 February 2019, month 13 or day 0, gives no holiday rather than an error.
    struct Case {
        Date date;
        std::int32_t code;
    } const cases[] = {
        {{2100, 3, 26}, 9},                       // Good Friday 2100
        {{2100, 5, 6}, 7},                        // Ascension Day 2100
        {{2100, 6, 25}, 9},                       // Midsummer Eve 2100
        {{2100, 6, 18}, 1},  {{2017, 4, 14}, 9},  // Good Friday 2017
        {{2017, 6, 23}, 9},                       // Midsummer Eve 2017
        {{1900, 12, 24}, 9}, {{2019, 4, 31}, 1}, {{2019, 2, 29}, 1},
        {{2019, 13, 1}, 1},  {{2019, 6, 0}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(RowCode(c.date), c.code) << c.date;
}

// Whole-path classification: the date's own ISO week and weekday, raised
// by the calendar.
TEST(DayClass, EdgeCases) {
    // The class is the larger of the ISO weekday and the holiday code. An eve on a Saturday stays
    // 6 because max(6, 5) = 6, and 23 December 2018 gives 8 over a Sunday's 7.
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
        {{2032, 6, 25}, 9, "Midsummer Eve in a year it is not in ISO week 25"},
        {{2031, 11, 1}, 6, "All Saints' Day keeps the Saturday's class"},
        {{2032, 11, 6}, 6, "All Saints' Day on the last date it can fall"},
        {{2032, 11, 5}, 5, "All Saints' Eve"},
        {{2049, 4, 15}, 8, "Maundy Thursday 2049"},
        {{2049, 4, 19}, 10, "Easter Monday 2049"},
        {{2049, 5, 26}, 5, "eve of Ascension 2049"},
        {{2049, 5, 27}, 7, "Ascension Day 2049"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayClass(c.date.year, c.date.month, c.date.day), c.dayClass)
            << c.date << ": " << c.why;
}

// Midsummer Eve is the Friday between 19 and 25 June. Up to 2030 it is
// always the Friday of ISO week 25; in 2032, 2060 and 2088 that Friday is
// 18 June, a week early.
TEST(DayClass, MidsummerEveryYear) {
    // Around each eve, the Wednesday stays 3, the Thursday is 8, the eve and Midsummer Day are 9,
    // the Sunday is 10 and the Monday after is back to 1. In 2032, for example, the eve is 25
    // June.
    struct Case {
        int year, eveDay;
    } const cases[] = {
        {2018, 22}, {2019, 21}, {2020, 19}, {2021, 25}, {2022, 24}, {2023, 23},
        {2024, 21}, {2025, 20}, {2026, 19}, {2027, 25}, {2028, 23}, {2029, 22},
        {2030, 21}, {2031, 20}, {2032, 25}, {2060, 25}, {2088, 25}, {2099, 19},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayClass(c.year, 6, c.eveDay - 2), 3) << c.year;
        EXPECT_EQ(DayClass(c.year, 6, c.eveDay - 1), 8) << c.year;
        EXPECT_EQ(DayClass(c.year, 6, c.eveDay), 9) << c.year;
        EXPECT_EQ(DayClass(c.year, 6, c.eveDay + 1), 9) << c.year;
        EXPECT_EQ(DayClass(c.year, 6, c.eveDay + 2), 10) << c.year;
        EXPECT_EQ(DayClass(c.year, 6, c.eveDay + 3), 1) << c.year;
    }
    // The week before the true Midsummer is an ordinary one.
    for (const int year : {2032, 2060, 2088}) {
        EXPECT_EQ(DayClass(year, 6, 17), 4) << year;
        EXPECT_EQ(DayClass(year, 6, 18), 5) << year;
        EXPECT_EQ(DayClass(year, 6, 19), 6) << year;
        EXPECT_EQ(DayClass(year, 6, 20), 7) << year;
    }
}

// The holidays follow the date; the week number handed in plays no part.
TEST(IsStorHelg, HolidaysFollowTheDateNotTheWeek) {
    // The same date gives the same code whatever week number vv is handed in. The Friday of week
    // 25 in 2032, 18 June, stays 5 because Midsummer Eve that year is 25 June.
    struct Case {
        Date date;
        std::int32_t vv, kIn, kOut;
    } const cases[] = {
        {{2020, 6, 19}, 25, 5, 9},  {{2020, 6, 19}, 1, 5, 9},  {{2020, 6, 18}, 0, 4, 8},
        {{2020, 6, 21}, 53, 7, 10}, {{2032, 6, 18}, 25, 5, 5}, {{2032, 6, 20}, 25, 7, 7},
        {{2032, 6, 25}, 26, 5, 9},  {{2018, 3, 1}, 25, 4, 4},  {{2018, 12, 24}, 25, 4, 9},
        {{2018, 12, 24}, 25, 7, 9},
    };
    for (const Case& c : cases) {
        std::int32_t k = c.kIn;
        IsStorHelg(c.date.year, c.date.month, c.date.day, c.vv, k);
        EXPECT_EQ(k, c.kOut) << c.date << " week " << c.vv << " weekday " << c.kIn;
    }
}

// A holiday code never lowers the class it comes in with.
TEST(IsStorHelg, CodeIsAMaximum) {
    // kIn above the holiday code is kept: Epiphany eve reads 5, so a Saturday there stays 6. A
    // code above kIn replaces it, as when New Year's Day takes 9 over a Saturday's 6.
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

// Unlike IsStorHelg, DayClass throws std::invalid_argument for a date that does not exist.
TEST(DayClass, DateThatDoesNotExist) {
    EXPECT_THROW(DayClass(2019, 2, 29), std::invalid_argument);
    EXPECT_THROW(DayClass(2019, 13, 1), std::invalid_argument);
    EXPECT_THROW(DayClass(2019, 0, 1), std::invalid_argument);
    EXPECT_THROW(DayClass(2040, 4, 31), std::invalid_argument);
}

// Both ends of the supported range answer: 1 January and 31 December are both 9. Any year outside
// the range throws std::out_of_range. 29 February 2096 exists and is a plain Wednesday, 3.
TEST(DayClass, AnswersForTheSupportedYearsOnly) {
    const int first = static_cast<int>(SupportedYearFirst);
    const int last = static_cast<int>(SupportedYearLast);
    EXPECT_EQ(DayClass(first, 1, 1), 9);
    EXPECT_EQ(DayClass(last, 12, 31), 9);
    EXPECT_EQ(DayClass(2096, 2, 29), 3);
    for (const int year : {first - 1, last + 1, 0, -1, 70000})
        EXPECT_THROW(DayClass(year, 1, 3), std::out_of_range) << year;
}

// Every day of the years whose hours have been paid keeps its class.
TEST(DayClass, Years2018To2030AreUnchanged) {
    using namespace std::chrono;
    // Each string holds one digit per day of its year, from 1 January onwards, so its length must
    // be 365 or 366.
    for (std::size_t i = 0; i < dayClasses2018To2030.size(); ++i) {
        const int y = dayClassesFirstYear + static_cast<int>(i);
        const std::string_view classes = dayClasses2018To2030[i];
        ASSERT_EQ(classes.size(), year{y}.is_leap() ? 366u : 365u) << y;
        sys_days date = year{y} / January / 1;
        for (const char digit : classes) {
            const year_month_day ymd{date};
            const Date d{y, int(unsigned{ymd.month()}), int(unsigned{ymd.day()})};
            // The digit '0' stands for class 10, which does not fit in one digit.
            const std::int32_t want = digit == '0' ? 10 : digit - '0';
            EXPECT_EQ(DayClass(d.year, d.month, d.day), want) << d;
            date += days{1};
        }
    }
}

// Easter Sunday by Gauss's method, with its two exceptions for late dates.
MonthDay GaussEaster(int year) {
    // a, b and c are the year's remainders by 19, 4 and 7. d + e counts the days after 22 March.
    // For 2019, d = 29 and e = 1, so 22 + 30 > 31 gives 29 + 1 − 9 = 21 April.
    const int a = year % 19, b = year % 4, c = year % 7;
    const int century = year / 100;
    const int p = (13 + 8 * century) / 25, q = century / 4;
    const int m = (15 - p + century - q) % 30, n = (4 + century - q) % 7;
    const int d = (19 * a + m) % 30, e = (2 * b + 4 * c + 6 * d + n) % 7;
    // These two cases would give 26 and 25 April, which are replaced by 19 and 18 April.
    if (d == 29 && e == 6) return {4, 19};
    if (d == 28 && e == 6 && (11 * m + 11) % 30 < 19) return {4, 18};
    return 22 + d + e <= 31 ? MonthDay{3, 22 + d + e} : MonthDay{4, d + e - 9};
}

TEST(EasterSunday, AgreesWithGaussForEveryGregorianYear) {
    // Checks every year from 1583 to 9999 and stops at the first year that differs.
    for (int year = 1583; year <= 9999; ++year) {
        const MonthDay want = GaussEaster(year), got = EasterSunday(year);
        ASSERT_TRUE(got.month == want.month && got.day == want.day) << year;
    }
}

// The day classes of a year from the Swedish holidays written out as dates.
class ExpectedYear {
public:
    // code_ holds the highest holiday code for each day of the year, 0 for days without one. Each
    // holiday is raised from its own rule: the fixed dates, dates counted from the Gauss Easter,
    // and Midsummer found by weekday.
    explicit ExpectedYear(int y) : year_(y) {
        using namespace std::chrono;
        struct Fixed {
            int month, day;
            std::int32_t code;
        } const fixed[] = {
            {1, 1, 9}, {1, 2, 10},  {1, 5, 5},   {1, 6, 7},   {4, 30, 5},  {5, 1, 7},   {6, 5, 5},
            {6, 6, 7}, {12, 23, 8}, {12, 24, 9}, {12, 25, 9}, {12, 26, 9}, {12, 31, 9},
        };
        for (const Fixed& f : fixed) Raise(year{y} / f.month / f.day, f.code);

        const MonthDay e = GaussEaster(y);
        const sys_days easter = year{y} / e.month / e.day;
        Raise(easter - days{3}, 8);   // Maundy Thursday
        Raise(easter - days{2}, 9);   // Good Friday
        Raise(easter - days{1}, 9);   // Easter Eve
        Raise(easter, 9);             // Easter Day
        Raise(easter + days{1}, 10);  // Easter Monday
        // Counted from Easter Sunday: 39 days on is the Thursday of Ascension and 49 days on is
        // Whitsun, a Sunday.
        Raise(easter + days{38}, 5);  // eve of Ascension Day
        Raise(easter + days{39}, 7);  // Ascension Day
        Raise(easter + days{49}, 7);  // Whitsun

        // Exactly one of the seven days from 19 to 25 June is a Friday, so the loop raises one
        // Midsummer.
        for (int d = 19; d <= 25; ++d) {
            const sys_days eve = year{y} / June / d;
            if (weekday{eve} != Friday) continue;
            Raise(eve - days{1}, 8);
            Raise(eve, 9);
            Raise(eve + days{1}, 9);  // Midsummer Day
            Raise(eve + days{2}, 10);
        }
        // All Saints' Day, the Saturday from 31 October, and its eve keep
        // the classes of a Saturday and a Friday.
    }

    // The ISO weekday runs from 1 to 7. A day with no raised code keeps that weekday number, since
    // the table holds 0.
    std::int32_t ClassOf(int month, int day) const {
        using namespace std::chrono;
        const sys_days date = year{year_} / month / day;
        return std::max<std::int32_t>(static_cast<std::int32_t>(weekday{date}.iso_encoding()),
                                      code_[DayOfYear(date)]);
    }

private:
    // Keeps the larger code, so overlapping rules for one date never lower what an earlier rule
    // set.
    void Raise(std::chrono::sys_days date, std::int32_t code) {
        std::int32_t& c = code_[DayOfYear(date)];
        c = std::max(c, code);
    }
    // Counts from 0 on 1 January, so 31 December is 364 or, in a leap year, 365, within the 366
    // entries of code_.
    int DayOfYear(std::chrono::sys_days date) const {
        using namespace std::chrono;
        return (date - sys_days{year{year_} / January / 1}).count();
    }

    int year_;
    std::int32_t code_[366] = {};
};

// Checks every date from 2031 to the last supported year against ExpectedYear and stops at the
// first date that differs.
TEST(DayClass, Years2031To2099FollowTheRules) {
    using namespace std::chrono;
    for (int y = 2031; y <= static_cast<int>(SupportedYearLast); ++y) {
        const ExpectedYear expected(y);
        for (int m = 1; m <= 12; ++m)
            for (unsigned d = 1; d <= unsigned{(year{y} / m / last).day()}; ++d)
                ASSERT_EQ(DayClass(y, m, int(d)), expected.ClassOf(m, int(d)))
                    << Date{y, m, int(d)};
    }
}

}  // namespace
