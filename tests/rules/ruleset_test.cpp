// The rule-set split on hand-made rule sets: instead and on top, a
// category within another, the cut at midnight, night shifts, the month
// rounding and the rates. The presets themselves are tested through their
// files in tests/agreements.

#include "ruleset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "daytraits.h"
#include "holidays.h"

namespace {

constexpr std::int32_t H = 3600;
constexpr std::int32_t M = 60;

constexpr DayTraits everyDay = TraitBit(DayTrait::Monday) | TraitBit(DayTrait::Tuesday) |
                               TraitBit(DayTrait::Wednesday) | TraitBit(DayTrait::Thursday) |
                               TraitBit(DayTrait::Friday) | TraitBit(DayTrait::Saturday) |
                               TraitBit(DayTrait::Sunday);

RuleWindow Window(DayTraits days, std::int32_t from, std::int32_t to,
                  WindowEnd end = WindowEnd::SameDay) {
    RuleWindow w;
    w.days = days;
    w.from = from;
    w.to = to;
    w.end = end;
    return w;
}

RuleCategory Cat(std::string code, std::vector<RuleWindow> windows, int rank,
                 CategoryPay pay = CategoryPay::Instead, int within = -1) {
    RuleCategory c;
    c.code = code;
    c.caption = code;
    c.rate = {Rate::Kind::Kronor, 1000};
    c.windows = std::move(windows);
    c.rank = rank;
    c.pay = pay;
    c.within = within;
    return c;
}

// Evening 18-24 (rank 1), a better 20-22 inside it (rank 2), a 21-23 extra
// on top, and nights 22-02 that count only within the evening (rank 3).
RuleSet EveningSet() {
    RuleSet r;
    r.id = "test";
    r.categories = {
        Cat("X", {Window(everyDay, 18 * H, 24 * H)}, 1),
        Cat("Y", {Window(everyDay, 20 * H, 22 * H)}, 2),
        Cat("Z", {Window(everyDay, 21 * H, 23 * H)}, 0, CategoryPay::OnTop),
        Cat("N", {Window(everyDay, 22 * H, 2 * H, WindowEnd::NextDay)}, 3, CategoryPay::Instead, 0),
    };
    return r;
}

// Saturdays whole, Fridays from 19:00 until 07:00 on the first weekday
// after, and public holidays whole.
RuleSet WeekendSet() {
    RuleSet r;
    r.id = "weekend";
    r.categories = {
        Cat("S", {Window(TraitBit(DayTrait::Saturday), 0, 24 * H)}, 1),
        Cat("F", {Window(TraitBit(DayTrait::Friday), 19 * H, 7 * H, WindowEnd::FirstWeekdayAfter)},
            2, CategoryPay::OnTop),
        Cat("P", {Window(TraitBit(DayTrait::PublicHoliday), 0, 24 * H)}, 3, CategoryPay::OnTop),
    };
    return r;
}

struct SplitCase {
    const char* what;
    RuleSet (*rules)();
    int year, month, day;
    std::int32_t from, to, brk;
    std::int64_t net;
    std::vector<std::int64_t> seconds;  // per category, in order
};

TEST(SplitByRules, Cases) {
    const SplitCase cases[] = {
        {"instead by rank, on top beside",
         EveningSet,
         2025,
         3,
         5,
         17 * H,
         23 * H + 30 * M,
         0,
         6 * H + 30 * M,
         {2 * H, 2 * H, 2 * H, 1 * H + 30 * M}},
        // The break of 21:00-01:00 lies 22:45-23:15: N (22-24) loses all of
        // it, Z (21-23) its first quarter.
        {"a night category only within the evening",
         EveningSet,
         2025,
         3,
         5,
         21 * H,
         1 * H,
         30 * M,
         3 * H + 30 * M,
         {0, 1 * H, 1 * H + 45 * M, 1 * H + 30 * M}},
        {"an end past 24:00 is the same night",
         EveningSet,
         2025,
         3,
         5,
         21 * H,
         25 * H,
         30 * M,
         3 * H + 30 * M,
         {0, 1 * H, 1 * H + 45 * M, 1 * H + 30 * M}},
        // 18:00-22:00 with an hour's break: the break lies 19:30-20:30.
        {"the break lies in the middle and earns nothing",
         EveningSet,
         2025,
         3,
         5,
         18 * H,
         22 * H,
         1 * H,
         3 * H,
         {1 * H + 30 * M, 1 * H + 30 * M, 1 * H, 0}},
        {"window edges: start on one, end on another",
         EveningSet,
         2025,
         3,
         5,
         20 * H,
         22 * H,
         0,
         2 * H,
         {0, 2 * H, 1 * H, 0}},
        {"seconds are kept",
         EveningSet,
         2025,
         3,
         5,
         19 * H + 59 * M + 59,
         20 * H + 1,
         0,
         2,
         {1, 1, 0, 0}},
        {"nothing worked", EveningSet, 2025, 3, 5, 0, 0, 0, 0, {0, 0, 0, 0}},
        {"start equals end: nothing worked",
         EveningSet,
         2025,
         3,
         5,
         19 * H,
         19 * H,
         30 * M,
         -30 * M,
         {0, 0, 0, 0}},
        {"an end of 00:00 is no end", EveningSet, 2025, 3, 5, 21 * H, 0, 0, -21 * H, {0, 0, 0, 0}},
        {"an end of 24:00 is midnight",
         EveningSet,
         2025,
         3,
         5,
         21 * H,
         24 * H,
         0,
         3 * H,
         {0, 1 * H, 2 * H, 2 * H}},
        {"a break longer than the work leaves nothing",
         EveningSet,
         2025,
         3,
         5,
         19 * H,
         20 * H,
         2 * H,
         -1 * H,
         {0, 0, 0, 0}},
        {"Friday night into Saturday: cut at midnight",
         WeekendSet,
         2025,
         3,
         7,
         22 * H,
         6 * H,
         0,
         8 * H,
         {6 * H, 8 * H, 0}},
        {"Sunday night: the Friday window lasts until Monday 07:00",
         WeekendSet,
         2025,
         3,
         9,
         22 * H,
         8 * H,
         0,
         10 * H,
         {0, 9 * H, 0}},
        {"Easter: Friday's window runs to Tuesday 07:00",
         WeekendSet,
         2025,
         4,
         21,
         5 * H,
         31 * H,
         0,
         26 * H,
         {0, 26 * H, 19 * H}},
        {"New Year's Eve into New Year's Day, across the year end",
         WeekendSet,
         2025,
         12,
         31,
         20 * H,
         4 * H,
         0,
         8 * H,
         {0, 0, 4 * H}},
        {"across a month end into All Saints' Day",
         WeekendSet,
         2025,
         10,
         31,
         23 * H,
         26 * H,
         0,
         3 * H,
         {2 * H, 3 * H, 2 * H}},
        {"start past midnight (25:00) is the next day's",
         WeekendSet,
         2025,
         3,
         7,
         25 * H,
         27 * H,
         0,
         2 * H,
         {2 * H, 2 * H, 0}},
        {"end beyond 99:99 is held to 99:99",
         WeekendSet,
         2025,
         3,
         7,
         96 * H,
         999999999,
         0,
         362340 - 96 * H,
         {0, 0, 0}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RuleSet rules = c.rules();
        const RuleSplit r = SplitByRules(rules, c.year, c.month, c.day, c.from, c.to, c.brk);
        EXPECT_EQ(r.net, c.net);
        ASSERT_EQ(r.count, c.seconds.size());
        EXPECT_EQ(r.assigned, (1u << r.count) - 1);
        for (std::size_t i = 0; i < r.count; ++i)
            EXPECT_EQ(r.seconds[i], c.seconds[i]) << rules.categories[i].code;
    }
}

// A category that excepts a kind of day, and one for the day before a kind.
TEST(SplitByRules, ExceptAndDayBefore) {
    RuleSet r;
    r.id = "except";
    RuleWindow weekdayEvening = Window(everyDay, 18 * H, 22 * H);
    weekdayEvening.exceptDays = TraitBit(DayTrait::PublicHoliday);
    RuleWindow eveNight = Window(0, 22 * H, 6 * H, WindowEnd::NextDay);
    eveNight.daysBefore = TraitBit(DayTrait::PublicHoliday);
    r.categories = {Cat("E", {weekdayEvening}, 1), Cat("V", {eveNight}, 2)};

    struct Case {
        int month, day;
        std::int64_t evening, eveNight;
    } const cases[] = {
        {5, 28, 4 * H, 8 * H},  // Wednesday before Ascension Day
        {5, 29, 0, 0},          // Ascension Day itself
        {5, 30, 4 * H, 0},      // the Friday after
    };
    for (const Case& c : cases) {
        const RuleSplit s = SplitByRules(r, 2025, c.month, c.day, 18 * H, 6 * H, 0);
        EXPECT_EQ(s.seconds[0], c.evening) << c.month << '-' << c.day;
        EXPECT_EQ(s.seconds[1], c.eveNight) << c.month << '-' << c.day;
    }
}

// The weekday nearest before a day: a weekday with no weekday between it
// and that day, which may be a week-end away.
TEST(SplitByRules, WeekdayNearestBefore) {
    RuleSet r;
    r.id = "nearest";
    RuleWindow w = Window(0, 16 * H, 24 * H);
    w.weekdayBefore = HolidayTrait(Holiday::MayDay) | HolidayTrait(Holiday::NationalDay);
    r.categories = {Cat("V", {w}, 1)};
    struct Case {
        int year, month, day;
        std::int64_t seconds;
    } const cases[] = {
        {2028, 4, 28, 8 * H},  // Friday; May Day on Monday
        {2028, 4, 27, 0},      // the Thursday before it
        {2028, 4, 29, 0},      // Saturday: no weekday
        {2027, 6, 4, 8 * H},   // Friday; the National Day on Sunday
        {2026, 4, 30, 8 * H},  // Thursday; May Day on Friday
        {2026, 6, 5, 8 * H},   // Friday; the National Day on Saturday
        {2026, 6, 4, 0},
    };
    for (const Case& c : cases) {
        const RuleSplit s = SplitByRules(r, c.year, c.month, c.day, 16 * H, 24 * H, 0);
        EXPECT_EQ(s.seconds[0], c.seconds) << c.year << '-' << c.month << '-' << c.day;
    }
}

// Where the break lies. In the middle: its span earns nothing, for the
// categories paid on top as well. On the least paid minutes: first those that
// earn nothing, then the lowest rank upwards, and within a rank those with
// the fewest on top.
TEST(SplitByRules, TheBreakEarnsNothing) {
    // X 18-24 rank 1, Y 20-22 rank 2, Z 21-23 on top, N 22-02 within X rank 3.
    const auto evening = [](BreakPlacement placement) {
        RuleSet r = EveningSet();
        r.breakPlacement = placement;
        return r;
    };
    struct Case {
        const char* what;
        BreakPlacement placement;
        std::int32_t from, to, brk;
        std::vector<std::int64_t> seconds;  // X, Y, Z, N
    } const cases[] = {
        // 16:00-24:00, an hour: 19:30-20:30 is 30 min of X and 30 of Y.
        {"in the middle",
         BreakPlacement::Centred,
         16 * H,
         24 * H,
         H,
         {1 * H + 30 * M, 1 * H + 30 * M, 2 * H, 2 * H}},
        // 21:00-23:00, 20 min: 21:50-22:10, 10 min of Y, 10 of N, 20 of Z.
        {"in the middle, also on top",
         BreakPlacement::Centred,
         21 * H,
         23 * H,
         20 * M,
         {0, 50 * M, 1 * H + 40 * M, 50 * M}},
        // 16:00-24:00, an hour: 16-18 earns nothing and takes it all.
        {"first the minutes without supplement",
         BreakPlacement::LeastPaidFirst,
         16 * H,
         24 * H,
         H,
         {2 * H, 2 * H, 2 * H, 2 * H}},
        // 3 h of break: 2 h of nothing, then an hour of X (18-20).
        {"then the lowest rank",
         BreakPlacement::LeastPaidFirst,
         16 * H,
         24 * H,
         3 * H,
         {1 * H, 2 * H, 2 * H, 2 * H}},
        // 5 h: nothing 2, X 2, then of Y (20-22) first the hour without Z.
        {"within a rank, the fewest on top first",
         BreakPlacement::LeastPaidFirst,
         16 * H,
         24 * H,
         5 * H,
         {0, 1 * H, 2 * H, 2 * H}},
        // 6 h 30: nothing 2, X 2, Y 1, Y with Z (21-22) 1, then half of N's
        // hour without Z (23-24); N's hour with Z stays.
        {"and on to the highest",
         BreakPlacement::LeastPaidFirst,
         16 * H,
         24 * H,
         6 * H + 30 * M,
         {0, 0, 1 * H, 1 * H + 30 * M}},
        {"a break as long as the work",
         BreakPlacement::LeastPaidFirst,
         18 * H,
         22 * H,
         5 * H,
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RuleSet rules = evening(c.placement);
        const RuleSplit r = SplitByRules(rules, 2025, 3, 5, c.from, c.to, c.brk);
        EXPECT_EQ(r.net, (c.to - c.from) - c.brk);
        for (std::size_t i = 0; i < c.seconds.size(); ++i)
            EXPECT_EQ(r.seconds[i], c.seconds[i]) << rules.categories[i].code;
    }
}

// A category rounded per shift counts each started half hour whole, after
// the break; the others keep their seconds.
TEST(SplitByRules, EachStartedHalfHourOfAShift) {
    RuleSet r = EveningSet();
    r.categories[0].shiftRounding = ShiftRounding::StartedHalfHour;  // X 18-24
    r.categories[2].shiftRounding = ShiftRounding::StartedHalfHour;  // Z 21-23 on top
    struct Case {
        std::int32_t from, to, brk;
        std::vector<std::int64_t> seconds;  // X, Y, Z, N
    } const cases[] = {
        {17 * H, 18 * H + 1, 0, {30 * M, 0, 0, 0}},                               // one second
        {17 * H, 18 * H + 30 * M, 0, {30 * M, 0, 0, 0}},                          // exactly a half
        {17 * H, 18 * H + 31 * M, 0, {H, 0, 0, 0}},                               // into the next
        {17 * H, 17 * H + 59 * M, 0, {0, 0, 0, 0}},                               // nothing stays
        {19 * H, 21 * H + 10 * M, 0, {H, 1 * H + 10 * M, 30 * M, 0}},             // Y as it is
        {19 * H + 50 * M, 21 * H + 10 * M, 20 * M, {30 * M, 50 * M, 30 * M, 0}},  // after the break
    };
    for (const Case& c : cases) {
        const RuleSplit s = SplitByRules(r, 2025, 3, 5, c.from, c.to, c.brk);
        for (std::size_t i = 0; i < c.seconds.size(); ++i)
            EXPECT_EQ(s.seconds[i], c.seconds[i]) << c.from << '-' << c.to << ' ' << i;
    }
}

// The rule set in force in a month: each dated rate at its level, the month
// the latest chosen level begins, and a month before the first level at the
// first level, said in ratesBeforeFirstLevel.
TEST(RuleSetForMonth, EachRateAtItsLevel) {
    RuleSet r = WeekendSet();
    const auto kronor = [](std::int64_t ore) { return Rate{Rate::Kind::Kronor, ore}; };
    r.categories[0].levels = {
        {{2024, 4}, kronor(2480)}, {{2025, 4}, kronor(2560)}, {{2026, 4}, kronor(2640)}};
    r.categories[0].rate = kronor(2480);
    r.categories[1].levels = {{{2025, 1}, {Rate::Kind::Percent, 5000}}};
    r.categories[1].rate = {Rate::Kind::Percent, 5000};
    r.categories[2].rate = kronor(999);  // undated
    r.otkval = kronor(4000);
    r.otkvalLevels = {{{2024, 4}, kronor(4000)}, {{2026, 7}, kronor(4400)}};
    struct Case {
        int year, month;
        std::int64_t s, f, otkval;
        YearMonth from;
        bool beforeFirst;
    } const cases[] = {
        {2025, 3, 2480, 5000, 4000, {2025, 1}, false},  // before S's second level
        {2025, 4, 2560, 5000, 4000, {2025, 4}, false},  // its first month
        {2026, 3, 2560, 5000, 4000, {2025, 4}, false},
        {2026, 4, 2640, 5000, 4000, {2026, 4}, false},
        {2026, 7, 2640, 5000, 4400, {2026, 7}, false},  // the overtime's level is latest
        {2099, 12, 2640, 5000, 4400, {2026, 7}, false},
        {2024, 12, 2480, 5000, 4000, {2025, 1}, true},  // before F's only level
        {2018, 1, 2480, 5000, 4000, {2025, 1}, true},   // before every level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + '-' + std::to_string(c.month));
        const RuleSet m = RuleSetForMonth(r, c.year, c.month);
        EXPECT_EQ(m.categories[0].rate, kronor(c.s));
        EXPECT_EQ(m.categories[1].rate, (Rate{Rate::Kind::Percent, c.f}));
        EXPECT_EQ(m.categories[2].rate, kronor(999));
        EXPECT_EQ(m.otkval, kronor(c.otkval));
        EXPECT_FALSE(m.otenkel);
        ASSERT_TRUE(m.ratesFrom);
        EXPECT_EQ(*m.ratesFrom, c.from);
        EXPECT_EQ(m.ratesBeforeFirstLevel, c.beforeFirst);
        EXPECT_EQ(m.categories[0].levels, r.categories[0].levels);  // the levels stay
    }
    // Without dated rates nothing changes and no month is named.
    const RuleSet plain = RuleSetForMonth(EveningSet(), 2026, 4);
    EXPECT_FALSE(plain.ratesFrom);
    EXPECT_FALSE(plain.ratesBeforeFirstLevel);
    EXPECT_EQ(plain.categories[0].rate, EveningSet().categories[0].rate);
}

// The rate level as the outputs name it: the first day of its month, and
// a month before the first level says that older figures are missing.
TEST(RatesFromText, FirstDayOfTheLevelsMonth) {
    struct Case {
        std::optional<YearMonth> from;
        bool beforeFirst;
        const char* text;
    } const cases[] = {
        {YearMonth{2026, 4}, false, "2026-04-01"},
        {YearMonth{2025, 12}, false, "2025-12-01"},
        {YearMonth{2024, 4}, true, "2024-04-01 (äldre saknas)"},
        {std::nullopt, false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RatesFromText(c.from, c.beforeFirst), c.text);
}

TEST(SplitByRules, RefusesWhatItCannotSplit) {
    RuleSet tooMany;
    for (int i = 0; i < 17; ++i)
        tooMany.categories.push_back(Cat("C" + std::to_string(i), {Window(everyDay, 0, H)}, i));
    EXPECT_THROW(SplitByRules(tooMany, 2025, 3, 5, 0, H, 0), std::invalid_argument);
    EXPECT_THROW(SplitByRules(EveningSet(), 2100, 1, 1, 0, H, 0), std::out_of_range);
    EXPECT_THROW(SplitByRules(EveningSet(), 2017, 12, 31, 0, H, 0), std::out_of_range);
    EXPECT_THROW(SplitByRules(EveningSet(), 2025, 2, 29, 0, H, 0), std::invalid_argument);
    EXPECT_THROW(SplitByRules(EveningSet(), 2025, 13, 1, 0, H, 0), std::invalid_argument);
    // The last and first supported days look beyond the supported years.
    EXPECT_EQ(SplitByRules(WeekendSet(), 2099, 12, 31, 20 * H, 30 * H, 0).net, 10 * H);
    EXPECT_EQ(SplitByRules(WeekendSet(), 2018, 1, 1, 0, 6 * H, 0).seconds[2], 6 * H);
}

TEST(RoundMonthTotal, UpToTheStep) {
    struct Case {
        MonthRounding rounding;
        std::int64_t seconds, rounded;
    } const cases[] = {
        {MonthRounding::None, 3601, 3601},
        {MonthRounding::HalfHour, 0, 0},
        {MonthRounding::HalfHour, 1, 1800},
        {MonthRounding::HalfHour, 1800, 1800},
        {MonthRounding::HalfHour, 1801, 3600},
        {MonthRounding::HalfHour, 10 * 3600 + 20 * 60, 10 * 3600 + 30 * 60},
        {MonthRounding::QuarterHour, 901, 1800},
        {MonthRounding::QuarterHour, 900, 900},
        {MonthRounding::Hour, 3599, 3600},
        {MonthRounding::Hour, 3601, 7200},
        {MonthRounding::Hour, -5, -5},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundMonthTotal(c.rounding, c.seconds), c.rounded);
}

TEST(Rates, ExactKronorPerHourAndOneRounding) {
    // 50 % of 135.23 is 67.615 kronor, kept exactly.
    EXPECT_EQ(RatePerHour({Rate::Kind::Percent, 5000}, 13523), 67615000);
    EXPECT_EQ(RatePerHour({Rate::Kind::Percent, 3333}, 13523), 45072159);  // 33.33 %: 45.072159
    EXPECT_EQ(RatePerHour({Rate::Kind::Kronor, 2480}, 13523), 24800000);
    EXPECT_EQ(RatePerHour({Rate::Kind::PersonField, 0}, 13523), std::nullopt);

    struct Case {
        std::int64_t seconds;
        MicroKronor perHour;
        std::int64_t ore;
    } const cases[] = {
        {3600, 67615000, 6762},    // 67.615 rounds half up once
        {7200, 67615000, 13523},   // two hours: 135.23, not 2 x 67.62
        {5400, 24800000, 3720},    // 1.5 h x 24.80
        {60, 19400000, 32},        // a minute at 19.40: 0.3233
        {-3600, 67615000, -6762},  // half away from zero
        {0, 67615000, 0},
        {31LL * 86400 * 6, 1000000LL * 1000000, 446400000000},  // a month at 10^6 kr
    };
    for (const Case& c : cases) EXPECT_EQ(PayOre(c.seconds, c.perHour), c.ore) << c.seconds;
    EXPECT_THROW(PayOre(INT64_MAX / 2, INT64_MAX / 2), std::overflow_error);

    EXPECT_EQ(WageOre(135.23), 13523);
    EXPECT_EQ(WageOre(0.1 + 0.2), 30);
    EXPECT_EQ(WageOre(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(WageOre(2e6), std::nullopt);
}

TEST(Rates, OfACategoryForAPerson) {
    auto person = std::make_unique<TSaldek>();
    SetDefaults(*person, 0);  // timlon 135.23, obnattlon 39.5
    RuleCategory c;
    c.rate = {Rate::Kind::Percent, 7000};
    EXPECT_EQ(CategoryRatePerHour(c, *person), 13523LL * 7000);  // 94.661 kr
    c.rate = {Rate::Kind::Kronor, 2591};
    EXPECT_EQ(CategoryRatePerHour(c, *person), 25910000);
    c.rate = {Rate::Kind::PersonField, 0};
    EXPECT_EQ(CategoryRatePerHour(c, *person), std::nullopt);  // no built-in field
    c.builtIn = Category::Obvardnatt;
    EXPECT_EQ(CategoryRatePerHour(c, *person), 39500000);
    person->obnattlon = std::numeric_limits<double>::infinity();
    EXPECT_EQ(CategoryRatePerHour(c, *person), std::nullopt);
    c.rate = {Rate::Kind::Percent, 7000};
    person->timlon = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(CategoryRatePerHour(c, *person), std::nullopt);
}

// The holidays by name and the kinds of day drawn from them.
TEST(HolidaysOf, NamesTheDay) {
    struct Case {
        int year, month, day;
        HolidaySet holidays;
    } const cases[] = {
        {2025, 1, 1, HolidayBit(Holiday::NewYearsDay)},
        {2025, 1, 6, HolidayBit(Holiday::Epiphany)},
        {2025, 4, 18, HolidayBit(Holiday::GoodFriday)},
        {2025, 4, 19, HolidayBit(Holiday::EasterEve)},
        {2025, 4, 20, HolidayBit(Holiday::EasterDay)},
        {2025, 4, 21, HolidayBit(Holiday::EasterMonday)},
        {2025, 5, 1, HolidayBit(Holiday::MayDay)},
        {2025, 5, 29, HolidayBit(Holiday::AscensionDay)},
        {2025, 6, 6, HolidayBit(Holiday::NationalDay)},
        {2025, 6, 8, HolidayBit(Holiday::Whitsun)},
        {2025, 6, 20, HolidayBit(Holiday::MidsummerEve)},
        {2025, 6, 21, HolidayBit(Holiday::MidsummerDay)},
        {2025, 11, 1, HolidayBit(Holiday::AllSaintsDay)},
        {2025, 12, 24, HolidayBit(Holiday::ChristmasEve)},
        {2025, 12, 25, HolidayBit(Holiday::ChristmasDay)},
        {2025, 12, 26, HolidayBit(Holiday::BoxingDay)},
        {2025, 12, 31, HolidayBit(Holiday::NewYearsEve)},
        {2049, 6, 6, HolidayBit(Holiday::NationalDay) | HolidayBit(Holiday::Whitsun)},
        {2100, 3, 26, HolidayBit(Holiday::GoodFriday)},  // beyond the table, by the same rules
        {2025, 4, 17, 0},                                // Maundy Thursday is no holiday
        {2025, 1, 5, 0},
        {2025, 2, 29, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HolidaysOf(c.year, c.month, c.day), c.holidays)
            << c.year << '-' << c.month << '-' << c.day;
    for (int h = 0; h < HolidayCount; ++h) {
        const HolidaySet bit = HolidaySet{1} << h;
        EXPECT_EQ((PublicHolidays & bit) != 0, (HolidayEves & bit) == 0);
    }
}

TEST(TraitsOf, KindsOfDay) {
    using namespace std::chrono;
    const auto bit = [](DayTrait t) { return TraitBit(t); };
    struct Case {
        year_month_day date;
        DayTraits traits;
    } const cases[] = {
        {2025y / 3 / 5, bit(DayTrait::Wednesday) | bit(DayTrait::Weekday)},
        {2025y / 3 / 10, bit(DayTrait::Monday) | bit(DayTrait::Weekday)},  // after a plain weekend
        {2025y / 4 / 17, bit(DayTrait::Thursday) | bit(DayTrait::Weekday)},
        {2025y / 4 / 18,
         bit(DayTrait::Friday) | bit(DayTrait::PublicHoliday) | HolidayTrait(Holiday::GoodFriday)},
        {2025y / 4 / 19, bit(DayTrait::Saturday) | HolidayTrait(Holiday::EasterEve)},
        {2025y / 4 / 22, bit(DayTrait::Tuesday) | bit(DayTrait::Weekday) |
                             bit(DayTrait::FirstWeekdayAfterHolidays)},
        {2025y / 5 / 30,
         bit(DayTrait::Friday) | bit(DayTrait::Weekday) | bit(DayTrait::FirstWeekdayAfterHolidays)},
        {2025y / 6 / 20, bit(DayTrait::Friday) | HolidayTrait(Holiday::MidsummerEve)},
        {2025y / 6 / 23,
         bit(DayTrait::Monday) | bit(DayTrait::Weekday) | bit(DayTrait::FirstWeekdayAfterHolidays)},
        {2024y / 11 / 2, bit(DayTrait::Saturday) | bit(DayTrait::PublicHoliday) |
                             HolidayTrait(Holiday::AllSaintsDay)},
        {2025y / 12 / 24, bit(DayTrait::Wednesday) | HolidayTrait(Holiday::ChristmasEve)},
        {2025y / 12 / 29,
         bit(DayTrait::Monday) | bit(DayTrait::Weekday) | bit(DayTrait::FirstWeekdayAfterHolidays)},
        {2049y / 6 / 6, bit(DayTrait::Sunday) | bit(DayTrait::PublicHoliday) |
                            HolidayTrait(Holiday::NationalDay) | HolidayTrait(Holiday::Whitsun)},
        // Bridge days: between a Sunday and Epiphany, a Sunday and New Year's
        // Eve, a Sunday and the National Day, Christmas Eve seen as a holiday.
        {2026y / 1 / 5, bit(DayTrait::Monday) | bit(DayTrait::Weekday) | bit(DayTrait::BridgeDay)},
        {2019y / 12 / 30,
         bit(DayTrait::Monday) | bit(DayTrait::Weekday) | bit(DayTrait::BridgeDay)},
        // Also the first weekday after Whitsun, 4 June.
        {2028y / 6 / 5, bit(DayTrait::Monday) | bit(DayTrait::Weekday) | bit(DayTrait::BridgeDay) |
                            bit(DayTrait::FirstWeekdayAfterHolidays)},
        {2024y / 12 / 23,
         bit(DayTrait::Monday) | bit(DayTrait::Weekday) | bit(DayTrait::BridgeDay)},
        // No bridge days: the Friday after Ascension Day (a Saturday follows),
        // a Monday before an ordinary Tuesday.
        {2026y / 5 / 15,
         bit(DayTrait::Friday) | bit(DayTrait::Weekday) | bit(DayTrait::FirstWeekdayAfterHolidays)},
        {2026y / 1 / 12, bit(DayTrait::Monday) | bit(DayTrait::Weekday)},
    };
    for (const Case& c : cases) {
        const auto date = sys_days{c.date};
        EXPECT_EQ(TraitsOf(date), c.traits) << sys_days{c.date}.time_since_epoch().count();
        DayTraits many[40];
        TraitsOfDays(date - days{20}, 40, many);  // the same in a longer run
        EXPECT_EQ(many[20], c.traits);
    }
}

// The split looks seven days back for a window that ends on the first
// weekday after it begins; the calendar must never need more.
TEST(FirstWeekdayAfter, NeverMoreThanSixDaysOn) {
    using namespace std::chrono;
    int longest = 0;
    for (sys_days d = sys_days{2017y / 12 / 1}; d <= sys_days{2100y / 1 / 31}; d += days{1})
        longest = std::max(longest, static_cast<int>((FirstWeekdayAfter(d) - d).count()));
    EXPECT_LE(longest, 6);
    EXPECT_EQ(FirstWeekdayAfter(sys_days{2025y / 4 / 17}), sys_days{2025y / 4 / 22});
    EXPECT_EQ(FirstWeekdayAfter(sys_days{2025y / 12 / 23}), sys_days{2025y / 12 / 29});
}

}  // namespace
