#include "monthpay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t H = 3600;

// A person with the default rates, showing January 2018, with no day
// entered; the grid's net-time column as it shows an empty month.
struct MonthPayTest : ::testing::Test {
    std::unique_ptr<TSaldek> s = std::make_unique<TSaldek>();
    std::array<std::string, 31> hours;

    MonthPayTest() {
        s->Year = 2018;
        s->Month = 1;
        s->timlon = 135.23;
        s->obvardlon = 19.4;
        s->obnattlon = 39.5;
        s->obhelglon = 48.3;
        s->obstorhelglon = 124.24;
        hours.fill("0.00");
    }

    TsaldeklonRec& Day(int day) { return s->tt[s->Year - TYearMin][s->Month - 1][day - 1]; }

    MonthPayTexts Sum(bool holidayPay, int taxPercent) {
        const std::optional<MonthPayTexts> r = MonthPay(*s, hours, holidayPay, taxPercent);
        EXPECT_TRUE(r.has_value());
        return r.value_or(MonthPayTexts{});
    }
};

MonthPayTexts AllZero() {
    MonthPayTexts t;
    t.fill("0.00");
    return t;
}

TEST_F(MonthPayTest, EmptyMonthGivesZeroEverywhere) {
    EXPECT_EQ(Sum(false, 30), AllZero());
    EXPECT_EQ(Sum(true, 30), AllZero());
}

TEST_F(MonthPayTest, TwentyDaysOfEightHours) {
    for (int d = 1; d <= 20; ++d) hours[d - 1] = "08.00";

    struct Case {
        bool holidayPay;
        const char* net;
    } const cases[] = {{false, "15145.76"}, {true, "17023.13"}};
    for (const Case& c : cases) {
        const MonthPayTexts t = Sum(c.holidayPay, 30);
        EXPECT_EQ(t[HoursWorked], "160.00");
        EXPECT_EQ(t[Wage], "21636.80") << "the wage field never includes holiday pay";
        EXPECT_EQ(t[NetPay], c.net) << "holiday pay " << c.holidayPay;
    }
}

TEST_F(MonthPayTest, OneDayOfEightHoursWithHolidayPay) {
    hours[9] = "08.00";
    const MonthPayTexts t = Sum(true, 30);
    EXPECT_EQ(t[HoursWorked], "8.00");
    EXPECT_EQ(t[Wage], "1081.84");
    EXPECT_EQ(t[NetPay], "851.16");
}

// A day shown as 07.33 reads back as 7 h 19 min.
TEST_F(MonthPayTest, HoursCountInWholeMinutesOfTheShownText) {
    hours[0] = "07.33";
    EXPECT_EQ(Sum(false, 30)[HoursWorked], "7.32");
}

// Texts without digits count as nothing; the last day row counts too.
TEST_F(MonthPayTest, HourTextsAsTheGridHoldsThem) {
    hours[0] = "";
    hours[1] = "-.--";
    hours[2] = "xyz";
    hours[30] = "01.50";
    EXPECT_EQ(Sum(false, 0)[HoursWorked], "1.50");
}

TEST_F(MonthPayTest, EveningSupplementIsNotRaisedByHolidayPay) {
    Day(3).Obvard = 2 * H;
    for (bool holidayPay : {false, true}) {
        const MonthPayTexts t = Sum(holidayPay, 30);
        EXPECT_EQ(t[EveningHours], "2.00");
        EXPECT_EQ(t[EveningAmount], "38.80");
        EXPECT_EQ(t[NetPay], "27.16") << "holiday pay " << holidayPay;
    }

    hours[3] = "08.00";
    EXPECT_EQ(Sum(false, 30)[NetPay], "784.45");  // (1081.84 + 38.80) * 0.70
    EXPECT_EQ(Sum(true, 30)[NetPay], "878.32");   // (1081.84 * 1.1239536 + 38.80) * 0.70
}

TEST_F(MonthPayTest, TaxPercentAtItsEnds) {
    hours[3] = "08.00";
    Day(3).Obvard = 2 * H;
    struct Case {
        int percent;
        const char* net;
    } const cases[] = {
        {0, "1120.64"},  // the gross
        {99, "11.21"},   // a hundredth of it
        {30, "784.45"},
        {50, "560.32"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sum(false, c.percent)[NetPay], c.net) << c.percent;
}

// Each category goes to its own hours and amount fields at its own rate.
TEST_F(MonthPayTest, EachSupplementAtItsRate) {
    Day(1).Obvard = H;
    Day(2).Obvard = H;
    Day(5).Obvardnatt = 3 * H;
    Day(6).Obhelg = H + H / 2;
    Day(25).Obstorhelg = H / 2;
    const MonthPayTexts t = Sum(false, 30);
    EXPECT_EQ(t[HoursWorked], "0.00");
    EXPECT_EQ(t[EveningHours], "2.00");
    EXPECT_EQ(t[NightHours], "3.00");
    EXPECT_EQ(t[WeekendHours], "1.50");
    EXPECT_EQ(t[MajorHolidayHours], "0.50");
    EXPECT_EQ(t[Wage], "0.00");
    EXPECT_EQ(t[EveningAmount], "38.80");
    EXPECT_EQ(t[NightAmount], "118.50");
    EXPECT_EQ(t[WeekendAmount], "72.45");
    EXPECT_EQ(t[MajorHolidayAmount], "62.12");
    EXPECT_EQ(t[NetPay], "204.31");
}

TEST_F(MonthPayTest, OvertimeAloneChangesNothing) {
    for (int d = 1; d <= 31; ++d) {
        Day(d).Otenkel = 2 * H;
        Day(d).Otkval = 3 * H;
    }
    EXPECT_EQ(Sum(true, 30), AllZero());
}

// Only the shown month's records count; in February the record slots of
// days 29 to 31 count too, as they are.
TEST_F(MonthPayTest, ReadsTheShownMonthOnly) {
    s->Month = 2;
    s->tt[0][0][0].Obvard = 10 * H;  // January 2018
    s->tt[0][2][0].Obvard = 10 * H;  // March 2018
    s->tt[1][1][0].Obvard = 10 * H;  // February 2019
    Day(1).Obvard = H;
    Day(30).Obvard = H;
    EXPECT_EQ(Sum(false, 30)[EveningHours], "2.00");
}

// Values only a damaged file can hold are summed without wrapping.
TEST_F(MonthPayTest, LargestStoredValuesDoNotWrap) {
    for (int d = 1; d <= 31; ++d) Day(d).Obvard = std::numeric_limits<std::uint32_t>::max();
    EXPECT_EQ(Sum(false, 30)[EveningHours], "36984440.60");
}

TEST_F(MonthPayTest, NothingOutsideTheRecordedMonths) {
    hours[0] = "08.00";
    struct Case {
        std::uint32_t year, month;
    } const cases[] = {{2031, 1}, {2017, 12}, {2018, 0}, {2018, 13}, {0, 0}, {4294967295u, 1}};
    for (const Case& c : cases) {
        s->Year = c.year;
        s->Month = c.month;
        EXPECT_FALSE(MonthPay(*s, hours, false, 30).has_value()) << c.year << '-' << c.month;
    }
    for (std::uint32_t year : {2018u, 2030u}) {
        s->Year = year;
        s->Month = 12;
        EXPECT_TRUE(MonthPay(*s, hours, false, 30).has_value()) << year;
    }
}

}  // namespace
