// The day grid: typing into days, what is stored and worked out at each
// keystroke, which cells can become current, and how the days are drawn.

#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QUndoStack>
#include <functional>

#include "edithistory.h"
#include "windowfixture.h"

namespace {

// Wednesday 10 January 2018 and the days around it.
constexpr int Year = 2018, Month = 1, Wednesday = 10;
// The fixed row and column on a light palette: silver, as they always were.
const QColor Silver(192, 192, 192);

}  // namespace

class DayGridTest : public WindowTest {
protected:
    // The window on January 2018.
    TSaldekLonDlg& openJanuary2018() {
        TSaldekLonDlg& w = open();
        chooseMonth(Month);
        EXPECT_EQ(Saldek.Month, 1u);
        return w;
    }

    QStringList rowTexts(int row) const {
        QStringList texts;
        for (int c = 0; c < DayColumn::Count; ++c) texts << grid()->Cells(c, row);
        return texts;
    }

    QColor pixelNearCorner(const QImage& image, int col, int row) const {
        const QRect cell = grid()->cellRect(col, row);
        return image.pixelColor(cell.right() - 3, cell.bottom() - 3);
    }
};

TEST_F(DayGridTest, TypedTimesAreStoredAndTheDayWorkedOutAtEveryKeystroke) {
    openJanuary2018();
    // Categories the split does not assign on a weekday keep what they hold.
    day(Year, Month, Wednesday).Obhelg = 4242;
    day(Year, Month, Wednesday).Obstorhelg = 4242;

    struct Step {
        int col;
        char key;
        std::uint32_t stored;  // the typed column's field afterwards
        const char* editor;
        const char* cell;     // what the cell below the editor holds: the stored value
        const char* net;      // column 4, or null to skip
        const char* evening;  // column 7
        const char* night;    // column 8
    };
    // The editor opens with its whole text selected, so the first key
    // replaces it. Texts on the way are read as they stand: 160 is 1:60 and
    // an end of 2 lies before the start, so it is the next morning for a
    // moment; the cell left holds what was meant.
    const Step steps[] = {
        {DayColumn::Start, '1', 3600, "1", "01:00", "0.00", nullptr, nullptr},
        {DayColumn::Start, '6', 57600, "16", "16:00", "0.00", nullptr, nullptr},
        {DayColumn::Start, '0', 7200, "160", "02:00", "0.00", nullptr, nullptr},
        {DayColumn::Start, '0', 57600, "1600", "16:00", "0.00", nullptr, nullptr},
        {DayColumn::End, '2', 93600, "2", "26:00", "10.00", nullptr, nullptr},
        {DayColumn::End, '3', 82800, "23", "23:00", "07.00", "04.00", "01.00"},
        {DayColumn::End, '3', 95580, "233", "26:33", "10.55", nullptr, nullptr},
        {DayColumn::End, '0', 84600, "2330", "23:30", "07.50", "04.00", "01.50"},
        {DayColumn::Break, '0', 0, "0", "00:00", "07.50", "04.00", "01.50"},
        {DayColumn::Break, '0', 0, "00", "00:00", "07.50", "04.00", "01.50"},
        {DayColumn::Break, '3', 180, "003", "00:03", "07.45", "04.00", "01.50"},
        {DayColumn::Break, '0', 1800, "0030", "00:30", "07.00", "04.00", "01.50"},
    };
    int col = -1;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("column ") + std::to_string(s.col) + " key " + s.key);
        if (s.col != col) {
            col = s.col;
            ASSERT_NE(clickCell(col, Wednesday), nullptr);
        }
        QTest::keyClick(grid()->editor(), s.key);
        const TsaldeklonRec& d = day(Year, Month, Wednesday);
        const std::uint32_t stored = s.col == DayColumn::Start ? d.TimeFrom
                                     : s.col == DayColumn::End ? d.TimeTo
                                                               : d.Break;
        EXPECT_EQ(stored, s.stored);
        EXPECT_EQ(grid()->editor()->displayText(), QString::fromLatin1(s.editor));
        EXPECT_EQ(grid()->Cells(s.col, Wednesday), QString::fromLatin1(s.cell));
        if (s.net) {
            EXPECT_EQ(grid()->Cells(DayColumn::Net, Wednesday), QString::fromLatin1(s.net));
        }
        if (s.evening) {
            EXPECT_EQ(grid()->Cells(DayColumn::Evening, Wednesday), QString::fromLatin1(s.evening));
        }
        if (s.night) {
            EXPECT_EQ(grid()->Cells(DayColumn::Night, Wednesday), QString::fromLatin1(s.night));
        }
    }
    const TsaldeklonRec& d = day(Year, Month, Wednesday);
    EXPECT_EQ(d.TimeFrom, 57600u);
    EXPECT_EQ(d.TimeTo, 84600u);
    EXPECT_EQ(d.Break, 1800u);
    EXPECT_EQ(d.Obvard, 14400u);
    EXPECT_EQ(d.Obvardnatt, 5400u);
    EXPECT_EQ(d.Obhelg, 4242u);
    EXPECT_EQ(d.Obstorhelg, 4242u);
    EXPECT_EQ(grid()->Cells(DayColumn::Weekend, Wednesday), QStringLiteral("01.18"));
    // Nothing else in the month moved.
    EXPECT_EQ(grid()->Cells(DayColumn::Net, Wednesday + 1), QStringLiteral("0.00"));
    // The cell left shows the stored value, not the text as typed.
    clickCell(DayColumn::Start, Wednesday + 1);
    EXPECT_EQ(grid()->Cells(DayColumn::Break, Wednesday), QStringLiteral("00:30"));
}

