#pragma once
// "Översikt": every person slot's month on one line, with a totals line,
// as the window's overview and the workbook's first sheet show it. The
// figures are those of each person's month summary; the columns, their
// headings and their cells are made here only, so the window and the
// workbook always agree. No toolkit.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "personmonth.h"

// One person slot's line.
struct OverviewRow {
    int slot = 0;          // 0..9; -1 for the totals line
    std::string name;      // UTF-8
    int daysWithTime = 0;  // days of the month with any time
    int daysToCheck = 0;   // days whose net time needs a second look
    bool hasTime = false;
    // Another copy of the program holds the person: the line is the file as
    // saved, and may change there.
    bool heldElsewhere = false;
    // The person on screen: the line is the window's, unsaved edits included.
    bool onScreen = false;
    // Why the person's file could not be read, or what is wrong with it.
    std::string problem;
    MonthHours hours;
    MonthAmounts pay;
};

// A line per person given, in the order given, and the totals line last. A
// total amount is missing when any person's is.
std::vector<OverviewRow> OverviewRows(const std::vector<PersonMonth>& months);

// What a column holds.
enum class OverviewKind {
    Text,   // the name and the remark
    Count,  // the person slot, days
    Hours,  // seconds, shown as hours with two decimals
    Money,  // öre, shown as kronor with two decimals
};

struct OverviewColumn {
    std::string heading;  // UTF-8
    OverviewKind kind;
};

// The columns, left to right: person, namn, dagar, timmar, ötenkel, ötkval,
// one per supplement category, the pay before and after tax, anmärkning.
const std::vector<OverviewColumn>& OverviewColumns();

// One cell: a text, or a number in the column's unit (a count, seconds or
// öre); neither for an amount that cannot be paid or the totals line's slot.
struct OverviewCell {
    std::string text;
    std::optional<std::int64_t> number;
};
OverviewCell OverviewCellOf(const OverviewRow& row, std::size_t column);

// The column of the remark, which says why a line needs a look ("ingen
// tid", "3 dagar att se över", "låst av ett annat program", "i fönstret").
std::size_t OverviewRemarkColumn();

// The heading of supplement category i, as the window labels it: "ob
// vardag", "ob natt", "ob helg", "ob storhelg".
std::string SupplementHeading(std::size_t i);
