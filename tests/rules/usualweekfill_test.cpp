#include "usualweekfill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "daysplit.h"

namespace {

constexpr std::uint32_t H = 3600, M = 60;

TsaldeklonRec& Day(MonthDays& days, int d) {
    return days[static_cast<std::size_t>(d - 1)];
}
const TsaldeklonRec& Day(const MonthDays& days, int d) {
    return days[static_cast<std::size_t>(d - 1)];
}

// Weekdays 07:00 to 16:00 with half an hour's break, Saturday a night to
// 06:00 the next morning, Sunday nothing.
UsualWeek Week() {
    UsualWeek week{};
    for (int i = 0; i < 5; ++i) week[static_cast<std::size_t>(i)] = UsualDay{7 * H, 16 * H, 30 * M};
    week[5] = UsualDay{22 * H, 6 * H, 0};
    return week;
}

}  // namespace

TEST(FillFromUsualWeek, EmptyDaysTakeTheirWeekdayAndDaysOffOnlyWhenAsked) {
    // May 2018: Tuesday the 1st and Ascension Thursday the 10th are public
    // holidays; Saturday the 5th, Sunday the 6th.
    struct Case {
        bool daysOffToo;
        int filled;
    };
    // 23 weekdays and 4 Saturdays, less the two kept days, less the two
    // holidays unless asked.
    for (const Case c : {Case{false, 23}, Case{true, 25}}) {
        SCOPED_TRACE(c.daysOffToo);
        MonthDays days{};
        SetShortText(Day(days, 2).info, "sjuk");  // a day with a note is not empty
        Day(days, 3).TimeFrom = 9 * H;            // nor one with a start
        Day(days, 3).TimeTo = 12 * H;
        const TsaldeklonRec kept2 = Day(days, 2), kept3 = Day(days, 3);
        EXPECT_EQ(FillFromUsualWeek(days, 2018, 5, Week(), c.daysOffToo), c.filled);
        EXPECT_EQ(std::memcmp(&Day(days, 2), &kept2, sizeof kept2), 0);
        EXPECT_EQ(std::memcmp(&Day(days, 3), &kept3, sizeof kept3), 0);
        EXPECT_EQ(Day(days, 4).TimeFrom, 7 * H);
        EXPECT_EQ(Day(days, 4).TimeTo, 16 * H);
        EXPECT_EQ(Day(days, 4).Break, 30 * M);
        EXPECT_EQ(Day(days, 5).TimeTo, 30 * H);  // Saturday's night ends the next morning
        EXPECT_GT(Day(days, 5).Obhelg, 0u);
        EXPECT_EQ(Day(days, 6).TimeFrom, 0u);  // Sunday has no usual day
        EXPECT_EQ(Day(days, 1).TimeFrom, c.daysOffToo ? 7 * H : 0u);
        EXPECT_EQ(Day(days, 10).TimeFrom, c.daysOffToo ? 7 * H : 0u);
        if (c.daysOffToo) {
            EXPECT_GT(Day(days, 10).Obstorhelg + Day(days, 10).Obhelg, 0u);
        }
        for (int d = 1; d <= 31; ++d) {
            TsaldeklonRec split = Day(days, d);
            SplitDay(2018, 5, d, split);
            EXPECT_EQ(std::memcmp(&split, &Day(days, d), sizeof split), 0) << d;
        }
    }
}

TEST(FillFromUsualWeek, MajorHolidayDaysAreDaysOff) {
    EXPECT_TRUE(IsDayOff(2018, 6, 22));    // Midsummer Eve
    EXPECT_TRUE(IsDayOff(2018, 12, 24));   // Christmas Eve
    EXPECT_TRUE(IsDayOff(2018, 12, 25));   // Christmas Day
    EXPECT_FALSE(IsDayOff(2018, 12, 23));  // a Sunday before Christmas
    EXPECT_FALSE(IsDayOff(2018, 6, 21));
    EXPECT_FALSE(IsDayOff(2018, 2, 30));  // no such day
    MonthDays days{};
    FillFromUsualWeek(days, 2018, 6, Week(), false);
    EXPECT_EQ(Day(days, 21).TimeFrom, 7 * H);
    EXPECT_EQ(Day(days, 22).TimeFrom, 0u);
    EXPECT_EQ(Day(days, 23).TimeFrom, 0u);  // Midsummer Day, a Saturday
}

TEST(CopyWeekBefore, TheWeekBeforesDaysComeAcrossAlsoFromTheMonthBefore) {
    // The week of Wednesday 9 May 2018 runs from Monday the 7th; the week
    // before from Monday 30 April.
    MonthDays april{}, may{};
    Day(april, 30).TimeFrom = 8 * H;
    Day(april, 30).TimeTo = 17 * H;
    Day(april, 30).Otenkel = 90 * M;
    Day(may, 4).TimeFrom = 22 * H;  // Friday night
    Day(may, 4).TimeTo = 30 * H;
    Day(may, 4).Break = 15 * M;
    SetShortText(Day(may, 4).info, "natt");
    Day(may, 8).TimeFrom = 10 * H;  // overwritten by Tuesday 1 May, empty
    Day(may, 8).TimeTo = 11 * H;
    SetShortText(Day(may, 9).info, "kurs");
    const MonthDays before = may;
    EXPECT_EQ(CopyWeekBefore(may, 2018, 5, 9, april), 7);
    EXPECT_EQ(Day(may, 7).TimeFrom, 8 * H);
    EXPECT_EQ(Day(may, 7).TimeTo, 17 * H);
    EXPECT_EQ(Day(may, 7).Otenkel, 90 * M);
    EXPECT_EQ(Day(may, 8).TimeFrom, 0u);
    EXPECT_EQ(Day(may, 8).TimeTo, 0u);
    EXPECT_EQ(Day(may, 11).TimeTo, 30 * H);
    EXPECT_EQ(Day(may, 11).Break, 15 * M);
    EXPECT_EQ(ShortText(Day(may, 11).info), "");  // notes stay where they are
    EXPECT_EQ(ShortText(Day(may, 9).info), "kurs");
    for (int d : {1, 2, 3, 4, 5, 6, 14, 31}) {
        EXPECT_EQ(std::memcmp(&Day(may, d), &Day(before, d), sizeof before[0]), 0) << d;
    }
    // A week that begins in the month before changes only this month's days.
    Day(may, 25).TimeFrom = 6 * H;
    Day(may, 25).TimeTo = 14 * H;
    MonthDays june{};
    EXPECT_EQ(CopyWeekBefore(june, 2018, 6, 1, may), 3);  // Friday 1 to Sunday 3 June
    EXPECT_EQ(Day(june, 1).TimeFrom, 6 * H);              // from Friday 25 May
    EXPECT_EQ(Day(june, 1).TimeTo, 14 * H);
}
