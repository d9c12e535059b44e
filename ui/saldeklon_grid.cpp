// The day grid of the main window: its layout, the transfer between window
// and record, editing a day and drawing the days.

#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "daycolumns.h"
#include "daygrid.h"
#include "daysplit.h"
#include "edithistory.h"
#include "esmall.h"
#include "etider.h"
#include "holidays.h"
#include "labelededit.h"
#include "person.h"
#include "ratetext.h"
#include "saldeklon.h"
#include "spinedit.h"
#include "textlimits.h"

namespace {

// Sizes are scaled by this percentage; the window is laid out at 100.
constexpr int FormScale = 100;

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}
std::string Utf8(const QString& text) {
    return text.toStdString();
}

// A day's cell text. The grid stores "0.00" for a day without net time;
// painted, the same day reads "00.00".
QString DayCellText(const TsaldeklonRec& day, int col, bool painted) {
    if (col == DayColumn::Note) return Text(ShortText(day.info));
    if (col == DayColumn::Net) {
        const std::int32_t net = NetTime(day);
        if (net > 0) return Text(EHoursStr(net));
        return painted ? QStringLiteral("00.00") : QStringLiteral("0.00");
    }
    const auto field = DayColumnField(col);
    if (!field) return {};
    // True hours, not wrapped at 24: a night shift's end of 30:00 must come
    // back as 30:00 from the editor and from the transfer.
    if (IsClockColumn(col)) return Text(EClockStr(ShownSeconds(day.*field)));
    return Text(EHoursStr(ShownSeconds(day.*field)));
}

// " 8 M  2": the day number, the weekday's letter and, on a Monday, the
// ISO week number.
QString DayLabel(int year, int month, int day) {
    const double date = EEncodeDateTime(year, month, day, 0, 0, 0, 0);
    const int weekday = ISODayOfWeek(date);
    std::string label = Utf8Left(GetWeekDay(weekday), 1);
    if (weekday == 1) label += " " + RightNumbStr(ISOWeekOfYear(date), 2);
    return Text(RightNumbStr(day, 2) + " " + label);
}

int DaysShown(const TSaldek& s) {
    return GetDaysOfMonth(static_cast<std::uint16_t>(s.Year), static_cast<std::uint16_t>(s.Month));
}

// Reads a time or an amount cell as typed. Nothing when the text reads
// negative, is no time at all, or holds a number too large for 32 bits:
// such a text has no place in the record.
std::optional<std::uint32_t> ReadTimeText(int col, const QString& text) {
    const std::string utf8 = Utf8(text);
    const auto value = IsClockColumn(col) ? ReadClockText(utf8) : ReadHoursText(utf8);
    if (!value) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

constexpr std::uint32_t Day = 86400;
// Characters a day's note holds in the file.
constexpr int NoteChars = 64;

// Background of a net time that needs a second look.
QColor WarningColor() {
    return QColor(255, 200, 120);
}

// Whether a day's times make no working time at all although a start or
// an end is there, or a span longer than a day.
bool NoWorkingTime(const TsaldeklonRec& day) {
    return (day.TimeFrom != 0 || day.TimeTo != 0) && NetTime(day) <= 0;
}
bool OverADay(const TsaldeklonRec& day) {
    return day.TimeTo > day.TimeFrom && day.TimeTo - day.TimeFrom > Day;
}

}  // namespace

void TSaldekLonDlg::topRowColScale() {
    const QFontMetrics metrics(StringGrid1->font());
    for (int c = 0; c < DayColumn::Count; ++c) {
        const int width =
            metrics.horizontalAdvance(Text(std::string(DayColumnWidthText[c])) + QLatin1Char('X'));
        StringGrid1->setColWidth(c, static_cast<int>(std::lround(width * FormScale / 100.0)));
    }
    const int h = static_cast<int>(std::lround(metrics.height() * FormScale / 100.0));
    StringGrid1->setDayRowHeight(h + h / 2);

    UpDown1->setRange(static_cast<int>(SupportedYearFirst), static_cast<int>(SupportedYearLast));
    if (HasValidMonth(Saldek)) {
        UpDown1->setPosition(static_cast<int>(Saldek.Year));
    } else {
        // A damaged file: the spin shows the nearest year the record can
        // hold, and nothing moves until the user chooses.
        UpDown1->setValue(
            static_cast<int>(std::clamp(Saldek.Year, SupportedYearFirst, SupportedYearLast)));
    }
    selectMonthBox();
}

