#include "report.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "caption.h"
#include "esmall.h"
#include "etider.h"
#include "monthsummary.h"
#include "utf8.h"

namespace {

// The form's grid: the page is cut into nrader rows and the table into
// nkolumner columns (the left margin is one such share of the page width);
// the lower block has nkolumner1 columns.
constexpr int nrader = 46;
constexpr int nkolumner = 26;
constexpr int nkolumner1 = 16;
// Distance from a row's top and a column's left boundary to its text, in
// device units whatever the resolution.
constexpr int y6 = 10;
constexpr int x4 = 8;

// Page rows of the form.
constexpr int ColumnCaptionRow = 4;
constexpr int FirstDayRow = 5;  // day k stands in row k + 4
constexpr int SumRow = 36;
constexpr int LastRow = nrader - 1;  // row 46 holds only the footer

// Table columns the day lines and the sum line write into: the two
// overtime amounts from T 4 on, the supplement categories from T 6 on.
enum TableColumn {
    DayColumn = 0,
    FromColumn = 1,
    ToColumn = 2,
    WorkedColumn = 3,
    FirstOvertimeColumn = 4,
    FirstSupplementColumn = 6,
    InfoColumn = 18,
};
constexpr int OvertimeColumn(std::size_t i) {
    return FirstOvertimeColumn + static_cast<int>(i);
}
constexpr int SupplementColumn(std::size_t i) {
    return FirstSupplementColumn + static_cast<int>(i);
}

// A start or end time as the form prints it: hours and minutes of the clock,
// so an end of 30:00 reads 06:00 beside the day; 00:00 (and 24:00, which
// reads the same) is left blank.
std::string ClockText(std::uint32_t seconds) {
    std::string text = ETimeStr(ShownSeconds(seconds));
    if (text == "00:00") text.clear();
    return text;
}

// Table boundaries ruled from row 2 down, and from row 3 down. Boundaries 4
// and 6 begin in row 3 so that "Ötid" and "Obtid" head two columns each;
// 19 to 22 are never ruled, leaving one wide note column.
constexpr int GroupBoundaries[] = {1, 2, 3, 5, 7, 11, 13, 14, 18, 23, 24, 25};
constexpr int ColumnBoundaries[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                    12, 13, 14, 15, 16, 17, 18, 23, 24, 25};
// The lower block splits at block boundary 9: pay data on the left,
// signatures on the right.
constexpr int SignatureBoundary = 9;

int Clamped(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

class ReportPage {
public:
    ReportPage(const ReportPerson& person, const MonthSummary& month, const ClockStamp& printedAt,
               ReportCanvas& canvas, int pageWidth, int pageHeight)
        : person_(person),
          month_(month),
          printedAt_(printedAt),
          canvas_(canvas),
          w_(pageWidth - 1),
          h_(pageHeight - 1),
          q_(w_ / nkolumner),
          stepy_(h_ / nrader),
          stepx_((w_ - q_) / nkolumner),
          stepx1_((w_ - q_) / nkolumner1) {}

    void Draw() {
        DrawFrame();
        DrawFooter();
        for (int row = 1; row <= LastRow; ++row) {
            DrawTableRow(row);
            DrawRowLines(row);
            DrawBlockRow(row);
        }
    }

private:
    int RowY(int row) const { return row * stepy_; }  // bottom of a row
    int TextY(int row) const { return (row - 1) * stepy_ + y6; }
    int TableX(int boundary) const { return q_ + boundary * stepx_; }
    int BlockX(int boundary) const { return q_ + boundary * stepx1_; }

    void Line(int x1, int y1, int x2, int y2) {
        canvas_.MoveTo(x1, y1);
        canvas_.LineTo(x2, y2);
    }
    void TableText(int row, int column, std::string_view text) {
        canvas_.TextOut(TableX(column) + x4, TextY(row), std::string(text));
    }
    void BlockText(int row, int column, std::string_view text) {
        canvas_.TextOut(BlockX(column) + x4, TextY(row), std::string(text));
    }

    // The width a column caption may take: its column (the note column
    // spans T 18 to T 22, the last one reaches the frame), less the text's
    // offset and as much again clear of the next boundary.
    int CaptionRoom(int column) const {
        const int right = column == 25 ? w_ : TableX(column == InfoColumn ? 23 : column + 1);
        return right - TableX(column) - 2 * x4;
    }

    // The text cut, at a character boundary and marked with "…", to fit in
    // width; empty when not even the mark fits.
    std::string CutToWidth(const std::string& text, int width) const {
        if (canvas_.TextWidth(text) <= width) return text;
        std::string cut = text;
        while (!cut.empty()) {
            cut = Utf8DropLast(cut);
            const std::string candidate = cut + "…";
            if (canvas_.TextWidth(candidate) <= width) return candidate;
        }
        return {};
    }

    void DrawFrame() {
        canvas_.MoveTo(q_, 1);
        canvas_.LineTo(w_, 1);
        canvas_.LineTo(w_, h_);
        canvas_.LineTo(q_, h_);
        canvas_.LineTo(q_, 1);
    }

    // The footer starts at the middle of the page and sits just above the
    // frame's bottom.
    void DrawFooter() {
        const std::int64_t y = std::int64_t{h_} - canvas_.TextHeight("X") - 1;
        canvas_.TextOut(w_ / 2, Clamped(y), std::string(MakerCaption));
    }

    void DrawTableRow(int row) {
        switch (row) {
            case 1: {
                // The year stands beside the month: a month alone is
                // ambiguous once the page has left the program.
                TableText(row, 2,
                          GetMonthName(static_cast<std::int32_t>(month_.month)) + ' ' +
                              std::to_string(month_.year));
                const std::string title(ReportTitle);
                const std::int64_t x = std::int64_t{w_} - canvas_.TextWidth(title) - 10;
                canvas_.TextOut(Clamped(x), TextY(row), title);
                TableText(row, 6, person_.number);
                // A long name is cut short of the title, never written over it.
                const std::int64_t room = x - x4 - (TableX(11) + x4);
                TableText(row, 11, CutToWidth(person_.name, Clamped(room)));
                break;
            }
            case 2:
                TableText(row, 2, nDate(printedAt_, TidCode::DtTd));
                TableText(row, 6, person_.area);
                // A rule set of its own is named with its source, so the
                // payroll office knows which agreement's supplements these are.
                if (month_.namesRuleSet) {
                    std::string named = "avtal: " + month_.ruleSetName;
                    const RuleSource& src = month_.ruleSource;
                    std::string source = src.agreement;
                    for (const std::string* part : {&src.publisher, &src.date})
                        if (!part->empty()) source += (source.empty() ? "" : ", ") + *part;
                    if (!source.empty()) named += " (" + source + ")";
                    const std::int64_t room = std::int64_t{w_} - 10 - (TableX(11) + x4);
                    // The level of the rates follows, and a long source gives
                    // way to it: it says which figures the month is paid at.
                    const std::string level =
                        RatesFromText(month_.ratesFrom, month_.ratesBeforeFirstLevel);
                    const std::string levelText = level.empty() ? "" : ", satser från " + level;
                    std::string text = CutToWidth(
                        named, Clamped(room - std::int64_t{canvas_.TextWidth(levelText)}));
                    if (!level.empty())
                        text = text.empty() ? CutToWidth("satser från " + level, Clamped(room))
                                            : text + levelText;
                    TableText(row, 11, text);
                }
                for (int b : GroupBoundaries) Line(TableX(b), RowY(2), TableX(b), RowY(SumRow));
                break;
            case 3:
                for (int b : ColumnBoundaries) Line(TableX(b), RowY(3), TableX(b), RowY(SumRow));
                TableText(row, 4, "Ötid");
                TableText(row, 6, "Obtid");
                if (LastCategoryColumn() < 11) {
                    TableText(row, 12, "Ötid");
                    TableText(row, 14, "Obtid");
                }
                break;
            case ColumnCaptionRow: {
                static constexpr struct {
                    int column;
                    std::string_view text;
                } captions[] = {
                    {0, "Datum"},  {1, "From"},     {2, "Tom"},
                    {3, "Timtid"}, {4, "enkel"},    {5, "kval"},
                    {6, "vard"},   {7, "vardnatt"}, {8, "helg"},
                    {9, "storh"},  {11, "Timtid"},  {12, "enkel"},
                    {13, "kval"},  {14, "vard"},    {15, "vardnatt"},
                    {16, "helg"},  {17, "storh"},   {18, "vik för/eller ava"},
                    {23, "sjuk"},  {24, "las"},     {25, "konto"},
                };
                // A caption wider than its column is squeezed into it, so
                // that it does not run into its neighbour. The supplement
                // columns are headed by the month's categories; more than
                // five reach into the columns the payroll office would
                // otherwise fill in.
                for (const auto& c : captions) {
                    std::string text(c.text);
                    if (c.column >= FirstSupplementColumn &&
                        c.column <= (LastCategoryColumn() >= 11 ? 17 : 9)) {
                        const std::size_t i =
                            static_cast<std::size_t>(c.column - FirstSupplementColumn);
                        text = i < month_.categories.size() ? month_.categories[i].names.form : "";
                    }
                    const int room = CaptionRoom(c.column);
                    if (canvas_.TextWidth(text) > room && room > 0) {
                        canvas_.TextOutCondensed(TableX(c.column) + x4, TextY(row), text, room);
                    } else {
                        TableText(row, c.column, text);
                    }
                }
                if (month_.categories.size() > 4) {
                    const std::string text = month_.categories[4].names.form;
                    const int room = CaptionRoom(10);
                    if (canvas_.TextWidth(text) > room && room > 0) {
                        canvas_.TextOutCondensed(TableX(10) + x4, TextY(row), text, room);
                    } else {
                        TableText(row, 10, text);
                    }
                }
                break;
            }
            case SumRow:
                DrawSumLine(row);
                break;
            default:
                if (row >= FirstDayRow && row < SumRow) DrawDayLine(row, row - ColumnCaptionRow);
                break;
        }
    }

    // One day: every slot 1..31 is printed, also days the month lacks.
    void DrawDayLine(int row, int day) {
        const SummaryDay& d = month_.days[static_cast<std::size_t>(day - 1)];
        TableText(row, DayColumn, RightNumbStr(day, 2));
        const std::string from = ClockText(d.timeFrom), to = ClockText(d.timeTo);
        if (!from.empty()) TableText(row, FromColumn, from);
        if (!to.empty()) TableText(row, ToColumn, to);
        TableText(row, WorkedColumn, EHoursStr(d.net));
        for (std::size_t i = 0; i < OvertimeCount; ++i)
            TableText(row, OvertimeColumn(i), EHoursStr(d.overtime[i]));
        for (std::size_t i = 0; i < ShownCategories(); ++i)
            TableText(row, SupplementColumn(i), EHoursStr(d.categories[i]));
        if (d.info != "0.00") TableText(row, InfoColumn, d.info);
    }

    // The month's sums in hours, as "summera" shows them, overtime too; a
    // zero sum is left blank.
    void DrawSumLine(int row) {
        TableText(row, DayColumn, "Summa");
        const MonthHours& sums = month_.hours;
        SumText(row, WorkedColumn, sums.net);
        for (std::size_t i = 0; i < OvertimeCount; ++i)
            SumText(row, OvertimeColumn(i), sums.overtime[i]);
        // The month's totals as paid: rounded as each category says.
        for (std::size_t i = 0; i < ShownCategories(); ++i)
            SumText(row, SupplementColumn(i), month_.categories[i].seconds);
    }

    // The categories the table has room for: T 6 to T 17.
    std::size_t ShownCategories() const {
        return std::min<std::size_t>(month_.categories.size(), 12);
    }
    // The last table column a category stands in; 9 for four categories.
    int LastCategoryColumn() const {
        return FirstSupplementColumn + static_cast<int>(ShownCategories()) - 1;
    }
    void SumText(int row, int column, std::int64_t seconds) {
        const std::string hours = EHoursStr(seconds, 0);
        if (hours != "0.00") TableText(row, column, hours);
    }

    void DrawRowLines(int row) {
        if (row <= 38) {
            Line(q_, RowY(row), w_, RowY(row));
            return;
        }
        const int split = BlockX(SignatureBoundary);
        Line(q_, RowY(row), split, RowY(row));
        // The signature area is ruled into its three fields.
        if (row == 41 || row == 43) Line(split, RowY(row), w_, RowY(row));
    }

    void DrawBlockRow(int row) {
        switch (row) {
            case 37:
                for (int b = 1; b <= SignatureBoundary; ++b)
                    Line(BlockX(b), RowY(37), BlockX(b), RowY(nrader));
                break;
            case 38:
                BlockText(row, 0, "löneuppgifter ifylles av lönekontoret");
                BlockText(row, 10, "underskrift");
                break;
            case 39:
                BlockText(row, 1, "ö-tid");
                BlockText(row, 3, "ob-tid");
                BlockText(row, 10, "Uppgiftslämnare");
                break;
            case 40: {
                static constexpr std::string_view captions[] = {
                    "antaltim",  "enkel",    "kval",   "vardkväll", "vardnatt",
                    "veckoslut", "storhelg", "arbdag", "avvkonto",
                };
                for (int c = 0; c < 9; ++c) BlockText(row, c, captions[c]);
                break;
            }
            case 42:
                BlockText(row, 10, "ansv arbledare");
                break;
            case 44:
                BlockText(row, 10, "attest");
                break;
            default:
                break;
        }
    }

    const ReportPerson& person_;
    const MonthSummary& month_;
    const ClockStamp& printedAt_;
    ReportCanvas& canvas_;
    const int w_, h_, q_, stepy_, stepx_, stepx1_;
};

}  // namespace

ReportPerson ReportPersonOf(const TSaldek& s) {
    return {ShortText(s.personnummer), ShortText(s.personnamn), ShortText(s.personarea)};
}

bool DrawTimeReport(const ReportPerson& person, const MonthSummary& month,
                    const ClockStamp& printedAt, ReportCanvas& canvas) {
    const int pageWidth = canvas.PageWidth();
    const int pageHeight = canvas.PageHeight();
    // A device without a page to draw on gets no job.
    if (pageWidth < 1 || pageHeight < 1) return false;
    if (!canvas.BeginDoc()) return false;
    try {
        ReportPage(person, month, printedAt, canvas, pageWidth, pageHeight).Draw();
        if (canvas.EndDoc()) return true;
    } catch (...) {
        // Fall through: a page drawn half-way is never sent.
    }
    try {
        canvas.Abort();
    } catch (...) {
        // Nothing more can be done with a device that fails to abort.
    }
    return false;
}

bool SaldekLonPrintX(const TPerson& s, const ClockStamp& printedAt, ReportCanvas& canvas) {
    return SaldekLonPrintX(s, printedAt, canvas, BuiltInRules());
}

bool SaldekLonPrintX(const TPerson& s, const ClockStamp& printedAt, ReportCanvas& canvas,
                     const RuleSet& rules) {
    const std::optional<MonthSummary> month = SummarizeShownMonth(s, false, rules);
    if (!month) return false;
    return DrawTimeReport(ReportPersonOf(s), *month, printedAt, canvas);
}
