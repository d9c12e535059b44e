#include "monthsummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "daysplit.h"
#include "esmall.h"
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
        PayTerms terms = PayTermsOf(*s, holidayPay);
        terms.taxPercent = tax;
        const auto m = SummarizeMonth(*s, year, month, terms);
        EXPECT_TRUE(m.has_value());
        return m.value_or(MonthSummary{});
    }
};

// Amounts as the window shows them.
std::string Kronor(const std::optional<std::int64_t>& ore) {
    return ore ? KronorStr(*ore) : "-";
}

TEST_F(MonthSummaryTest, EmptyMonthGivesZeroEverywhere) {
    const MonthSummary m = Sum(2018, 9);
    EXPECT_EQ(m.hours.net, 0);
    for (const SummaryCategory& c : m.categories) EXPECT_EQ(c.seconds, 0);
    for (const std::int64_t v : m.hours.overtime) EXPECT_EQ(v, 0);
    EXPECT_EQ(m.wage, 0);
    for (const SummaryCategory& c : m.categories) EXPECT_EQ(c.ore, 0);
    EXPECT_EQ(m.holidayPay, 0);
    EXPECT_EQ(m.gross, 0);
    EXPECT_EQ(m.tax, 0);
    EXPECT_EQ(m.net, 0);
    EXPECT_FALSE(m.HasTime());
    for (const SummaryDay& d : m.days) EXPECT_FALSE(d.HasTime());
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
        EXPECT_EQ(EHoursStr(m.hours.net, 0), "160.00");
        EXPECT_EQ(Kronor(m.wage), "21636.80");
        EXPECT_EQ(m.categories[0].seconds, 0);
        EXPECT_EQ(Kronor(m.net), c.net) << c.holidayPay << ' ' << c.tax;
    }
}

TEST_F(MonthSummaryTest, OneDayOfEightHoursWithHolidayPay) {
    Work(2019, 1, 2, 8 * H, 16 * H, 0);
    const MonthSummary m = Sum(2019, 1, true, 30);
    EXPECT_EQ(m.hours.net, 8 * H);
    EXPECT_EQ(Kronor(m.wage), "1081.84");
    // 1081.84 x 0.1239536 = 134.0980, and the gross 1081.84 x 1.1239536 =
    // 1215.9380; the net is 70 % of the exact gross, 851.1566, and the tax
    // what the gross less the net leaves.
    EXPECT_EQ(Kronor(m.holidayPay), "134.10");
    EXPECT_EQ(Kronor(m.gross), "1215.94");
    EXPECT_EQ(Kronor(m.net), "851.16");
    EXPECT_EQ(Kronor(m.tax), "364.78");
    EXPECT_TRUE(m.HasTime());
}

// Days count their exact seconds: 7 h 20 min is 7.33 hours, and so many
// such days are as many times 7 h 20 min.
TEST_F(MonthSummaryTest, HoursSumTheExactSecondsOfTheDays) {
    struct Case {
        std::uint32_t net;
        int days;
        const char* sum;
        const char* wage;  // at 135.23
    } const cases[] = {{7 * H + 20 * M, 1, "7.33", "991.69"},
                       {7 * H + 20 * M, 2, "14.67", "1983.37"},
                       {7 * H + 20 * M, 30, "220.00", "29750.60"},
                       {20 * M, 1, "0.33", "45.08"},
                       {25 * H, 1, "25.00", "3380.75"}};
    for (const Case& c : cases) {
        s = std::make_unique<TPerson>();
        SetDefaults(*s, 0);
        for (int d = 1; d <= c.days; ++d) {
            TsaldeklonRec& r = Day(2018, 1, static_cast<std::uint32_t>(d));
            r.TimeFrom = H;
            r.TimeTo = H + c.net;
        }
        const MonthSummary m = Sum(2018, 1);
        EXPECT_EQ(m.days[0].net, static_cast<std::int64_t>(c.net));
        EXPECT_EQ(EHoursStr(m.hours.net, 0), c.sum) << c.net << " x " << c.days;
        EXPECT_EQ(Kronor(m.wage), c.wage) << c.net << " x " << c.days;
    }
}

TEST_F(MonthSummaryTest, EveningSupplementAtItsRateNotRaisedByHolidayPay) {
    Day(2019, 1, 2).Obvard = 2 * H;
    for (bool holidayPay : {false, true}) {
        const MonthSummary m = Sum(2019, 1, holidayPay, 30);
        EXPECT_EQ(m.categories[0].seconds, 2 * H);
        EXPECT_EQ(Kronor(m.categories[0].ore), "38.80");
        EXPECT_EQ(Kronor(m.net), "27.16");
    }
}