TEST_F(DayGridTest, AmountChangesOnlyItsOwnField) {
    openJanuary2018();
    typeInto(DayColumn::Start, Wednesday, QStringLiteral("1600"));
    typeInto(DayColumn::End, Wednesday, QStringLiteral("2330"));
    clickCell(DayColumn::Start, Wednesday + 1);
    const TsaldeklonRec before = day(Year, Month, Wednesday);
    QStringList texts = rowTexts(Wednesday);

    typeInto(DayColumn::OvertimeSimple, Wednesday, QStringLiteral("0250"));
    EXPECT_EQ(day(Year, Month, Wednesday).Otenkel, 9000u);
    clickCell(DayColumn::Start, Wednesday + 1);
    texts[DayColumn::OvertimeSimple] = QStringLiteral("02.50");
    EXPECT_EQ(rowTexts(Wednesday), texts);

    // Hundredths are taken to the nearest minute: 01.33 is 1 h 20 min,
    // offered as 01.33 again.
    typeInto(DayColumn::OvertimeQualified, Wednesday, QStringLiteral("0133"));
    EXPECT_EQ(day(Year, Month, Wednesday).Otkval, 4800u);
    QLineEdit* editor = clickCell(DayColumn::Start, Wednesday + 1);
    ASSERT_NE(editor, nullptr);
    editor = clickCell(DayColumn::OvertimeQualified, Wednesday);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->displayText(), QStringLiteral("01.33"));
    clickCell(DayColumn::Start, Wednesday + 1);
    EXPECT_EQ(day(Year, Month, Wednesday).Otkval, 4800u);

    TsaldeklonRec after = day(Year, Month, Wednesday);
    after.Otenkel = before.Otenkel;
    after.Otkval = before.Otkval;
    EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0);
}

TEST_F(DayGridTest, EndPastMidnightIsOfferedWithItsTrueHoursOnTheNextVisit) {
    openJanuary2018();
    typeInto(DayColumn::Start, Wednesday, QStringLiteral("2200"));
    typeInto(DayColumn::End, Wednesday, QStringLiteral("3000"));
    EXPECT_EQ(day(Year, Month, Wednesday).TimeTo, 108000u);
    EXPECT_EQ(grid()->Cells(DayColumn::Net, Wednesday), QStringLiteral("08.00"));

    clickCell(DayColumn::Start, Wednesday + 1);
    QLineEdit* editor = clickCell(DayColumn::End, Wednesday);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->displayText(), QStringLiteral("30:00"));
    clickCell(DayColumn::Start, Wednesday + 1);
    EXPECT_EQ(day(Year, Month, Wednesday).TimeTo, 108000u);
    EXPECT_EQ(grid()->Cells(DayColumn::Net, Wednesday), QStringLiteral("08.00"));
}

