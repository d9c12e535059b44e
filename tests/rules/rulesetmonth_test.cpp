// The month summary under a rule set: the built-in rules exactly as the
// record's fields give them, and other rule sets split from the day's times,
// rounded per category and paid at kronor or a percent of the hourly wage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "daysplit.h"
#include "esmall.h"
#include "monthsummary.h"
#include "ruleset.h"

namespace {

constexpr std::uint32_t H = 3600;
constexpr std::uint32_t M = 60;

constexpr DayTraits EveryDay = TraitBit(DayTrait::Monday) | TraitBit(DayTrait::Tuesday) |
                               TraitBit(DayTrait::Wednesday) | TraitBit(DayTrait::Thursday) |
                               TraitBit(DayTrait::Friday) | TraitBit(DayTrait::Saturday) |
                               TraitBit(DayTrait::Sunday);

RuleCategory Category(const char* code, Rate rate, std::int32_t from, std::int32_t to, int rank,
                      CategoryPay pay = CategoryPay::Instead,
                      MonthRounding rounding = MonthRounding::None) {
    RuleCategory c;
    c.code = code;
    c.caption = std::string("ob ") + code;
    c.rate = rate;
    c.windows.push_back(RuleWindow{EveryDay, 0, 0, 0, from, to, WindowEnd::SameDay});
    c.rank = rank;
    c.pay = pay;
    c.rounding = rounding;
    return c;
}

Rate Kronor(std::int64_t ore) {
    return {Rate::Kind::Kronor, ore};
}
Rate Percent(std::int64_t hundredths) {
    return {Rate::Kind::Percent, hundredths};
}

std::string Money(const std::optional<std::int64_t>& ore) {
    return ore ? KronorStr(*ore) : "-";
}

struct RuleSetMonth : ::testing::Test {
    std::unique_ptr<TPerson> s = std::make_unique<TPerson>();
    RuleSetMonth() {
        SetDefaults(*s, 0);
        s->timlon = 150.0;
        s->taxproc = 30;
    }
    // A worked day, its record fields split by the built-in rules as the
    // window does.
    void Work(std::uint32_t month, std::uint32_t day, std::uint32_t from, std::uint32_t to,
              std::uint32_t pause = 0) {
        TsaldeklonRec& r = DayRec(*s, 2025, month, day);
        r.TimeFrom = from;
        r.TimeTo = to;
        r.Break = pause;
        SplitDay(2025, static_cast<int>(month), static_cast<int>(day), r);
    }
    MonthSummary Sum(std::uint32_t month, const RuleSet& rules, bool holidayPay = false) {
        const auto m = SummarizeMonth(*s, 2025, month, PayTermsOf(*s, holidayPay), rules);
        EXPECT_TRUE(m.has_value());
        return m.value_or(MonthSummary{});
    }
};

// With the built-in rules every figure comes from the fixed four fields,
// including a day whose stored fields differ from what its times would
// split to (the record is what the data file has always meant), paid at the
// person's four rates; the outputs call them by the fields' own names.
TEST_F(RuleSetMonth, BuiltInRulesAreTheRecordsFieldsExactly) {
    Work(3, 4, 16 * H, 23 * H + 30 * M, 30 * M);  // Tuesday: 4 h evening, 1.5 h night
    Work(3, 7, 14 * H, 23 * H);                   // Friday: 5 h weekend from 18:00
    Work(3, 8, 10 * H, 18 * H, 30 * M);           // Saturday: 7.5 h weekend
    Work(3, 10, 5 * H, 14 * H, H);                // Monday: 2 h weekend before 07:00
    DayRec(*s, 2025, 3, 12).Obvard = 4800;        // typed by hand, kept as typed
    s->obvardlon = 19.4;
    s->obnattlon = 21.13;
    s->obhelglon = 45.555;
    s->obstorhelglon = 100;
    // 31.5 hours at 150.00 is 4725.00. The supplements: 5 h 20 min at 19.40
    // is 103.4667, 1.5 h at 21.13 is 31.695, 14.5 h at 45.555 is 660.5475;
    // together 795.7092. Holiday pay adds 4725 x 0.1239536 = 585.6808.
    struct Case {
        bool holidayPay;
        const char *holiday, *gross, *tax, *net;
    } const cases[] = {
        {false, "0.00", "5520.71", "1656.21", "3864.50"},   // net 3864.4964
        {true, "585.68", "6106.39", "1831.92", "4274.47"},  // 6106.3900, net 4274.4730
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holidayPay);
        const MonthSummary m = Sum(3, BuiltInRules(), c.holidayPay);
        ASSERT_EQ(m.categories.size(), CategoryCount);
        EXPECT_FALSE(m.namesRuleSet);
        EXPECT_EQ(m.ruleSetId, "grund");
        const struct {
            std::int64_t seconds;
            const char* amount;
            const char *form, *column, *sums;
        } expected[] = {
            {5 * H + 20 * M, "103.47", "vard", "obvard", "ob vardag"},
            {H + 30 * M, "31.70", "vardnatt", "obvardnatt", "ob natt"},
            {14 * H + 30 * M, "660.55", "helg", "obhelg", "ob helg"},
            {0, "0.00", "storh", "obstorhelg", "ob storhelg"},
        };
        for (std::size_t i = 0; i < CategoryCount; ++i) {
            const SummaryCategory& k = m.categories[i];
            EXPECT_EQ(k.field, Categories[i]);
            EXPECT_EQ(k.exact, expected[i].seconds);
            EXPECT_EQ(k.seconds, expected[i].seconds);
            EXPECT_EQ(Money(k.ore), expected[i].amount);
            EXPECT_EQ(k.names.form, expected[i].form);
            EXPECT_EQ(k.names.column, expected[i].column);
            EXPECT_EQ(k.names.sums, expected[i].sums);
            for (const SummaryDay& d : m.days)
                EXPECT_EQ(d.categories[i],
                          CategoryField(DayRec(*s, 2025, 3, static_cast<std::uint32_t>(d.day)),
                                        Categories[i]));
        }
        EXPECT_EQ(Money(m.wage), "4725.00");
        EXPECT_EQ(Money(m.holidayPay), c.holiday);
        EXPECT_EQ(Money(m.gross), c.gross);
        EXPECT_EQ(Money(m.tax), c.tax);
        EXPECT_EQ(Money(m.net), c.net);
        for (const SummaryOvertime& o : m.overtimePay) EXPECT_FALSE(o.paid);
    }
}

