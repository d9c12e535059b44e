/*
 * Tests the operations that write into a month of day records: pasting a grid of texts, clearing a
 * block of cells, filling a block down from the day above, and reading a cell back as text. Each
 * test fills a MonthDays array, keeps a copy of it, runs one operation, and then compares each
 * changed day with the same texts typed cell by cell through TypeIntoDay. This holds every
 * operation to the result plain typing would give. Days outside the block are compared byte for
 * byte with the copy to show that they kept their contents.
 */
#include "dayrange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "daycell.h"
#include "daycolumns.h"

namespace {

// Seconds per hour and per minute. The record fields hold times in seconds, so typing "22:00" is
// expected to give 22 * H.
constexpr std::uint32_t H = 3600;
constexpr std::uint32_t M = 60;

// Compares every byte of both records, so a field that a test does not name, such as a worked-out
// supplement, is checked too.
bool Same(const TsaldeklonRec& a, const TsaldeklonRec& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Maps a day of the month, counted from 1, to its array index: day 1 is index 0, so d must be at
// least 1.
TsaldeklonRec& Day(MonthDays& days, int d) {
    return days[static_cast<std::size_t>(d - 1)];
}
const TsaldeklonRec& Day(const MonthDays& days, int d) {
    return days[static_cast<std::size_t>(d - 1)];
}

// The day after typing the texts into the columns one after another, each
// cell's editor opened on the day as the cell before left it.
TsaldeklonRec Typed(TsaldeklonRec day, int year, int month, int d,
                    const std::vector<std::pair<int, std::string>>& cells) {
    // An empty result means the cell refused the text. The day then keeps its previous state, and
    // the later cells are still typed over it, in order.
    for (const auto& [column, text] : cells) {
        if (auto after = TypeIntoDay(day, year, month, d, column, text)) day = *after;
    }
    return day;
}

}  // namespace

// Four rows are pasted from day 10 in the start column, one row per day. Only the empty net cell
// on day 13 is counted as skipped; the empty break on day 12 is taken.
TEST(PasteTexts, EachCellIsReadAsTypingItWould) {
    // January 2018: Wednesday the 10th, Saturday the 13th.
    MonthDays days{};
    Day(days, 11).TimeFrom = 8 * H;  // a day with an end that a later start moves
    Day(days, 11).TimeTo = 16 * H;
    const MonthDays before = days;
    const std::vector<std::vector<std::string>> texts = {
        {"22:00", "06:00", "0:30"},  // a night shift: the end is the next morning
        {"23", "0700", "30"},        // start after the old end, then an end earlier still
        {"7,30", "16.00", ""},       // a comma and a point, an empty break
        {"08:00", "16:30", "00:30", "", "8,00"},  // the net column left empty: skipped
    };
    EXPECT_EQ(PasteTexts(days, 2018, 1, 10, DayColumn::Start, texts), 1);

    EXPECT_EQ(Day(days, 10).TimeFrom, 22 * H);
    // An end earlier than the start is stored past midnight as 24 hours plus the end, so 06:00
    // becomes 30 * H.
    EXPECT_EQ(Day(days, 10).TimeTo, 30 * H);
    EXPECT_EQ(Day(days, 10).Break, 30 * M);
    EXPECT_GT(Day(days, 10).Obvardnatt, 0u);
    EXPECT_EQ(Day(days, 11).TimeFrom, 23 * H);
    // On day 11, "0700" is earlier than the new start of 23:00, so it is stored as 24 + 7 = 31
    // hours.
    EXPECT_EQ(Day(days, 11).TimeTo, 31 * H);
    EXPECT_EQ(Day(days, 11).Break, 30 * H);  // "30" alone is whole hours, as typed
    EXPECT_EQ(Day(days, 12).TimeFrom, 7 * H + 30 * M);
    EXPECT_EQ(Day(days, 12).TimeTo, 16 * H);
    // "8,00" is the fifth text in the row and lands in Otenkel, with the comma read as a decimal
    // point.
    EXPECT_EQ(Day(days, 13).Otenkel, 8 * H);
    EXPECT_GT(Day(days, 13).Obhelg, 0u);  // the Saturday split as a Saturday

    // Re-types each row from the copy, one cell at a time. Because Same covers the whole record,
    // pasting must also give the same worked-out fields, such as Obvardnatt on day 10.
    for (std::size_t r = 0; r < texts.size(); ++r) {
        const int d = 10 + static_cast<int>(r);
        std::vector<std::pair<int, std::string>> cells;
        for (std::size_t c = 0; c < texts[r].size(); ++c) {
            cells.emplace_back(DayColumn::Start + static_cast<int>(c), texts[r][c]);
        }
        EXPECT_TRUE(Same(Day(days, d), Typed(Day(before, d), 2018, 1, d, cells))) << d;
    }
    // Days 9 and 14 border the pasted rows and must keep their contents.
    for (int d : {9, 14}) EXPECT_TRUE(Same(Day(days, d), Day(before, d))) << d;
}

TEST(PasteTexts, CellsThatCannotTakeTheTextAreLeftAloneAndCounted) {
    // Each case pastes into 2018 from firstDay and firstColumn of the month and states how many
    // cells PasteTexts must report as skipped. In February from day 28, rows two and three fall on
    // the 29th and 30th, so 2 + 1 = 3 cells are skipped.
    struct Case {
        const char* what;
        int month, firstDay, firstColumn;
        std::vector<std::vector<std::string>> texts;
        int skipped;
    };
    // clang-format off
    const Case cases[] = {
        {"days February lacks", 2, 28, DayColumn::Start, {{"8", "16"}, {"8", "16"}, {"9"}}, 3},
        {"a letter and a negative time", 1, 3, DayColumn::Start, {{"8x", "-1:00", "0:30"}}, 2},
        {"beyond the note", 1, 3, DayColumn::Note, {{"kurs", "mer", "ännu mer"}}, 2},
        {"worked-out cells with other figures", 1, 3, DayColumn::Break, {{"0:30", "12.00", "1"}}, 1},
        {"a net time showing the same figure", 1, 3, DayColumn::Start,
         {{"08:00", "16:30", "00:30", "08.00"}}, 0},
        {"supplements showing the same figure", 1, 3, DayColumn::Evening,
         {{"0.00", "00.00", "", "0", "kurs"}}, 0},
        {"an empty worked-out cell over a figure", 1, 3, DayColumn::Start,
         {{"08:00", "16:30", "00:30", ""}}, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonthDays days{};
        Day(days, 3).Otkval = 42;  // not pasted into, must stay
        const MonthDays before = days;
        EXPECT_EQ(PasteTexts(days, 2018, c.month, c.firstDay, c.firstColumn, c.texts), c.skipped);
        EXPECT_EQ(Day(days, 3).Otkval, 42u);
        // MonthDays has room for days 29 to 31 even in February. Those entries must stay as they
        // were, not take the rows February lacks.
        for (int d = 29; d <= 31; ++d) {
            if (c.month == 2) {
                EXPECT_TRUE(Same(Day(days, d), Day(before, d))) << d;
            }
        }
    }
}

// With month 13, every cell is skipped, here both texts of the one row, and day 1 keeps its
// contents.
TEST(PasteTexts, AMonthTheCalendarDoesNotKnowTakesNothing) {
    MonthDays days{};
    const MonthDays before = days;
    EXPECT_EQ(PasteTexts(days, 2018, 13, 1, DayColumn::Start, {{"8", "16"}}), 2);
    EXPECT_TRUE(Same(Day(days, 1), Day(before, 1)));
}

// Days 5 to 7 get the same evening shift, with overtime and a note. Clearing the end through the
// simple overtime on days 5 and 6 empties only those cells. It keeps the start, the qualified
// overtime and the note, and works the supplements out again.
TEST(ClearCells, EmptiesTheTypedCellsAndWorksTheDaysOut) {
    MonthDays days{};
    for (int d : {5, 6, 7}) {  // Friday to Sunday, January 2018
        SetShortText(Day(days, d).info, "kurs");
        Day(days, d) = Typed(Day(days, d), 2018, 1, d,
                             {{DayColumn::Start, "18"},
                              {DayColumn::End, "02"},
                              {DayColumn::OvertimeSimple, "1,5"},
                              {DayColumn::OvertimeQualified, "2"}});
    }
    const MonthDays before = days;
    // Days 5 and 6, the end to the simple overtime; the break is empty already.
    ClearCells(days, 2018, 1, {5, 6, DayColumn::End, DayColumn::OvertimeSimple});
    for (int d : {5, 6}) {
        EXPECT_EQ(Day(days, d).TimeFrom, 18 * H) << d;
        EXPECT_EQ(Day(days, d).TimeTo, 0u) << d;
        EXPECT_EQ(Day(days, d).Otenkel, 0u) << d;
        EXPECT_EQ(Day(days, d).Otkval, 2 * H) << d;
        EXPECT_EQ(ShortText(Day(days, d).info), "kurs") << d;
        // With the end cleared, TimeTo is 0, below the 18:00 start, so every supplement works out
        // to zero.
        EXPECT_EQ(Day(days, d).Obvardnatt + Day(days, d).Obhelg + Day(days, d).Obvard, 0u) << d;
    }
    EXPECT_TRUE(Same(Day(days, 7), Day(before, 7)));
    // Clearing the whole row, from the start to the note, empties each typed field and the note,
    // and the worked-out supplements follow to zero.
    ClearCells(days, 2018, 1, {7, 7, DayColumn::Start, DayColumn::Note});
    const TsaldeklonRec& sunday = Day(days, 7);
    EXPECT_EQ(sunday.TimeFrom + sunday.TimeTo + sunday.Break + sunday.Otenkel + sunday.Otkval, 0u);
    EXPECT_EQ(sunday.Obvard + sunday.Obvardnatt + sunday.Obhelg + sunday.Obstorhelg, 0u);
    EXPECT_EQ(ShortText(sunday.info), "");
}

// The first day of the range is the source and stays unchanged. Each day below it takes the
// source's times through their text form, and its supplements are then worked out from its own
// date.
TEST(FillDown, TheFirstDaysTimesGoIntoTheDaysBelowSplitByTheirOwnDates) {
    MonthDays days{};
    // Friday 5 January 2018, a night shift with overtime and a note.
    Day(days, 5) = Typed(Day(days, 5), 2018, 1, 5,
                         {{DayColumn::Start, "22"},
                          {DayColumn::End, "06"},
                          {DayColumn::Break, "0:45"},
                          {DayColumn::OvertimeSimple, "1:20"},
                          {DayColumn::OvertimeQualified, "0,5"},
                          {DayColumn::Note, "natt"}});
    // The end "06" is earlier than the 22:00 start, so it is held as 30 hours. The fill must copy
    // it as "30:00", not as a morning end.
    ASSERT_EQ(Day(days, 5).TimeTo, 30 * H);
    SetShortText(Day(days, 8).info, "egen");
    const MonthDays before = days;
    FillDown(days, 2018, 1, {5, 8, DayColumn::Start, DayColumn::Note});
    const TsaldeklonRec& friday = Day(days, 5);
    EXPECT_TRUE(Same(friday, Day(before, 5)));
    for (int d = 6; d <= 8; ++d) {
        const TsaldeklonRec& day = Day(days, d);
        EXPECT_EQ(day.TimeFrom, friday.TimeFrom) << d;
        EXPECT_EQ(day.TimeTo, friday.TimeTo) << d;
        EXPECT_EQ(day.Break, friday.Break) << d;
        EXPECT_EQ(day.Otenkel, 80 * M) << d;  // 1 h 20 min exactly, not 01.33
        EXPECT_EQ(day.Otkval, friday.Otkval) << d;
        // "0,5" typed on Friday is half an hour, so it reads back and fills as "00:30". Each
        // filled day must equal typing these texts over its own earlier contents.
        EXPECT_TRUE(Same(day, Typed(Day(before, d), 2018, 1, d,
                                    {{DayColumn::Start, "22:00"},
                                     {DayColumn::End, "30:00"},
                                     {DayColumn::Break, "00:45"},
                                     {DayColumn::OvertimeSimple, "01:20"},
                                     {DayColumn::OvertimeQualified, "00:30"}})))
            << d;
    }
    EXPECT_EQ(ShortText(Day(days, 6).info), "");  // the note is not filled
    EXPECT_EQ(ShortText(Day(days, 8).info), "egen");
    // Saturday the 6th gets Obhelg from its own date rather than copying Friday's figures.
    EXPECT_GT(Day(days, 6).Obhelg, 0u);  // Saturday
    EXPECT_EQ(Day(days, 5).Obhelg, Day(before, 5).Obhelg);
    // Only days 5 to 8 are in the range, so days 9 to 31 must be byte for byte as before.
    for (int d = 9; d <= 31; ++d) EXPECT_TRUE(Same(Day(days, d), Day(before, d))) << d;
}

TEST(FillDown, ColumnsOutsideTheRangeAndOneDayFromTheDayAbove) {
    MonthDays days{};
    Day(days, 2) =
        Typed(Day(days, 2), 2018, 1, 2, {{DayColumn::Start, "7"}, {DayColumn::End, "15"}});
    Day(days, 3) =
        Typed(Day(days, 3), 2018, 1, 3, {{DayColumn::Start, "9"}, {DayColumn::End, "11"}});
    // The end column alone, over days 2 to 3.
    FillDown(days, 2018, 1, {2, 3, DayColumn::End, DayColumn::End});
    EXPECT_EQ(Day(days, 3).TimeFrom, 9 * H);
    EXPECT_EQ(Day(days, 3).TimeTo, 15 * H);
    // One day: day 4 takes day 3's times.
    FillDown(days, 2018, 1, {4, 4, DayColumn::Start, DayColumn::Break});
    EXPECT_EQ(Day(days, 4).TimeFrom, 9 * H);
    EXPECT_EQ(Day(days, 4).TimeTo, 15 * H);
    // The first day has none above it: nothing changes.
    const MonthDays before = days;
    // Day 1 has no day above it, so filling it changes nothing.
    FillDown(days, 2018, 1, {1, 1, DayColumn::Start, DayColumn::Break});
    EXPECT_TRUE(Same(Day(days, 1), Day(before, 1)));
}

TEST(TypedCellText, TypingItGivesTheValueBack) {
    TsaldeklonRec day{};
    day.TimeFrom = 22 * H;
    day.TimeTo = 30 * H + 15 * M;
    day.Break = 45 * M;
    day.Otenkel = 80 * M;
    // 100 hours and 1 minute checks that hours above 99 and single minutes survive the round trip.
    day.Otkval = 100 * H + M;
    SetShortText(day.info, "kväll, kassa 2");
    // Typing each column's own text back into the day must give the same field value. Columns that
    // take no typing must give an empty text.
    for (int column = DayColumn::Start; column < DayColumn::Count; ++column) {
        if (!IsTypedColumn(column)) {
            EXPECT_EQ(TypedCellText(day, column), "") << column;
            continue;
        }
        const auto again = TypeIntoDay(day, 2018, 1, 10, column, TypedCellText(day, column));
        ASSERT_TRUE(again) << column;
        if (column == DayColumn::Note) {
            EXPECT_EQ(ShortText(again->info), "kväll, kassa 2");
        } else {
            // DayColumnField gives the member pointer a column writes to, so the one comparison
            // covers every numeric column.
            EXPECT_EQ((*again).*DayColumnField(column), day.*DayColumnField(column)) << column;
        }
    }
    // Hours past midnight are written as they are held, so 30 h 15 min reads "30:15", not "06:15".
    EXPECT_EQ(TypedCellText(day, DayColumn::End), "30:15");
}
