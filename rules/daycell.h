#pragma once
// What a text typed into a cell of the day grid does to its day: the one
// rule behind editing a day and behind `saldeklon split`.

#include <optional>
#include <string_view>

#include "saldek.h"

// The day after `text` is typed into `column` (DayColumn) of the day on
// year-month-day, where `before` is the day as it stood when the edit of the
// cell began. Each text is read against that day, so that a keystroke on
// the way to the meant time (53:00 on the way to 5:30) moves nothing for good.
// - Start, end and break are clock times (0730, 7:30, 7.30, 7), the overtime
//   decimal hours (02.50, 2,5) or hours and minutes (2:30), to the minute.
// - An end earlier than the start is the next morning (22:00 to 06:00 ends at
//   30:00); a start typed after the end moves the end there. An end of 00:00
//   is no end at all: midnight is 24:00.
// - A start, end or break works the day out again (SplitDay) when the month
//   has the day and the calendar its year; the categories its class leaves
//   out keep their values.
// - The note is cut to the 64 characters the file holds.
// Nothing, when the text reads negative, is no time or too large for the
// record, and for a column nobody types into: the day stays as it is.
std::optional<TsaldeklonRec> TypeIntoDay(const TsaldeklonRec& before, int year, int month, int day,
                                         int column, std::string_view text);
