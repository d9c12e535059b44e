#pragma once
// A rule set: one agreement's supplement rules as values. Its categories say
// when supplement time is earned (windows of clock time on kinds of day),
// which category a minute goes to where several cover it, how the month's
// total is rounded and what an hour is paid. The split, the rounding and
// the rates below are pure functions of a rule set; the rule sets
// themselves are read from data files by the agreements library.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daysplit.h"
#include "daytraits.h"
#include "saldek.h"

// Millionths of a krona: rates are kept exactly in this unit.
using MicroKronor = std::int64_t;

// The most categories a rule set may have and windows a category may have;
// the split works in fixed space for them.
inline constexpr std::size_t MaxRuleCategories = 16;
inline constexpr std::size_t MaxCategoryWindows = 8;

// What an hour of a category (or of overtime) is paid.
struct Rate {
    enum class Kind : std::uint8_t {
        PersonField,  // the person's own rate field of a built-in category
        Kronor,       // value: öre per hour
        Percent,      // value: hundredths of a percent of the hourly wage
    };
    Kind kind = Kind::PersonField;
    std::int64_t value = 0;

    friend bool operator==(const Rate&, const Rate&) = default;
};

// A month of a year; rate levels begin on the first day of one.
struct YearMonth {
    int year = 0, month = 0;  // month 1..12

    friend auto operator<=>(const YearMonth&, const YearMonth&) = default;
};

// One level of a rate that changes with the date: paid from the first day
// of `from` until the next level begins.
struct RateLevel {
    YearMonth from;
    Rate rate;

    friend bool operator==(const RateLevel&, const RateLevel&) = default;
};

// Where a window ends, counted from the day it begins on.
enum class WindowEnd : std::uint8_t {
    SameDay,            // at `to` on the day it begins
    NextDay,            // at `to` on the next day
    FirstWeekdayAfter,  // at `to` on the first weekday after the day it begins
};

// A span of clock time that begins on days of a kind. A day qualifies when
// it has any trait of `days`, or its next day has any trait of `daysBefore`
// ("the day before a public holiday"), or it is the weekday nearest before
// a day with any trait of `weekdayBefore` (a weekday, and every day between
// it and that day is no weekday: the Friday before a May Day on Monday), and
// it has none of `exceptDays` and its next day none of `exceptBefore`.
struct RuleWindow {
    DayTraits days = 0;
    DayTraits daysBefore = 0;
    DayTraits exceptDays = 0;
    DayTraits exceptBefore = 0;
    std::int32_t from = 0;  // seconds after the first day's midnight, 0..86399
    std::int32_t to = 0;    // seconds after the end day's midnight, 0..86400
    WindowEnd end = WindowEnd::SameDay;
    DayTraits weekdayBefore = 0;
};

// How a category's time relates to the others'.
enum class CategoryPay : std::uint8_t {
    Instead,  // each minute goes to the highest-ranked Instead category covering it
    OnTop,    // counts every covered minute, beside whatever else is paid
};

// How a category's month total is rounded: up to the next step.
enum class MonthRounding : std::uint8_t { None, QuarterHour, HalfHour, Hour };

// How a category's time of one shift (one day's work) is rounded: each
// started half hour counts as a whole one.
enum class ShiftRounding : std::uint8_t { None, StartedHalfHour };

// Where a day's break lies, so that its minutes earn no category.
enum class BreakPlacement : std::uint8_t {
    // In the middle of the worked time: centred between start and end.
    Centred,
    // On the minutes worth least: first those that earn no category at all,
    // then those of the lowest-ranked category paid instead of others (and
    // of the fewest categories on top), upwards.
    LeastPaidFirst,
};

// Holiday pay as the agreement gives it: a percentage of the wage, and
// whether the supplements count toward it.
struct HolidayPay {
    std::int64_t percent = 0;  // hundredths of a percent: 1200 is 12 %
    bool onSupplements = false;