// Each category's month total is rounded up by its rounding, once, before
// it is paid; the day lines keep the exact seconds.
TEST_F(RuleSetMonth, MonthTotalsRoundedPerCategory) {
    struct Case {
        MonthRounding rounding;
        std::int64_t paid;
        const char* amount;
    };
    const Case cases[] = {
        {MonthRounding::None, 40 * M, "6.67"},
        {MonthRounding::QuarterHour, 45 * M, "7.50"},
        {MonthRounding::HalfHour, H, "10.00"},
        {MonthRounding::Hour, H, "10.00"},
    };
    Work(3, 4, 17 * H, 18 * H + 20 * M);  // 20 minutes after 18:00 on two days
    Work(3, 5, 17 * H, 18 * H + 20 * M);
    for (const Case& c : cases) {
        RuleSet rules;
        rules.id = "test";
        rules.categories = {
            Category("kv", Kronor(1000), 18 * H, 22 * H, 1, CategoryPay::Instead, c.rounding)};
        const MonthSummary m = Sum(3, rules);
        ASSERT_EQ(m.categories.size(), 1u);
        EXPECT_EQ(m.categories[0].exact, 40 * M);
        EXPECT_EQ(m.categories[0].seconds, c.paid);
        EXPECT_EQ(Money(m.categories[0].ore), c.amount);
        EXPECT_EQ(m.days[3].categories[0], 20 * M);
        EXPECT_TRUE(m.namesRuleSet);
        EXPECT_EQ(m.categories[0].field, std::nullopt);
        EXPECT_EQ(m.categories[0].names.form, "kv");
        EXPECT_EQ(m.categories[0].names.sums, "kv");
    }
}

