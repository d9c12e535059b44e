#include "etider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "codepage.h"
#include "esmall.h"

namespace {

constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

const std::vector<TidCode> dateCodes = {
    TidCode::YrMt,    TidCode::YYMMDD,   TidCode::fulltime,  TidCode::DyYYMMDD,
    TidCode::YrMt0,   TidCode::Dt,       TidCode::Hr,        TidCode::DtTd,
    TidCode::WeekDay, TidCode::YrMtlast, TidCode::YrMt0last,
};

struct TidCase {
    TidCode code;
    std::int32_t seconds;
    const char* expected;
};

TEST(nTid, WritesEachTimeCode) {
    const TidCase cases[] = {
        // Clock time, hours wrapped once only.
        {TidCode::hhmm, 0, "00:00"},
        {TidCode::hhmm, 59, "00:00"},
        {TidCode::hhmm, 27000, "07:30"},
        {TidCode::hhmm, 86399, "23:59"},
        {TidCode::hhmm, 86400, "00:00"},
        {TidCode::hhmm, 180000, "26:00"},
        {TidCode::hhmm, 360000, "76:00"},
        {TidCode::hhmm, 1440000, "376:00"},
        // The sign replaces the first character.
        {TidCode::hhmm, -5400, "-1:30"},
        {TidCode::hhmm, -37800, "-0:30"},
        // Decimal hours, seconds dropped before rounding.
        {TidCode::hhpoint, 27000, "7.50"},
        {TidCode::hhpoint, 26400, "7.33"},
        {TidCode::hhpoint, 1200, "0.33"},
        {TidCode::hhpoint, 36900, "10.25"},
        {TidCode::hhpoint, 600, "0.17"},
        {TidCode::hhpoint2, 27000, "07.50"},
        {TidCode::hhpoint2, 26400, "07.33"},
        {TidCode::hhpoint2, 1200, "00.33"},
        {TidCode::hhpoint2, 36900, "10.25"},
        {TidCode::hhpoint2, 0, "00.00"},
        {TidCode::hhpoint2, 60, "00.02"},
        {TidCode::hhpoint2, 30, "00.00"},
        {TidCode::hhpoint2, 90000, "01.00"},
        {TidCode::hhpoint2, -27000, "-7.50"},
        // Hours wrapped fully, seconds shown when present or always.
        {TidCode::hhmmss, 90061, "01:01:01"},
        {TidCode::hhmmss, 3600, "01:00"},
        {TidCode::hhmmss, 180000, "02:00"},
        {TidCode::hhmmsss, 3600, "01:00:00"},
        {TidCode::hhmmsss, 90061, "01:01:01"},
        // Minutes in a minimum number of digits.
        {TidCode::mmmss, 27005, "450:05"},
        {TidCode::mmmss, 27000, "450"},
        {TidCode::mmmss, 65, "001:05"},
        {TidCode::mmmmss, 65, "0001:05"},
        {TidCode::mmmmss, 60, "0001"},
        {TidCode::mmmmmmss, 60, "000001"},
        {TidCode::mmmmmmss, 61, "000001:01"},
        {TidCode::mmmsss, 5, "000:05"},
        {TidCode::mmmmsss, 60, "0001:00"},
        {TidCode::mmmmmmsss, 60, "000001:00"},
        // Longer texts are cut to 10 characters.
        {TidCode::mmmmmmss, int32Max, "35791394:0"},
        {TidCode::mmmmmmss, -int32Max, "-5791394:0"},
        // Days: 1 day 2 h 30 min 45 s, the last seconds digit cut off.
        {TidCode::ddhhmmsss, 95445, "01:02:30:4"},
        {TidCode::ddhhmmsss, 95400, "01:02:30:0"},
        {TidCode::ddhhmmss, 95445, "01:02:30:4"},
        {TidCode::ddhhmmss, 95400, "01:02:30"},
        {TidCode::ddhhmmss, 60, "00:00:01"},
        // hhif writes as hhmm.
        {TidCode::hhif, 0, "00:00"},
        {TidCode::hhif, 27000, "07:30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nTid(c.code, c.seconds), c.expected)
            << "code " << static_cast<int>(c.code) << ", " << c.seconds << " s";
    }
}

TEST(nTid, DateCodesGiveTheEmptyText) {
    for (const TidCode code : dateCodes) {
        EXPECT_EQ(nTid(code, 27000), "") << static_cast<int>(code);
        EXPECT_EQ(nTid(code, -27000), "") << static_cast<int>(code);
    }
}

TEST(nTid, MostNegativeCountIsAnOverflow) {
    for (const TidCode code : {TidCode::hhmm, TidCode::hhpoint2, TidCode::mmmss, TidCode::YrMt}) {
        EXPECT_THROW(nTid(code, int32Min), std::overflow_error) << static_cast<int>(code);
    }
    EXPECT_EQ(nTid(TidCode::hhmm, int32Min + 1), "-96499:14");
}

TEST(TimeTexts, ClockTimeAndDecimalHours) {
    struct Case {
        std::int32_t seconds;
        const char* clock;
        const char* decimal;
    };
    const Case cases[] = {
        {27000, "07:30", "07.50"},
        {26400, "07:20", "07.33"},
        {0, "00:00", "00.00"},
        {86399, "23:59", "23.98"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ETimeStr(c.seconds), c.clock) << c.seconds;
        EXPECT_EQ(OTimeStr(c.seconds), c.decimal) << c.seconds;
    }
}

// The decimal-hour texts are worked out in whole numbers; they must be
// exactly the two-decimal rounding of the hours that RealStr gives, with a
// third of a hundredth rounding down and two thirds up. Checked for every
// minute of two days (a span wraps once at 24 hours), a wide stretch of
// larger counts and the top of the 32-bit range, signs included.
TEST(TimeTexts, DecimalHoursEqualTheTwoDecimalRoundingOfTheHours) {
    auto expected = [](std::int32_t seconds, std::int32_t width) {
        const std::int32_t magnitude = seconds < 0 ? -seconds : seconds;
        std::int32_t minutes = magnitude / 60;
        if (minutes >= 1440) minutes -= 1440;
        std::string text = RealStr(minutes / 60.0, width);
        if (text.size() > 10) text.resize(10);
        if (seconds < 0 && !text.empty()) text[0] = '-';
        return text;
    };
    std::vector<std::int32_t> counts;
    for (std::int32_t m = 0; m < 2 * 1440; ++m) counts.push_back(m * 60 + m % 60);
    for (std::int32_t m = 2 * 1440; m < 3'000'000; m += 997) counts.push_back(m * 60 + 59);
    for (std::int32_t s = int32Max; s > int32Max - 200'000; s -= 59) counts.push_back(s);
    for (const std::int32_t s : counts) {
        for (const std::int32_t signedCount : {s, -s}) {
            ASSERT_EQ(OTimeStr(signedCount), expected(signedCount, 5)) << signedCount;
            ASSERT_EQ(nTid(TidCode::hhpoint, signedCount), expected(signedCount, 4)) << signedCount;
        }
    }
}

struct TimeCase {
    TidCode code;
    const char* text;
    std::int32_t expected;
};

TEST(nTime, ReadsDigitGroups) {
    const TimeCase cases[] = {
        {TidCode::hhmm, "", 0},
        {TidCode::hhmm, "7", 25200},
        {TidCode::hhmm, "07:30", 27000},
        {TidCode::hhmm, "7:5", 25500},
        {TidCode::hhmm, "1:2:3", 3720},
        {TidCode::hhmm, "-01:30", -5400},
        {TidCode::hhmm, "-", 0},
        {TidCode::hhmm, "abc", 0},
        {TidCode::hhmm, "07:-30", 25200},
        {TidCode::hhmm, "  7 30", 25200 + 1800},
        {TidCode::hhmm, "kl 7.30", 27000},
        {TidCode::hhmm, "7::30", 25200},
        {TidCode::hhmm, "1:2:999999", 3720},
        {TidCode::hhmmss, "1:2:3", 3723},
        {TidCode::hhmmss, "1:2", 3720},
        {TidCode::mmmss, "450:05", 27005},
        {TidCode::mmmmss, "450", 27000},
        {TidCode::hhpoint, "00.01", 0},
        {TidCode::hhpoint, "00.02", 60},
        {TidCode::hhpoint, "00.09", 300},
        {TidCode::hhpoint, "00.10", 360},
        {TidCode::hhpoint, "24.00", 86400},
        {TidCode::hhpoint, "07.50", 27000},
        {TidCode::hhpoint, "07.33", 26340},
        {TidCode::hhpoint, "7.5", 25380},
        {TidCode::hhpoint, "-7.50", -27000},
        // Only the first ten characters are read.
        {TidCode::hhmm, "0000000001:30", 3600},
        {TidCode::hhmm, "07:30     99", 27000},
        // Characters, not bytes: nine letters å before the digit, and one
        // å as a single separator.
        {TidCode::hhmm, "ååååååååå7", 25200},
        {TidCode::hhmm, "7å30", 27000},
        // The edge of the 32-bit range.
        {TidCode::hhmm, "596523", 2147482800},
        {TidCode::hhmm, "596523:13", 2147483580},
        {TidCode::hhmm, "596523:14", 2147483640},
        {TidCode::hhmm, "-596523:13", -2147483580},
        {TidCode::mmmss, "35791394:0", 2147483640},
        // Codes nTime does not read.
        {TidCode::hhpoint2, "07.50", 0},
        {TidCode::mmmmmmss, "450:05", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nTime(c.code, c.text), c.expected)
            << "code " << static_cast<int>(c.code) << ", \"" << c.text << "\"";
    }
}

TEST(nTime, DateCodesGiveZero) {
    for (const TidCode code : dateCodes) {
        EXPECT_EQ(nTime(code, "07:30"), 0) << static_cast<int>(code);
        EXPECT_EQ(nTime(code, "9999999999"), 0) << static_cast<int>(code);
    }
}

TEST(nTime, ResultOutside32BitsIsAnOverflow) {
    const TimeCase cases[] = {
        {TidCode::hhmm, "596524", 0},
        {TidCode::hhmm, "596523:15", 0},
        {TidCode::hhmm, "-596524", 0},
        {TidCode::hhmmss, "596524", 0},
        {TidCode::mmmss, "35791395", 0},
        {TidCode::hhpoint, "0.99999999", 0},
        // Ten-digit groups, beyond what nine digits can hold.
        {TidCode::hhmm, "9999999999", 0},
        {TidCode::mmmmss, "4294967296", 0},
        {TidCode::hhpoint, "4294967296", 0},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(nTime(c.code, c.text), std::overflow_error)
            << "code " << static_cast<int>(c.code) << ", \"" << c.text << "\"";
    }
}

// A clock that gives its readings in turn, the last one over and over.
struct ScriptedClock {
    std::vector<LocalDateTime> readings;
    std::size_t calls = 0;
    LocalDateTime operator()() {
        const LocalDateTime reading = readings[std::min(calls, readings.size() - 1)];
        ++calls;
        return reading;
    }
};

LocalDateTime at(int year, int month, int day, int isoWeekday, int hour, int minute, int second) {
    LocalDateTime reading;
    reading.year = year;
    reading.month = month;
    reading.day = day;
    reading.isoWeekday = isoWeekday;
    reading.hour = hour;
    reading.minute = minute;
    reading.second = second;
    return reading;
}

// A stamp of one moment, both readings alike.
ClockStamp take(const LocalDateTime& moment) {
    ScriptedClock clock{{moment}};
    return ReadClockDate(std::ref(clock));
}

TEST(ClockStamp, DateTextsOfATuesdayInJanuary) {
    const ClockStamp stamp = take(at(2024, 1, 30, 2, 14, 5, 9));
    ASSERT_EQ(stamp.Time, "Tisdag  2024-01-30 14:05:09");
    EXPECT_EQ(Utf8Length(stamp.Time), 27u);
    EXPECT_EQ(stamp.Timelong, 14 * 3600 + 5 * 60 + 9);

    const struct {
        TidCode code;
        const char* expected;
    } cases[] = {
        {TidCode::YrMt, "2024-01"},
        {TidCode::YYMMDD, "240130"},
        {TidCode::fulltime, "Tisdag  2024-01-30 14:05:09"},
        {TidCode::DyYYMMDD, "Tisdag  240130"},
        {TidCode::YrMt0, "2024-00"},
        {TidCode::Dt, "2024-01-30"},
        {TidCode::Hr, "14"},
        {TidCode::DtTd, "2024-01-30 14:05:09"},
        {TidCode::WeekDay, "Tisdag  "},
        {TidCode::YrMtlast, "2023-12"},
        {TidCode::YrMt0last, "2023-00"},
        // A time code has no date text.
        {TidCode::hhmm, ""},
        {TidCode::hhpoint2, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nDate(stamp, c.code), c.expected) << static_cast<int>(c.code);
    }
}

TEST(ClockStamp, PositionsCountCharactersInDayNamesWithLettersAO) {
    // Söndag and Lördag take more bytes than characters; the pieces after
    // the name must still start at the year.
    const ClockStamp sunday = take(at(2018, 9, 2, 7, 8, 0, 0));
    EXPECT_EQ(sunday.Time, "Söndag  2018-09-02 08:00:00");
    EXPECT_EQ(nDate(sunday, TidCode::WeekDay), "Söndag  ");
    EXPECT_EQ(nDate(sunday, TidCode::DtTd), "2018-09-02 08:00:00");
    EXPECT_EQ(nDate(sunday, TidCode::DyYYMMDD), "Söndag  180902");
    EXPECT_EQ(nDate(sunday, TidCode::Hr), "08");

    const ClockStamp saturday = take(at(2030, 12, 28, 6, 23, 59, 59));
    EXPECT_EQ(nDate(saturday, TidCode::WeekDay), "Lördag  ");
    EXPECT_EQ(nDate(saturday, TidCode::YrMtlast), "2030-11");
    EXPECT_EQ(nDate(saturday, TidCode::YrMt0last), "2029-00");
    EXPECT_EQ(saturday.Timelong, 86399);
}

TEST(ClockStamp, MonthBeforeCrossesTheYearOnlyInJanuary) {
    const struct {
        int month;
        const char* expected;
    } cases[] = {{1, "2019-12"}, {2, "2020-01"}, {10, "2020-09"}, {12, "2020-11"}};
    for (const auto& c : cases) {
        EXPECT_EQ(nDate(take(at(2020, c.month, 15, 3, 12, 0, 0)), TidCode::YrMtlast), c.expected)
            << c.month;
    }
}

TEST(ClockStamp, DateFromTheFirstReadingAndTimeFromTheSecond) {
    // The clock passes midnight between the two readings.
    ScriptedClock clock{{at(2024, 1, 30, 2, 23, 59, 59), at(2024, 1, 31, 3, 0, 0, 0)}};
    const ClockStamp stamp = ReadClockDate(std::ref(clock));
    EXPECT_EQ(clock.calls, 2u);
    EXPECT_EQ(stamp.Time, "Tisdag  2024-01-30 00:00:00");
    EXPECT_EQ(stamp.Timelong, 0);
}

TEST(ClockStamp, WithoutAReadingDateTextsAreEmpty) {
    for (const TidCode code : dateCodes) {
        EXPECT_EQ(nDate(ClockStamp{}, code), "") << static_cast<int>(code);
    }
}

// Each reading is its own: a later stamp says the later time, and the
// earlier one keeps its own.
TEST(ClockStamp, EachReadingKeepsItsOwnMoment) {
    const ClockStamp morning = take(at(2024, 1, 30, 2, 8, 0, 0));
    const ClockStamp evening = take(at(2024, 1, 30, 2, 17, 0, 0));
    EXPECT_EQ(nDate(morning, TidCode::DtTd), "2024-01-30 08:00:00");
    EXPECT_EQ(nDate(evening, TidCode::DtTd), "2024-01-30 17:00:00");
}

TEST(ClockStamp, SystemClockGivesAStampOfTheRightShape) {
    const ClockStamp stamp = ReadClockDate();
    ASSERT_EQ(Utf8Length(stamp.Time), 27u);
    const std::string dt = nDate(stamp, TidCode::DtTd);
    ASSERT_EQ(dt.size(), 19u);
    EXPECT_EQ(dt[4], '-');
    EXPECT_EQ(dt[7], '-');
    EXPECT_EQ(dt[10], ' ');
    EXPECT_EQ(dt[13], ':');
    EXPECT_EQ(dt[16], ':');
    EXPECT_GE(stamp.Timelong, 0);
    EXPECT_LT(stamp.Timelong, 86400);
}

TEST(SystemLocalClock, WeekdayBelongsToTheDate) {
    const LocalDateTime now = SystemLocalClock();
    ASSERT_GE(now.year, 2000);
    const double encoded =
        EEncodeDateTime(static_cast<std::uint16_t>(now.year), static_cast<std::uint16_t>(now.month),
                        static_cast<std::uint16_t>(now.day), 0, 0, 0, 0);
    EXPECT_EQ(now.isoWeekday, ISODayOfWeek(encoded));
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
}

TEST(GetDaysOfMonth, LeapYearsAndMonthsOutOfRange) {
    const struct {
        std::uint16_t year, month;
        std::int32_t expected;
    } cases[] = {
        {2024, 2, 29}, {2023, 2, 28},  {2024, 13, 31}, {2024, 0, 31},
        {2018, 4, 30}, {2030, 12, 31}, {2000, 2, 29},  {2100, 2, 28},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDaysOfMonth(c.year, c.month), c.expected) << c.year << "-" << c.month;
    }
}

TEST(GetWeekDay, NamesFilledToEightCharacters) {
    const struct {
        std::int32_t number;
        const char* expected;
    } cases[] = {
        {0, "Söndag  "}, {7, "Söndag  "}, {-1, "Söndag  "}, {14, "Söndag  "},
        {1, "Måndag  "}, {2, "Tisdag  "}, {3, "Onsdag  "},  {4, "Torsdag "},
        {5, "Fredag  "}, {6, "Lördag  "}, {13, "Lördag  "}, {int32Min, "Söndag  "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetWeekDay(c.number), c.expected) << c.number;
        EXPECT_EQ(Utf8Length(GetWeekDay(c.number)), 8u) << c.number;
    }
}

TEST(GetMonthName, SwedishNamesAndJanuaryOutOfRange) {
    const struct {
        std::int32_t number;
        const char* expected;
    } cases[] = {
        {1, "Januari"},   {2, "Februari"}, {5, "Maj"},      {9, "September"},
        {12, "December"}, {0, "Januari"},  {13, "Januari"}, {-5, "Januari"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetMonthName(c.number), c.expected) << c.number;
    }
}

TEST(EEncodeDateTime, DaysSinceDayZero) {
    const struct {
        std::uint16_t y, mo, d, h, mi, s, ms;
        double expected;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 0, 0, 2.0},
        {2018, 1, 1, 0, 0, 0, 0, 43101.0},
        {2024, 1, 30, 12, 0, 0, 0, 45321.5},
        {2024, 1, 30, 6, 0, 0, 0, 45321.25},
        {2030, 12, 31, 0, 0, 0, 0, 47848.0},
        {2024, 2, 29, 0, 0, 0, 0, 45351.0},
        {1899, 12, 29, 6, 0, 0, 0, -1.25},
        {2024, 1, 30, 0, 0, 0, 500, 45321.0 + 500.0 / 86400000.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(EEncodeDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), c.expected)
            << c.y << "-" << c.mo << "-" << c.d;
    }
}

TEST(EEncodeDateTime, DateOrTimeThatDoesNotExist) {
    const struct {
        std::uint16_t y, mo, d, h, mi, s, ms;
    } cases[] = {
        {2024, 2, 30, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0},   {2024, 13, 1, 0, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0, 0},  {2024, 4, 31, 0, 0, 0, 0},   {2024, 1, 0, 0, 0, 0, 0},
        {0, 1, 1, 0, 0, 0, 0},     {2024, 1, 1, 24, 0, 0, 0},   {2024, 1, 1, 0, 60, 0, 0},
        {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(EEncodeDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), std::invalid_argument)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    }
}

TEST(IsoCalendar, WeekdayAndWeekNumber) {
    const struct {
        std::uint16_t y, mo, d;
        int weekday, week;
    } cases[] = {
        {2018, 1, 1, 1, 1},  {2018, 9, 2, 7, 35},  {2024, 1, 30, 2, 5},   {2020, 12, 31, 4, 53},
        {2021, 1, 3, 7, 53}, {2021, 1, 4, 1, 1},   {2024, 12, 30, 1, 1},  {2026, 6, 24, 3, 26},
        {2027, 1, 1, 5, 53}, {2030, 12, 31, 2, 1}, {1899, 12, 29, 5, 52}, {1900, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        // The time of day must not move the date.
        for (const std::uint16_t hour : {0, 23}) {
            const double dt = EEncodeDateTime(c.y, c.mo, c.d, hour, 59, 59, 999);
            EXPECT_EQ(ISODayOfWeek(dt), c.weekday) << c.y << "-" << c.mo << "-" << c.d;
            EXPECT_EQ(ISOWeekOfYear(dt), c.week) << c.y << "-" << c.mo << "-" << c.d;
        }
    }
}

TEST(IsoCalendar, ValueThatIsNoDate) {
    EXPECT_THROW(ISODayOfWeek(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(ISOWeekOfYear(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(ISOWeekOfYear(1e300), std::invalid_argument);
}

}  // namespace

// Texts as a person types them into a time cell or an hours cell.
TEST(TypedTimeText, ReadsWhatWasMeant) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> clock, hours;
    };
    const std::optional<std::int32_t> none;
    const Case cases[] = {
        {"0730", 27000, 25200 + 1080},  // in hours: 07.30, that is 7 h 18 min
        {"7:30", 27000, 27000},
        {"730", 27000, 25200 + 1080},
        {"7.30", 27000, 25200 + 1080},
        {"7,30", 27000, 25200 + 1080},
        {"7 :30", 27000, 27000},
        {"7", 25200, 25200},
        {"07", 25200, 25200},
        {"1630", 59400, 57600 + 1080},
        {"16:30", 59400, 59400},
        {"30:00", 108000, 108000},
        {"7.5", 25200 + 300, 27000},
        {"7,5", 25200 + 300, 27000},
        {"02.50", 7200 + 3000, 9000},
        {"0250", 7200 + 3000, 9000},
        // Hundredths to the nearest minute: the figure shown for 1 h 20 min
        // means 1 h 20 min again.
        {"01.33", 3600 + 1980, 4800},
        {"01.32", 3600 + 1920, 4740},
        {"0.01", 60, 60},
        {"0.125", 7500, 480},
        {"7,999", 25200 + 59940, 28800},
        {"07:75", 29700, 29700},
        {"", 0, 0},
        {"  :  ", 0, 0},
        {"-", 0, 0},
        {"-0:00", 0, 0},
        {"+8", 28800, 28800},
        {"-8:00", none, none},
        {"8-", none, none},
        {"8:00:00", none, none},
        {"kl 8", none, none},
        {"99999999999:00", none, none},
        {"596523:14", 2147483640, 2147483640},
        {"596523:15", none, none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadClockText(c.text), c.clock) << '"' << c.text << '"';
        EXPECT_EQ(ReadHoursText(c.text), c.hours) << '"' << c.text << '"';
    }
}

TEST(TypedTimeText, StoredTimesAreShownWithTheirTrueHours) {
    EXPECT_EQ(EClockStr(0), "00:00");
    EXPECT_EQ(EClockStr(27030), "07:30");
    EXPECT_EQ(EClockStr(86400), "24:00");
    EXPECT_EQ(EClockStr(108000), "30:00");
    EXPECT_EQ(EClockStr(360000), "100:00");
    EXPECT_EQ(EClockStr(133143986145), "36984440:35");
    // What is shown reads back as the same value.
    for (const std::int32_t s : {0, 60, 27000, 86400, 108000, 359940, 2147483580}) {
        EXPECT_EQ(ReadClockText(EClockStr(s)), s) << s;
    }
}

// The one text of decimal hours: hundredths rounded half up from the exact
// seconds, the true hours however many, zero-filled to the width asked.
TEST(TypedTimeText, HoursTextOfASpan) {
    struct Case {
        std::int64_t seconds;
        int width;
        const char* text;
    } const cases[] = {
        {0, 5, "00.00"},
        {0, 0, "0.00"},
        {27000, 5, "07.50"},
        {27000, 0, "7.50"},
        {4800, 5, "01.33"},
        {4740, 5, "01.32"},
        {26400, 0, "7.33"},
        {90000, 5, "25.00"},
        {108000, 0, "30.00"},
        {17, 5, "00.00"},
        {18, 5, "00.01"},
        {-3600, 5, "00.00"},
        {2147483647, 5, "596523.24"},
        {133143986145, 0, "36984440.60"},
    };
    for (const Case& c : cases) EXPECT_EQ(EHoursStr(c.seconds, c.width), c.text) << c.seconds;
    // Every whole minute up to 100 hours reads back as itself, typed as shown.
    for (std::int32_t minutes = 0; minutes <= 6000; ++minutes) {
        EXPECT_EQ(ReadHoursText(EHoursStr(minutes * 60)), minutes * 60) << minutes;
    }
}
