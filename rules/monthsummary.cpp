#include "monthsummary.h"

#include "daysplit.h"
#include "esmall.h"
#include "etider.h"

namespace {

// A start or end time of 00:00 (or 24:00, which reads the same) is left
// blank on the report.
std::string ClockText(std::int32_t seconds) {
    std::string text = ETimeStr(seconds);
    if (text == "00:00") text.clear();
    return text;
}

// Most amounts of a day are zero, and a zero's text is always the same.
std::string HoursText(std::int32_t seconds) {
    static const std::string zero = OTimeStr(0);
    return seconds == 0 ? zero : OTimeStr(seconds);
}

}  // namespace

bool SummaryDay::HasTime() const {
    return timeFrom != 0 || timeTo != 0 || pause != 0 || otenkel != 0 || otkval != 0 ||
           obvard != 0 || obvardnatt != 0 || obhelg != 0 || obstorhelg != 0;
}

bool MonthSummary::HasTime() const {
    for (const SummaryDay& d : days) {
        if (d.inMonth && d.HasTime()) return true;
    }
    return false;
}

std::optional<MonthSummary> SummarizeMonth(const TPerson& s, std::uint32_t year,
                                           std::uint32_t month, bool holidayPay, int taxPercent) {
    if (year < SupportedYearFirst || year > SupportedYearLast || month < 1 || month > 12)
        return std::nullopt;

    // Built in place: the summary is some 12 kB of texts, not worth moving.
    std::optional<MonthSummary> result(std::in_place);
    MonthSummary& m = *result;
    m.year = year;
    m.month = month;
    m.holidayPay = holidayPay;
    m.taxPercent = taxPercent;
    const int length =
        GetDaysOfMonth(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month));

    // All 31 slots are summed, whatever the month's length, as the window
    // and the report do; the slots a month lacks normally hold 0. Every sum
    // is float64, so 31 days of the largest stored value cannot wrap.
    double worked = 0, obvard = 0, obvardnatt = 0, obhelg = 0, obstorhelg = 0;
    for (int k = 1; k <= 31; ++k) {
        const TsaldeklonRec& rec = DayRec(s, year, month, static_cast<std::uint32_t>(k));
        SummaryDay& d = m.days[k - 1];
        d.day = k;
        d.inMonth = k <= length;
        d.timeFrom = ShownSeconds(rec.TimeFrom);
        d.timeTo = ShownSeconds(rec.TimeTo);
        d.pause = ShownSeconds(rec.Break);
        const std::int32_t net = NetTime(rec);
        d.net = net > 0 ? net : 0;
        d.netText = net > 0 ? OTimeStr(net) : "00.00";
        // The hours count as the two-decimal text reads back, in whole
        // minutes, exactly as the window's net-time column is summed.
        d.countedNet = net > 0 ? nTime(TidCode::hhpoint, d.netText) : 0;
        d.otenkel = ShownSeconds(rec.Otenkel);
        d.otkval = ShownSeconds(rec.Otkval);
        d.obvard = ShownSeconds(rec.Obvard);
        d.obvardnatt = ShownSeconds(rec.Obvardnatt);
        d.obhelg = ShownSeconds(rec.Obhelg);
        d.obstorhelg = ShownSeconds(rec.Obstorhelg);
        d.info = ShortText(rec.info);
        d.fromText = ClockText(d.timeFrom);
        d.toText = ClockText(d.timeTo);
        d.otenkelText = HoursText(d.otenkel);
        d.otkvalText = HoursText(d.otkval);
        d.obvardText = HoursText(d.obvard);
        d.obvardnattText = HoursText(d.obvardnatt);
        d.obhelgText = HoursText(d.obhelg);
        d.obstorhelgText = HoursText(d.obstorhelg);

        worked += static_cast<double>(d.countedNet);
        // The supplements sum the stored seconds exactly.
        obvard += static_cast<double>(rec.Obvard);
        obvardnatt += static_cast<double>(rec.Obvardnatt);
        obhelg += static_cast<double>(rec.Obhelg);
        obstorhelg += static_cast<double>(rec.Obstorhelg);
        m.otenkelSeconds += rec.Otenkel;
        m.otkvalSeconds += rec.Otkval;
    }
    constexpr double secondsPerHour = 3600;
    m.workedHours = worked / secondsPerHour;
    m.eveningHours = obvard / secondsPerHour;
    m.nightHours = obvardnatt / secondsPerHour;
    m.weekendHours = obhelg / secondsPerHour;
    m.majorHolidayHours = obstorhelg / secondsPerHour;
    m.pay = PayTexts(s, {worked, obvard, obvardnatt, obhelg, obstorhelg}, holidayPay, taxPercent);
    return result;
}

std::optional<MonthSummary> SummarizeShownMonth(const TPerson& s, bool holidayPay) {
    return SummarizeMonth(s, s.Year, s.Month, holidayPay, s.taxproc);
}
