#pragma once
// The month as CSV for Swedish spreadsheet programs, which open it without
// an import dialog: UTF-8 with a byte-order mark, ";" between fields, lines
// ended by CR LF, decimal comma, dates YYYY-MM-DD, times hh:mm, hours as
// decimal hours with two decimals. Fields holding ";", a quote or a line
// break are quoted, quotes doubled. No toolkit.

#include <string>
#include <vector>

#include "personmonth.h"

// One row per person and day with any time: slot, name, identity number,
// the rule set and the first day of the rate level it pays the month at
// (RatesFromText) when any row's is named, date, start, end, break, net hours,
// the two overtime amounts, the hours of each category, the note. A heading
// row first.
std::string DaysCsv(const std::vector<PersonMonth>& months);

// One row per person: slot, name, identity number, the rule set and its
// rate level when any row's is named, month (YYYY-MM), the month's hours (worked, the two
// overtime amounts, each category as paid), then the amounts of "summera"
// (wage, each category, the overtime where it is paid, pay before and after
// tax) as it shows them; an amount that cannot be paid is left empty. A
// heading row first.
std::string SumsCsv(const std::vector<PersonMonth>& months);

// One field as it goes into a line: quoted when it holds ";", '"', CR or
// LF; a text a spreadsheet would take for a formula ("=", "+", "-", "@" in
// front, after any blanks, tabs or line ends) gets a "'" in front, so that
// it stays a text.
std::string CsvField(const std::string& text, bool isText);

// "07.33" (a two-decimal text with a point) as "7,33".
std::string DecimalComma(const std::string& pointText);
