#include "report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "caption.h"
#include "etider.h"
#include "monthsummary.h"
#include "person.h"
#include "recordingcanvas.h"
#include "ruleset.h"

namespace {

// The form on a page of 3300 x 2550 device units (US letter at 300 dpi):
// w = 3299, h = 2549, the left margin q = 3299 div 26, a row 2549 div 46
// high, a table column (3299 - 126) div 26 and a block column
// (3299 - 126) div 16 wide.
constexpr int W = 3299, H = 2549, Q = 126, StepY = 55, StepX = 122, StepX1 = 198;

constexpr int TextY(int row) {
    return (row - 1) * StepY + 10;
}
constexpr int TableTextX(int column) {
    return Q + column * StepX + 8;
}
constexpr int BlockTextX(int column) {
    return Q + column * StepX1 + 8;
}

static_assert(TextY(5) == 230);
static_assert(TableTextX(1) == 256);

constexpr int SumRow = 36;

// The moment a page is printed at, as the printing caller reads it.
ClockStamp PrintedAt(int hour, int minute) {
    return ReadClockDate(
        [hour, minute] { return LocalDateTime{2024, 1, 30, 2, hour, minute, 9, 0}; });
}
const ClockStamp Printed = PrintedAt(14, 5);

// A person with September 2018 on screen and nothing entered.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(static_cast<TSaldek*>(s.get()), 0, sizeof(TSaldek));
        s->Year = 2018;
        s->Month = 9;
        SetShortText(s->personnamn, "Anna Andersson");
        SetShortText(s->personnummer, "19800101-1234");
        SetShortText(s->personarea, "Avdelning 3");
    }

    TsaldeklonRec& Day(int day) { return DayRec(*s, s->Year, s->Month, day); }

    bool Print() { return SaldekLonPrintX(*s, Printed, canvas); }

    // The visible texts of a page row, by the table or block column they
    // stand in; every text must stand at its column's text position.
    std::map<int, std::string> TableRow(int row) const { return RowTexts(row, StepX, TableTextX); }
    std::map<int, std::string> BlockRow(int row) const { return RowTexts(row, StepX1, BlockTextX); }
    std::map<int, std::string> RowTexts(int row, int step, int (*textX)(int)) const {
        std::map<int, std::string> out;
        for (const PlacedText& t : canvas.Texts()) {
            if (t.y != TextY(row)) continue;
            const int column = (t.x - Q - 8) / step;
            EXPECT_EQ(t.x, textX(column)) << "text \"" << t.text << "\" off the columns";
            out[column] = t.text;
        }
        return out;
    }

    std::unique_ptr<TPerson> s = std::make_unique<TPerson>();
    RecordingCanvas canvas;
};

using Row = std::map<int, std::string>;

// An empty day line: its number and seven times "00.00".
Row EmptyDay(const std::string& number) {
    Row row{{0, number}};
    for (int c = 3; c <= 9; ++c) row[c] = "00.00";
    return row;
}

TEST_F(ReportTest, FrameFooterAndJobAroundThePage) {
    ASSERT_TRUE(Print());
    ASSERT_GE(canvas.ops.size(), 8u);
    EXPECT_EQ(canvas.ops.front().kind, RecordedOp::BeginDoc);
    EXPECT_EQ(canvas.ops.back().kind, RecordedOp::EndDoc);
    EXPECT_EQ(std::count_if(canvas.ops.begin(), canvas.ops.end(),
                            [](const RecordedOp& op) {
                                return op.kind == RecordedOp::BeginDoc ||
                                       op.kind == RecordedOp::EndDoc ||
                                       op.kind == RecordedOp::Abort;
                            }),
              2);

    // The frame as one closed line, first of all.
    const std::vector<std::tuple<RecordedOp::Kind, int, int>> frame = {
        {RecordedOp::MoveTo, 126, 1},     {RecordedOp::LineTo, 3299, 1},
        {RecordedOp::LineTo, 3299, 2549}, {RecordedOp::LineTo, 126, 2549},
        {RecordedOp::LineTo, 126, 1},
    };
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const auto& [kind, x, y] = frame[i];
        EXPECT_EQ(canvas.ops[1 + i].kind, kind) << i;
        EXPECT_EQ(canvas.ops[1 + i].x, x) << i;
        EXPECT_EQ(canvas.ops[1 + i].y, y) << i;
    }

    // Then the footer, from the middle of the page, just above the frame's
    // bottom: h - TextHeight("X") - 1.
    const RecordedOp& footer = canvas.ops[6];
    EXPECT_EQ(footer.kind, RecordedOp::TextOut);
    EXPECT_EQ(footer.x, 1649);
    EXPECT_EQ(footer.y, H - RecordingCanvas::LineHeight - 1);
    EXPECT_EQ(footer.text, MakerCaption);
    EXPECT_EQ(footer.text, "bolvenda (saldeklon.se 2024-01-30)");
}

