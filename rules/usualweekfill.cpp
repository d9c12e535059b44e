#include "usualweekfill.h"

#include <string>
#include <utility>
#include <vector>

#include "calendar.h"
#include "daycell.h"
#include "etider.h"
#include "holidays.h"
#include "timetext.h"

namespace {

int DaysOf(int year, int month) {
    if (year < static_cast<int>(SupportedYearFirst) || year > static_cast<int>(SupportedYearLast) ||
        month < 1 || month > 12) {
        return 0;
    }
    return GetDaysOfMonth(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month));
}

int IsoWeekday(int year, int month, int day) {
    return ISODayOfWeek(EEncodeDateTime(static_cast<std::uint16_t>(year),
                                        static_cast<std::uint16_t>(month),
                                        static_cast<std::uint16_t>(day), 0, 0, 0, 0));
}

// Types the texts into the day's columns in turn.
void TypeDay(TsaldeklonRec& day, int year, int month, int d,
             const std::vector<std::pair<int, std::string>>& texts) {
    for (const auto& [column, text] : texts) {
        if (const auto after = TypeIntoDay(day, year, month, d, column, text)) day = *after;
    }
}

}  // namespace

bool IsEmptyDay(const TsaldeklonRec& day) {
    return day.TimeFrom == 0 && day.TimeTo == 0 && day.Break == 0 && day.Otenkel == 0 &&
           day.Otkval == 0 && day.info.length == 0;
}

bool IsDayOff(int year, int month, int day) {
    if (day < 1 || day > DaysOf(year, month)) return false;
    return (HolidaysOf(year, month, day) & PublicHolidays) != 0 ||
           KindOf(DayClass(year, month, day)) == DayKind::MajorHoliday;
}

int FillFromUsualWeek(MonthDays& days, int year, int month, const UsualWeek& week,
                      bool daysOffToo) {
    int filled = 0;
    const int count = DaysOf(year, month);
    for (int d = 1; d <= count; ++d) {
        TsaldeklonRec& day = days[static_cast<std::size_t>(d - 1)];
        const auto& usual = week[static_cast<std::size_t>(IsoWeekday(year, month, d) - 1)];
        if (!usual || !IsEmptyDay(day)) continue;
        if (!daysOffToo && IsDayOff(year, month, d)) continue;
        TypeDay(day, year, month, d,
                {{DayColumn::Start, EClockStr(usual->timeFrom)},
                 {DayColumn::End, EClockStr(usual->timeTo)},
                 {DayColumn::Break, EClockStr(usual->pause)}});
        ++filled;
    }
    return filled;
}

int CopyWeekBefore(MonthDays& days, int year, int month, int day, const MonthDays& monthBefore) {
    const int count = DaysOf(year, month);
    if (day < 1 || day > count) return 0;
    const int beforeCount = month > 1 ? DaysOf(year, month - 1) : 31;  // December
    const int monday = day - (IsoWeekday(year, month, day) - 1);
    int copied = 0;
    for (int d = std::max(monday, 1); d <= std::min(monday + 6, count); ++d) {
        // The same weekday a week earlier, in this month or the one before.
        const int earlier = d - 7;
        const TsaldeklonRec& from =
            earlier >= 1 ? days[static_cast<std::size_t>(earlier - 1)]
                         : monthBefore[static_cast<std::size_t>(beforeCount + earlier - 1)];
        std::vector<std::pair<int, std::string>> texts;
        for (int column : {DayColumn::Start, DayColumn::End, DayColumn::Break,
                           DayColumn::OvertimeSimple, DayColumn::OvertimeQualified}) {
            texts.emplace_back(column, TypedCellText(from, column));
        }
        TypeDay(days[static_cast<std::size_t>(d - 1)], year, month, d, texts);
        ++copied;
    }
    return copied;
}
