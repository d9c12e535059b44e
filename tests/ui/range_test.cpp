// Ranges of the day grid as a clerk uses them: selecting with the mouse and
// with Shift+arrows, copying and pasting between days and from a
// spreadsheet, emptying with Delete and filling down with Ctrl+D, each one
// undo step. All with real key and mouse events on the window.

#include <QClipboard>
#include <QLabel>
#include <QUndoStack>

#include "daysplit.h"
#include "edithistory.h"
#include "windowfixture.h"

namespace {

// September 2018: Monday the 3rd, 10th and 17th, Friday the 7th, Saturday
// the 8th and 29th; the month has 30 days.
constexpr int Year = 2018, Month = 9;
constexpr std::uint32_t H = 3600, M = 60;

bool Same(const TsaldeklonRec& a, const TsaldeklonRec& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

class RangeTest : public WindowTest {
protected:
    static TsaldeklonRec& at(int d) { return day(Year, Month, d); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused(), key, modifiers);
        QCoreApplication::processEvents();
    }
    // Selects from one cell to another by dragging the mouse.
    void drag(int fromCol, int fromRow, int toCol, int toRow) {
        QWidget* viewport = grid()->viewport();
        const QPoint offset = viewport->pos();
        QTest::mousePress(viewport, Qt::LeftButton, {},
                          grid()->cellRect(fromCol, fromRow).center() - offset);
        QCoreApplication::processEvents();
        QTest::mouseMove(viewport, grid()->cellRect(toCol, toRow).center() - offset);
        QTest::mouseRelease(viewport, Qt::LeftButton, {},
                            grid()->cellRect(toCol, toRow).center() - offset);
        QCoreApplication::processEvents();
    }
    // Steps done: undone ones are dropped by the next edit.
    int steps() const { return window->History().stack().index(); }
    QString notice() const { return window->gridNotice->text(); }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

    // Monday 3 an ordinary day, Tuesday 4 a night shift into Wednesday.
    void typeTwoDays() {
        typeInto(DayColumn::Start, 3, QStringLiteral("0800"));
        typeInto(DayColumn::End, 3, QStringLiteral("1630"));
        typeInto(DayColumn::Break, 3, QStringLiteral("030"));
        typeInto(DayColumn::Start, 4, QStringLiteral("2200"));
        typeInto(DayColumn::End, 4, QStringLiteral("0600"));
        typeInto(DayColumn::Break, 4, QStringLiteral("045"));
        clickCell(DayColumn::Note, 20);
    }
};

TEST_F(RangeTest, ARangeCopiedWithTheMouseOrShiftArrowsPastesOntoOtherDaysAsOneStep) {
    struct Case {
        const char* what;
        bool keys;
    };
    for (const Case& c : {Case{"mouse", false}, Case{"Shift+arrows", true}}) {
        SCOPED_TRACE(c.what);
        open();
        typeTwoDays();
        const TsaldeklonRec monday = at(3), tuesday = at(4);
        const TsaldeklonRec nextMonday = at(10), nextTuesday = at(11);
        if (c.keys) {
            // From an open editor with a text typed: Shift+Right takes it as
            // Tab would, then the selection grows.
            typeInto(DayColumn::Start, 3, QStringLiteral("0815"));
            press(Qt::Key_Right, Qt::ShiftModifier);
            press(Qt::Key_Right, Qt::ShiftModifier);
            press(Qt::Key_Down, Qt::ShiftModifier);
            EXPECT_EQ(at(3).TimeFrom, 8 * H + 15 * M);
            ASSERT_NE(grid()->editor(), nullptr);  // the current cell is being edited
            EXPECT_EQ(grid()->currentCol(), DayColumn::Break);
            EXPECT_EQ(grid()->currentRow(), 4);
            // Shift+Home selects the text of the cell, not cells.
            press(Qt::Key_Home, Qt::ShiftModifier);
            EXPECT_EQ(grid()->currentCol(), DayColumn::Break);
            press(Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(clipboard(), QStringLiteral("08:15\t16:30\t00:30\n22:00\t30:00\t00:45\n"));
            // Undo gives Monday's start back, one step for the whole cell edit.
            press(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(Same(at(3), monday));
            clickCell(DayColumn::Start, 3);
            press(Qt::Key_Right, Qt::ShiftModifier);
            press(Qt::Key_Right, Qt::ShiftModifier);
            press(Qt::Key_Down, Qt::ShiftModifier);
        } else {
            drag(DayColumn::Start, 3, DayColumn::Break, 4);
        }
        const auto range = grid()->selectedRange();
        ASSERT_TRUE(range);
        EXPECT_EQ(range->firstDay, 3);
        EXPECT_EQ(range->lastDay, 4);
        EXPECT_EQ(range->firstColumn, DayColumn::Start);
        EXPECT_EQ(range->lastColumn, DayColumn::Break);
        press(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard(), QStringLiteral("08:00\t16:30\t00:30\n22:00\t30:00\t00:45\n"));

        // Pasted from the start cell of Monday the 10th, its editor open.
        const int before = steps();
        clickCell(DayColumn::Start, 10);
        ASSERT_NE(grid()->editor(), nullptr);
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(Same(at(10), monday));  // same weekday, same split
        EXPECT_TRUE(Same(at(11), tuesday));
        EXPECT_EQ(grid()->Cells(DayColumn::End, 11), QStringLiteral("30:00"));
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(notice(), QString());
        EXPECT_EQ(window->LabeledEdit5->text(), QStringLiteral("30.50"));  // two of each day

        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(Same(at(10), nextMonday));
        EXPECT_TRUE(Same(at(11), nextTuesday));
        EXPECT_EQ(window->LabeledEdit5->text(), QStringLiteral("15.25"));
        press(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(Same(at(11), tuesday));

        // The bytes saved are those of the days as typed.
        press(Qt::Key_S, Qt::ControlModifier);
        const auto saved = readSlot(0);
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(Same(DayRec(*saved, Year, Month, 10), monday));
        EXPECT_TRUE(Same(DayRec(*saved, Year, Month, 11), tuesday));
        EXPECT_TRUE(Same(DayRec(*saved, Year, Month, 12), TsaldeklonRec{}));
        window.reset();
        QFile::remove(slotPath(0));
    }
}

TEST_F(RangeTest, ASpreadsheetsTextWithANightShiftAndCommaDecimalsReadsAsTyped) {
    open();
    // Start, end and break of Friday 7 to Sunday 9, Windows line ends.
    setClipboard(QStringLiteral("22:00\t06:00\t0:30\r\n7,30\t16,00\t\r\n10\t14\t0:30\r\n"));
    // Typed into Friday's start first: that text is an edit of its own.
    typeInto(DayColumn::Start, 7, QStringLiteral("13"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(at(7).TimeFrom, 22 * H);
    EXPECT_EQ(at(7).TimeTo, 30 * H);  // the next morning
    EXPECT_EQ(at(7).Break, 30 * M);
    EXPECT_EQ(at(8).TimeFrom, 7 * H + 30 * M);
    EXPECT_EQ(at(8).TimeTo, 16 * H);
    EXPECT_EQ(at(9).Break, 30 * M);
    EXPECT_GT(at(8).Obhelg, 0u);  // the Saturday split as a Saturday
    EXPECT_EQ(notice(), QString());
    EXPECT_EQ(steps(), 2);

    // Overtime in decimal hours with a comma, pasted into ötenkel.
    setClipboard(QStringLiteral("8,00\n1,5\n"));
    clickCell(DayColumn::OvertimeSimple, 7);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(at(7).Otenkel, 8 * H);
    EXPECT_EQ(at(8).Otenkel, 90 * M);
    EXPECT_EQ(grid()->Cells(DayColumn::OvertimeSimple, 8), QStringLiteral("01.50"));

    // A text without a tab or a line break goes into the editor as typed.
    setClipboard(QStringLiteral("0930"));
    clickCell(DayColumn::Start, 12);
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(grid()->editor(), nullptr);
    EXPECT_EQ(grid()->editor()->text(), QStringLiteral("0930"));
    EXPECT_EQ(at(12).TimeFrom, 9 * H + 30 * M);

    // Undo takes the paste back whole, then the typed 13.
    press(Qt::Key_Z, Qt::ControlModifier);  // the 09:30
    press(Qt::Key_Z, Qt::ControlModifier);  // the overtime
    EXPECT_EQ(at(8).Otenkel, 0u);
    press(Qt::Key_Z, Qt::ControlModifier);  // the three days
    EXPECT_EQ(at(7).TimeFrom, 13 * H);
    EXPECT_EQ(at(8).TimeFrom, 0u);
    EXPECT_EQ(at(8).Obhelg, 0u);
    EXPECT_EQ(window->History().stack().index(), 1);
}

TEST_F(RangeTest, CellsThatCannotTakeATextAreLeftAloneAndCounted) {
    open();
    typeInto(DayColumn::Note, 28, QStringLiteral("kvar"));
    clickCell(DayColumn::Start, 1);
    const int before = steps();
    // From Friday 28: a letter in a time, a computed column with another
    // figure, and a day September does not have.
    setClipboard(QStringLiteral("8\t16x\t0:30\t9,99\n9\t17\n10\t18\n11\t19\n"));
    clickCell(DayColumn::Start, 28);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(notice(), QStringLiteral("4 celler hoppades över"));
    EXPECT_EQ(at(28).TimeFrom, 8 * H);
    EXPECT_EQ(at(28).TimeTo, 0u);
    EXPECT_EQ(at(29).TimeTo, 17 * H);
    EXPECT_EQ(at(30).TimeTo, 18 * H);
    EXPECT_TRUE(Same(at(31), TsaldeklonRec{}));
    EXPECT_EQ(steps(), before + 1);

    // Two texts from the note on: the second has no column.
    setClipboard(QStringLiteral("kurs\tmer\n"));
    clickCell(DayColumn::Note, 28);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(notice(), QStringLiteral("1 cell hoppades över"));
    EXPECT_EQ(ShortText(at(28).info), "kurs");
    // A cell typed afterwards ends the notice.
    typeInto(DayColumn::Break, 27, QStringLiteral("1"));
    clickCell(DayColumn::Break, 26);
    EXPECT_EQ(notice(), QString());

    // A paste that changes nothing is no step.
    const int count = steps();
    setClipboard(QStringLiteral("kurs\n"));
    clickCell(DayColumn::Note, 28);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(steps(), count);
}

TEST_F(RangeTest, CtrlDFillsTheFirstDayDownAndDeleteEmptiesTheRange) {
    open();
    typeInto(DayColumn::Start, 3, QStringLiteral("2200"));
    typeInto(DayColumn::End, 3, QStringLiteral("0600"));
    typeInto(DayColumn::Break, 3, QStringLiteral("030"));
    typeInto(DayColumn::OvertimeSimple, 3, QStringLiteral("1,5"));
    typeInto(DayColumn::Note, 3, QStringLiteral("natt"));
    typeInto(DayColumn::Note, 6, QStringLiteral("egen"));
    TsaldeklonRec week[5];
    for (int d = 4; d <= 8; ++d) week[d - 4] = at(d);

    // Monday to Friday, start to note, with Shift+arrows.
    clickCell(DayColumn::Start, 3);
    for (int i = 0; i < 4; ++i) press(Qt::Key_Down, Qt::ShiftModifier);
    for (int i = 0; i < 5; ++i) press(Qt::Key_Right, Qt::ShiftModifier);
    const int before = steps();
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(steps(), before + 1);
    for (int d = 4; d <= 7; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(at(d).TimeFrom, 22 * H);
        EXPECT_EQ(at(d).TimeTo, 30 * H);
        EXPECT_EQ(at(d).Break, 30 * M);
        EXPECT_EQ(at(d).Otenkel, 90 * M);
        // Split by its own date.
        TsaldeklonRec split = at(d);
        SplitDay(Year, Month, d, split);
        EXPECT_TRUE(Same(split, at(d)));
    }
    EXPECT_EQ(ShortText(at(4).info), "");  // notes are not filled
    EXPECT_EQ(ShortText(at(6).info), "egen");
    EXPECT_TRUE(Same(at(8), week[4]));
    EXPECT_GT(at(4).Obvardnatt, 0u);

    press(Qt::Key_Z, Qt::ControlModifier);
    for (int d = 4; d <= 8; ++d) EXPECT_TRUE(Same(at(d), week[d - 4])) << d;
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(at(7).TimeFrom, 22 * H);

    // One cell alone takes the cell above: Saturday's start from Friday's.
    clickCell(DayColumn::Start, 8);
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(at(8).TimeFrom, 22 * H);
    EXPECT_EQ(at(8).TimeTo, 0u);

    // Delete empties the end and break of Tuesday to Thursday, one step;
    // a single cell's Delete stays the editor's.
    drag(DayColumn::End, 4, DayColumn::Break, 6);
    const int count = steps();
    press(Qt::Key_Delete);
    EXPECT_EQ(steps(), count + 1);
    for (int d = 4; d <= 6; ++d) {
        EXPECT_EQ(at(d).TimeFrom, 22 * H) << d;
        EXPECT_EQ(at(d).TimeTo, 0u) << d;
        EXPECT_EQ(at(d).Break, 0u) << d;
        EXPECT_EQ(at(d).Obvardnatt, 0u) << d;
    }
    EXPECT_EQ(ShortText(at(6).info), "egen");
    EXPECT_EQ(grid()->Cells(DayColumn::Net, 5), QStringLiteral("0.00"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(at(5).TimeTo, 30 * H);

    QLineEdit* editor = clickCell(DayColumn::Note, 3);
    ASSERT_NE(editor, nullptr);
    editor->setCursorPosition(0);
    press(Qt::Key_Delete);
    EXPECT_EQ(ShortText(at(3).info), "att");
}
