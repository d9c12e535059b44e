#pragma once
// One person's month, computed once, in numbers: the day lines the time
// report prints, the month's sums and its pay. The window's result fields,
// the report and every export read this one summary and make their texts
// from it where they show or write it. Times are whole seconds, amounts
// whole öre.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daysplit.h"
#include "person.h"
#include "ruleset.h"
#include "saldek.h"

// Holiday-pay factor applied to the wage: 1.1239536 exactly, not 1.12.
inline constexpr std::int64_t SemesterlonTenMillionths = 11239536;
inline constexpr double semesterlon = SemesterlonTenMillionths / 1e7;

// The two overtime amounts a day carries (ötenkel, ötkval): typed, summed
// as hours, not paid.
inline constexpr std::size_t OvertimeCount = 2;

// The largest rate that is paid, kronor per hour either way; a larger one,
// or one that is no number, pays no amount.
inline constexpr double MaxRate = 1e6;

// One day of the month, as stored.
struct SummaryDay {
    int day = 0;           // 1..31; days the month lacks are carried too
    bool inMonth = false;  // whether the month has this day
    std::uint32_t timeFrom = 0, timeTo = 0, pause = 0;  // start, end (may pass 24:00), break
    std::int64_t net = 0;  // end - start - break, 0 when that is not positive
    std::array<std::int64_t, OvertimeCount> overtime{};    // Otenkel, Otkval
    std::array<std::int64_t, CategoryCount> supplement{};  // in the order of Categories
    // Supplement seconds of the month's rule set, in its categories' order:
    // under the built-in rules the record's fields, under any other the
    // split of the day's times.
    std::array<std::int64_t, MaxRuleCategories> categories{};
    std::string info;  // the day's note, UTF-8

    // Whether anything was worked or booked on the day: a start, an end, a
    // break, overtime or supplement time.
    bool HasTime() const;
    // Whether the day's net time needs a second look (see NetTimeCheckOf).
    bool NeedsCheck() const;
};

// Why a day's net time needs a second look: a start or end is filled in and
// the day gives no working time (no end, an end equal to the start, a break
// as long as the shift), or the shift is longer than a day.
enum class NetTimeCheck { None, NoWorkingTime, LongerThanADay };
NetTimeCheck NetTimeCheckOf(std::uint32_t timeFrom, std::uint32_t timeTo, std::int64_t net);

// The month's time in seconds, summed exactly over all 31 day slots.
struct MonthHours {
    std::int64_t net = 0;
    std::array<std::int64_t, OvertimeCount> overtime{};
    std::array<std::int64_t, CategoryCount> supplement{};
};

// What the month is paid by: kronor per hour for the worked hours and for
// each supplement category, the holiday pay and the tax percent.
struct PayTerms {
    double timlon = 0;
    std::array<double, CategoryCount> supplementRates{};  // in the order of Categories
    bool holidayPay = false;
    int taxPercent = 0;
};

// The record's rates and tax percent.
PayTerms PayTermsOf(const TSaldek& s, bool holidayPay);

// The month's pay in öre. Every amount is worked out exactly from the
// seconds and the rates (each rate taken to a millionth of a krona) and
// rounded once, to whole öre, half an öre up (away from zero when the
// amount is negative). An amount whose rate is no number or beyond MaxRate
// is missing, and so is the net pay then.
struct MonthAmounts {
    std::optional<std::int64_t> wage;  // worked hours at timlon, without holiday pay
    std::array<std::optional<std::int64_t>, CategoryCount> supplement{};
    // The wage, raised by semesterlon when holiday pay is chosen, plus the
    // supplements: the pay before tax.
    std::optional<std::int64_t> gross;
    // The wage, raised by semesterlon when holiday pay is chosen, plus the
    // supplements, less the tax percent.
    std::optional<std::int64_t> net;
};

// One supplement category of the month's rule set, summed and paid.
struct SummaryCategory {
    std::string code;          // heads its column in the grid, the report and the CSV
    std::string caption;       // names it beside its rate and sums
    Rate rate;                 // as the rule set (or the person) gives it
    std::string paxml;         // the PAXml time code the rule set names; may be empty
    std::int64_t exact = 0;    // the month's seconds, summed exactly
    std::int64_t seconds = 0;  // the same, rounded as the category says: what is paid
    // Kronor per hour, exactly; none when the figure it comes from (the
    // person's rate field or hourly wage) is no number or beyond MaxRate.
    std::optional<MicroKronor> perHour;
    std::optional<std::int64_t> ore;  // seconds at perHour, rounded once
};