// The text an editor opens with is the stored value formatted; leaving it as
// it was reads nothing back, so a value the text cannot express exactly
// stays as it is, whichever way the cell is left.
TEST_F(DayGridTest, VisitWithoutTypingChangesNothing) {
    TSaldekLonDlg& w = openJanuary2018();
    typeInto(DayColumn::Start, Wednesday, QStringLiteral("1600"));
    typeInto(DayColumn::End, Wednesday, QStringLiteral("2330"));
    clickCell(DayColumn::Start, Wednesday + 1);
    // Seconds and a stray supplement, as only an outside change leaves them.
    TsaldeklonRec& d = day(Year, Month, Wednesday);
    d.TimeFrom = 57630;
    d.Obvard = 1;
    d.Otenkel = 4830;  // 1 h 20 min 30 s, shown 01.34
    d.Otkval = 4800;   // 1 h 20 min, shown 01.33
    const TsaldeklonRec before = d;
    const int steps = w.History().stack().count();
    for (int col : {DayColumn::Start, DayColumn::OvertimeSimple, DayColumn::OvertimeQualified}) {
        QLineEdit* editor = clickCell(col, Wednesday);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Tab);
        clickCell(col, Wednesday);
        QTest::keyClick(grid()->editor(), Qt::Key_Return);
        clickCell(col, Wednesday);
        click(w.BitBtn3);
    }
    EXPECT_EQ(std::memcmp(&d, &before, sizeof before), 0);
    EXPECT_EQ(grid()->Cells(DayColumn::OvertimeSimple, Wednesday), QStringLiteral("01.34"));
    EXPECT_EQ(w.History().stack().count(), steps);
}

// However the editor leaves its cell, by key or by mouse, within the grid or
// out of it, the text typed is taken once more as the editor goes: the day
// holds what it means, the cell shows what is stored, and the edit is one
// step of the history.
TEST_F(DayGridTest, EveryWayOfLeavingACellTakesItsTextAsOneStep) {
    TSaldekLonDlg& w = openJanuary2018();
    int row = 1;
    struct Way {
        const char* name;
        std::function<void()> leave;
        bool staysInGrid;
    };
    auto key = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [this, k, m] { QTest::keyClick(grid()->editor(), k, m); };
    };
    const Way ways[] = {
        {"Tab", key(Qt::Key_Tab), true},
        {"Shift+Tab", key(Qt::Key_Backtab, Qt::ShiftModifier), true},
        {"Return", key(Qt::Key_Return), true},
        {"arrow down", key(Qt::Key_Down), true},
        {"Ctrl+Tab", key(Qt::Key_Tab, Qt::ControlModifier), false},
        {"click on the same day's note", [&] { clickCell(DayColumn::Note, row); }, true},
        {"click on another day", [&] { clickCell(DayColumn::End, row + 5); }, true},
        {"click on the name box", [&w] { QTest::mouseClick(w.LabeledEdit15, Qt::LeftButton); },
         false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ++row;
        const int steps = w.History().stack().count();
        typeInto(DayColumn::Start, row, QStringLiteral("730"));
        way.leave();
        QCoreApplication::processEvents();
        EXPECT_EQ(day(Year, Month, row).TimeFrom, 27000u);
        EXPECT_EQ(grid()->Cells(DayColumn::Start, row), QStringLiteral("07:30"));
        EXPECT_EQ(w.History().stack().count(), steps + 1);
        EXPECT_EQ(grid()->isAncestorOf(QApplication::focusWidget()), way.staysInGrid);
        EXPECT_EQ(grid()->editor() != nullptr, way.staysInGrid);
    }
}

// The note takes at most the 64 characters the file holds, and only
// characters of the file's code page: the rest are refused as typed.
TEST_F(DayGridTest, NoteTakesAtMost64CharactersTheFileCanHold) {
    openJanuary2018();
    const QString note = QString(70, QLatin1Char('x')).replace(0, 5, QStringLiteral("åäö€A"));
    typeInto(DayColumn::Note, Wednesday, QStringLiteral("ŁΩ") + note);
    EXPECT_EQ(grid()->Cells(DayColumn::Note, Wednesday), note.left(64));
    EXPECT_EQ(QString::fromStdString(ShortText(day(Year, Month, Wednesday).info)), note.left(64));
    click(window->BitBtn1);
    EXPECT_EQ(QString::fromStdString(ShortText(readSlot(0)->tt[0][0][Wednesday - 1].info)),
              note.left(64));
}

