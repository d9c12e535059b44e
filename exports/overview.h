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
    // The pay before and after tax by the month's rule set (the built-in
    // rules' four fields of `hours` have their own amounts only there).
    MonthAmounts pay;
    // The rule set the person's month is reckoned by. Under the built-in
    // rules the supplement hours are hours.supplement; under any other its
    // categories' hours, rounded as they are paid, are in `categories`.
    std::string ruleSetId = "grund";
    bool builtIn = true;
    struct Category {
        std::string ruleSetId, code;
        std::int64_t seconds = 0;
    };
    std::vector<Category> categories;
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

// What a column shows of a line.
enum class OverviewField {
    Slot,
    Name,
    Days,
    Net,
    Overtime,
    Supplement,
    Category,
    Gross,
    NetPay,
    Remark
};

struct OverviewColumn {
    std::string heading;  // UTF-8
    OverviewKind kind;
    OverviewField field;
    std::size_t index = 0;        // the overtime amount or built-in supplement category
    std::string ruleSetId, code;  // a rule set's category
};

// The columns for these lines, left to right: person, namn, dagar, timmar,
// ötenkel, ötkval, the built-in rules' four supplement categories, one per
// category of any other rule set a line is reckoned by (headed by its code,
// with the rule set's id where two rule sets share a code), the pay before
// and after tax, anmärkning (always last).
std::vector<OverviewColumn> OverviewColumns(const std::vector<OverviewRow>& rows);

// One cell: a text, or a number in the column's unit (a count, seconds or
// öre); neither for an amount that cannot be paid, the totals line's slot or
// a category that is not the line's rule set's.
struct OverviewCell {
    std::string text;
    std::optional<std::int64_t> number;
};
OverviewCell OverviewCellOf(const OverviewRow& row, const OverviewColumn& column);

// The remark says why a line needs a look ("ingen tid", "3 dagar att se
// över", "låst av ett annat program", "i fönstret") and names a rule set
// other than the built-in one ("avtal kommunal-ab").

// The heading of supplement category i, as the window labels it: "ob
// vardag", "ob natt", "ob helg", "ob storhelg".
std::string SupplementHeading(std::size_t i);