void TSaldekLonDlg::topRowCol() {
    for (int c = 0; c < DayColumn::Count; ++c) {
        StringGrid1->setCells(c, 0, Text(std::string(DayColumnHeader[c])));
    }
    if (!HasValidMonth(Saldek)) {
        StringGrid1->setRowCount(1);
        return;
    }
    const int days = DaysShown(Saldek);
    StringGrid1->setRowCount(days + 1);
    for (int d = 1; d <= days; ++d) {
        StringGrid1->setCells(
            DayColumn::Label, d,
            DayLabel(static_cast<int>(Saldek.Year), static_cast<int>(Saldek.Month), d));
    }
    StringGrid1->viewport()->update();
}

void TSaldekLonDlg::SetData() {
    if (!HasValidMonth(Saldek)) return;
    // The editor's cell is about to be replaced; it opens again on the new text.
    StringGrid1->restartEditor();
    edit_.reset();
    topRowCol();
    for (int d = 1; d <= DayRows; ++d) {
        const TsaldeklonRec& day = DayRec(Saldek, Saldek.Year, Saldek.Month, d);
        for (int c = DayColumn::Start; c < DayColumn::Count; ++c) {
            StringGrid1->setCells(c, d, DayCellText(day, c, false));
        }
    }
    LabeledEdit1->setText(Text(RightRealStr(Saldek.timlon, 0)));
    LabeledEdit2->setText(Text(RightRealStr(Saldek.obvardlon, 0)));
    LabeledEdit3->setText(Text(RightRealStr(Saldek.obnattlon, 0)));
    LabeledEdit4->setText(Text(RightRealStr(Saldek.obhelglon, 0)));
    LabeledEdit18->setText(Text(RightRealStr(Saldek.obstorhelglon, 0)));
    LabeledEdit14->setText(Text(ShortText(Saldek.personnummer)));
    LabeledEdit15->setText(Text(ShortText(Saldek.personnamn)));
    LabeledEdit16->setText(Text(ShortText(Saldek.personarea)));
    UpDown3->setPosition(Saldek.taxproc);
    // The box shows a percent the spin can take, also for a damaged file.
    UpDown3->setValue(std::min<int>(Saldek.taxproc, UpDown3->maximum()));
    updateNetPayCaption();
}

bool TSaldekLonDlg::GetData() {
    // An open editor hands its text over first, into the month it was opened on.
    StringGrid1->finishEditing();
    if (!HasValidMonth(Saldek)) return true;
    for (int d = 1; d <= DayRows; ++d) {
        TsaldeklonRec& day = DayRec(Saldek, Saldek.Year, Saldek.Month, d);
        for (int c = DayColumn::Start; c < DayColumn::Count; ++c) {
            const QString text = StringGrid1->Cells(c, d);
            if (c == DayColumn::Note) {
                SetShortText(day.info, Utf8(text));
            } else if (const auto field = DayColumnField(c)) {
                // A text that reads negative leaves the day its value, and
                // the rest of the month is still taken.
                if (const auto value = ReadTimeText(c, text)) day.*field = *value;
            }
        }
    }
    const std::pair<LabeledEdit*, double*> rates[] = {
        {LabeledEdit1, &Saldek.timlon},         {LabeledEdit2, &Saldek.obvardlon},
        {LabeledEdit3, &Saldek.obnattlon},      {LabeledEdit4, &Saldek.obhelglon},
        {LabeledEdit18, &Saldek.obstorhelglon},
    };
    for (const auto& [edit, rate] : rates) {
        // A text that is not a number leaves the rate as it was.
        if (const auto value = ReadRateText(Utf8(edit->text()))) *rate = *value;
    }
    SetShortText(Saldek.personnummer, Utf8(LabeledEdit14->text()));
    SetShortText(Saldek.personnamn, Utf8(LabeledEdit15->text()));
    SetShortText(Saldek.personarea, Utf8(LabeledEdit16->text()));
    Saldek.taxproc = static_cast<std::uint8_t>(UpDown3->value());
    return true;
}

void TSaldekLonDlg::StringGrid1SelectCell(int ACol, int, bool& CanSelect) {
    CanSelect = !IsComputedColumn(ACol);
}

void TSaldekLonDlg::StringGrid1GetEditText(int ACol, int ARow, QString& Value) {
    if (!HasValidMonth(Saldek) || ARow < 1 || ARow > DayRows) return;
    if (IsComputedColumn(ACol) || ACol <= DayColumn::Label || ACol >= DayColumn::Count) return;
    Value = DayCellText(DayRec(Saldek, Saldek.Year, Saldek.Month, ARow), ACol, false);
}

