// The day grid of the main window: its layout, the transfer between window
// and record, editing a day and drawing the days.

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "daycolumns.h"
#include "daygrid.h"
#include "daysplit.h"
#include "esmall.h"
#include "etider.h"
#include "holidays.h"
#include "labelededit.h"
#include "ratetext.h"
#include "saldek.h"
#include "saldeklon.h"
#include "spinedit.h"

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
        if (net > 0) return Text(OTimeStr(net));
        return painted ? QStringLiteral("00.00") : QStringLiteral("0.00");
    }
    const auto field = DayColumnField(col);
    if (!field) return {};
    if (IsClockColumn(col)) return Text(ETimeStr(ShownSeconds(day.*field)));
    return Text(OTimeStr(ShownSeconds(day.*field)));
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

// Reads a time or an amount cell. Nothing when the text reads negative, or
// holds a number too large for 32 bits (no editor mask lets one in): such a
// value has no place in the record.
std::optional<std::uint32_t> ReadTimeText(int col, const QString& text) {
    try {
        const std::int32_t value =
            nTime(IsClockColumn(col) ? TidCode::hhmm : TidCode::hhpoint, Utf8(text));
        if (value >= 0) return static_cast<std::uint32_t>(value);
    } catch (const std::overflow_error&) {
    }
    return std::nullopt;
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

    UpDown1->setRange(static_cast<int>(TYearMin), static_cast<int>(TYearMax));
    if (HasValidMonth(Saldek)) {
        UpDown1->setPosition(static_cast<int>(Saldek.Year));
    } else {
        // A damaged file: the spin shows the nearest year the record can
        // hold, and nothing moves until the user chooses.
        UpDown1->setValue(
            static_cast<int>(std::clamp<std::uint32_t>(Saldek.Year, TYearMin, TYearMax)));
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

void TSaldekLonDlg::StringGrid1GetEditMask(int ACol, int, QString& Value) {
    if (IsClockColumn(ACol)) {
        Value = QStringLiteral("##:##");
    } else if (ACol >= DayColumn::Net && ACol <= DayColumn::Weekend) {
        Value = QStringLiteral("##.##");
    } else {
        Value.clear();
    }
}

void TSaldekLonDlg::StringGrid1GetEditText(int ACol, int ARow, QString& Value) {
    if (!HasValidMonth(Saldek) || ARow < 1 || ARow > DayRows) return;
    if (IsComputedColumn(ACol) || ACol <= DayColumn::Label || ACol >= DayColumn::Count) return;
    Value = DayCellText(DayRec(Saldek, Saldek.Year, Saldek.Month, ARow), ACol, false);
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
    const auto value = ReadTimeText(ACol, Value);
    if (!value) {
        // A minus sign in front: the record keeps its value and nothing is
        // worked out again. The cell takes the stored value back, which it
        // shows once the editor leaves.
        StringGrid1->setCells(ACol, ARow, DayCellText(day, ACol, false));
        return;
    }
    day.*DayColumnField(ACol) = *value;
    if (!IsClockColumn(ACol) || ARow > DaysShown(Saldek)) return;

    const SplitResult split =
        SplitDay(static_cast<int>(Saldek.Year), static_cast<int>(Saldek.Month), ARow, day);
    StringGrid1->setCells(DayColumn::Net, ARow,
                          split.net > 0 ? Text(OTimeStr(split.net)) : QStringLiteral("0.00"));
    for (int i = 0; i < split.count; ++i) {
        const Category category = split.assigned[static_cast<std::size_t>(i)];
        StringGrid1->setCells(CategoryColumn(category), ARow,
                              Text(OTimeStr(ShownSeconds(CategoryField(day, category)))));
    }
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
        background = (dayClass == 7 || dayClass == 9) ? QColor(255, 0, 0) : DayGrid::FixedColor();
        text = DayLabel(year, month, ARow);
    } else {
        background = IsComputedColumn(ACol) ? StringGrid1->palette().color(QPalette::Base)
                                            : StringGrid1->palette().color(QPalette::ToolTipBase);
        text = DayCellText(DayRec(Saldek, Saldek.Year, Saldek.Month, ARow), ACol, true);
    }
    canvas.save();
    canvas.setClipRect(Rect, Qt::IntersectClip);
    canvas.fillRect(Rect, background);
    canvas.setFont(StringGrid1->font());
    canvas.setPen(StringGrid1->palette().color(QPalette::Text));
    canvas.drawText(Rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    text);
    canvas.restore();
    return true;
}
