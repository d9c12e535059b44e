#include "monthsummary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "daysplit.h"
#include "etider.h"

namespace {

constexpr std::uint32_t H = 3600;
constexpr std::uint32_t M = 60;

// A person with the default rates and nothing entered.
struct MonthSummaryTest : ::testing::Test {
    std::unique_ptr<TPerson> s = std::make_unique<TPerson>();

    MonthSummaryTest() { SetDefaults(*s, 0); }

    TsaldeklonRec& Day(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
        return DayRec(*s, year, month, day);
    }
    // A worked day, its categories split as the window splits them.
    void Work(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t from,
              std::uint32_t to, std::uint32_t pause) {
        TsaldeklonRec& r = Day(year, month, day);
        r.TimeFrom = from;
        r.TimeTo = to;
        r.Break = pause;
        SplitDay(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), r);
    }
    MonthSummary Sum(std::uint32_t year, std::uint32_t month, bool holidayPay = false,
                     int tax = 30) {
        const auto m = SummarizeMonth(*s, year, month, holidayPay, tax);
        EXPECT_TRUE(m.has_value());
        return m.value_or(MonthSummary{});
    }
};

TEST_F(MonthSummaryTest, EmptyMonthGivesZeroEverywhere) {
    const MonthSummary m = Sum(2018, 9);
    for (const std::string& t : m.pay) EXPECT_EQ(t, "0.00");
    EXPECT_FALSE(m.HasTime());
    for (const SummaryDay& d : m.days) {
        EXPECT_EQ(d.netText, "00.00");
        EXPECT_EQ(d.fromText, "");
        EXPECT_EQ(d.obvardText, "00.00");
        EXPECT_FALSE(d.HasTime());
    }
}

// The worked examples of the month summation, from day records.
TEST_F(MonthSummaryTest, WorkedExamplesOfTheMonthSummation) {
    // Twenty weekdays of 08:00-16:30 with 30 minutes' break in January 2019
    // hold no supplement time.
    int worked = 0;
    for (std::uint32_t d = 1; worked < 20; ++d) {
        if (ISODayOfWeek(EEncodeDateTime(2019, 1, static_cast<std::uint16_t>(d), 0, 0, 0, 0)) >=
                6 ||
            d == 1 || d == 6)
            continue;
        Work(2019, 1, d, 8 * H, 16 * H + 30 * M, 30 * M);
        ++worked;
    }
    struct Case {
        bool holidayPay;
        int tax;
        const char* net;
    } const cases[] = {{false, 30, "15145.76"},
                       {true, 30, "17023.13"},
                       {false, 0, "21636.80"},
                       {false, 99, "216.37"}};
    for (const Case& c : cases) {
        const MonthSummary m = Sum(2019, 1, c.holidayPay, c.tax);
        EXPECT_EQ(m.pay[HoursWorked], "160.00");
        EXPECT_EQ(m.pay[Wage], "21636.80");
        EXPECT_EQ(m.pay[EveningHours], "0.00");
        EXPECT_EQ(m.pay[NetPay], c.net) << c.holidayPay << ' ' << c.tax;
    }
}

TEST_F(MonthSummaryTest, OneDayOfEightHoursWithHolidayPay) {
    Work(2019, 1, 2, 8 * H, 16 * H, 0);
    const MonthSummary m = Sum(2019, 1, true, 30);
    EXPECT_EQ(m.pay[HoursWorked], "8.00");
    EXPECT_EQ(m.pay[Wage], "1081.84");
    EXPECT_EQ(m.pay[NetPay], "851.16");
    EXPECT_TRUE(m.HasTime());
}