// Instead: each minute goes to the highest-ranked category covering it. On
// top: a category counts its minutes besides. Nothing is taken from the
// record's fields, which keep the built-in split.
TEST_F(RuleSetMonth, InsteadAndOnTopCategories) {
    RuleSet rules;
    rules.id = "test";
    rules.categories = {
        Category("kvall", Kronor(2000), 18 * H, 24 * H, 1),
        Category("sen", Kronor(3000), 20 * H, 24 * H, 2),
        Category("natt", Kronor(500), 22 * H, 24 * H, 0, CategoryPay::OnTop),
    };
    Work(3, 5, 17 * H, 24 * H, 30 * M);  // Wednesday
    const MonthSummary m = Sum(3, rules);
    ASSERT_EQ(m.categories.size(), 3u);
    // The break lies in the middle, 20:15-20:45, and earns nothing: sen is
    // 20:00-24:00 less it.
    EXPECT_EQ(m.categories[0].seconds, 2 * H);
    EXPECT_EQ(m.categories[1].seconds, 3 * H + 30 * M);
    EXPECT_EQ(m.categories[2].seconds, 2 * H);
    EXPECT_EQ(Money(m.categories[0].ore), "40.00");
    EXPECT_EQ(Money(m.categories[1].ore), "105.00");
    EXPECT_EQ(Money(m.categories[2].ore), "10.00");
    EXPECT_EQ(m.hours.net, 6 * H + 30 * M);
    // 6.5 h x 150 + 40 + 105 + 10, and x 0.70
    EXPECT_EQ(Money(m.gross), "1130.00");
    EXPECT_EQ(Money(m.net), "791.00");
    EXPECT_EQ(m.categories[1].caption, "ob sen");
}

// A percent is of the hourly wage, exactly. A wage that is no number leaves
// the percent amounts and the net out.
TEST_F(RuleSetMonth, PercentRatesFromTheHourlyWage) {
    RuleSet rules;
    rules.id = "test";
    rules.categories = {Category("ob50", Percent(5000), 18 * H + 15 * M, 20 * H, 1),
                        Category("ob70", Percent(7000), 20 * H, 24 * H, 2)};
    Work(3, 4, 17 * H, 22 * H);  // ob50 1:45, ob70 2:00
    s->timlon = 135.23;
    MonthSummary m = Sum(3, rules);
    EXPECT_EQ(m.categories[0].perHour, 67615000);  // 67.615 kr
    EXPECT_EQ(m.categories[0].seconds, H + 45 * M);
    EXPECT_EQ(Money(m.categories[0].ore), "118.33");  // 118.32625
    EXPECT_EQ(Money(m.categories[1].ore), "189.32");  // 2 x 94.661
    // The set states no holiday pay, so it is the law's 12 % of the wage
    // and the supplements: (676.15 + 118.32625 + 189.322) x 1.12 x 0.70
    // = 983.79825 x 0.784 = 771.297828, rounded once.
    m = Sum(3, rules, true);
    EXPECT_EQ(Money(m.net), "771.30");

    s->timlon = std::nan("");
    m = Sum(3, rules);
    EXPECT_FALSE(m.categories[0].ore);
    EXPECT_FALSE(m.net);
}

// A rule set with overtime rates pays the typed overtime; without, it is
// summed and not paid, as ever.
TEST_F(RuleSetMonth, OvertimePaidWhenTheRuleSetHasRates) {
    RuleSet rules;
    rules.id = "test";
    rules.categories = {Category("kv", Kronor(1000), 18 * H, 22 * H, 1)};
    DayRec(*s, 2025, 3, 4).Otenkel = 2 * H;
    DayRec(*s, 2025, 3, 5).Otkval = H;
    MonthSummary m = Sum(3, rules);
    EXPECT_FALSE(m.overtimePay[0].paid);
    EXPECT_EQ(Money(m.net), "0.00");

    rules.otenkel = Percent(5000);  // 75 kr an hour
    rules.otkval = Kronor(20000);   // 200 kr
    m = Sum(3, rules);
    EXPECT_TRUE(m.overtimePay[0].paid);
    EXPECT_EQ(Money(m.overtimePay[0].ore), "150.00");
    EXPECT_EQ(Money(m.overtimePay[1].ore), "200.00");
    EXPECT_EQ(Money(m.net), "245.00");
}