const TsaldeklonRec* TSaldekLonDlg::editBase(int col, int row) const {
    if (!edit_ || edit_->col != col || edit_->row != row || edit_->year != Saldek.Year ||
        edit_->month != Saldek.Month) {
        return nullptr;
    }
    return &edit_->before;
}

void TSaldekLonDlg::StringGrid1SetEditText(int ACol, int ARow, const QString& Value) {
    if (!HasValidMonth(Saldek) || ARow < 1 || ARow > DayRows) return;
    TsaldeklonRec& day = DayRec(Saldek, Saldek.Year, Saldek.Month, ARow);
    if (ACol == DayColumn::Note) {
        SetShortText(day.info, Utf8(Value));
        return;
    }
    if (!IsClockColumn(ACol) && ACol != DayColumn::OvertimeSimple &&
        ACol != DayColumn::OvertimeQualified) {
        return;
    }
    const auto typed = ReadTimeText(ACol, Value);
    if (!typed) {
        // A minus sign in front, or no time at all: the record keeps its
        // value and nothing is worked out again. The cell takes the stored
        // value back, which it shows once the editor leaves.
        StringGrid1->setCells(ACol, ARow, DayCellText(day, ACol, false));
        return;
    }
    std::uint32_t value = *typed;
    // The day as it was when this cell's edit began: each keystroke is read
    // against it, so a text passing through a larger hour on its way does
    // not move the end for good.
    const TsaldeklonRec* base = editBase(ACol, ARow);
    if (ACol == DayColumn::End) {
        // An end earlier than the start is the next morning. 00:00 is no
        // end at all; midnight is typed as 24:00.
        if (value != 0 && value < Day && value < day.TimeFrom) value += Day;
    } else if (ACol == DayColumn::Start) {
        // A start later than the end moves the end into the next morning.
        std::uint32_t end = base ? base->TimeTo : day.TimeTo;
        if (end != 0 && end < Day && value > end) end += Day;
        if (end != day.TimeTo) {
            day.TimeTo = end;
            StringGrid1->setCells(DayColumn::End, ARow, DayCellText(day, DayColumn::End, false));
        }
    }
    day.*DayColumnField(ACol) = value;
    if (!IsClockColumn(ACol) || ARow > DaysShown(Saldek)) return;

    const SplitResult split =
        SplitDay(static_cast<int>(Saldek.Year), static_cast<int>(Saldek.Month), ARow, day);
    StringGrid1->setCells(DayColumn::Net, ARow,
                          split.net > 0 ? Text(EHoursStr(split.net)) : QStringLiteral("0.00"));
    for (int i = 0; i < split.count; ++i) {
        const Category category = split.assigned[static_cast<std::size_t>(i)];
        StringGrid1->setCells(CategoryColumn(category), ARow,
                              Text(EHoursStr(ShownSeconds(CategoryField(day, category)))));
    }
}

void TSaldekLonDlg::showDay(int row) {
    if (!HasValidMonth(Saldek) || row < 1 || row > DayRows) return;
    const TsaldeklonRec& day = DayRec(Saldek, Saldek.Year, Saldek.Month, row);
    for (int c = DayColumn::Start; c < DayColumn::Count; ++c) {
        StringGrid1->setCells(c, row, DayCellText(day, c, false));
    }
}

bool TSaldekLonDlg::gridCanSelect(int col, int row) {
    bool canSelect = true;
    StringGrid1SelectCell(col, row, canSelect);
    return canSelect;
}

void TSaldekLonDlg::gridPrepareEditor(QLineEdit& editor, int col, int row) {
    // An edit of the cell begins: the day as it is now is what Escape gives
    // back, what each keystroke is read against and what an undo restores.
    edit_.reset();
    if (HasValidMonth(Saldek) && row >= 1 && row <= DayRows) {
        edit_ = CellEdit{col, row, Saldek.Year, Saldek.Month,
                         DayRec(Saldek, Saldek.Year, Saldek.Month, row)};
    }
    if (IsClockColumn(col) || col == DayColumn::OvertimeSimple ||
        col == DayColumn::OvertimeQualified) {
        // Digits with one separator (":" "." or ","), blanks and a sign;
        // room for any hours a stored time can have.
        static const QRegularExpression time(QStringLiteral(R"(^[+-]?[0-9 ]*([:.,][0-9 ]*)?$)"));
        editor.setValidator(new QRegularExpressionValidator(time, &editor));
        editor.setMaxLength(10);
    } else if (col == DayColumn::Note) {
        LimitToFileText(&editor, NoteChars);
    }
}