// A time or amount that reads negative is refused silently: the record keeps
// its value, nothing is worked out, and the cell shows the stored value once
// the editor has left.
TEST_F(DayGridTest, NegativeTextIsRefusedWithoutAnErrorBox) {
    openJanuary2018();
    typeInto(DayColumn::Start, Wednesday, QStringLiteral("0800"));
    typeInto(DayColumn::End, Wednesday, QStringLiteral("1600"));
    typeInto(DayColumn::Break, Wednesday, QStringLiteral("0030"));
    typeInto(DayColumn::OvertimeSimple, Wednesday, QStringLiteral("0100"));
    clickCell(DayColumn::Start, Wednesday + 1);
    const TsaldeklonRec before = day(Year, Month, Wednesday);
    const QStringList texts = rowTexts(Wednesday);

    for (int col : {DayColumn::Start, DayColumn::OvertimeSimple}) {
        QLineEdit* editor = clickCell(col, Wednesday);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_Minus);  // "-8:00", "-1.00"
        EXPECT_TRUE(editor->displayText().startsWith(QLatin1Char('-')));
        QTest::keyClick(editor, Qt::Key_5);
        EXPECT_EQ(std::memcmp(&day(Year, Month, Wednesday), &before, sizeof before), 0);
        clickCell(DayColumn::Start, Wednesday + 1);
        EXPECT_EQ(rowTexts(Wednesday), texts);
    }
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_TRUE(errors.isEmpty());

    // A minus with nothing but zeros reads 0 and is stored.
    QLineEdit* editor = clickCell(DayColumn::OvertimeSimple, Wednesday);
    QTest::keyClicks(editor, QStringLiteral("-"));
    EXPECT_EQ(day(Year, Month, Wednesday).Otenkel, 0u);

    // A number too large for the record is refused the same way, and the
    // save that follows takes the day as it is stored.
    editor = clickCell(DayColumn::Start, Wednesday);
    QTest::keyClicks(editor, QStringLiteral("9999999999"));
    typeInto(DayColumn::Note, 20, QStringLiteral("efter"));
    window->LabeledEdit15->setText(QStringLiteral("Namn"));
    click(window->BitBtn1);
    EXPECT_EQ(day(Year, Month, Wednesday).Break, 1800u);
    EXPECT_EQ(day(Year, Month, Wednesday).TimeFrom, 8u * 3600);
    EXPECT_EQ(DayRec(*readSlot(0), Year, Month, Wednesday).TimeFrom, 8u * 3600);
    EXPECT_EQ(ShortText(day(Year, Month, 20).info), "efter");
    EXPECT_EQ(ShortText(Saldek.personnamn), "Namn");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DayGridTest, WorkedOutCellsNeverBecomeCurrent) {
    openJanuary2018();
    ASSERT_NE(clickCell(DayColumn::End, 5), nullptr);
    for (int col : {DayColumn::Net, DayColumn::Evening, DayColumn::Night, DayColumn::Weekend,
                    DayColumn::MajorHoliday}) {
        clickCell(col, 7);
        EXPECT_EQ(grid()->currentCol(), DayColumn::End) << col;
        EXPECT_EQ(grid()->currentRow(), 5) << col;
        ASSERT_NE(grid()->editor(), nullptr) << col;
    }
}