// The two overtime amounts' pay, when the rule set has overtime rates.
struct SummaryOvertime {
    bool paid = false;  // whether the rule set pays it
    std::optional<MicroKronor> perHour;
    std::optional<std::int64_t> ore;
};

struct MonthSummary {
    std::uint32_t year = 0, month = 0;
    std::array<SummaryDay, 31> days{};
    MonthHours hours;
    PayTerms terms;
    // The fixed four built-in categories (as the record stores them) and
    // their pay; under the built-in rules the same figures as `categories`.
    MonthAmounts pay;

    // The rule set the month is reckoned by, and its categories in its order.
    std::string ruleSetId, ruleSetName;
    RuleSource ruleSource;
    bool builtIn = true;  // the built-in rules: the record's own category fields
    std::vector<SummaryCategory> categories;
    std::array<SummaryOvertime, OvertimeCount> overtimePay{};
    // The wage, raised by semesterlon when holiday pay is chosen, plus every
    // category's and the paid overtime's amount: the pay before tax; none
    // when any amount is missing. Under the built-in rules, pay.gross.
    std::optional<std::int64_t> gross;
    // The wage, raised by semesterlon when holiday pay is chosen, plus every
    // category's and the paid overtime's amount, less the tax percent; none
    // when any amount is missing. Under the built-in rules, pay.net.
    std::optional<std::int64_t> net;

    // Whether any day of the month (days 1..31) has time.
    bool HasTime() const;
};

// The month's sums; nothing when the month lies outside the supported years
// (2018..2099) or 1..12.
std::optional<MonthHours> SumMonth(const TPerson& s, std::uint32_t year, std::uint32_t month);

// The month's pay for its sums.
MonthAmounts PayFor(const MonthHours& hours, const PayTerms& terms);

// Day lines, sums and pay of month/year of the person. Nothing when the
// month lies outside the supported years (2018..2099) or 1..12.
std::optional<MonthSummary> SummarizeMonth(const TPerson& s, std::uint32_t year,
                                           std::uint32_t month, const PayTerms& terms);

// The same under a rule set: each category's month total rounded by its
// rounding, paid at its rate (a percent of the hourly wage in terms, or the
// person's rate field of a built-in category), the overtime paid when the
// set has overtime rates, each amount rounded once to whole öre and the net
// from the exact amounts. The built-in rules give exactly what the
// four-argument form gives. Throws std::invalid_argument for a rule set
// beyond the split's limits.
std::optional<MonthSummary> SummarizeMonth(const TPerson& s, std::uint32_t year,
                                           std::uint32_t month, const PayTerms& terms,
                                           const RuleSet& rules);

// The days' splits of one month under one rule set, kept between summaries
// of that month so that a summary after one edited day splits that day
// alone. It belongs to one rule set object, which must not change while
// the memo is used with it; another rule set or month starts it afresh.
struct DaySplitMemo {
    const RuleSet* rules = nullptr;
    std::uint32_t year = 0, month = 0;
    // The month's day traits, once a day has been split.
    std::optional<MonthTraits> traits;
    struct Day {
        bool known = false;
        std::uint32_t timeFrom = 0, timeTo = 0, pause = 0;
        std::array<std::int64_t, MaxRuleCategories> seconds{};
    };
    std::array<Day, 31> days{};
};

// Whether a summary carries each day's note. Sums that show no day, like
// the window's at every keystroke, leave them out and copy none.
enum class DayNotes { Kept, Left };

// The same, splitting through the memo: the figures are exactly those of
// the form without it. With DayNotes::Left each day's `info` stays empty.
std::optional<MonthSummary> SummarizeMonth(const TPerson& s, std::uint32_t year,
                                           std::uint32_t month, const PayTerms& terms,
                                           const RuleSet& rules, DaySplitMemo& memo,
                                           DayNotes notes = DayNotes::Kept);

// The month the record shows (Year/Month), at the record's rates and tax.
std::optional<MonthSummary> SummarizeShownMonth(const TPerson& s, bool holidayPay);
std::optional<MonthSummary> SummarizeShownMonth(const TPerson& s, bool holidayPay,
                                                const RuleSet& rules);

// The built-in rules with their usual codes and captions, for a caller that
// has no rule sets of its own to choose from.
const RuleSet& BuiltInRules();
