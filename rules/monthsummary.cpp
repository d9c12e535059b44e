#include "monthsummary.h"

#include <cmath>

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

std::array<std::int64_t, CategoryCount> Supplements(const TsaldeklonRec& rec) {
    std::array<std::int64_t, CategoryCount> out{};
    for (std::size_t i = 0; i < CategoryCount; ++i) out[i] = CategoryField(rec, Categories[i]);
    return out;
}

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
    for (const std::int64_t v : supplement)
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

std::optional<MonthHours> SumMonth(const TPerson& s, std::uint32_t year, std::uint32_t month) {
    if (year < SupportedYearFirst || year > SupportedYearLast || month < 1 || month > 12)
        return std::nullopt;
    // All 31 slots are summed, whatever the month's length; the slots a
    // month lacks normally hold 0. Each day counts its exact seconds: 31
    // days of the largest stored values stay far inside 64 bits.
    MonthHours sums;
    for (std::uint32_t k = 1; k <= 31; ++k) {
        const TsaldeklonRec& rec = DayRec(s, year, month, k);
        const std::int64_t net = NetSeconds(rec);
        if (net > 0) sums.net += net;
        sums.overtime[0] += rec.Otenkel;
        sums.overtime[1] += rec.Otkval;
        const auto supplement = Supplements(rec);
        for (std::size_t i = 0; i < CategoryCount; ++i) sums.supplement[i] += supplement[i];
    }
    return sums;
}

MonthAmounts PayFor(const MonthHours& hours, const PayTerms& terms) {
    MonthAmounts pay;
    const std::optional<std::int64_t> wageRate = RateMicros(terms.timlon);
    // The gross pay in öre times AmountDenominator times the holiday-pay
    // denominator, so that every part is exact before the one rounding.
    Wide gross = 0;
    bool complete = wageRate.has_value();
    if (wageRate) {
        const Wide wage = Wide{hours.net} * *wageRate;
        pay.wage = RoundToOre(wage, AmountDenominator);
        gross += wage * (terms.holidayPay ? SemesterlonTenMillionths : SemesterlonDenominator);
    }
    for (std::size_t i = 0; i < CategoryCount; ++i) {
        const std::optional<std::int64_t> rate = RateMicros(terms.supplementRates[i]);
        if (!rate) {
            complete = false;
            continue;
        }
        const Wide amount = Wide{hours.supplement[i]} * *rate;
        pay.supplement[i] = RoundToOre(amount, AmountDenominator);
        gross += amount * SemesterlonDenominator;
    }
    if (complete) {
        pay.gross = RoundToOre(gross, AmountDenominator * SemesterlonDenominator);
        pay.net = RoundToOre(gross * (Percent - terms.taxPercent),
                             AmountDenominator * SemesterlonDenominator * Percent);
    }
    return pay;
}

std::optional<MonthSummary> SummarizeMonth(const TPerson& s, std::uint32_t year,
                                           std::uint32_t month, const PayTerms& terms) {
    const std::optional<MonthHours> hours = SumMonth(s, year, month);
    if (!hours) return std::nullopt;

    // Built in place: the summary holds 31 days with their notes.
    std::optional<MonthSummary> result(std::in_place);
    MonthSummary& m = *result;
    m.year = year;
    m.month = month;
    m.hours = *hours;
    m.terms = terms;
    m.pay = PayFor(*hours, terms);
    const int length =
        GetDaysOfMonth(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month));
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
        d.supplement = Supplements(rec);
        d.info = ShortText(rec.info);
    }
    return result;
}

std::optional<MonthSummary> SummarizeShownMonth(const TPerson& s, bool holidayPay) {
    return SummarizeMonth(s, s.Year, s.Month, PayTermsOf(s, holidayPay));
}