QString TSaldekLonDlg::gridEditText(int col, int row, const QString& cellText) {
    QString value = cellText;
    StringGrid1GetEditText(col, row, value);
    return value;
}

void TSaldekLonDlg::gridSetEditText(int col, int row, const QString& value) {
    StringGrid1SetEditText(col, row, value);
}

void TSaldekLonDlg::gridEditEnded(int col, int row, bool cancelled) {
    const TsaldeklonRec* base = editBase(col, row);
    if (!base) return;
    TsaldeklonRec& day = DayRec(Saldek, Saldek.Year, Saldek.Month, row);
    if (cancelled) {
        day = *base;
        edit_.reset();
        showDay(row);
        return;
    }
    if (std::memcmp(base, &day, sizeof day) != 0) {
        history_->dayEdited(Saldek.Year, Saldek.Month, row, *base, day);
    }
    edit_.reset();
    // The cell shows what is stored, not the text as typed.
    StringGrid1->setCells(col, row, DayCellText(day, col, false));
}

void TSaldekLonDlg::Undo() {
    // An open cell edit is one step of its own, taken first.
    StringGrid1->finishEditing();
    history_->undo();
    StringGrid1->restartEditor();
}

void TSaldekLonDlg::Redo() {
    StringGrid1->finishEditing();
    history_->redo();
    StringGrid1->restartEditor();
}

bool TSaldekLonDlg::gridDrawCell(QPainter& painter, const QRect& rect, int col, int row,
                                 bool special) {
    return StringGrid1DrawCellfixed(painter, rect, col, row, special);
}

QString TSaldekLonDlg::gridToolTip(int col, int row) {
    if (col != DayColumn::Net || !HasValidMonth(Saldek) || row < 1 || row > DaysShown(Saldek)) {
        return {};
    }
    const TsaldeklonRec& day = DayRec(Saldek, Saldek.Year, Saldek.Month, row);
    if (NoWorkingTime(day)) {
        return QStringLiteral("Ingen arbetstid: sluttiden saknas, är lika med starttiden, "
                              "eller rasten är minst lika lång som passet.");
    }
    if (OverADay(day)) return QStringLiteral("Passet är längre än ett dygn.");
    return {};
}

bool TSaldekLonDlg::StringGrid1DrawCellfixed(QPainter& canvas, const QRect& Rect, int ACol,
                                             int ARow, bool special) {
    if (!HasValidMonth(Saldek)) return false;
    if (ARow <= 0 || ARow > DaysShown(Saldek) || ACol < 0 || ACol >= DayColumn::Count) {
        return false;
    }
    // The current and the selected cells keep the grid's own drawing; the
    // day labels are painted in every state.
    if (special && ACol != DayColumn::Label) return false;

    const int year = static_cast<int>(Saldek.Year), month = static_cast<int>(Saldek.Month);
    QColor background;
    QString text;
    if (ACol == DayColumn::Label) {
        const int dayClass = DayClass(year, month, ARow);
        // Sundays, public holidays and whole major-holiday days are red.
        background = IsRedDay(dayClass) ? QColor(255, 0, 0) : DayGrid::FixedColor();
        text = DayLabel(year, month, ARow);
    } else {
        const TsaldeklonRec& day = DayRec(Saldek, Saldek.Year, Saldek.Month, ARow);
        background = IsComputedColumn(ACol) ? StringGrid1->palette().color(QPalette::Base)
                                            : StringGrid1->palette().color(QPalette::ToolTipBase);
        // A day that gives no working time, or more than a day, stands out;
        // its tooltip says why.
        if (ACol == DayColumn::Net && (NoWorkingTime(day) || OverADay(day))) {
            background = WarningColor();
        }
        text = DayCellText(day, ACol, true);
    }
    // The grid clips the painter to the cell and restores it afterwards.
    canvas.fillRect(Rect, background);
    if (!text.isEmpty()) {
        // One line, 2 pixels in from the cell's top left corner: drawn at its
        // baseline, without the line breaking and alignment a text rectangle
        // would lay out for each of the month's cells. The grid's clip cuts a
        // text wider than its cell, as the rectangle would.
        const QFont& font = StringGrid1->font();
        canvas.setFont(font);
        canvas.setPen(StringGrid1->palette().color(QPalette::Text));
        canvas.drawText(QPointF(Rect.left() + 2, Rect.top() + 2 + QFontMetricsF(font).ascent()),
                        text);
    }
    return true;
}