TEST_F(MonthSummaryTest, HoursCountInWholeMinutesOfTheShownText) {
    // 7 h 20 min shows 07.33 and counts 7 h 19 min; 20 minutes show 00.33
    // and count 19.
    struct Case {
        std::uint32_t net;
        const char* text;
        std::int32_t counted;
        const char* sum;
    } const cases[] = {{7 * H + 20 * M, "07.33", 7 * H + 19 * M, "7.32"},
                       {20 * M, "00.33", 19 * M, "0.32"},
                       {8 * H, "08.00", 8 * H, "8.00"}};
    for (const Case& c : cases) {
        s = std::make_unique<TPerson>();
        SetDefaults(*s, 0);
        Work(2019, 1, 2, 8 * H, 8 * H + c.net, 0);
        const MonthSummary m = Sum(2019, 1);
        EXPECT_EQ(m.days[1].netText, c.text);
        EXPECT_EQ(m.days[1].countedNet, c.counted);
        EXPECT_EQ(m.days[1].net, static_cast<std::int32_t>(c.net));
        EXPECT_EQ(m.pay[HoursWorked], c.sum);
    }
}

TEST_F(MonthSummaryTest, EveningSupplementAtItsRateNotRaisedByHolidayPay) {
    Day(2019, 1, 2).Obvard = 2 * H;
    for (bool holidayPay : {false, true}) {
        const MonthSummary m = Sum(2019, 1, holidayPay, 30);
        EXPECT_EQ(m.pay[EveningHours], "2.00");
        EXPECT_EQ(m.pay[EveningAmount], "38.80");
        EXPECT_EQ(m.pay[NetPay], "27.16");
    }
}

TEST_F(MonthSummaryTest, OvertimeIsShownAndCountedButNotPaid) {
    Day(2019, 1, 2).Otenkel = 90 * M;
    Day(2019, 1, 3).Otkval = 2 * H;
    const MonthSummary m = Sum(2019, 1);
    for (const std::string& t : m.pay) EXPECT_EQ(t, "0.00");
    EXPECT_EQ(m.days[1].otenkelText, "01.50");
    EXPECT_EQ(m.days[2].otkvalText, "02.00");
    EXPECT_EQ(m.otenkelSeconds, 90 * M);
    EXPECT_EQ(m.otkvalSeconds, 2 * H);
    EXPECT_TRUE(m.HasTime());
}

TEST_F(MonthSummaryTest, DayLineTexts) {
    // Midnight start and a 24:00 end show no time; a day whose end lies
    // before start plus break works nothing but keeps its categories.
    Work(2019, 1, 2, 0, 8 * H, 0);
    Work(2019, 1, 3, 16 * H, 24 * H, 30 * M);
    Work(2019, 1, 4, 22 * H, 2 * H, 0);
    SetShortText(Day(2019, 1, 4).info, "nattpass");
    const MonthSummary m = Sum(2019, 1);
    EXPECT_EQ(m.days[1].fromText, "");
    EXPECT_EQ(m.days[1].toText, "08:00");
    EXPECT_EQ(m.days[2].fromText, "16:00");
    EXPECT_EQ(m.days[2].toText, "");
    EXPECT_EQ(m.days[2].netText, "07.50");
    EXPECT_EQ(m.days[3].netText, "00.00");
    EXPECT_EQ(m.days[3].net, 0);
    EXPECT_EQ(m.days[3].info, "nattpass");
    EXPECT_TRUE(m.days[3].HasTime());
}

TEST_F(MonthSummaryTest, DaysTheMonthLacksAreCarriedAndSummed) {
    // 30 February holds what a damaged file put there: it is summed as the
    // window sums all 31 rows, but it is no day of the month.
    Day(2019, 2, 30).Obhelg = H;
    const MonthSummary m = Sum(2019, 2);
    EXPECT_TRUE(m.days[27].inMonth);
    EXPECT_FALSE(m.days[28].inMonth);
    EXPECT_FALSE(m.days[29].inMonth);
    EXPECT_EQ(m.pay[WeekendHours], "1.00");
    EXPECT_FALSE(m.HasTime());
    EXPECT_TRUE(Sum(2020, 2).days[28].inMonth);
}

