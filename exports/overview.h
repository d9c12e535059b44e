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
    // The pay before and after tax by the month's rule set; none when it
    // cannot be paid.
    std::optional<std::int64_t> gross, net;
    // The rule set the person's month is reckoned by, and whether the line
    // names it.
    std::string ruleSetId = "grund";
    bool namesRuleSet = false;
    // The month's categories' hours, rounded as they are paid. A category
    // that is one of the record's own fields has the column of that field,
    // whatever rule set it comes from; any other a column of its rule set's.
    struct Category {
        std::string ruleSetId, code;
        std::optional<::Category> field;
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
enum class OverviewField { Slot, Name, Days, Net, Overtime, Category, Gross, NetPay, Remark };

struct OverviewColumn {
    std::string heading;  // UTF-8
    OverviewKind kind;
    OverviewField field;
    std::size_t index = 0;  // the overtime amount
    // The category: one of the record's own fields, or a rule set's code.
    std::optional<::Category> recordField;
    std::string ruleSetId, code;
};

// The columns for these lines, left to right: person, namn, dagar, timmar,
// ötenkel, ötkval, the record's four supplement fields, one per category of
// any other rule set a line is reckoned by (headed by its code, with the
// rule set's id where two rule sets share a code), the pay before and after
// tax, anmärkning (always last).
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
// över", "låst av ett annat program", "i fönstret") and names the line's
// rule set where the summary names it ("avtal kommunal-ab").
