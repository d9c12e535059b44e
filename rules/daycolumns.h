#pragma once
// The twelve columns of the day grid: what each holds and how it is typed
// into. Row 0 holds the headers, rows 1..31 the days of the month. The grid,
// the rule for a typed cell and `saldeklon split` all name columns here.

#include <array>
#include <cstdint>
#include <string_view>

#include "daysplit.h"
#include "saldek.h"

namespace DayColumn {
enum Column : int {
    Label,              // day number, weekday letter, ISO week on Mondays (fixed column)
    Start,              // TimeFrom, clock time
    End,                // TimeTo, clock time
    Break,              // Break, clock time
    Net,                // net working time, worked out from the three times
    OvertimeSimple,     // Otenkel, decimal hours
    OvertimeQualified,  // Otkval, decimal hours
    Evening,            // Obvard, weekday-evening supplement, worked out
    Night,              // Obvardnatt, night supplement, worked out
    Weekend,            // Obhelg, weekend supplement, worked out
    MajorHoliday,       // Obstorhelg, major-holiday supplement, worked out
    Note,               // info, free text
    Count
};
}  // namespace DayColumn

// Day slots of a month, 31 whatever its length.
inline constexpr int DayRows = 31;

// Start, end and break: clock times read as hours and minutes.
constexpr bool IsClockColumn(int c) {
    return c >= DayColumn::Start && c <= DayColumn::Break;
}
// Overtime and supplements: decimal hours.
constexpr bool IsHoursColumn(int c) {
    return c >= DayColumn::OvertimeSimple && c <= DayColumn::MajorHoliday;
}
// Written only when the day is worked out again; such cells never become current.
constexpr bool IsComputedColumn(int c) {
    return c == DayColumn::Net || (c >= DayColumn::Evening && c <= DayColumn::MajorHoliday);
}
// The cells a person types into: the three times, the overtime and the note.
constexpr bool IsTypedColumn(int c) {
    return c > DayColumn::Label && c < DayColumn::Count && !IsComputedColumn(c);
}

// Header texts of row 0; the trailing blanks belong to them.
inline constexpr std::array<std::string_view, DayColumn::Count> DayColumnHeader = {
    "dag      ", "starttid", "sluttid ", "rast    ",
    "timtid ",   "ötenkel",  "ötkval ",  "obvard ",
    "obvanatt",  "obhelg ",  "obsthelg", "övrig info...................................",
};

// The header without its trailing blanks: "obvard".
constexpr std::string_view DayColumnName(int c) {
    std::string_view name = DayColumnHeader[static_cast<std::size_t>(c)];
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

// The day record's field behind a column; null for the label, the net time
// and the note.
constexpr std::uint32_t TsaldeklonRec::*DayColumnField(int c) {
    switch (c) {
        case DayColumn::Start:
            return &TsaldeklonRec::TimeFrom;
        case DayColumn::End:
            return &TsaldeklonRec::TimeTo;
        case DayColumn::Break:
            return &TsaldeklonRec::Break;
        case DayColumn::OvertimeSimple:
            return &TsaldeklonRec::Otenkel;
        case DayColumn::OvertimeQualified:
            return &TsaldeklonRec::Otkval;
        case DayColumn::Evening:
            return &TsaldeklonRec::Obvard;
        case DayColumn::Night:
            return &TsaldeklonRec::Obvardnatt;
        case DayColumn::Weekend:
            return &TsaldeklonRec::Obhelg;
        case DayColumn::MajorHoliday:
            return &TsaldeklonRec::Obstorhelg;
        default:
            return nullptr;
    }
}

// The column that shows a supplement category.
constexpr int CategoryColumn(Category c) {
    switch (c) {
        case Category::Obvard:
            return DayColumn::Evening;
        case Category::Obvardnatt:
            return DayColumn::Night;
        case Category::Obhelg:
            return DayColumn::Weekend;
        case Category::Obstorhelg:
            break;
    }
    return DayColumn::MajorHoliday;
}
