#include "monthpay.h"

#include "esmall.h"
#include "etider.h"

namespace {
constexpr double secondsPerHour = 3600;
constexpr double percent = 100;
}  // namespace

std::optional<MonthPayTexts> MonthPay(const TSaldek& s,
                                      const std::array<std::string, 31>& hourTexts, bool holidayPay,
                                      int taxPercent) {
    if (!HasValidMonth(s)) return std::nullopt;

    // All 31 rows count, whatever the month's length; the rows a month lacks
    // hold 0. The hours come from the grid's decimal-hour texts, so each day
    // counts in whole minutes as it was shown (07.33 reads as 7 h 19 min).
    // Every sum is float64: 31 days of the largest stored value cannot wrap.
    double a = 0, b = 0, c = 0, d = 0, e = 0;
    for (std::uint32_t day = 1; day <= 31; ++day) {
        const TsaldeklonRec& rec = DayRec(s, s.Year, s.Month, day);
        a += static_cast<double>(nTime(TidCode::hhpoint, hourTexts[day - 1]));
        b += static_cast<double>(rec.Obvard);
        c += static_cast<double>(rec.Obvardnatt);
        d += static_cast<double>(rec.Obhelg);
        e += static_cast<double>(rec.Obstorhelg);
    }

    return PayTexts(s, {a, b, c, d, e}, holidayPay, taxPercent);
}

MonthPayTexts PayTexts(const TSaldek& s, const std::array<double, 5>& seconds, bool holidayPay,
                       int taxPercent) {
    double a = seconds[0], b = seconds[1], c = seconds[2], d = seconds[3], e = seconds[4];
    MonthPayTexts out;
    a /= secondsPerHour;
    out[HoursWorked] = RightRealStr(a, 0);
    b /= secondsPerHour;
    out[EveningHours] = RightRealStr(b, 0);
    c /= secondsPerHour;
    out[NightHours] = RightRealStr(c, 0);
    d /= secondsPerHour;
    out[WeekendHours] = RightRealStr(d, 0);
    e /= secondsPerHour;
    out[MajorHolidayHours] = RightRealStr(e, 0);

    // Money from the unrounded hours; only the texts are rounded.
    a *= s.timlon;
    out[Wage] = RightRealStr(a, 0);
    b *= s.obvardlon;
    out[EveningAmount] = RightRealStr(b, 0);
    c *= s.obnattlon;
    out[NightAmount] = RightRealStr(c, 0);
    d *= s.obhelglon;
    out[WeekendAmount] = RightRealStr(d, 0);
    e *= s.obstorhelglon;
    out[MajorHolidayAmount] = RightRealStr(e, 0);

    // Holiday pay raises the wage only, after its text is written; the
    // supplements are paid as they are.
    if (holidayPay) a *= semesterlon;
    a = a + b + c + d + e;
    const double skatt = (percent - taxPercent) / percent;
    a *= skatt;
    out[NetPay] = RightRealStr(a, 0);
    return out;
}
