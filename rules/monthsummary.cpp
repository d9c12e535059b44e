#include "monthsummary.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "calendar.h"

namespace {

// Products of seconds, rates in millionths of a krona and the holiday-pay
// factor reach some 10^33; 128 bits hold them exactly.
__extension__ using Wide = __int128;

constexpr std::int64_t SecondsPerHour = 3600;
constexpr std::int64_t MicrosPerKrona = 1000000;
constexpr std::int64_t OrePerKrona = 100;
constexpr std::int64_t SemesterlonDenominator = 10000000;
constexpr std::int64_t Percent = 100;
constexpr std::int64_t HundredthsOfAPercent = 10000;
static_assert(SemesterlonDenominator % HundredthsOfAPercent == 0);

// A rate in millionths of a krona per hour: the rate as typed, for any rate
// typed with six decimals or fewer. Nothing for one that cannot be paid.
std::optional<std::int64_t> RateMicros(double rate) {
    if (!std::isfinite(rate) || std::fabs(rate) > MaxRate) return std::nullopt;
    return std::llround(rate * static_cast<double>(MicrosPerKrona));
}

// The one rounding of money: numerator / denominator öre to whole öre, half
// an öre up, a negative amount as its magnitude. The denominator is positive.
std::int64_t RoundToOre(Wide numerator, Wide denominator) {
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    const Wide rounded = (2 * magnitude + denominator) / (2 * denominator);
    return static_cast<std::int64_t>(negative ? -rounded : rounded);
}

// Seconds at a rate, in öre times this denominator: exact.
constexpr Wide AmountDenominator = Wide{SecondsPerHour} * MicrosPerKrona / OrePerKrona;

}  // namespace

bool SummaryDay::HasTime() const {
    if (timeFrom != 0 || timeTo != 0 || pause != 0) return true;
    for (const std::int64_t v : overtime)
        if (v != 0) return true;
    for (const std::int64_t v : categories)
        if (v != 0) return true;
    return false;
}

bool SummaryDay::NeedsCheck() const {
    return NetTimeCheckOf(timeFrom, timeTo, net) != NetTimeCheck::None;
}

NetTimeCheck NetTimeCheckOf(std::uint32_t timeFrom, std::uint32_t timeTo, std::int64_t net) {
    constexpr std::uint32_t OneDay = 86400;
    if ((timeFrom != 0 || timeTo != 0) && net <= 0) return NetTimeCheck::NoWorkingTime;
    if (timeTo > timeFrom && timeTo - timeFrom > OneDay) return NetTimeCheck::LongerThanADay;
    return NetTimeCheck::None;
}

void MonthSummary::ForgetPay() {
    for (SummaryCategory& c : categories) {
        c.perHour.reset();
        c.ore.reset();
    }
    for (SummaryOvertime& o : overtimePay) {
        o.perHour.reset();
        o.ore.reset();
    }
    wage.reset();
    holidayPay.reset();
    gross.reset();
    tax.reset();
    net.reset();
}

bool MonthSummary::HasTime() const {
    for (const SummaryDay& d : days) {
        if (d.inMonth && d.HasTime()) return true;
    }
    return false;
}

PayTerms PayTermsOf(const TSaldek& s, bool holidayPay) {
    PayTerms terms;
    terms.timlon = s.timlon;
    terms.supplementRates = {s.obvardlon, s.obnattlon, s.obhelglon, s.obstorhelglon};
    terms.holidayPay = holidayPay;
    terms.taxPercent = s.taxproc;
    return terms;
}

const CategoryNames& RecordFieldNames(Category field) {
    static const CategoryNames names[] = {
        {"vard", "obvard", "ob vardag"},
        {"vardnatt", "obvardnatt", "ob natt"},
        {"helg", "obhelg", "ob helg"},
        {"storh", "obstorhelg", "ob storhelg"},
    };
    const auto at = std::find(Categories.begin(), Categories.end(), field);
    return names[at - Categories.begin()];
}

std::optional<MonthSummary> SummarizeMonth(const TPerson& s, std::uint32_t year,
                                           std::uint32_t month, const PayTerms& terms) {
    return SummarizeMonth(s, year, month, terms, BuiltInRules());
}

