#pragma once
// Edits of a rectangle of the day grid at once: pasting texts, clearing
// cells and filling a day's times down. Each cell is changed exactly as
// typing a text into it would change it (TypeIntoDay), so a range never
// writes anything a person could not have typed.

#include <array>
#include <string>
#include <vector>

#include "daycolumns.h"
#include "saldek.h"

// The 31 day slots of one month, day 1 first.
using MonthDays = std::array<TsaldeklonRec, DayRows>;

// A rectangle of cells: days first..last, columns (DayColumn) first..last.
struct CellRange {
    int firstDay = 1, lastDay = 1;
    int firstColumn = DayColumn::Start, lastColumn = DayColumn::Start;
};

// Types each text into the cell it lands on, the first text into
// (firstDay, firstColumn), the rows of `texts` on the following days, their
// cells in the following columns. A day's cells are typed left to right, each
// against the day as the cells before it left it, so a start and an end
// pasted side by side follow the next-morning rule. Gives the number of texts
// left out: those landing on a worked-out column, a day the month does not
// have or beyond the grid, and those that do not read (a letter in a time, a
// negative time). A text landing on a worked-out cell that shows the same
// figure after the paste is not counted: nothing of it was lost.
int PasteTexts(MonthDays& days, int year, int month, int firstDay, int firstColumn,
               const std::vector<std::vector<std::string>>& texts);

// Empties the typed cells of the range as deleting their text would: times
// and overtime 0, the note empty; the days are worked out again.
void ClearCells(MonthDays& days, int year, int month, const CellRange& range);

// Copies the first day of the range into the days below it, for the start,
// end, break and overtime columns the range covers; the days are worked out
// again by their own dates. A range of one day is filled from the day above
// it, as spreadsheets do.
void FillDown(MonthDays& days, int year, int month, const CellRange& range);

// The text that, typed into the column, gives back the day's value to the
// minute: a clock text with the true hours (30:00) for the times and the
// overtime, the note as stored. Empty for a worked-out column.
std::string TypedCellText(const TsaldeklonRec& day, int column);