// Holiday pay under a rule set is its own percent, of the wage alone or of
// the wage, the supplements and the paid overtime; a set that states none
// gets the law's 12 % of all of it. It is rounded once, as gross and net
// are, and is missing where a supplement it is reckoned on cannot be paid.
TEST_F(RuleSetMonth, HolidayPayByTheRuleSet) {
    Work(3, 4, 17 * H, 22 * H);  // Tuesday: 5 h, 4 h of kv 18-22
    DayRec(*s, 2025, 3, 5).Otenkel = H;
    // 5 h x 150.00 = 750.00; kv 4 h x 20.00 = 80.00; overtime 1 h x 100.00.
    // The supplements are 180.00, so wage and supplements are 930.00.
    struct Case {
        const char* what;
        bool chosen;
        std::optional<HolidayPay> own;
        Rate kv;
        std::optional<HolidayPay> rule;
        const char *holiday, *gross, *net;  // net at 30 % tax
    } const cases[] = {
        {"not chosen", false, HolidayPay{1272, true}, Kronor(2000), HolidayPay{1272, true}, "0.00",
         "930.00", "651.00"},
        // 0.12 x 930.00 = 111.60; 1041.60 x 0.70 = 729.12
        {"the law's", true, std::nullopt, Kronor(2000), StatutoryHolidayPay, "111.60", "1041.60",
         "729.12"},
        // 0.12 x 750.00 = 90.00; 1020.00 x 0.70 = 714.00
        {"wage only", true, HolidayPay{1200, false}, Kronor(2000), HolidayPay{1200, false}, "90.00",
         "1020.00", "714.00"},
        // 0.1272 x 930.00 = 118.296; 1048.296 x 0.70 = 733.8072
        {"12.72 % of all", true, HolidayPay{1272, true}, Kronor(2000), HolidayPay{1272, true},
         "118.30", "1048.30", "733.81"},
        // 0.13 x 930.00 = 120.90; 1050.90 x 0.70 = 735.63
        {"13 % of all", true, HolidayPay{1300, true}, Kronor(2000), HolidayPay{1300, true},
         "120.90", "1050.90", "735.63"},
        // kv has no rate it can be paid at: no gross either way, and a
        // holiday pay reckoned on it is not known.
        {"wage only, kv unpaid", true, HolidayPay{1200, false}, Rate{}, HolidayPay{1200, false},
         "90.00", "-", "-"},
        {"all, kv unpaid", true, HolidayPay{1272, true}, Rate{}, HolidayPay{1272, true}, "-", "-",
         "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuleSet rules;
        rules.id = "test";
        rules.categories = {Category("kv", c.kv, 18 * H, 22 * H, 1)};
        rules.otenkel = Kronor(10000);
        rules.holidayPay = c.own;
        const MonthSummary m = Sum(3, rules, c.chosen);
        EXPECT_EQ(m.holidayPayRule, c.rule);
        EXPECT_EQ(Money(m.wage), "750.00");
        EXPECT_EQ(Money(m.holidayPay), c.holiday);
        EXPECT_EQ(Money(m.gross), c.gross);
        EXPECT_EQ(Money(m.net), c.net);
    }
}

// The summary names the rate level its rule set is in force at, as
// RuleSetForMonth chose it; the built-in rules have none.
TEST_F(RuleSetMonth, TheSummaryCarriesItsRateLevel) {
    RuleSet rules;
    rules.id = "test";
    rules.categories = {Category("kv", Kronor(2480), 18 * H, 22 * H, 1)};
    rules.categories[0].levels = {{{2024, 4}, Kronor(2480)}, {{2025, 4}, Kronor(2560)}};
    Work(3, 4, 17 * H, 22 * H);  // 4 h of kv in March 2025
    Work(4, 8, 17 * H, 22 * H);  // and in April
    struct Case {
        std::uint32_t month;
        int levelYear, levelMonth;
        bool beforeFirst;
        const char* kv;  // 4 h at the level's rate
    } const cases[] = {
        {3, 2024, 4, false, "99.20"},   // 4 x 24.80
        {4, 2025, 4, false, "102.40"},  // 4 x 25.60
    };
    for (const Case& c : cases) {
        const MonthSummary m =
            Sum(c.month, RuleSetForMonth(rules, 2025, static_cast<int>(c.month)));
        EXPECT_EQ(m.ratesFrom, (YearMonth{c.levelYear, c.levelMonth})) << c.month;
        EXPECT_EQ(m.ratesBeforeFirstLevel, c.beforeFirst);
        EXPECT_EQ(Money(m.categories[0].ore), c.kv);
    }
    // Before the first level: paid at it, and said.
    const auto early =
        SummarizeMonth(*s, 2024, 3, PayTermsOf(*s, false), RuleSetForMonth(rules, 2024, 3));
    ASSERT_TRUE(early);
    EXPECT_EQ(early->ratesFrom, (YearMonth{2024, 4}));
    EXPECT_TRUE(early->ratesBeforeFirstLevel);
    EXPECT_FALSE(Sum(3, BuiltInRules()).ratesFrom);
}

// A month whose rule set changes keeps the months before as they were: each
// month is summed by the set given for it.
TEST_F(RuleSetMonth, ChangeOfRuleSetInTheMiddleOfAYear) {
    RuleSet evening;
    evening.id = "kvall";
    evening.categories = {Category("kv", Kronor(1000), 19 * H, 22 * H, 1)};
    Work(2, 5, 16 * H, 23 * H);  // Wednesday 5 February
    Work(3, 5, 16 * H, 23 * H);  // Wednesday 5 March
    s->obvardlon = 10;
    s->obnattlon = 20;
    const MonthSummary february = Sum(2, BuiltInRules());
    const MonthSummary march = Sum(3, evening);
    EXPECT_EQ(february.categories[0].seconds, 4 * H);  // 18-22
    EXPECT_EQ(february.categories[1].seconds, H);      // 22-23
    EXPECT_EQ(Money(february.categories[1].ore), "20.00");
    ASSERT_EQ(march.categories.size(), 1u);
    EXPECT_EQ(march.categories[0].seconds, 3 * H);  // 19-22
    // March's record fields keep the built-in split all the same.
    EXPECT_EQ(DayRec(*s, 2025, 3, 5).Obvard, 4 * H);
}

// Days the month lacks carry nothing under a rule set of its own; a set
// beyond the split's limits is refused rather than misread.
TEST_F(RuleSetMonth, DaysTheMonthLacksAndOversizedSets) {
    RuleSet rules;
    rules.id = "test";
    rules.categories = {Category("kv", Kronor(1000), 0, 24 * H, 1)};
    DayRec(*s, 2025, 2, 30).TimeFrom = 8 * H;
    DayRec(*s, 2025, 2, 30).TimeTo = 16 * H;
    const MonthSummary m = Sum(2, rules);
    EXPECT_EQ(m.categories[0].seconds, 0);
    for (int i = 0; i < 17; ++i) rules.categories.push_back(rules.categories[0]);
    EXPECT_THROW(SummarizeMonth(*s, 2025, 2, PayTermsOf(*s, false), rules), std::invalid_argument);
}

// A memo of the days' splits gives exactly the figures of a summary
// without it, after a day is edited and for another month; leaving the
// day notes out changes no figure either.
TEST_F(RuleSetMonth, MemoOfTheSplitsChangesNoFigure) {
    RuleSet rules;
    rules.id = "test";
    rules.categories = {Category("kv", Kronor(1000), 18 * H, 22 * H, 1),
                        Category("sen", Kronor(2000), 20 * H, 24 * H, 2)};
    Work(3, 4, 16 * H, 23 * H);
    Work(3, 5, 19 * H, 21 * H);
    SetShortText(DayRec(*s, 2025, 3, 4).info, "natt");
    DaySplitMemo memo;
    const auto same = [&](std::uint32_t month) {
        const auto with =
            SummarizeMonth(*s, 2025, month, PayTermsOf(*s, false), rules, memo, DayNotes::Left);
        const auto without = SummarizeMonth(*s, 2025, month, PayTermsOf(*s, false), rules);
        ASSERT_TRUE(with && without);
        for (std::size_t i = 0; i < rules.categories.size(); ++i) {
            EXPECT_EQ(with->categories[i].seconds, without->categories[i].seconds);
            for (std::size_t d = 0; d < 31; ++d)
                EXPECT_EQ(with->days[d].categories[i], without->days[d].categories[i]);
        }
        for (std::size_t d = 0; d < 31; ++d) EXPECT_EQ(with->days[d].info, "");
        if (month == 3) {
            EXPECT_EQ(without->days[3].info, "natt");
        }
        EXPECT_EQ(with->hours.net, without->hours.net);
        EXPECT_EQ(with->net, without->net);
    };
    same(3);
    Work(3, 4, 21 * H, 23 * H);  // an edited day is split again
    same(3);
    EXPECT_EQ(memo.days[3].timeFrom, 21 * H);
    Work(4, 4, 16 * H, 23 * H);
    same(4);
    EXPECT_EQ(memo.month, 4u);
}

}  // namespace