namespace {

// Kronor per hour of a rate under these terms, in millionths of a krona.
std::optional<MicroKronor> PerHour(const Rate& rate, std::optional<Category> builtIn,
                                   const PayTerms& terms) {
    switch (rate.kind) {
        case Rate::Kind::PersonField: {
            if (!builtIn) return std::nullopt;
            const auto at = std::find(Categories.begin(), Categories.end(), *builtIn);
            return RateMicros(
                terms.supplementRates[static_cast<std::size_t>(at - Categories.begin())]);
        }
        case Rate::Kind::Kronor:
            return RatePerHour(rate, 0);
        case Rate::Kind::Percent:
            break;
    }
    const std::optional<std::int64_t> wage = WageOre(terms.timlon);
    if (!wage) return std::nullopt;
    return RatePerHour(rate, *wage);
}

// The day's split under the rules, from the memo when its times are those
// it was split with, else split afresh and kept.
const DaySplitMemo::Day& SplitThroughMemo(const RuleSet& rules, std::uint32_t year,
                                          std::uint32_t month, const SummaryDay& d,
                                          DaySplitMemo& memo) {
    DaySplitMemo::Day& known = memo.days[static_cast<std::size_t>(d.day - 1)];
    if (!known.known || known.timeFrom != d.timeFrom || known.timeTo != d.timeTo ||
        known.pause != d.pause) {
        if (!memo.traits)
            memo.traits = TraitsOfMonth(static_cast<int>(year), static_cast<int>(month));
        const RuleSplit split = SplitByRules(rules, static_cast<int>(year), static_cast<int>(month),
                                             d.day, d.timeFrom, d.timeTo, d.pause, *memo.traits);
        known = {true, d.timeFrom, d.timeTo, d.pause, split.seconds};
    }
    return known;
}

}  // namespace

std::optional<MonthSummary> SummarizeMonth(const TPerson& s, std::uint32_t year,
                                           std::uint32_t month, const PayTerms& terms,
                                           const RuleSet& rules) {
    DaySplitMemo memo;
    return SummarizeMonth(s, year, month, terms, rules, memo);
}

