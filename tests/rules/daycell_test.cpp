/*
 * Checks TypeIntoDay, which takes a day record, its year, month and day, a column and a typed
 * text, and returns the changed record or an empty optional when the text is refused. Day builds a
 * record with given times and every amount at kept, so each case can tell the fields an edit
 * rewrote from those it left alone. The table test builds the expected record from the day before
 * plus a Want and compares every byte. Further tests cover reading each text against the untouched
 * day, years past the calendar, refused texts and note length.
 */
#include "daycell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "daycolumns.h"
#include "daysplit.h"

namespace {

// Times and amounts are whole seconds, so 23 * H + 30 * M is 23:30 and an end on the next morning
// at 06:00 is 30 * H.
constexpr std::uint32_t H = 3600;
constexpr std::uint32_t M = 60;
// What a field holds before the text is typed, where it must stay.
constexpr std::uint32_t kept = 4242;

// Wednesday 10 January 2018, Saturday 13 January 2018.
constexpr int Year = 2018, Month = 1, Wednesday = 10, Saturday = 13;

// A day with the given times and every other amount at `kept`.
TsaldeklonRec Day(std::uint32_t from, std::uint32_t to, std::uint32_t pause) {
    // Fields not set below start at zero, and the tests expect TypeIntoDay to leave them as they
    // were.
    TsaldeklonRec d{};
    d.TimeFrom = from;
    d.TimeTo = to;
    d.Break = pause;
    // Setting all six amounts to kept (4242) lets a case tell a field left alone from one
    // rewritten to 0.
    d.Otenkel = d.Otkval = d.Obvard = d.Obvardnatt = d.Obhelg = d.Obstorhelg = kept;
    return d;
}

// The fields a case expects; everything else must equal the day before.
struct Want {
    // The brace lists in the cases fill these in order: from, to, pause, then the six amounts. The
    // Saturday list has eight values, so its last one, 8 h 30, is obhelg.
    std::uint32_t from, to, pause;
    std::uint32_t otenkel = kept, otkval = kept;
    std::uint32_t obvard = kept, obvardnatt = kept, obhelg = kept, obstorhelg = kept;
};

TEST(TypeIntoDay, WhatATypedTextDoesToTheDay) {
    struct Case {
        const char* what;
        int day;
        TsaldeklonRec before;
        int column;
        const char* text;
        Want want;
    };
    // empty has every time at zero. evening has a start but no end, as a day looks after only the
    // start has been typed.
    const TsaldeklonRec empty = Day(0, 0, 0);
    const TsaldeklonRec evening = Day(16 * H, 0, 0);
    // Worked numbers: 16:00 to 23:30 on a Wednesday is expected as 4 h in Obvard and 90 min in
    // Obvardnatt, and a 30 min break changes neither. 01.33 is read as decimal hours: 1.33 h is
    // 79.8 min, stored as 80 min. In 2,5 the comma is a decimal point, giving 150 min.
    const Case cases[] = {
        {"a start alone works nothing out yet",
         Wednesday,
         empty,
         DayColumn::Start,
         "1600",
         {16 * H, 0, 0, kept, kept, 0, 0}},
        {"an end splits the evening and the night",
         Wednesday,
         evening,
         DayColumn::End,
         "23:30",
         {16 * H, 23 * H + 30 * M, 0, kept, kept, 4 * H, 90 * M}},
        {"a break comes off the net time only",
         Wednesday,
         Day(16 * H, 23 * H + 30 * M, 0),
         DayColumn::Break,
         "0030",
         {16 * H, 23 * H + 30 * M, 30 * M, kept, kept, 4 * H, 90 * M}},
        {"an end before the start is the next morning",
         Wednesday,
         Day(22 * H, 0, 0),
         DayColumn::End,
         "0600",
         {22 * H, 30 * H, 0, kept, kept, 0, 8 * H}},
        {"an end of 00:00 is no end",
         Wednesday,
         Day(22 * H, 0, 0),
         DayColumn::End,
         "0000",
         {22 * H, 0, 0, kept, kept, 0, 0}},
        {"midnight is 24:00",
         Wednesday,
         Day(22 * H, 0, 0),
         DayColumn::End,
         "24",
         {22 * H, 24 * H, 0, kept, kept, 0, 2 * H}},
        {"a start after the end moves the end to the next morning",
         Wednesday,
         Day(0, 6 * H, 0),
         DayColumn::Start,
         "22:00",
         {22 * H, 30 * H, 0, kept, kept, 0, 8 * H}},
        {"30:00 typed as the end",
         Wednesday,
         Day(22 * H, 0, 0),
         DayColumn::End,
         "30:00",
         {22 * H, 30 * H, 0, kept, kept, 0, 8 * H}},
        {"a Saturday is weekend time, the rest kept",
         Saturday,
         Day(8 * H, 0, 0),
         DayColumn::End,
         "1630",
         {8 * H, 16 * H + 30 * M, 0, kept, kept, kept, kept, 8 * H + 30 * M}},
        {"a day the month lacks is stored, not split",
         31 + 1,
         Day(8 * H, 0, 0),
         DayColumn::End,
         "1630",
         {8 * H, 16 * H + 30 * M, 0}},
        {"overtime in hours and minutes, to the minute",
         Wednesday,
         empty,
         DayColumn::OvertimeSimple,
         "1:20",
         {0, 0, 0, 80 * M}},
        {"overtime as the figure shown for 1 h 20 min",
         Wednesday,
         empty,
         DayColumn::OvertimeQualified,
         "01.33",
         {0, 0, 0, kept, 80 * M}},
        {"overtime with a decimal comma",
         Wednesday,
         empty,
         DayColumn::OvertimeSimple,
         "2,5",
         {0, 0, 0, 150 * M}},
        {"overtime beyond a day",
         Wednesday,
         empty,
         DayColumn::OvertimeQualified,
         "25",
         {0, 0, 0, kept, 25 * H}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A day above 31 is turned into 30 February, a date the month lacks. Every other case is
        // in January 2018.
        const int day = c.day > 31 ? 30 : c.day;
        const int month = c.day > 31 ? 2 : Month;  // 30 February
        const std::optional<TsaldeklonRec> after =
            TypeIntoDay(c.before, Year, month, day, c.column, c.text);
        // An ASSERT inside the loop ends the whole test at the first case that yields nothing, so
        // the later cases then go unchecked.
        ASSERT_TRUE(after);
        // Starting from the day before means any field the Want does not name, such as the note,
        // must come back unchanged.
        TsaldeklonRec want = c.before;
        want.TimeFrom = c.want.from;
        want.TimeTo = c.want.to;
        want.Break = c.want.pause;
        want.Otenkel = c.want.otenkel;
        want.Otkval = c.want.otkval;
        want.Obvard = c.want.obvard;
        want.Obvardnatt = c.want.obvardnatt;
        want.Obhelg = c.want.obhelg;
        want.Obstorhelg = c.want.obstorhelg;
        // memcmp compares the whole record byte for byte, so it also catches changes to fields the
        // Want does not list. On failure the nine values are printed in Want order.
        EXPECT_EQ(std::memcmp(&*after, &want, sizeof want), 0)
            << after->TimeFrom << ' ' << after->TimeTo << ' ' << after->Break << ' '
            << after->Otenkel << ' ' << after->Otkval << ' ' << after->Obvard << ' '
            << after->Obvardnatt << ' ' << after->Obhelg << ' ' << after->Obstorhelg;
    }
}

// Each keystroke is read against the day as the edit found it: on the way
// to 5:30 the start reads 53:00 for a moment, after the end; the end must
// not stay in the next morning because of it.
TEST(TypeIntoDay, EachTextIsReadAgainstTheDayTheEditBeganWith) {
    const TsaldeklonRec base = Day(0, 23 * H + 30 * M, 0);
    // 53 is read as 53:00, which is after the 23:30 end, so the end moves a day on: 23:30 + 24 h =
    // 47:30.
    const auto passing = TypeIntoDay(base, Year, Month, Wednesday, DayColumn::Start, "53");
    ASSERT_TRUE(passing);
    EXPECT_EQ(passing->TimeTo, 47 * H + 30 * M);
    // 530 is applied to base again, not to passing. Read as 5:30, it is before the end, so the end
    // stays at 23:30 and the split is the same 4 h and 90 min.
    const auto meant = TypeIntoDay(base, Year, Month, Wednesday, DayColumn::Start, "530");
    ASSERT_TRUE(meant);
    EXPECT_EQ(meant->TimeFrom, 5 * H + 30 * M);
    EXPECT_EQ(meant->TimeTo, 23 * H + 30 * M);
    EXPECT_EQ(meant->Obvard, 4 * H);
    EXPECT_EQ(meant->Obvardnatt, 90 * M);
}

// A date the holiday calendar has no class for is stored but not split.
TEST(TypeIntoDay, DayOfAYearBeyondTheCalendarIsStoredUnsplit) {
    // SupportedYearLast + 1 is one year past what the calendar covers. The end is stored, but
    // Obvard and Obhelg keep 4242.
    const auto after = TypeIntoDay(Day(8 * H, 0, 0), static_cast<int>(SupportedYearLast) + 1, Month,
                                   Wednesday, DayColumn::End, "1630");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->TimeTo, 16 * H + 30 * M);
    EXPECT_EQ(after->Obvard, kept);
    EXPECT_EQ(after->Obhelg, kept);
}

TEST(TypeIntoDay, TextsTheDayCannotHoldChangeNothing) {
    struct Case {
        int column;
        const char* text;
    };
    // These are refused: a sign, letters, an hour count too large, and negative overtime. Net,
    // Evening, Label and Count take no text at all.
    const Case cases[] = {
        {DayColumn::Start, "-8:00"},
        {DayColumn::End, "kl 8"},
        {DayColumn::Break, "99999999999:00"},
        {DayColumn::OvertimeSimple, "-1"},
        {DayColumn::Net, "08.00"},
        {DayColumn::Evening, "1"},
        {DayColumn::Label, "1"},
        {DayColumn::Count, "1"},
    };
    const TsaldeklonRec before = Day(8 * H, 16 * H, 0);
    for (const Case& c : cases) {
        // An empty optional tells the caller to keep the day as it was.
        EXPECT_FALSE(TypeIntoDay(before, Year, Month, Wednesday, c.column, c.text))
            << c.column << " \"" << c.text << '"';
    }
}

TEST(TypeIntoDay, NoteKeepsWhatTheFileHolds) {
    // 70 ASCII characters are followed by one non-ASCII letter. Only the first 64 come back, so
    // the cut also drops the Ö.
    const std::string seventy(70, 'x');
    const auto after =
        TypeIntoDay(Day(8 * H, 16 * H, 0), Year, Month, Wednesday, DayColumn::Note, seventy + "Ö");
    ASSERT_TRUE(after);
    EXPECT_EQ(ShortText(after->info), std::string(64, 'x'));
    EXPECT_EQ(after->TimeTo, 16 * H);
    // The second note replaces the first, and its non-ASCII letters come back unchanged through
    // the store and ShortText.
    const auto swedish =
        TypeIntoDay(*after, Year, Month, Wednesday, DayColumn::Note, "Sjuk, läkarintyg");
    ASSERT_TRUE(swedish);
    EXPECT_EQ(ShortText(swedish->info), "Sjuk, läkarintyg");
}

}  // namespace