    friend bool operator==(const HolidayPay&, const HolidayPay&) = default;
};

// The law's holiday pay for pay by the hour, where an agreement states none
// of its own: twelve percent of all the pay earned, supplements included.
inline constexpr HolidayPay StatutoryHolidayPay{1200, true};

struct RuleCategory {
    std::string code;     // short code, unique in the set: a column heading, a pay code
    std::string caption;  // what the category is called beside its rate and sums
    // The rate in force, which a person may change: the month's level once
    // RuleSetForMonth has chosen it, else the first level.
    Rate rate;
    // When the rate is dated, its levels in month order; empty when one
    // rate holds throughout.
    std::vector<RateLevel> levels;
    std::vector<RuleWindow> windows;  // where it is earned (none for a built-in category)
    int rank = 0;                     // among Instead categories, the higher rank wins
    CategoryPay pay = CategoryPay::Instead;
    MonthRounding rounding = MonthRounding::None;
    ShiftRounding shiftRounding = ShiftRounding::None;
    // The PAXml time code the category is sent under ("OB3"); empty when the
    // rule set leaves it to the export's default.
    std::string paxml;
    // The index of a category within whose windows this one's time must
    // also lie ("the night hours inside the weekend"), or -1.
    int within = -1;
    // The day record field of the built-in split that this category is.
    std::optional<Category> builtIn;
};

struct RuleSource {
    std::string agreement;  // the agreement the rules come from
    std::string publisher;  // who publishes it
    std::string date;       // the date its figures hold from, YYYY-MM-DD; may be empty
};

struct RuleSet {
    std::string id;    // the identifier a person's settings name it by
    std::string name;  // what it is called
    RuleSource source;
    std::string description;  // what it covers and what was decided where the agreement is silent
    std::vector<RuleCategory> categories;
    // The two overtime rates (ötenkel, ötkval); none when the set leaves
    // them to the person. As a category's rate: the month's level, or the
    // first, of the levels below when there are any.
    std::optional<Rate> otenkel, otkval;
    std::vector<RateLevel> otenkelLevels, otkvalLevels;
    // Where the break lies. The built-in split keeps its own reading.
    BreakPlacement breakPlacement = BreakPlacement::Centred;
    // The agreement's holiday pay; none where its source states none.
    std::optional<HolidayPay> holidayPay;
    // Set by RuleSetForMonth when any rate has levels: the month the rates
    // in force begin (the latest level chosen), and whether the month lies
    // before the first level of some rate, which is then paid at that first
    // level.
    std::optional<YearMonth> ratesFrom;
    bool ratesBeforeFirstLevel = false;

    // Whether this is the built-in split: every category is a field of the
    // day record, worked out by SplitDay.
    bool IsBuiltIn() const;
    // The category with this code, or -1.
    int IndexOf(const std::string& code) const;
};

// One day's time under a rule set.
struct RuleSplit {
    std::int64_t net = 0;  // worked time less the break, seconds; may be zero or negative
    // Supplement seconds per category, in the rule set's order.
    std::array<std::int64_t, MaxRuleCategories> seconds{};
    std::size_t count = 0;  // how many categories the rule set has
    // One bit per category that the split assigned. Every category of a
    // set with windows; under the built-in split, those SplitDay writes
    // (it leaves the others as the record holds them).
    std::uint32_t assigned = 0;
};

// The rule set in force in year-month: each rate with levels at the level
// of that month, and ratesFrom the month that level (the latest of them)
// begins. A month before a rate's first level is paid at the first level,
// and says so in ratesBeforeFirstLevel. Rates without levels stay as they
// are.
RuleSet RuleSetForMonth(RuleSet rules, int year, int month);

// The holiday pay a month under `rules` adds when it is chosen: none under
// the built-in rules, which raise the wage by their own factor; else the
// rule set's own, or StatutoryHolidayPay where it states none.
std::optional<HolidayPay> HolidayPayUnder(const RuleSet& rules);