// Each amount is worked out exactly and rounded once, half an öre up: a
// half öre that binary floating point would put just below goes up, and the
// net pay is rounded from the exact amounts, not from the rounded ones.
TEST_F(MonthSummaryTest, EachAmountIsRoundedOnceHalfAnOreUp) {
    struct Case {
        const char* what;
        double rate;
        std::uint32_t seconds;
        int tax;
        const char* amount;
        const char* net;
    } const cases[] = {
        {"half an hour at 19.41 is 9.705", 19.41, 30 * M, 0, "9.71", "9.71"},
        {"negative: away from zero", -19.41, 30 * M, 0, "-9.71", "-9.71"},
        {"a second at 18 kr is half an öre", 18, 1, 0, "0.01", "0.01"},
        {"a rate typed with six decimals", 0.123456, 10000 * H, 0, "1234.56", "1234.56"},
        {"tax on the exact amount", 19.41, 30 * M, 30, "9.71", "6.79"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s = std::make_unique<TPerson>();
        SetDefaults(*s, 0);
        s->obvardlon = c.rate;
        Day(2019, 1, 2).Obvard = c.seconds;
        const MonthSummary m = Sum(2019, 1, false, c.tax);
        EXPECT_EQ(Kronor(m.categories[0].ore), c.amount);
        EXPECT_EQ(Kronor(m.net), c.net);
    }
    // Two halves of an öre: each amount shows 0.01, the net pays the exact
    // sum of both, one öre.
    s->obvardlon = s->obnattlon = 18;
    Day(2019, 1, 2).Obvard = 1;
    Day(2019, 1, 2).Obvardnatt = 1;
    const MonthSummary m = Sum(2019, 1, false, 0);
    EXPECT_EQ(Kronor(m.categories[0].ore), "0.01");
    EXPECT_EQ(Kronor(m.categories[1].ore), "0.01");
    EXPECT_EQ(Kronor(m.net), "0.01");
}

TEST_F(MonthSummaryTest, RateThatCannotBePaidLeavesItsAmountAndTheNetOut) {
    Work(2019, 1, 2, 16 * H, 20 * H, 0);
    for (const double rate : {std::numeric_limits<double>::quiet_NaN(), 2e6, -1e300}) {
        SCOPED_TRACE(rate);
        s->obvardlon = rate;
        const MonthSummary m = Sum(2019, 1);
        EXPECT_EQ(Kronor(m.wage), "540.92");
        EXPECT_FALSE(m.categories[0].ore);
        EXPECT_EQ(Kronor(m.categories[1].ore), "0.00");
        EXPECT_FALSE(m.net);
    }
    // The largest rate that is paid, on 31 days of the largest stored time.
    s->timlon = MaxRate;
    for (std::uint32_t d = 1; d <= 31; ++d) {
        Day(2019, 1, d).TimeFrom = 0;
        Day(2019, 1, d).TimeTo = 4294967295u;
    }
    s->obvardlon = 1;
    const MonthSummary m = Sum(2019, 1, true, 0);
    EXPECT_EQ(Kronor(m.wage), "36984440595833.33");
    EXPECT_TRUE(m.net);
}

TEST_F(MonthSummaryTest, OvertimeIsSummedAsHoursButNotPaid) {
    Day(2019, 1, 2).Otenkel = 90 * M;
    Day(2019, 1, 3).Otkval = 2 * H;
    Day(2019, 1, 4).Otkval = 20 * M;
    const MonthSummary m = Sum(2019, 1);
    EXPECT_EQ(m.days[1].overtime[0], 90 * M);
    EXPECT_EQ(m.days[2].overtime[1], 2 * H);
    EXPECT_EQ(EHoursStr(m.hours.overtime[0], 0), "1.50");
    EXPECT_EQ(EHoursStr(m.hours.overtime[1], 0), "2.33");
    EXPECT_EQ(m.wage, 0);
    EXPECT_EQ(m.net, 0);
    EXPECT_TRUE(m.HasTime());
}

TEST_F(MonthSummaryTest, DayLines) {
    // A day whose end lies before start plus break works nothing but keeps
    // its categories; a night shift's end passes 24:00.
    Work(2019, 1, 2, 0, 8 * H, 0);
    Work(2019, 1, 3, 16 * H, 24 * H, 30 * M);
    Work(2019, 1, 4, 22 * H, 2 * H, 0);
    Work(2019, 1, 7, 22 * H, 30 * H, 0);
    SetShortText(Day(2019, 1, 4).info, "nattpass");
    const MonthSummary m = Sum(2019, 1);
    EXPECT_EQ(m.days[1].timeFrom, 0u);
    EXPECT_EQ(m.days[1].timeTo, 8 * H);
    EXPECT_EQ(m.days[2].net, 7 * H + 30 * M);
    EXPECT_EQ(m.days[3].net, 0);
    EXPECT_EQ(m.days[3].info, "nattpass");
    EXPECT_TRUE(m.days[3].HasTime());
    EXPECT_EQ(m.days[6].timeTo, 30 * H);
    EXPECT_EQ(m.days[6].net, 8 * H);
    EXPECT_EQ(m.days[6].categories[1], 8 * H);  // the night, in the order of Categories
}

TEST_F(MonthSummaryTest, DaysTheMonthLacksAreCarriedAndSummed) {
    // 30 February holds what a damaged file put there: it is summed as all
    // 31 slots are, but it is no day of the month.
    Day(2019, 2, 30).Obhelg = H;
    const MonthSummary m = Sum(2019, 2);
    EXPECT_TRUE(m.days[27].inMonth);
    EXPECT_FALSE(m.days[28].inMonth);
    EXPECT_FALSE(m.days[29].inMonth);
    EXPECT_EQ(m.categories[2].seconds, H);
    EXPECT_FALSE(m.HasTime());
    EXPECT_TRUE(Sum(2020, 2).days[28].inMonth);
}

TEST_F(MonthSummaryTest, AnyMonthOfTheRecordNotOnlyTheShownOne) {
    Work(2025, 12, 24, 14 * H, 20 * H, 0);
    EXPECT_FALSE(Sum(2018, 9).HasTime());
    const MonthSummary m = Sum(2025, 12);
    EXPECT_EQ(m.year, 2025u);
    EXPECT_EQ(m.month, 12u);
    EXPECT_EQ(m.hours.net, 6 * H);
    EXPECT_GT(m.categories[3].seconds, 0);
}

TEST_F(MonthSummaryTest, NothingOutsideTheRecordedMonths) {
    struct Case {
        std::uint32_t year, month;
    } const cases[] = {
        {SupportedYearFirst - 1, 12}, {SupportedYearLast + 1, 1}, {2018, 0}, {2018, 13}};
    for (const Case& c : cases) {
        EXPECT_FALSE(SummarizeMonth(*s, c.year, c.month, PayTermsOf(*s, false)))
            << c.year << '-' << c.month;
    }
    s->Year = SupportedYearLast + 1;
    EXPECT_FALSE(SummarizeShownMonth(*s, false));
}

// The years after the data file's are summed from the person's later days,
// and a year whose days were never written sums to nothing.
TEST_F(MonthSummaryTest, LaterYearsAreSummedFromTheirOwnDays) {
    struct Case {
        std::uint32_t year, month;
    } const cases[] = {{2031, 1}, {2043, 12}, {2044, 1}, {2099, 12}};
    for (const Case& c : cases) {
        Work(c.year, c.month, 5, 8 * H, 14 * H, 0);
        const MonthSummary m = Sum(c.year, c.month);
        EXPECT_EQ(EHoursStr(m.hours.net, 0), "6.00") << c.year;
        EXPECT_EQ(m.days[4].timeFrom, 8 * H) << c.year;
        EXPECT_EQ(Kronor(m.wage), "811.38") << c.year;
        // The same month in the data file's years holds nothing of it.
        EXPECT_EQ(Sum(2018 + (c.year - 2031) % 13, c.month).hours.net, 0) << c.year;
    }
    EXPECT_EQ(Sum(2070, 3).hours.net, 0);
}

// The largest values a damaged file can hold are summed without overflow.
TEST_F(MonthSummaryTest, LargestStoredValuesAreSummedExactly) {
    for (std::uint32_t d = 1; d <= 31; ++d) {
        TsaldeklonRec& r = Day(2019, 1, d);
        r.TimeTo = r.Otenkel = r.Obstorhelg = 4294967295u;
    }
    const MonthSummary m = Sum(2019, 1, true, 30);
    const std::int64_t sum = 31 * std::int64_t{4294967295u};
    EXPECT_EQ(m.hours.net, sum);
    EXPECT_EQ(m.hours.overtime[0], sum);
    EXPECT_EQ(m.categories[3].seconds, sum);
    EXPECT_EQ(EHoursStr(m.hours.net, 0), "36984440.60");
}

}  // namespace
