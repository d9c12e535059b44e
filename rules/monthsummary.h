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
#include "ratetext.h"
#include "ruleset.h"
#include "saldek.h"

// Holiday-pay factor applied to the wage: 1.1239536 exactly, not 1.12.
inline constexpr std::int64_t SemesterlonTenMillionths = 11239536;
inline constexpr double semesterlon = SemesterlonTenMillionths / 1e7;

// The two overtime amounts a day carries (ötenkel, ötkval): typed, summed
// as hours, not paid.
inline constexpr std::size_t OvertimeCount = 2;

// One day of the month, as stored.
struct SummaryDay {
    int day = 0;           // 1..31; days the month lacks are carried too
    bool inMonth = false;  // whether the month has this day
    std::uint32_t timeFrom = 0, timeTo = 0, pause = 0;  // start, end (may pass 24:00), break
    std::int64_t net = 0;  // end - start - break, 0 when that is not positive
    std::array<std::int64_t, OvertimeCount> overtime{};  // Otenkel, Otkval
    // Supplement seconds of the month's rule set, in its categories' order:
    // a category that is one of the record's own fields takes the field as
    // stored, any other the split of the day's times.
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

// The month's worked time and overtime in seconds, summed exactly over all
// 31 day slots.
struct MonthHours {
    std::int64_t net = 0;
    std::array<std::int64_t, OvertimeCount> overtime{};
};

// What the month is paid by: kronor per hour for the worked hours and for
// each of the record's four supplement fields, the holiday pay and the tax
// percent.
struct PayTerms {
    double timlon = 0;
    std::array<double, CategoryCount> supplementRates{};  // in the order of Categories
    bool holidayPay = false;
    int taxPercent = 0;
};

// The record's rates and tax percent.
PayTerms PayTermsOf(const TSaldek& s, bool holidayPay);

// What the outputs call one of the record's four supplement fields, as they
// always have: the report's column heading ("vard"), the heading of its
// column of day hours in a file ("obvard") and the name of its month's
// hours and amount in sums and overviews ("ob vardag").
struct CategoryNames {
    std::string form, column, sums;
};
const CategoryNames& RecordFieldNames(Category field);

// One supplement category of the month's rule set, summed and paid.
struct SummaryCategory {
    std::string code;     // the rule set's code for it
    std::string caption;  // names it beside its rate and sums in the window
    // The record's own field this category is, under rules that keep the
    // record's four fields; none for a category split from the day's times.
    std::optional<Category> field;
    // What each output calls it: the field's names (RecordFieldNames) for
    // one of the record's fields, the code everywhere for any other.
    CategoryNames names;
    Rate rate;  // as the rule set (or the person) gives it
    MonthRounding rounding = MonthRounding::None;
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

// The person's month, reckoned once by its rule set. Every amount is worked
// out exactly from the seconds and the rates (each rate taken to a
// millionth of a krona) and rounded once, to whole öre, half an öre up
// (away from zero when negative); gross and net are rounded from the exact
// sum of the parts, not added up from rounded amounts. An amount whose rate
// is no number or beyond MaxRate is missing, and so are gross, tax and net.
struct MonthSummary {
    std::uint32_t year = 0, month = 0;
    std::array<SummaryDay, 31> days{};
    MonthHours hours;
    PayTerms terms;

    // The rule set the month is reckoned by.
    std::string ruleSetId, ruleSetName;
    RuleSource ruleSource;
    // Whether the outputs name the rule set: the report's "avtal:" line, the
    // "avtal" column of a file, the overview's remark. The rules that keep
    // the record's own four fields go unnamed, as every page and file has
    // always shown them.
    bool namesRuleSet = false;
    // The month the rate level the month is paid at begins (the latest of
    // its dated rates' levels), and whether the month lies before the first
    // level, which then pays it; none when no rate has levels.
    std::optional<YearMonth> ratesFrom;
    bool ratesBeforeFirstLevel = false;
    // How holiday pay is reckoned when it is chosen: none for the built-in
    // factor semesterlon on the wage; else a percent of the wage, and of
    // the supplements and paid overtime when onSupplements.
    std::optional<HolidayPay> holidayPayRule;
    // Its categories in its order: their hours and pay.
    std::vector<SummaryCategory> categories;
    std::array<SummaryOvertime, OvertimeCount> overtimePay{};

    std::optional<std::int64_t> wage;  // worked hours at timlon, without holiday pay
    // What holiday pay adds when it is chosen (holidayPayRule's percent of
    // what it is reckoned on; under the built-in rules the wage times
    // semesterlon less the wage); 0 when it is not chosen.
    std::optional<std::int64_t> holidayPay;
    // The wage, every category's and the paid overtime's amount, and the
    // holiday pay when it is chosen: the pay before tax.
    std::optional<std::int64_t> gross;
    std::optional<std::int64_t> tax;  // the tax percent of the gross: gross less net
    std::optional<std::int64_t> net;  // the pay after tax

    // Takes every amount away and keeps the hours: for a month whose rules
    // are not known, so that nothing can show a pay reckoned by others.
    void ForgetPay();
    // Whether any day of the month (days 1..31) has time.
    bool HasTime() const;
};

// Day lines, sums and pay of month/year of the person under a rule set:
// each category's month total rounded by its rounding and paid at its rate
// (a percent of the hourly wage in terms, or the person's rate field of one
// of the record's own fields), the overtime paid when the set has overtime
// rates. Nothing when the month lies outside the supported years
// (2018..2099) or 1..12. Throws std::invalid_argument for a rule set beyond
// the split's limits.
std::optional<MonthSummary> SummarizeMonth(const TPerson& s, std::uint32_t year,
                                           std::uint32_t month, const PayTerms& terms,
                                           const RuleSet& rules);
// The same under the built-in rules (BuiltInRules).
std::optional<MonthSummary> SummarizeMonth(const TPerson& s, std::uint32_t year,
                                           std::uint32_t month, const PayTerms& terms);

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
