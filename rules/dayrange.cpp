#include "dayrange.h"

#include <algorithm>

#include "calendar.h"
#include "daycell.h"
#include "timetext.h"
#include "typedtime.h"

namespace {

// Days the month has; 0 for a month the calendar does not know.
int DaysInMonth(int year, int month) {
    if (year < static_cast<int>(SupportedYearFirst) || year > static_cast<int>(SupportedYearLast) ||
        month < 1 || month > 12) {
        return 0;
    }
    return GetDaysOfMonth(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month));
}

// Whether a text pasted onto a worked-out cell reads as the figure the cell
// now shows, so that nothing of it is lost by leaving it out.
bool ShowsAlready(const TsaldeklonRec& day, int column, const std::string& text) {
    const auto pasted = ReadHoursText(text);
    if (!pasted) return false;
    std::int64_t value = 0;
    if (column == DayColumn::Net) {
        value = std::max<std::int64_t>(0, NetSeconds(day));
    } else if (const auto field = DayColumnField(column)) {
        value = day.*field;
    }
    // Compared as the grid shows them: hours with two decimals.
    return EHoursStr(*pasted) == EHoursStr(value);
}

// Whether fill down copies the column: the times and the overtime.
bool IsFilledColumn(int column) {
    return IsClockColumn(column) || column == DayColumn::OvertimeSimple ||
           column == DayColumn::OvertimeQualified;
}

}  // namespace

int PasteTexts(MonthDays& days, int year, int month, int firstDay, int firstColumn,
               const std::vector<std::vector<std::string>>& texts) {
    const int daysInMonth = DaysInMonth(year, month);
    int skipped = 0;
    for (std::size_t r = 0; r < texts.size(); ++r) {
        const int d = firstDay + static_cast<int>(r);
        const auto& row = texts[r];
        if (d < 1 || d > daysInMonth) {
            skipped += static_cast<int>(row.size());
            continue;
        }
        TsaldeklonRec& day = days[static_cast<std::size_t>(d - 1)];
        std::vector<std::pair<int, const std::string*>> computed;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const int column = firstColumn + static_cast<int>(c);
            if (column >= DayColumn::Count || !IsTypedColumn(column)) {
                // Judged once the day's typed cells are in.
                if (column < DayColumn::Count && IsComputedColumn(column)) {
                    computed.emplace_back(column, &row[c]);
                } else {
                    ++skipped;
                }
                continue;
            }
            if (const auto after = TypeIntoDay(day, year, month, d, column, row[c])) {
                day = *after;
            } else {
                ++skipped;
            }
        }
        for (const auto& [column, text] : computed) {
            if (!ShowsAlready(day, column, *text)) ++skipped;
        }
    }
    return skipped;
}

void ClearCells(MonthDays& days, int year, int month, const CellRange& range) {
    const int last = std::min(range.lastDay, DaysInMonth(year, month));
    for (int d = std::max(range.firstDay, 1); d <= last; ++d) {
        TsaldeklonRec& day = days[static_cast<std::size_t>(d - 1)];
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            if (!IsTypedColumn(column)) continue;
            if (const auto after = TypeIntoDay(day, year, month, d, column, "")) day = *after;
        }
    }
}

void FillDown(MonthDays& days, int year, int month, const CellRange& range) {
    const int last = std::min(range.lastDay, DaysInMonth(year, month));
    int source = std::max(range.firstDay, 1);
    int first = source + 1;
    if (range.lastDay <= range.firstDay) {
        // One day: the day above is copied into it.
        source = range.firstDay - 1;
        first = range.firstDay;
    }
    if (source < 1 || source > last) return;
    const TsaldeklonRec from = days[static_cast<std::size_t>(source - 1)];
    std::vector<std::pair<int, std::string>> texts;
    for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
        if (IsFilledColumn(column)) texts.emplace_back(column, TypedCellText(from, column));
    }
    for (int d = first; d <= last; ++d) {
        TsaldeklonRec& day = days[static_cast<std::size_t>(d - 1)];
        for (const auto& [column, text] : texts) {
            if (const auto after = TypeIntoDay(day, year, month, d, column, text)) day = *after;
        }
    }
}

std::string TypedCellText(const TsaldeklonRec& day, int column) {
    if (column == DayColumn::Note) return ShortText(day.info);
    if (!IsTypedColumn(column)) return {};
    // Hours and minutes read the same in a time and an overtime cell, and
    // keep every whole minute that decimal hours would round.
    return EClockStr(ShownSeconds(day.*DayColumnField(column)));
}