TEST_F(MonthSummaryTest, AnyMonthOfTheRecordNotOnlyTheShownOne) {
    Work(2025, 12, 24, 14 * H, 20 * H, 0);
    EXPECT_FALSE(Sum(2018, 9).HasTime());
    const MonthSummary m = Sum(2025, 12);
    EXPECT_EQ(m.year, 2025u);
    EXPECT_EQ(m.month, 12u);
    EXPECT_EQ(m.pay[HoursWorked], "6.00");
    EXPECT_NE(m.pay[MajorHolidayHours], "0.00");
}

TEST_F(MonthSummaryTest, NothingOutsideTheRecordedMonths) {
    struct Case {
        std::uint32_t year, month;
    } const cases[] = {{2017, 12}, {2100, 1}, {2018, 0}, {2018, 13}};
    for (const Case& c : cases)
        EXPECT_FALSE(SummarizeMonth(*s, c.year, c.month, false, 30)) << c.year << '-' << c.month;
    s->Year = 2100;
    EXPECT_FALSE(SummarizeShownMonth(*s, false));
}

// The years after the data file's are summed from the person's later days,
// and a year whose days were never written sums to nothing.
TEST_F(MonthSummaryTest, LaterYearsAreSummedFromTheirOwnDays) {
    struct Case {
        std::uint32_t year, month;
    } const cases[] = {{2031, 1}, {2043, 12}, {2044, 1}, {2099, 12}};
    for (const Case& c : cases) {
        TsaldeklonRec& day = DayRec(*s, c.year, c.month, 5);
        day.TimeFrom = 8 * 3600;
        day.TimeTo = 14 * 3600;
        const auto m = SummarizeMonth(*s, c.year, c.month, false, 30);
        ASSERT_TRUE(m) << c.year;
        EXPECT_EQ(m->pay[HoursWorked], "6.00") << c.year;
        EXPECT_EQ(m->days[4].fromText, "08:00") << c.year;
        // The same month in the data file's years holds nothing of it.
        const auto early = SummarizeMonth(*s, 2018 + (c.year - 2031) % 13, c.month, false, 30);
        EXPECT_EQ(early->pay[HoursWorked], "0.00") << c.year;
    }
    EXPECT_EQ(SummarizeMonth(*s, 2070, 3, false, 30)->pay[HoursWorked], "0.00");
}

// Every figure equals what the window's summation gives for the same month,
// where the window reads its net-time column ("0.00" for a day without
// work): random months of random days.
TEST_F(MonthSummaryTest, EqualsTheSummationOfTheWindowsColumn) {
    std::mt19937 random(20180901);
    for (int round = 0; round < 200; ++round) {
        s = std::make_unique<TPerson>();
        SetDefaults(*s, round % 10);
        s->Year = 2018 + random() % 13;
        s->Month = 1 + random() % 12;
        s->timlon = (random() % 40000) / 100.0;
        s->obvardlon = (random() % 10000) / 100.0;
        std::array<std::string, 31> column;
        for (std::uint32_t d = 1; d <= 31; ++d) {
            TsaldeklonRec& r = Day(s->Year, s->Month, d);
            if (random() % 3 != 0) {
                r.TimeFrom = random() % 86400 / 60 * 60;
                r.TimeTo = random() % 90000 / 60 * 60;
                r.Break = random() % 4 * 900;
                if (d <= static_cast<std::uint32_t>(GetDaysOfMonth(s->Year, s->Month)))
                    SplitDay(s->Year, s->Month, d, r);
            }
            const std::int32_t net = NetTime(r);
            column[d - 1] = net > 0 ? OTimeStr(net) : "0.00";
        }
        const bool holidayPay = random() % 2;
        const int tax = random() % 100;
        const auto m = SummarizeShownMonth(*s, holidayPay);
        ASSERT_TRUE(m);
        const auto window = MonthPay(*s, column, holidayPay, s->taxproc);
        ASSERT_TRUE(window);
        EXPECT_EQ(m->pay, *window) << "round " << round;
        const auto other = SummarizeMonth(*s, s->Year, s->Month, holidayPay, tax);
        EXPECT_EQ(other->pay, *MonthPay(*s, column, holidayPay, tax)) << "round " << round;
    }
}

}  // namespace
