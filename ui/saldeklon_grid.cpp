// The day grid of the main window and the window's fields: the grid's
// layout, the transfer between window and record, and drawing the days.
// The grid's model formats the days from the record and stores what is
// typed; the window shows the record and takes its own boxes into it.

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "daycolumns.h"
#include "daygrid.h"
#include "daygridmodel.h"
#include "edithistory.h"
#include "esmall.h"
#include "holidays.h"
#include "labelededit.h"
#include "person.h"
#include "ratetext.h"
#include "saldeklon.h"
#include "spinedit.h"

namespace {

// Sizes are scaled by this percentage; the window is laid out at 100.
constexpr int FormScale = 100;

// Texts the column widths are measured on (each plus one "X"); the note's
// is two full stops shorter than its header.
constexpr std::array<std::string_view, DayColumn::Count> DayColumnWidthText = {
    "dag      ", "starttid", "sluttid ", "rast    ",
    "timtid ",   "ötenkel",  "ötkval ",  "obvard ",
    "obvanatt",  "obhelg ",  "obsthelg", "övrig info.................................",
};

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
std::string Utf8(const QString& text) {
    return text.toStdString();
}

// Background of a net time that needs a second look.
QColor WarningColor() {
    return QColor(255, 200, 120);
}

}  // namespace

void TSaldekLonDlg::topRowColScale() {
    const QFontMetrics metrics(StringGrid1->font());
    for (int c = 0; c < DayColumn::Count; ++c) {
        const int width = metrics.horizontalAdvance(Text(DayColumnWidthText[c]) + QLatin1Char('X'));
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
    // The headers and day labels come from the model; the grid shows the
    // month's days and no more.
    StringGrid1->setRowCount(StringGrid1->dayModel()->daysShown() + 1);
    StringGrid1->viewport()->update();
}

void TSaldekLonDlg::SetData() {
    if (!HasValidMonth(Saldek)) return;
    // The editor's cell is about to show another day; it opens again on it.
    StringGrid1->restartEditor();
    StringGrid1->dayModel()->reload();
    topRowCol();
    const std::array<double, 5> rates = {Saldek.timlon, Saldek.obvardlon, Saldek.obnattlon,
                                         Saldek.obhelglon, Saldek.obstorhelglon};
    const auto edits = rateEdits();
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // Remembered first: the box's change asks what its text means.
        rateTextsShown_[i] = Text(RightRealStr(rates[i], 0));
        edits[i]->setText(rateTextsShown_[i]);
    }
    LabeledEdit14->setText(Text(ShortText(Saldek.personnummer)));
    LabeledEdit15->setText(Text(ShortText(Saldek.personnamn)));
    LabeledEdit16->setText(Text(ShortText(Saldek.personarea)));
    UpDown3->setPosition(Saldek.taxproc);
    // The box shows a percent the spin can take, also for a damaged file.
    UpDown3->setValue(std::min<int>(Saldek.taxproc, UpDown3->maximum()));
    updateNetPayCaption();
    showRuleSet();
    doSummera();
}

std::optional<double> TSaldekLonDlg::shownRate(std::size_t i) const {
    const QString text = rateEdits()[i]->text();
    // The text the window wrote is the record's rate with two decimals; the
    // rate itself is what it shows. Only a text the user changed is read.
    if (text == rateTextsShown_[i]) {
        const std::array<double, 5> rates = {Saldek.timlon, Saldek.obvardlon, Saldek.obnattlon,
                                             Saldek.obhelglon, Saldek.obstorhelglon};
        return rates[i];
    }
    return ReadRateText(Utf8(text));
}

bool TSaldekLonDlg::GetData() {
    // An open editor hands its text over first, into the month it was opened
    // on. The days themselves are in the record already: each typed text was
    // stored as it was typed.
    StringGrid1->finishEditing();
    // So does a rate box of the rule set (a save by key keeps the focus).
    takeOwnRates();
    if (!HasValidMonth(Saldek)) return true;
    double* const rates[] = {&Saldek.timlon, &Saldek.obvardlon, &Saldek.obnattlon,
                             &Saldek.obhelglon, &Saldek.obstorhelglon};
    for (std::size_t i = 0; i < std::size(rates); ++i) {
        // A text that is not a number leaves the rate as it was.
        if (const auto value = shownRate(i)) *rates[i] = *value;
    }
    SetShortText(Saldek.personnummer, Utf8(LabeledEdit14->text()));
    SetShortText(Saldek.personnamn, Utf8(LabeledEdit15->text()));
    SetShortText(Saldek.personarea, Utf8(LabeledEdit16->text()));
    Saldek.taxproc = static_cast<std::uint8_t>(UpDown3->value());
    return true;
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

bool TSaldekLonDlg::StringGrid1DrawCellfixed(QPainter& canvas, const QRect& Rect, int ACol,
                                             int ARow, bool special) {
    const DayGridModel& days = *StringGrid1->dayModel();
    const TsaldeklonRec* day = days.shownDay(ARow);
    if (!day || ARow > days.daysShown() || ACol < 0 || ACol >= days.columns()) return false;
    // The current and the selected cells keep the grid's own drawing; the
    // day labels are painted in every state.
    if (special && ACol != DayColumn::Label) return false;

    const int year = static_cast<int>(Saldek.Year), month = static_cast<int>(Saldek.Month);
    // Each background comes with the text colour made for it, so that a
    // dark palette's light text never lands on the light cells drawn here.
    const QPalette& palette = StringGrid1->palette();
    QColor background;
    QColor foreground = Qt::black;
    QString text;
    if (ACol == DayColumn::Label) {
        const int dayClass = DayClass(year, month, ARow);
        // Sundays, public holidays and whole major-holiday days are red; the
        // others have the headers' colours.
        const bool red = IsRedDay(dayClass);
        background = red ? QColor(255, 0, 0) : DayGrid::FixedColor(palette);
        if (!red) foreground = DayGrid::FixedTextColor(palette);
        text = DayLabel(year, month, ARow);
    } else {
        const bool computed = IsComputedColumn(ACol) || ACol >= DayColumn::Count;
        background = palette.color(computed ? QPalette::Base : QPalette::ToolTipBase);
        foreground = palette.color(computed ? QPalette::Text : QPalette::ToolTipText);
        // A day that gives no working time, or more than a day, stands out;
        // its tooltip says why.
        if (ACol == DayColumn::Net && !NetTimeRemark(*day).isEmpty()) {
            background = WarningColor();
            foreground = Qt::black;
        }
        // A rule set's categories are worked out from the day's times.
        const bool category = days.categoryOf(ACol) >= 0 || days.unusedColumn(ACol);
        text = category ? days.categoryText(ACol, ARow) : DayCellText(*day, ACol, true);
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
        canvas.setPen(foreground);
        canvas.drawText(QPointF(Rect.left() + 2, Rect.top() + 2 + QFontMetricsF(font).ascent()),
                        text);
    }
    return true;
}