// The first day of the rate level a month is paid at, as the outputs name
// it: "2026-04-01"; "2024-04-01 (äldre saknas)" for a month before the
// first level, which is paid at it; empty when the rates have no levels.
std::string RatesFromText(const std::optional<YearMonth>& from, bool beforeFirst);

// Splits one day's work, begun on year-month-day, into the categories of
// `rules`. Start and end are seconds after that day's midnight.
//
// The built-in split (grund) gives exactly what SplitDay gives, with its own
// reading: an end past 24:00 is work of the same day, an end before the
// start gives negative net time, and the whole-day values deduct the break.
//
// Every other set reads an end before the start as the next morning's, as
// the window reads a typed end (22:00 to 06:00 is 22:00 to 30:00; an end of
// 00:00 is no end, and an end equal to the start no work). It cuts the work
// at each midnight and judges each piece by the windows that cover it,
// whichever day they begin on. The break's minutes earn no category: the
// break lies where the rule set's breakPlacement puts it, and the categories
// count the clock time worked inside their windows outside it, so the
// categories paid instead of one another add up to no more than the net
// time. After that a category rounded per shift counts each started half
// hour whole. Start and end above 99:99 (which only a damaged file holds)
// are taken as 99:99.
//
// Throws std::out_of_range for a year outside SupportedYearFirst..
// SupportedYearLast, std::invalid_argument for a date that does not exist
// or a rule set beyond the limits above.
RuleSplit SplitByRules(const RuleSet& rules, int year, int month, int day, std::uint32_t timeFrom,
                       std::uint32_t timeTo, std::uint32_t breakSeconds);

// The day traits a month's splits look at: the month's days and those
// around it that a shift or a window reaches, worked out once for all of
// them. traits[i] is the day i - MonthTraitsLead after the first of the
// month.
inline constexpr int MonthTraitsLead = 7;
inline constexpr int MonthTraitsDays = MonthTraitsLead + 31 + 14;
struct MonthTraits {
    int year = 0, month = 0;
    std::array<DayTraits, MonthTraitsDays> traits{};
};

// The traits of year-month's splits. Throws as SplitByRules does for a year
// or month it does not take.
MonthTraits TraitsOfMonth(int year, int month);

// SplitByRules with the traits of the day's month worked out already:
// exactly the same figures, without the calendar work of each day. Throws
// std::invalid_argument when `traits` are another month's.
RuleSplit SplitByRules(const RuleSet& rules, int year, int month, int day, std::uint32_t timeFrom,
                       std::uint32_t timeTo, std::uint32_t breakSeconds, const MonthTraits& traits);

// A category's month total in seconds, rounded as the category says: up to
// the next quarter, half or whole hour. Zero and below stay as they are.
std::int64_t RoundMonthTotal(MonthRounding rounding, std::int64_t seconds);

// The hourly wage in whole öre from the record's kronor (the nearest öre);
// none when it is no number or beyond a million kronor.
std::optional<std::int64_t> WageOre(double kronorPerHour);

// Kronor per hour of a rate, exactly, in millionths of a krona: öre times
// 10000, or the hourly wage in öre times the percent in hundredths (which
// is exact in this unit). None for a PersonField rate, whose figure is the
// person's.
std::optional<MicroKronor> RatePerHour(const Rate& rate, std::int64_t hourlyWageOre);

// Kronor per hour of a category for a person: a PersonField rate is the
// person's rate field of the built-in category (taken to the nearest
// millionth of a krona), a percent is of the person's hourly wage. None
// when the figure it comes from is no number or beyond a million kronor.
std::optional<MicroKronor> CategoryRatePerHour(const RuleCategory& category, const TSaldek& person);

// The pay for `seconds` at `perHour`, in whole öre: the one rounding, to
// the nearest öre, half an öre away from zero.
std::int64_t PayOre(std::int64_t seconds, MicroKronor perHour);
