// Escape gives a cell back the value it had when editing began; Ctrl+Z and
// Ctrl+Y (or Ctrl+Shift+Z) undo and redo whole cell edits and edits of the
// rate and identity boxes. All with real key events on the window.

#include <QUndoStack>

#include "edithistory.h"
#include "etider.h"
#include "windowfixture.h"

namespace {

// Monday 3 September 2018.
constexpr int Year = 2018, Month = 9, Monday = 3;

}  // namespace

class UndoTest : public WindowTest {
protected:
    void leaveCell() { clickCell(DayColumn::Note, 20); }
    TsaldeklonRec& monday() { return day(Year, Month, Monday); }
    void press(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(to, key, modifiers);
        QCoreApplication::processEvents();
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
};

TEST_F(UndoTest, EscapeGivesTheCellBackItsValueFromTheStartOfTheEdit) {
    struct Case {
        int col;
        const char* keys;
    };
    const Case cases[] = {
        {DayColumn::Start, "2300"},  // moves the end into the next morning on the way
        {DayColumn::End, "1"},
        {DayColumn::Break, "0930"},  // no working time left
        {DayColumn::OvertimeSimple, "7,5"},
        {DayColumn::Note, "fel"},
    };
    open();
    typeInto(DayColumn::Start, Monday, QStringLiteral("0800"));
    typeInto(DayColumn::End, Monday, QStringLiteral("1630"));
    typeInto(DayColumn::Break, Monday, QStringLiteral("0030"));
    typeInto(DayColumn::Note, Monday, QStringLiteral("kurs"));
    leaveCell();
    const TsaldeklonRec before = monday();
    QStringList texts;
    for (int c = 0; c < DayColumn::Count; ++c) texts << grid()->Cells(c, Monday);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        typeInto(c.col, Monday, QString::fromLatin1(c.keys));
        EXPECT_NE(std::memcmp(&monday(), &before, sizeof before), 0);
        press(grid()->editor(), Qt::Key_Escape);
        EXPECT_EQ(std::memcmp(&monday(), &before, sizeof before), 0);
        for (int col = 0; col < DayColumn::Count; ++col) {
            EXPECT_EQ(grid()->Cells(col, Monday), texts[col]) << col;
        }
        // The editor opens again on the cell with the old value, and the
        // next cell left stores nothing of the abandoned text.
        ASSERT_NE(grid()->editor(), nullptr);
        EXPECT_EQ(grid()->currentCol(), c.col);
        EXPECT_EQ(grid()->editor()->text(), texts[c.col]);
        leaveCell();
        EXPECT_EQ(std::memcmp(&monday(), &before, sizeof before), 0);
    }
    EXPECT_EQ(window->History().stack().count(), 4);  // the four edits before, not the abandoned
}

TEST_F(UndoTest, UndoAndRedoTakeWholeEditsOfCellsRatesAndTexts) {
    TSaldekLonDlg& w = open();
    typeInto(DayColumn::Start, Monday, QStringLiteral("2200"));
    typeInto(DayColumn::End, Monday, QStringLiteral("0600"));  // the next morning
    leaveCell();
    const TsaldeklonRec shift = monday();
    ASSERT_EQ(shift.TimeTo, 108000u);
    w.LabeledEdit1->setFocus();
    w.LabeledEdit1->selectAll();
    QTest::keyClicks(w.LabeledEdit1, QStringLiteral("150,00"));
    w.LabeledEdit15->setFocus();
    QTest::keyClicks(w.LabeledEdit15, QStringLiteral("Anna"));
    press(w.LabeledEdit15, Qt::Key_Return);

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *rate, *name;
        std::uint32_t from, to;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shiftCtrl = Qt::ControlModifier | Qt::ShiftModifier;
    const Step steps[] = {
        {Qt::Key_Z, ctrl, "150,00", "", 79200, 108000},
        {Qt::Key_Z, ctrl, "135.23", "", 79200, 108000},
        {Qt::Key_Z, ctrl, "135.23", "", 79200, 0},
        {Qt::Key_Z, ctrl, "135.23", "", 0, 0},
        {Qt::Key_Z, ctrl, "135.23", "", 0, 0},  // nothing left to undo
        {Qt::Key_Y, ctrl, "135.23", "", 79200, 0},
        {Qt::Key_Z, shiftCtrl, "135.23", "", 79200, 108000},
        {Qt::Key_Y, ctrl, "150,00", "", 79200, 108000},
        {Qt::Key_Y, ctrl, "150,00", "Anna", 79200, 108000},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        ASSERT_NE(focused(), nullptr);
        press(focused(), s.key, s.modifiers);
        EXPECT_EQ(w.LabeledEdit1->text(), QString::fromLatin1(s.rate));
        EXPECT_EQ(w.LabeledEdit15->text(), QString::fromLatin1(s.name));
        EXPECT_EQ(monday().TimeFrom, s.from);
        EXPECT_EQ(monday().TimeTo, s.to);
        EXPECT_EQ(grid()->Cells(DayColumn::End, Monday),
                  QString::fromStdString(EClockStr(static_cast<std::int32_t>(s.to))));
    }
    EXPECT_EQ(std::memcmp(&monday(), &shift, sizeof shift), 0);  // the split came back too

    // Undo from inside an open cell edit: the edit is one step, undone first.
    typeInto(DayColumn::Break, Monday, QStringLiteral("0100"));
    press(grid()->editor(), Qt::Key_Z, ctrl);
    EXPECT_EQ(std::memcmp(&monday(), &shift, sizeof shift), 0);
    EXPECT_EQ(grid()->editor()->text(), QStringLiteral("00:00"));
    press(grid()->editor(), Qt::Key_Y, ctrl);
    EXPECT_EQ(monday().Break, 3600u);

    // A save keeps the steps; the saved file is as the window was.
    click(w.BitBtn1);
    EXPECT_EQ(ShortText(readSlot(0)->personnamn), "Anna");
    grid()->setFocus();
    QCoreApplication::processEvents();
    press(focused(), Qt::Key_Z, ctrl);
    EXPECT_EQ(monday().Break, 0u);
    EXPECT_TRUE(w.HasUnsavedChanges());

    // Another person starts with no steps, and the steps are gone when the
    // first comes back.
    stepSpin(w.UpDown2, 1);
    EXPECT_EQ(w.History().stack().count(), 0);
    stepSpin(w.UpDown2, -1);
    grid()->setFocus();
    QCoreApplication::processEvents();
    press(focused(), Qt::Key_Z, ctrl);
    EXPECT_EQ(monday().TimeTo, 108000u);
    EXPECT_EQ(ShortText(Saldek.personnamn), "Anna");
}