TEST_F(DayGridTest, TabAndArrowsMoveToTheNextCellThatCanBeCurrent) {
    openJanuary2018();
    struct Move {
        int fromCol, fromRow;
        Qt::Key key;
        int toCol, toRow;
    };
    const Move moves[] = {
        {DayColumn::Break, 5, Qt::Key_Tab, DayColumn::OvertimeSimple, 5},
        {DayColumn::OvertimeQualified, 5, Qt::Key_Tab, DayColumn::Note, 5},
        {DayColumn::Note, 5, Qt::Key_Tab, DayColumn::Start, 6},
        {DayColumn::OvertimeSimple, 5, Qt::Key_Backtab, DayColumn::Break, 5},
        {DayColumn::Start, 6, Qt::Key_Backtab, DayColumn::Note, 5},
        {DayColumn::Break, 5, Qt::Key_Right, DayColumn::OvertimeSimple, 5},
        {DayColumn::OvertimeQualified, 5, Qt::Key_Right, DayColumn::Note, 5},
        {DayColumn::OvertimeSimple, 5, Qt::Key_Left, DayColumn::Break, 5},
        {DayColumn::Note, 5, Qt::Key_Left, DayColumn::OvertimeQualified, 5},
        {DayColumn::End, 5, Qt::Key_Down, DayColumn::End, 6},
        {DayColumn::End, 5, Qt::Key_Up, DayColumn::End, 4},
        {DayColumn::End, 31, Qt::Key_Down, DayColumn::End, 31},
        {DayColumn::End, 5, Qt::Key_Return, DayColumn::End, 6},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::to_string(m.fromCol) + "," + std::to_string(m.fromRow) + " key " +
                     std::to_string(m.key));
        QLineEdit* editor = clickCell(m.fromCol, m.fromRow);
        ASSERT_NE(editor, nullptr);
        // The arrows leave the cell from the edge of its text.
        if (m.key == Qt::Key_Right) QTest::keyClick(editor, Qt::Key_End);
        if (m.key == Qt::Key_Left) QTest::keyClick(editor, Qt::Key_Home);
        if (m.key == Qt::Key_Backtab) {
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_Backtab, QString(),
                                Qt::ShiftModifier);
        } else {
            QTest::keyClick(editor, m.key);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(grid()->currentCol(), m.toCol);
        EXPECT_EQ(grid()->currentRow(), m.toRow);
        ASSERT_NE(grid()->editor(), nullptr);
        EXPECT_TRUE(grid()->editor()->hasFocus());
    }
    // Inside the text the arrows move the caret, not the cell.
    QLineEdit* editor = clickCell(DayColumn::Start, 3);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(grid()->currentCol(), DayColumn::Start);
    EXPECT_EQ(editor->cursorPosition(), 1);
}

TEST_F(DayGridTest, RowsBeyondTheMonthKeepTheirTexts) {
    open();
    // Days that February 2024 lacks, as a file may hold them.
    DayRec(Saldek, 2024, 2, 30).TimeFrom = 3600;
    SetShortText(DayRec(Saldek, 2024, 2, 31).info, "trettioförsta");
    stepSpin(window->UpDown1, 6);
    chooseMonth(2);
    ASSERT_EQ(Saldek.Year, 2024u);
    EXPECT_EQ(grid()->RowCount(), 30);
    EXPECT_TRUE(grid()->isRowHidden(30));
    EXPECT_TRUE(grid()->isRowHidden(31));
    EXPECT_FALSE(grid()->isRowHidden(29));
    EXPECT_EQ(grid()->Cells(DayColumn::Start, 30), QStringLiteral("01:00"));
    EXPECT_EQ(grid()->Cells(DayColumn::Note, 31), QStringLiteral("trettioförsta"));

    click(window->BitBtn1);
    const auto saved = readSlot(0);
    EXPECT_EQ(DayRec(*saved, 2024, 2, 30).TimeFrom, 3600u);
    EXPECT_EQ(ShortText(DayRec(*saved, 2024, 2, 31).info), "trettioförsta");

    // The down arrow stops at the month's last day.
    QLineEdit* editor = clickCell(DayColumn::Start, 29);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(grid()->currentRow(), 29);
}