TEST_F(ReportTest, HeadRowsHoldPersonMonthTitleAndTimeOfPrinting) {
    ASSERT_TRUE(Print());
    std::vector<std::tuple<int, int, std::string>> head;
    for (const PlacedText& t : canvas.Texts())
        if (t.y == TextY(1) || t.y == TextY(2)) head.emplace_back(t.x, t.y, t.text);
    // The title's right end stands 10 units left of the frame: 37
    // characters of 20 units end at 3299 - 10.
    const std::vector<std::tuple<int, int, std::string>> expected = {
        {TableTextX(2), TextY(1), "September 2018"},
        {3299 - 37 * 20 - 10, TextY(1), "Tidrapport T3 för timavlönad personal"},
        {TableTextX(6), TextY(1), "19800101-1234"},
        {TableTextX(11), TextY(1), "Anna Andersson"},
        {TableTextX(2), TextY(2), "2024-01-30 14:05:09"},
        {TableTextX(6), TextY(2), "Avdelning 3"},
    };
    EXPECT_EQ(head, expected);

    // A page printed at 17:00 says 17:00, whatever the one before said.
    RecordingCanvas later;
    ASSERT_TRUE(SaldekLonPrintX(*s, PrintedAt(17, 0), later));
    EXPECT_NE(later.IndexOf(RecordedOp::TextOut, TableTextX(2), TextY(2), "2024-01-30 17:00:09"),
              -1);
    EXPECT_EQ(later.IndexOf(RecordedOp::TextOut, TableTextX(2), TextY(2), "2024-01-30 14:05:09"),
              -1);
}

TEST_F(ReportTest, CaptionsOfTableAndLowerBlock) {
    ASSERT_TRUE(Print());
    EXPECT_EQ(TableRow(3), (Row{{4, "Ötid"}, {6, "Obtid"}, {12, "Ötid"}, {14, "Obtid"}}));
    EXPECT_EQ(TableRow(4), (Row{{0, "Datum"},  {1, "From"},     {2, "Tom"},
                                {3, "Timtid"}, {4, "enkel"},    {5, "kval"},
                                {6, "vard"},   {7, "vardnatt"}, {8, "helg"},
                                {9, "storh"},  {11, "Timtid"},  {12, "enkel"},
                                {13, "kval"},  {14, "vard"},    {15, "vardnatt"},
                                {16, "helg"},  {17, "storh"},   {18, "vik för/eller ava"},
                                {23, "sjuk"},  {24, "las"},     {25, "konto"}}));
    EXPECT_EQ(TableRow(37), Row{});
    EXPECT_EQ(BlockRow(38),
              (Row{{0, "löneuppgifter ifylles av lönekontoret"}, {10, "underskrift"}}));
    EXPECT_EQ(BlockRow(39), (Row{{1, "ö-tid"}, {3, "ob-tid"}, {10, "Uppgiftslämnare"}}));
    EXPECT_EQ(BlockRow(40), (Row{{0, "antaltim"},
                                 {1, "enkel"},
                                 {2, "kval"},
                                 {3, "vardkväll"},
                                 {4, "vardnatt"},
                                 {5, "veckoslut"},
                                 {6, "storhelg"},
                                 {7, "arbdag"},
                                 {8, "avvkonto"}}));
    EXPECT_EQ(BlockRow(41), Row{});
    EXPECT_EQ(BlockRow(42), (Row{{10, "ansv arbledare"}}));
    EXPECT_EQ(BlockRow(43), Row{});
    EXPECT_EQ(BlockRow(44), (Row{{10, "attest"}}));
    EXPECT_EQ(BlockRow(45), Row{});
    // Row 46 holds the footer alone.
    int inLastRow = 0;
    for (const PlacedText& t : canvas.Texts()) inLastRow += t.y >= 45 * StepY;
    EXPECT_EQ(inLastRow, 1);
}

// The form's ruling, written out from its description: the page geometry
// and the lists of ruled boundaries.
struct Geometry {
    int w, h, q, stepy, stepx, stepx1;
};

