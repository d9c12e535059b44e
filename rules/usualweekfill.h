#pragma once
// Filling a month from a person's usual week, and a week from the week
// before. The days are typed as a person would type them (TypeIntoDay): an
// end before the start is the next morning, and each day is split by its
// own date.

#include "dayrange.h"
#include "usualweek.h"

// Whether a day holds nothing typed: no start, end, break, overtime or note.
bool IsEmptyDay(const TsaldeklonRec& day);

// Whether the date is a public holiday or a whole major-holiday day
// (Midsummer Eve, Christmas Eve, New Year's Eve), which a usual week leaves
// alone unless asked.
bool IsDayOff(int year, int month, int day);

// Fills every empty day of the month that the usual week has a day for with
// its start, end and break; public holidays and major-holiday days only when
// `daysOffToo`. Gives the number of days filled.
int FillFromUsualWeek(MonthDays& days, int year, int month, const UsualWeek& week, bool daysOffToo);

// Copies the start, end, break and overtime of each day of the week before
// onto the same weekday of the ISO week (Monday to Sunday) that holds `day`,
// as far as the month has that week's days; notes stay. `monthBefore` holds
// the month before's days, for a week before that began in it. Gives the
// number of days copied onto.
int CopyWeekBefore(MonthDays& days, int year, int month, int day, const MonthDays& monthBefore);