TEST_F(DayGridTest, DayLabelsOfSundaysAndHolidaysAreRedAndEditableCellsOnTooltipColour) {
    openJanuary2018();
    clickCell(DayColumn::Start, 2);
    EXPECT_EQ(grid()->Cells(DayColumn::Label, 14), QStringLiteral("14 S"));
    EXPECT_EQ(grid()->Cells(DayColumn::Label, 13), QStringLiteral("13 L"));
    EXPECT_EQ(grid()->Cells(DayColumn::Label, 8), QStringLiteral(" 8 M  2"));

    const QImage image = grid()->grab().toImage();
    EXPECT_EQ(pixelNearCorner(image, DayColumn::Label, 14), QColor(255, 0, 0));
    EXPECT_EQ(pixelNearCorner(image, DayColumn::Label, 13), Silver);
    const QColor tooltip = grid()->palette().color(QPalette::ToolTipBase);
    const QColor base = grid()->palette().color(QPalette::Base);
    ASSERT_NE(tooltip, base);
    for (int col : {DayColumn::Start, DayColumn::End, DayColumn::Break, DayColumn::OvertimeSimple,
                    DayColumn::OvertimeQualified, DayColumn::Note}) {
        EXPECT_EQ(pixelNearCorner(image, col, 13), tooltip) << col;
    }
    for (int col : {DayColumn::Net, DayColumn::Evening, DayColumn::Night, DayColumn::Weekend,
                    DayColumn::MajorHoliday}) {
        EXPECT_EQ(pixelNearCorner(image, col, 13), base) << col;
    }
    // The current day's label is painted too.
    EXPECT_EQ(pixelNearCorner(image, DayColumn::Label, 2), Silver);
}

TEST_F(DayGridTest, HolidayLabelsFollowTheDayClass) {
    struct Case {
        int year, month, day;
        bool red;
    };
    const Case cases[] = {
        {2018, 12, 25, true}, {2018, 12, 23, false}, {2018, 6, 24, false}, {2018, 6, 22, true},
        {2018, 6, 23, true},  {2018, 6, 16, false},  {2019, 5, 1, true},   {2018, 12, 24, true},
        {2018, 12, 26, true}, {2018, 1, 1, true},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day));
        stepSpin(window->UpDown1, c.year - static_cast<int>(Saldek.Year));
        chooseMonth(c.month);
        ASSERT_EQ(Saldek.Year, static_cast<std::uint32_t>(c.year));
        grid()->scrollTo(grid()->model()->index(c.day, DayColumn::Start));
        const QImage image = grid()->grab().toImage();
        EXPECT_EQ(pixelNearCorner(image, DayColumn::Label, c.day),
                  c.red ? QColor(255, 0, 0) : Silver);
    }
}

TEST_F(DayGridTest, DayWithoutNetTimeIsDrawnAs0000) {
    openJanuary2018();
    typeInto(DayColumn::Start, Wednesday, QStringLiteral("0800"));
    typeInto(DayColumn::End, Wednesday, QStringLiteral("1200"));
    typeInto(DayColumn::Break, Wednesday, QStringLiteral("0500"));  // longer than the shift
    clickCell(DayColumn::Start, 2);
    EXPECT_EQ(grid()->Cells(DayColumn::Net, Wednesday), QStringLiteral("0.00"));

    // Drawn, the net time of a day without times reads like an empty
    // supplement beside it: 00.00.
    const int empty = Wednesday + 1;
    EXPECT_EQ(grid()->Cells(DayColumn::Net, empty), QStringLiteral("0.00"));
    EXPECT_EQ(grid()->Cells(DayColumn::Evening, empty), QStringLiteral("00.00"));
    const QImage image = grid()->grab().toImage();
    const int width =
        std::min({grid()->colWidth(DayColumn::Net), grid()->colWidth(DayColumn::Evening),
                  grid()->colWidth(DayColumn::Start)}) -
        1;
    auto inner = [&](int col) {
        const QRect cell = grid()->cellRect(col, empty);
        return image.copy(cell.x(), cell.y(), width, cell.height() - 1);
    };
    EXPECT_EQ(inner(DayColumn::Net), inner(DayColumn::Evening));
    EXPECT_NE(inner(DayColumn::Net), inner(DayColumn::Start));
}

TEST_F(DayGridTest, SelectedCellsKeepTheGridsHighlight) {
    openJanuary2018();
    clickCell(DayColumn::Start, 5);
    const QRect corner = grid()->cellRect(DayColumn::Break, 7);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      corner.center() - grid()->viewport()->pos());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid()->currentCol(), DayColumn::Break);
    EXPECT_EQ(grid()->currentRow(), 7);
    const QImage image = grid()->grab().toImage();
    EXPECT_EQ(pixelNearCorner(image, DayColumn::End, 6),
              grid()->palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(pixelNearCorner(image, DayColumn::End, 8),
              grid()->palette().color(QPalette::ToolTipBase));
}