std::vector<Segment> FormLines(const Geometry& g) {
    std::vector<Segment> lines = {
        {g.q, 1, g.w, 1}, {g.w, 1, g.w, g.h}, {g.w, g.h, g.q, g.h}, {g.q, g.h, g.q, 1}};
    auto table = [&](int j) { return g.q + j * g.stepx; };
    auto block = [&](int j) { return g.q + j * g.stepx1; };
    for (int j : {1, 2, 3, 5, 7, 11, 13, 14, 18, 23, 24, 25})
        lines.push_back({table(j), 2 * g.stepy, table(j), 36 * g.stepy});
    for (int j : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 23, 24, 25})
        lines.push_back({table(j), 3 * g.stepy, table(j), 36 * g.stepy});
    for (int i = 1; i <= 38; ++i) lines.push_back({g.q, i * g.stepy, g.w, i * g.stepy});
    for (int i = 39; i <= 45; ++i) lines.push_back({g.q, i * g.stepy, block(9), i * g.stepy});
    for (int i : {41, 43}) lines.push_back({block(9), i * g.stepy, g.w, i * g.stepy});
    for (int j = 1; j <= 9; ++j) lines.push_back({block(j), 37 * g.stepy, block(j), 46 * g.stepy});
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(ReportTest, EveryLineOfTheForm) {
    struct Case {
        int pageWidth, pageHeight;
        Geometry g;
    };
    const Case cases[] = {
        {3300, 2550, {3299, 2549, 126, 55, 122, 198}},
        // A4 at 300 dpi, less margins: the table's last column is wider
        // (130 + 26 * 125 = 3380 < 3389) and row 46 ends above the frame.
        {3390, 2362, {3389, 2361, 130, 51, 125, 203}},
        // A tiny page still gets the whole form, squeezed.
        {60, 50, {59, 49, 2, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        RecordingCanvas page;
        page.width = c.pageWidth;
        page.height = c.pageHeight;
        ASSERT_TRUE(SaldekLonPrintX(*s, Printed, page));
        std::vector<Segment> drawn = page.Segments();
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, FormLines(c.g)) << c.pageWidth << " x " << c.pageHeight;
    }
    // Block boundary 9, where the signature area begins.
    EXPECT_EQ(Q + 9 * StepX1, 1908);
}

TEST_F(ReportTest, DrawingOrderRowByRow) {
    ASSERT_TRUE(Print());
    auto at = [&](RecordedOp::Kind kind, int x, int y, const std::string& text = {}) {
        const int i = canvas.IndexOf(kind, x, y, text);
        EXPECT_NE(i, -1) << x << "," << y << " " << text;
        return i;
    };
    const int footer = at(RecordedOp::TextOut, 1649, H - 41, std::string(MakerCaption));
    const int month = at(RecordedOp::TextOut, TableTextX(2), TextY(1), "September 2018");
    const int rule1 = at(RecordedOp::MoveTo, Q, StepY);
    const int area = at(RecordedOp::TextOut, TableTextX(6), TextY(2), "Avdelning 3");
    const int groupRules = at(RecordedOp::MoveTo, Q + StepX, 2 * StepY);
    const int rule2 = at(RecordedOp::MoveTo, Q, 2 * StepY);
    const int columnRules = at(RecordedOp::MoveTo, Q + StepX, 3 * StepY);
    const int overtime = at(RecordedOp::TextOut, TableTextX(4), TextY(3), "Ötid");
    const int rule3 = at(RecordedOp::MoveTo, Q, 3 * StepY);
    const int day31 = at(RecordedOp::TextOut, TableTextX(0), TextY(35), "31");
    const int summa = at(RecordedOp::TextOut, TableTextX(0), TextY(36), "Summa");
    const int rule37 = at(RecordedOp::MoveTo, Q, 37 * StepY);
    const int blockRules = at(RecordedOp::MoveTo, Q + StepX1, 37 * StepY);
    const int payData =
        at(RecordedOp::TextOut, BlockTextX(0), TextY(38), "löneuppgifter ifylles av lönekontoret");
    const int rule38 = at(RecordedOp::MoveTo, Q, 38 * StepY);
    const int signature = at(RecordedOp::TextOut, BlockTextX(10), TextY(38), "underskrift");
    const int rule45 = at(RecordedOp::MoveTo, Q, 45 * StepY);
    const std::vector<int> order = {footer,      month,    rule1,   area,      groupRules, rule2,
                                    columnRules, overtime, rule3,   day31,     summa,      rule37,
                                    blockRules,  rule38,   payData, signature, rule45};
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // Row 45's rule, from the frame to the signature area, is the last line.
    EXPECT_EQ(rule45, static_cast<int>(canvas.ops.size()) - 3);
}

TEST_F(ReportTest, DayOneStandsInRowFive) {
    Day(1).TimeFrom = 8 * 3600;
    Day(1).TimeTo = 16 * 3600 + 1800;
    Day(1).Break = 1800;
    ASSERT_TRUE(Print());
    EXPECT_NE(canvas.IndexOf(RecordedOp::TextOut, 256, 230, "08:00"), -1);
    EXPECT_EQ(TableRow(5), (Row{{0, " 1"},
                                {1, "08:00"},
                                {2, "16:30"},
                                {3, "08.00"},
                                {4, "00.00"},
                                {5, "00.00"},
                                {6, "00.00"},
                                {7, "00.00"},
                                {8, "00.00"},
                                {9, "00.00"}}));
}

TEST_F(ReportTest, DayLines) {
    struct Case {
        const char* what;
        TsaldeklonRec rec;
        const char* info;
        Row expected;
    };
    auto rec = [](std::uint32_t from, std::uint32_t to, std::uint32_t brk,
                  std::array<std::uint32_t, 6> categories = {}) {
        TsaldeklonRec r{};
        r.TimeFrom = from;
        r.TimeTo = to;
        r.Break = brk;
        r.Otenkel = categories[0];
        r.Otkval = categories[1];
        r.Obvard = categories[2];
        r.Obvardnatt = categories[3];
        r.Obhelg = categories[4];
        r.Obstorhelg = categories[5];
        return r;
    };
    Row withInfo = EmptyDay(" 7");
    withInfo[18] = "Sjuk, läkarintyg";
    Row infoWithBlank = EmptyDay(" 7");
    infoWithBlank[18] = "0.00 ";
    Row infoZeroComma = EmptyDay(" 7");
    infoZeroComma[18] = "0,00";
    const Case cases[] = {
        {"empty day", rec(0, 0, 0), "", EmptyDay(" 7")},
        {"from midnight: start hidden",
         rec(0, 8 * 3600, 0),
         "",
         {{0, " 7"},
          {2, "08:00"},
          {3, "08.00"},
          {4, "00.00"},
          {5, "00.00"},
          {6, "00.00"},
          {7, "00.00"},
          {8, "00.00"},
          {9, "00.00"}}},
        {"to 24:00: end hidden",
         rec(16 * 3600, 86400, 0, {0, 0, 2 * 3600, 2 * 3600, 0, 0}),
         "",
         {{0, " 7"},
          {1, "16:00"},
          {3, "08.00"},
          {4, "00.00"},
          {5, "00.00"},
          {6, "02.00"},
          {7, "02.00"},
          {8, "00.00"},
          {9, "00.00"}}},
        {"end before start: no worked hours, categories as stored",
         rec(22 * 3600, 6 * 3600, 0, {0, 0, 0, 8 * 3600, 0, 0}),
         "",
         {{0, " 7"},
          {1, "22:00"},
          {2, "06:00"},
          {3, "00.00"},
          {4, "00.00"},
          {5, "00.00"},
          {6, "00.00"},
          {7, "08.00"},
          {8, "00.00"},
          {9, "00.00"}}},
        {"break longer than the day",
         rec(8 * 3600, 9 * 3600, 2 * 3600),
         "",
         {{0, " 7"},
          {1, "08:00"},
          {2, "09:00"},
          {3, "00.00"},
          {4, "00.00"},
          {5, "00.00"},
          {6, "00.00"},
          {7, "00.00"},
          {8, "00.00"},
          {9, "00.00"}}},
        {"twenty minutes",
         rec(10 * 3600, 10 * 3600 + 1200, 0),
         "",
         {{0, " 7"},
          {1, "10:00"},
          {2, "10:20"},
          {3, "00.33"},
          {4, "00.00"},
          {5, "00.00"},
          {6, "00.00"},
          {7, "00.00"},
          {8, "00.00"},
          {9, "00.00"}}},
        {"every category in its column, from the exact seconds",
         rec(0, 0, 0, {3600, 1800, 5400 + 59, 60, 36900, 86399}),
         "",
         {{0, " 7"},
          {3, "00.00"},
          {4, "01.00"},
          {5, "00.50"},
          {6, "01.52"},
          {7, "00.02"},
          {8, "10.25"},
          {9, "24.00"}}},
        {"a day of 25 hours: its true hours, the end as the clock reads it",
         rec(3600, 26 * 3600, 0, {0, 0, 0, 4 * 3600, 0, 0}),
         "",
         {{0, " 7"},
          {1, "01:00"},
          {2, "02:00"},
          {3, "25.00"},
          {4, "00.00"},
          {5, "00.00"},
          {6, "00.00"},
          {7, "04.00"},
          {8, "00.00"},
          {9, "00.00"}}},
        {"note printed unchanged", rec(0, 0, 0), "Sjuk, läkarintyg", withInfo},
        {"note of exactly 0.00 left out", rec(0, 0, 0), "0.00", EmptyDay(" 7")},
        {"note 0.00 with a blank printed", rec(0, 0, 0), "0.00 ", infoWithBlank},
        {"note 0,00 printed", rec(0, 0, 0), "0,00", infoZeroComma},
    };
    for (const Case& c : cases) {
        SetUp();
        Day(7) = c.rec;
        SetShortText(Day(7).info, c.info);
        canvas = RecordingCanvas{};
        ASSERT_TRUE(Print()) << c.what;
        EXPECT_EQ(TableRow(7 + 4), c.expected) << c.what;
    }
}

TEST_F(ReportTest, EveryMonthPrintsThirtyOneDays) {
    s->Year = 2019;
    s->Month = 2;
    for (int day : {28, 29, 30, 31}) {
        Day(day).TimeFrom = 8 * 3600;
        Day(day).TimeTo = 12 * 3600;
        Day(day).Obhelg = 3600;
    }
    ASSERT_TRUE(Print());
    for (int day = 1; day <= 31; ++day) {
        const std::string number = (day < 10 ? " " : "") + std::to_string(day);
        const Row row = TableRow(day + 4);
        ASSERT_TRUE(row.count(0)) << day;
        EXPECT_EQ(row.at(0), number);
        if (day >= 28) {
            EXPECT_EQ(row.at(1), "08:00") << day;
            EXPECT_EQ(row.at(3), "04.00") << day;
            EXPECT_EQ(row.at(8), "01.00") << day;
        }
    }
    // Days 29 to 31 of a February are summed like any other.
    EXPECT_EQ(TableRow(SumRow), (Row{{0, "Summa"}, {3, "16.00"}, {8, "4.00"}}));
}

TEST_F(ReportTest, SumLine) {
    struct DayEntry {
        int day;
        std::uint32_t from, to, brk;
        std::uint32_t otenkel = 0, obvard = 0, obvardnatt = 0, obhelg = 0, obstorhelg = 0;
    };
    struct Case {
        const char* what;
        std::vector<DayEntry> days;
        Row expected;
    };
    const Case cases[] = {
        {"empty month: Summa alone", {}, {{0, "Summa"}}},
        {"twenty minutes are a third of an hour",
         {{3, 36000, 37200, 0}},
         {{0, "Summa"}, {3, "0.33"}}},
        {"7 h 20 min twice: the exact seconds",
         {{3, 8 * 3600, 15 * 3600 + 1200, 0}, {4, 8 * 3600, 15 * 3600 + 1200, 0}},
         {{0, "Summa"}, {3, "14.67"}}},
        {"a day of 25 hours", {{3, 3600, 26 * 3600, 0}}, {{0, "Summa"}, {3, "25.00"}}},
        {"end before start adds nothing", {{5, 22 * 3600, 6 * 3600, 0}}, {{0, "Summa"}}},
        {"overtime is summed as hours",
         {{5, 0, 0, 0, 7200}, {6, 0, 0, 0, 1200}},
         {{0, "Summa"}, {4, "2.33"}, {5, "2.33"}}},
        {"supplements from the exact seconds",
         {{1, 0, 0, 0, 0, 1199, 1, 2, 3},
          {2, 0, 0, 0, 0, 1199, 0, 0, 0},
          {3, 0, 0, 0, 0, 1199, 0, 0, 0}},
         {{0, "Summa"}, {6, "1.00"}}},
        {"every column",
         {{1, 8 * 3600, 20 * 3600, 1800, 0, 2 * 3600, 0, 0, 0},
          {10, 20 * 3600, 24 * 3600, 0, 0, 2 * 3600, 2 * 3600, 4 * 3600, 4 * 3600}},
         {{0, "Summa"}, {3, "15.50"}, {6, "4.00"}, {7, "2.00"}, {8, "4.00"}, {9, "4.00"}}},
    };
    for (const Case& c : cases) {
        SetUp();
        for (const DayEntry& d : c.days) {
            TsaldeklonRec& r = Day(d.day);
            r.TimeFrom = d.from;
            r.TimeTo = d.to;
            r.Break = d.brk;
            r.Otenkel = d.otenkel;
            r.Otkval = d.otenkel;
            r.Obvard = d.obvard;
            r.Obvardnatt = d.obvardnatt;
            r.Obhelg = d.obhelg;
            r.Obstorhelg = d.obstorhelg;
        }
        canvas = RecordingCanvas{};
        ASSERT_TRUE(Print()) << c.what;
        EXPECT_EQ(TableRow(SumRow), c.expected) << c.what;
    }
}

TEST_F(ReportTest, MonthOutOfRangeBeginsNoJob) {
    struct Case {
        std::uint32_t year, month;
    };
    const Case cases[] = {{2017, 9}, {2100, 9}, {2018, 0}, {2018, 13}, {0, 0}, {4294967295u, 1}};
    for (const Case& c : cases) {
        s->Year = c.year;
        s->Month = c.month;
        RecordingCanvas page;
        EXPECT_FALSE(SaldekLonPrintX(*s, Printed, page)) << c.year << "-" << c.month;
        EXPECT_TRUE(page.ops.empty()) << c.year << "-" << c.month;
    }
    for (std::uint32_t year : {2018u, 2030u, 2031u, 2099u}) {
        s->Year = year;
        s->Month = 12;
        RecordingCanvas page;
        EXPECT_TRUE(SaldekLonPrintX(*s, Printed, page)) << year;
    }
}

TEST_F(ReportTest, NoPageOrNoJobDrawsNothing) {
    for (auto [width, height] : {std::pair{0, 2550}, {3300, 0}, {-5, -5}}) {
        RecordingCanvas page;
        page.width = width;
        page.height = height;
        EXPECT_FALSE(SaldekLonPrintX(*s, Printed, page));
        EXPECT_TRUE(page.ops.empty()) << width << " x " << height;
    }
    RecordingCanvas refused;
    refused.beginResult = false;
    EXPECT_FALSE(SaldekLonPrintX(*s, Printed, refused));
    ASSERT_EQ(refused.ops.size(), 1u);
    EXPECT_EQ(refused.ops[0].kind, RecordedOp::BeginDoc);
}

TEST_F(ReportTest, FailurePartWayAbortsTheJob) {
    RecordingCanvas whole;
    ASSERT_TRUE(SaldekLonPrintX(*s, Printed, whole));
    const int last = static_cast<int>(whole.ops.size()) - 1;  // EndDoc

    struct Case {
        const char* what;
        int throwAt;
        bool endResult;
        bool abortThrows;
    };
    const Case cases[] = {
        {"first line", 1, true, false},
        {"the footer", 6, true, false},
        {"half-way", last / 2, true, false},
        {"last line", last - 1, true, false},
        {"sending throws", last, true, false},
        {"sending fails", -1, false, false},
        {"aborting fails too", last / 2, true, true},
    };
    for (const Case& c : cases) {
        RecordingCanvas page;
        page.throwAtOp = c.throwAt;
        page.endResult = c.endResult;
        page.abortThrows = c.abortThrows;
        bool result = true;
        EXPECT_NO_THROW(result = SaldekLonPrintX(*s, Printed, page)) << c.what;
        EXPECT_FALSE(result) << c.what;
        ASSERT_FALSE(page.ops.empty()) << c.what;
        EXPECT_EQ(page.ops.back().kind, RecordedOp::Abort) << c.what;
        const auto ends = std::count_if(page.ops.begin(), page.ops.end(), [](const RecordedOp& op) {
            return op.kind == RecordedOp::EndDoc;
        });
        EXPECT_EQ(ends, c.throwAt == last || !c.endResult ? 1 : 0) << c.what;
        // Nothing is drawn after the failure.
        const int stop = c.throwAt >= 0 ? c.throwAt : last;
        EXPECT_EQ(static_cast<int>(page.ops.size()), stop + 2) << c.what;
    }
}

// A damaged data file can hold anything; the page is still drawn in full.
TEST_F(ReportTest, DamagedRecordPrintsInFull) {
    // Every byte of the month's day records set: all times 2^32 - 1 and a
    // note whose length byte claims 255 characters.
    std::memset(&Day(1), 0xFF, sizeof(TsaldeklonRec) * 31);
    s->personnamn.length = 255;
    std::memset(s->personnamn.chars, 'N', sizeof s->personnamn.chars);
    ASSERT_TRUE(Print());
    EXPECT_EQ(canvas.ops.back().kind, RecordedOp::EndDoc);

    // Clock times beyond the signed 32-bit range show as its largest count,
    // 2147483647 s: 35791394 min, wrapped once past 24 h to 596499 h 14 min.
    // Hours show the stored seconds, 4294967295 s.
    Row damaged{{0, " 1"}, {1, "596499:14"}, {2, "596499:14"}, {3, "00.00"}};
    for (int c = 4; c <= 9; ++c) damaged[c] = "1193046.47";
    damaged[18] = "";
    for (int i = 0; i < 64; ++i) damaged[18] += "ÿ";
    EXPECT_EQ(TableRow(5), damaged);
    // The name field is read no further than its 79 characters, and they are
    // cut short of the title: 1065 units leave room for 52 and the mark.
    EXPECT_NE(
        canvas.IndexOf(RecordedOp::TextOut, TableTextX(11), TextY(1), std::string(52, 'N') + "…"),
        -1);
    // The overtime and supplement sums take the stored seconds: 31 x
    // 4294967295 s.
    EXPECT_EQ(TableRow(SumRow), (Row{{0, "Summa"},
                                     {4, "36984440.60"},
                                     {5, "36984440.60"},
                                     {6, "36984440.60"},
                                     {7, "36984440.60"},
                                     {8, "36984440.60"},
                                     {9, "36984440.60"}}));
}

// The name stands between T 11 and the title; one that would run over the
// title is cut at a character, and ends in "…" at least 8 units before it.
TEST_F(ReportTest, LongNameIsCutShortOfTheTitle) {
    const int titleX = 3299 - 37 * 20 - 10;
    const int room = titleX - 8 - TableTextX(11);  // 1065 units: 53 characters
    struct Case {
        std::string name;
        std::string printed;
    } const cases[] = {
        {"Anna Andersson", "Anna Andersson"},
        {std::string(53, 'a'), std::string(53, 'a')},
        {std::string(54, 'a'), std::string(52, 'a') + "…"},
        {std::string(50, 'a') + "ÅÄÖåäö", std::string(50, 'a') + "ÅÄ…"},
        {std::string(79, 'x'), std::string(52, 'x') + "…"},
    };
    for (const Case& c : cases) {
        SetShortText(s->personnamn, c.name);
        canvas = RecordingCanvas();
        ASSERT_TRUE(Print());
        std::string printed;
        for (const PlacedText& t : canvas.Texts())
            if (t.x == TableTextX(11) && t.y == TextY(1)) printed = t.text;
        EXPECT_EQ(printed, c.printed) << c.name;
        EXPECT_LE(canvas.TextWidth(printed), room);
    }
}

// A caption wider than its column is squeezed into the column, clear of the
// next boundary; the others are written as they are.
TEST_F(ReportTest, WideCaptionsAreSqueezedIntoTheirColumns) {
    struct SqueezingCanvas : RecordingCanvas {
        std::vector<std::tuple<int, int, std::string, int>> condensed;
        void TextOutCondensed(int x, int y, const std::string& text, int width) override {
            condensed.emplace_back(x, y, text, width);
            TextOut(x, y, text);
        }
    } squeezing;
    ASSERT_TRUE(SaldekLonPrintX(*s, Printed, squeezing));
    // 122-unit columns leave 106 units; at 20 units a character, six or
    // more characters are squeezed. The note caption has five columns.
    const int room = StepX - 16;
    const std::vector<std::tuple<int, int, std::string, int>> expected = {
        {TableTextX(3), TextY(4), "Timtid", room},
        {TableTextX(7), TextY(4), "vardnatt", room},
        {TableTextX(11), TextY(4), "Timtid", room},
        {TableTextX(15), TextY(4), "vardnatt", room},
    };
    EXPECT_EQ(squeezing.condensed, expected);
}

TEST_F(ReportTest, HugeWorkedHoursAreSummedWithoutOverflow) {
    // Ends far beyond the signed range on every day: each day's worked
    // hours are its exact seconds, and 31 of them leave 32 bits far behind.
    for (int day = 1; day <= 31; ++day) Day(day).TimeTo = 4294967295u;
    ASSERT_TRUE(Print());
    EXPECT_EQ(TableRow(5).at(3), "1193046.47");
    EXPECT_EQ(TableRow(SumRow), (Row{{0, "Summa"}, {3, "36984440.60"}}));
}

}  // namespace