std::optional<MonthSummary> SummarizeMonth(const TPerson& s, std::uint32_t year,
                                           std::uint32_t month, const PayTerms& terms,
                                           const RuleSet& rules, DaySplitMemo& memo,
                                           DayNotes notes) {
    if (year < SupportedYearFirst || year > SupportedYearLast || month < 1 || month > 12)
        return std::nullopt;
    if (rules.categories.size() > MaxRuleCategories)
        throw std::invalid_argument("a rule set has at most 16 categories");
    if (memo.rules != &rules || memo.year != year || memo.month != month) {
        memo = DaySplitMemo{};
        memo.rules = &rules;
        memo.year = year;
        memo.month = month;
    }

    // Built in place: the summary holds 31 days with their notes.
    std::optional<MonthSummary> result(std::in_place);
    MonthSummary& m = *result;
    m.year = year;
    m.month = month;
    m.terms = terms;
    m.ruleSetId = rules.id;
    m.ruleSetName = rules.name;
    m.ruleSource = rules.source;
    m.namesRuleSet = !rules.IsBuiltIn();
    m.ratesFrom = rules.ratesFrom;
    m.ratesBeforeFirstLevel = rules.ratesBeforeFirstLevel;
    m.holidayPayRule = HolidayPayUnder(rules);
    const std::size_t count = rules.categories.size();

    // All 31 slots are summed, whatever the month's length; the slots a
    // month lacks normally hold 0. Each day counts its exact seconds: 31
    // days of the largest stored values stay far inside 64 bits. A category
    // that is one of the record's own fields takes the field as stored,
    // which is what the window stored and the data file has always meant;
    // any other is split from the day's times.
    const int length =
        GetDaysOfMonth(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month));
    std::array<std::int64_t, MaxRuleCategories> exact{};
    for (int k = 1; k <= 31; ++k) {
        const TsaldeklonRec& rec = DayRec(s, year, month, static_cast<std::uint32_t>(k));
        SummaryDay& d = m.days[static_cast<std::size_t>(k - 1)];
        d.day = k;
        d.inMonth = k <= length;
        d.timeFrom = rec.TimeFrom;
        d.timeTo = rec.TimeTo;
        d.pause = rec.Break;
        const std::int64_t net = NetSeconds(rec);
        d.net = net > 0 ? net : 0;
        d.overtime = {rec.Otenkel, rec.Otkval};
        if (notes == DayNotes::Kept) d.info = ShortText(rec.info);
        m.hours.net += d.net;
        for (std::size_t i = 0; i < OvertimeCount; ++i) m.hours.overtime[i] += d.overtime[i];

        const DaySplitMemo::Day* split = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            if (const std::optional<Category>& field = rules.categories[i].builtIn) {
                d.categories[i] = CategoryField(rec, *field);
            } else if (d.inMonth) {
                if (!split) split = &SplitThroughMemo(rules, year, month, d, memo);
                d.categories[i] = split->seconds[i];
            }
            exact[i] += d.categories[i];
        }
    }

    // The wage and the supplements (categories and paid overtime) in öre
    // times AmountDenominator, exact until the one rounding of each figure.
    const std::optional<std::int64_t> wageRate = RateMicros(terms.timlon);
    bool complete = wageRate.has_value();
    Wide wage = 0, supplements = 0;
    if (wageRate) {
        wage = Wide{m.hours.net} * *wageRate;
        m.wage = RoundToOre(wage, AmountDenominator);
    }
    m.categories.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const RuleCategory& rc = rules.categories[i];
        SummaryCategory c;
        c.code = rc.code;
        c.caption = rc.caption;
        c.field = rc.builtIn;
        c.names =
            rc.builtIn ? RecordFieldNames(*rc.builtIn) : CategoryNames{rc.code, rc.code, rc.code};
        c.rate = rc.rate;
        c.paxml = rc.paxml;
        c.rounding = rc.rounding;
        c.exact = exact[i];
        c.seconds = RoundMonthTotal(rc.rounding, exact[i]);
        c.perHour = PerHour(rc.rate, rc.builtIn, terms);
        if (c.perHour) {
            const Wide amount = Wide{c.seconds} * *c.perHour;
            c.ore = RoundToOre(amount, AmountDenominator);
            supplements += amount;
        } else {
            complete = false;
        }
        m.categories.push_back(std::move(c));
    }
    const std::array<const std::optional<Rate>*, OvertimeCount> overtimeRates = {&rules.otenkel,
                                                                                 &rules.otkval};
    for (std::size_t i = 0; i < OvertimeCount; ++i) {
        SummaryOvertime& o = m.overtimePay[i];
        if (!*overtimeRates[i]) continue;
        o.paid = true;
        o.perHour = PerHour(**overtimeRates[i], std::nullopt, terms);
        if (!o.perHour) {
            complete = false;
            continue;
        }
        const Wide amount = Wide{m.hours.overtime[i]} * *o.perHour;
        o.ore = RoundToOre(amount, AmountDenominator);
        supplements += amount;
    }

    // Holiday pay and the gross in öre times AmountDenominator times the
    // holiday-pay denominator. A percent in hundredths is exact in it:
    // percent / 10000 of an amount is amount x percent x 1000 in this unit.
    const std::optional<HolidayPay>& rule = m.holidayPayRule;
    Wide holiday = 0;
    if (terms.holidayPay) {
        if (!rule) {
            holiday = wage * (SemesterlonTenMillionths - SemesterlonDenominator);
        } else {
            const Wide base = rule->onSupplements ? wage + supplements : wage;
            holiday = base * rule->percent * (SemesterlonDenominator / HundredthsOfAPercent);
        }
    }
    // Reckoned on the supplements too, it is known only when all of them are.
    if (wageRate && (!terms.holidayPay || !rule || !rule->onSupplements || complete))
        m.holidayPay = RoundToOre(holiday, AmountDenominator * SemesterlonDenominator);
    const Wide gross = (wage + supplements) * SemesterlonDenominator + holiday;
    if (complete) {
        m.gross = RoundToOre(gross, AmountDenominator * SemesterlonDenominator);
        m.net = RoundToOre(gross * (Percent - terms.taxPercent),
                           AmountDenominator * SemesterlonDenominator * Percent);
        m.tax = *m.gross - *m.net;
    }
    return result;
}

std::optional<MonthSummary> SummarizeShownMonth(const TPerson& s, bool holidayPay) {
    return SummarizeShownMonth(s, holidayPay, BuiltInRules());
}

std::optional<MonthSummary> SummarizeShownMonth(const TPerson& s, bool holidayPay,
                                                const RuleSet& rules) {
    return SummarizeMonth(s, s.Year, s.Month, PayTermsOf(s, holidayPay), rules);
}

const RuleSet& BuiltInRules() {
    static const RuleSet rules = [] {
        RuleSet r;
        r.id = "grund";
        r.name = "Grundregler";
        r.source = {"saldeklons inbyggda regler för ob-tillägg", "saldeklon", ""};
        constexpr std::array<const char*, CategoryCount> codes = {"obvard", "obvanatt", "obhelg",
                                                                  "obsthelg"};
        constexpr std::array<const char*, CategoryCount> captions = {"ob vardag", "ob natt",
                                                                     "ob helg", "ob storhelg"};
        for (std::size_t i = 0; i < CategoryCount; ++i) {
            RuleCategory c;
            c.code = codes[i];
            c.caption = captions[i];
            c.builtIn = Categories[i];
            r.categories.push_back(std::move(c));
        }
        return r;
    }();
    return rules;
}
