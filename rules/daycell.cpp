#include "daycell.h"

#include <cstdint>

#include "calendar.h"
#include "daycolumns.h"
#include "daysplit.h"
#include "typedtime.h"

namespace {

constexpr std::uint32_t OneDay = 86400;

// The value a time or overtime text stands for, or nothing when the record
// cannot hold it (it reads negative, is no time or is too large).
std::optional<std::uint32_t> ReadTyped(int column, std::string_view text) {
    const auto value = IsClockColumn(column) ? ReadClockText(text) : ReadHoursText(text);
    if (!value || *value < 0) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

// Whether the calendar knows the date, so that its day can be split.
bool CalendarHasDay(int year, int month, int day) {
    if (year < static_cast<int>(SupportedYearFirst) || year > static_cast<int>(SupportedYearLast) ||
        month < 1 || month > 12 || day < 1) {
        return false;
    }
    return day <=
           GetDaysOfMonth(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month));
}

}  // namespace

std::optional<TsaldeklonRec> TypeIntoDay(const TsaldeklonRec& before, int year, int month, int day,
                                         int column, std::string_view text) {
    if (!IsTypedColumn(column)) return std::nullopt;
    TsaldeklonRec after = before;
    if (column == DayColumn::Note) {
        SetShortText(after.info, text);
        return after;
    }
    const std::optional<std::uint32_t> typed = ReadTyped(column, text);
    if (!typed) return std::nullopt;
    std::uint32_t value = *typed;
    if (column == DayColumn::End) {
        // An end earlier than the start is the next morning. 00:00 is no end
        // at all; midnight is typed as 24:00.
        if (value != 0 && value < OneDay && value < before.TimeFrom) value += OneDay;
    } else if (column == DayColumn::Start) {
        // A start later than the end moves the end into the next morning.
        if (before.TimeTo != 0 && before.TimeTo < OneDay && value > before.TimeTo) {
            after.TimeTo = before.TimeTo + OneDay;
        }
    }
    after.*DayColumnField(column) = value;
    if (IsClockColumn(column) && CalendarHasDay(year, month, day)) {
        SplitDay(year, month, day, after);
    }
    return after;
}