namespace {

// Under a rule set of its own the report names it and its source, heads
// the supplement columns by its codes (a fifth and sixth in T 10 and T 11)
// and sums each category as paid, after its month rounding.
TEST_F(ReportTest, RuleSetOfItsOwnNamedWithItsCodesAndRoundedSums) {
    RuleSet rules;
    rules.id = "test";
    rules.name = "Testavtal";
    rules.source = {"Lokalt avtal", "Klubben", "2025-01-01"};
    const char* codes[] = {"k1", "k2", "k3", "k4", "k5", "kvall"};
    for (const char* code : codes) {
        RuleCategory c;
        c.code = code;
        c.caption = code;
        c.rate = {Rate::Kind::Kronor, 1000};
        c.rank = static_cast<int>(rules.categories.size());
        c.windows.push_back(RuleWindow{TraitBit(DayTrait::Monday) | TraitBit(DayTrait::Tuesday) |
                                           TraitBit(DayTrait::Wednesday) |
                                           TraitBit(DayTrait::Thursday) |
                                           TraitBit(DayTrait::Friday),
                                       0, 0, 0, 18 * 3600, 22 * 3600, WindowEnd::SameDay});
        rules.categories.push_back(c);
    }
    rules.categories.back().rank = 99;
    rules.categories.back().rounding = MonthRounding::HalfHour;
    Day(3).TimeFrom = 17 * 3600;  // Monday 3 September 2018, 17:00 to 18:20
    Day(3).TimeTo = 18 * 3600 + 20 * 60;
    ASSERT_TRUE(SaldekLonPrintX(*s, Printed, canvas, rules));
    const auto named = TableRow(2);
    ASSERT_TRUE(named.count(11));
    EXPECT_EQ(named.at(11), "avtal: Testavtal (Lokalt avtal, Klubben, 2025-01-01)");
    const auto captions = TableRow(4);
    EXPECT_EQ(captions.at(6), "k1");
    EXPECT_EQ(captions.at(10), "k5");
    EXPECT_EQ(captions.at(11), "kvall");
    EXPECT_FALSE(captions.count(12));
    const auto day = TableRow(3 + 4);
    EXPECT_EQ(day.at(11), "00.33");  // 20 minutes
    EXPECT_EQ(day.at(6), "00.00");
    EXPECT_EQ(TableRow(SumRow).at(11), "0.50");  // rounded up to the half hour
    // The built-in rules: no name, the form's own captions.
    RecordingCanvas builtIn;
    ASSERT_TRUE(SaldekLonPrintX(*s, Printed, builtIn));
    for (const PlacedText& t : builtIn.Texts()) EXPECT_EQ(t.text.find("avtal:"), std::string::npos);
}

// Row 2 names the rate level the month is paid at after the rule set, and
// a source too long for the row gives way to it, so the level is never cut.
TEST_F(ReportTest, RuleSetsRateLevelFollowsItsName) {
    RuleSet rules;
    rules.id = "test";
    rules.name = "Testavtal";
    rules.source = {"Lokalt avtal", "Klubben", ""};
    RuleCategory c;
    c.code = "kv";
    c.caption = "kv";
    c.levels = {{{2018, 4}, {Rate::Kind::Kronor, 1000}}, {{2019, 4}, {Rate::Kind::Kronor, 1100}}};
    c.rate = c.levels.front().rate;
    c.windows.push_back(
        RuleWindow{TraitBit(DayTrait::Monday), 0, 0, 0, 18 * 3600, 22 * 3600, WindowEnd::SameDay});
    rules.categories.push_back(c);
    // The page is 3300 units wide: row 2's text in T 11 begins at
    // 126 + 11 x 122 + 8 = 1476 and ends 10 units inside the frame at 3299,
    // so it has 1813 units, 90 characters of the recording canvas's 20.
    const std::string longSource(100, 'A');
    struct Case {
        const char* what;
        int firstLevelYear;
        const char* agreement;
        std::string text;
    } const cases[] = {
        {"September 2018 at the level of April 2018", 2018, "Lokalt avtal",
         "avtal: Testavtal (Lokalt avtal, Klubben), satser från 2018-04-01"},
        // Before the first level, which pays it.
        {"a month before the first level", 2019, "Lokalt avtal",
         "avtal: Testavtal (Lokalt avtal, Klubben), satser från 2019-04-01 (äldre saknas)"},
        // ", satser från 2018-04-01" is 24 characters, 480 units; 1333 are
        // left, 66 characters: the first 65 of the name and its source and
        // "…". "avtal: Testavtal (" is 18 of them, so 47 A remain.
        {"a long source", 2018, longSource.c_str(),
         "avtal: Testavtal (" + std::string(47, 'A') + "…, satser från 2018-04-01"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RuleSet r = rules;
        r.source.agreement = k.agreement;
        if (k.firstLevelYear == 2019) r.categories[0].levels.erase(r.categories[0].levels.begin());
        RecordingCanvas page;
        ASSERT_TRUE(SaldekLonPrintX(*s, Printed, page, RuleSetForMonth(r, 2018, 9)));
        std::map<int, std::string> row;
        for (const PlacedText& t : page.Texts())
            if (t.y == TextY(2) && t.x == TableTextX(11)) row[11] = t.text;
        EXPECT_EQ(row[11], k.text);
    }
}

}  // namespace
