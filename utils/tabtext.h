#pragma once
// A rectangle of cell texts as spreadsheets put it on the clipboard: one line
// for each row, the cells of a line separated by tabs. A cell holding a tab,
// a line break or a leading quote is quoted, with its quotes doubled.

#include <string>
#include <string_view>
#include <vector>

using CellTexts = std::vector<std::vector<std::string>>;

// The rows and cells of a clipboard text. Lines end in "\n", "\r\n" or "\r";
// one line break at the very end ends the last row and adds none. An empty
// text is no rows.
CellTexts ReadTabText(std::string_view text);

// The text of the rows, each line ended by "\n".
std::string WriteTabText(const CellTexts& rows);

// Whether a text pasted into a cell is a range rather than a text for the
// cell alone: it holds a tab or a line break.
bool IsRangeText(std::string_view text);
