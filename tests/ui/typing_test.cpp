// Typing as a clerk types: times in the usual forms, night shifts, rates
// with a decimal comma, numbers typed into the person, year and month boxes,
// and the month a new person opens on. Every entry goes in with real key
// events on the window.

#include <QImage>
#include <QWheelEvent>

#include "daysplit.h"
#include "windowfixture.h"

namespace {

// Saturday 1 September 2018, the first day a new person's window shows.
constexpr int Year = 2018, Month = 9, Saturday = 1;

}  // namespace

class TypingTest : public WindowTest {
protected:
    // Leaves the edited cell for one far from it.
    void leaveCell() { clickCell(DayColumn::Note, 20); }

    QString toolTip(int col, int row) const {
        return grid()->model()->data(grid()->model()->index(row, col), Qt::ToolTipRole).toString();
    }

    QColor netColour(int row) const {
        const QImage image = grid()->grab().toImage();
        const QRect cell = grid()->cellRect(DayColumn::Net, row);
        return image.pixelColor(cell.right() - 3, cell.bottom() - 3);
    }

    // The day's categories as the split gives them for its times.
    static void expectSplit(const TsaldeklonRec& d, int day) {
        TsaldeklonRec want = d;
        SplitDay(Year, Month, day, want);
        EXPECT_EQ(std::memcmp(&want, &d, sizeof want), 0);
    }
};

TEST_F(TypingTest, TypedTimesReadAsMeant) {
    struct Case {
        int col;
        const char* keys;
        std::uint32_t stored;
        const char* shown;  // the cell once left
    };
    const Case cases[] = {
        {DayColumn::Start, "0730", 27000, "07:30"},
        {DayColumn::Start, "7:30", 27000, "07:30"},
        {DayColumn::Start, "730", 27000, "07:30"},
        {DayColumn::Start, "7.30", 27000, "07:30"},
        {DayColumn::Start, "7,30", 27000, "07:30"},
        {DayColumn::Start, "7", 25200, "07:00"},
        {DayColumn::Break, "1630", 59400, "16:30"},
        {DayColumn::Break, "16:30", 59400, "16:30"},
        {DayColumn::OvertimeSimple, "7.5", 27000, "07.50"},
        {DayColumn::OvertimeSimple, "7,5", 27000, "07.50"},
        {DayColumn::OvertimeQualified, "02.50", 9000, "02.50"},
        {DayColumn::OvertimeQualified, "2:30", 9000, "02.50"},
        {DayColumn::OvertimeQualified, "25", 90000, "25.00"},
    };
    open();
    int row = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        typeInto(c.col, row, QString::fromLatin1(c.keys));
        leaveCell();
        EXPECT_EQ(day(Year, Month, row).*DayColumnField(c.col), c.stored);
        EXPECT_EQ(grid()->Cells(c.col, row), QString::fromLatin1(c.shown));
        // A visit without typing keeps the value.
        clickCell(c.col, row);
        leaveCell();
        EXPECT_EQ(day(Year, Month, row).*DayColumnField(c.col), c.stored);
        ++row;
    }
    // Letters cannot be typed into a time.
    typeInto(DayColumn::Start, row, QStringLiteral("kl 8"));
    EXPECT_EQ(grid()->editor()->text(), QStringLiteral(" 8"));
}

TEST_F(TypingTest, NightShiftsTypedEitherWaySurviveEverything) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> keys;
    };
    const Case cases[] = {
        {"start then end", {{DayColumn::Start, "2200"}, {DayColumn::End, "0600"}}},
        {"end then start", {{DayColumn::End, "06:00"}, {DayColumn::Start, "22:00"}}},
        {"end as 30:00", {{DayColumn::Start, "22"}, {DayColumn::End, "30:00"}}},
        // On the way to 5:30 the start reads 53:00 for a keystroke; the end
        // must not stay in the next morning because of it.
        {"day shift", {{DayColumn::End, "2330"}, {DayColumn::Start, "530"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(slotPath(0));
        TSaldekLonDlg& w = open();
        for (const auto& [col, keys] : c.keys) {
            typeInto(col, Saturday, QString::fromLatin1(keys));
        }
        leaveCell();
        const bool night = std::string(c.what) != "day shift";
        const std::uint32_t from = night ? 79200 : 19800, to = night ? 108000 : 84600;
        const QString end = night ? QStringLiteral("30:00") : QStringLiteral("23:30");
        const QString net = night ? QStringLiteral("08.00") : QStringLiteral("18.00");
        auto check = [&](const char* after) {
            SCOPED_TRACE(after);
            const TsaldeklonRec& d = day(Year, Month, Saturday);
            EXPECT_EQ(d.TimeFrom, from);
            EXPECT_EQ(d.TimeTo, to);
            expectSplit(d, Saturday);
            if (night) {
                EXPECT_GT(d.Obhelg, 0u);  // the weekend supplement is there
            }
            EXPECT_EQ(grid()->Cells(DayColumn::End, Saturday), end);
            EXPECT_EQ(grid()->Cells(DayColumn::Net, Saturday), net);
        };
        check("typed");
        clickCell(DayColumn::End, Saturday);
        EXPECT_EQ(grid()->editor()->text(), end);
        leaveCell();
        check("revisited");
        chooseMonth(10);
        chooseMonth(Month);
        check("month switch");
        click(w.BitBtn1);
        EXPECT_EQ(DayRec(*readSlot(0), Year, Month, Saturday).TimeTo, to);
        window.reset();
        TSaldekLonDlg& again = open();
        check("reopened");
        click(again.BitBtn1);
        EXPECT_EQ(DayRec(*readSlot(0), Year, Month, Saturday).TimeTo, to);
        check("saved again");
        window.reset();
    }
}

// An end equal to the start is no shift at all, an end of 00:00 is no end,
// and midnight is typed as 24:00. A day that gives no working time while a
// time is there, or more than a day, stands out and says why.
TEST_F(TypingTest, EdgesOfTheNightShiftRuleAndDaysThatStandOut) {
    struct Case {
        const char *start, *end, *pause;
        std::uint32_t to;
        bool standsOut;
    };
    const Case cases[] = {
        {"2200", "2200", "", 79200, true},
        {"2200", "0000", "", 0, true},
        {"2200", "2400", "", 86400, false},
        {"0800", "1200", "0500", 43200, true},
        {"0800", "1600", "0030", 57600, false},
        {"0100", "9000", "", 324000, true},
        {"", "", "", 0, false},
    };
    TSaldekLonDlg& w = open();
    const QColor plain = w.StringGrid1->palette().color(QPalette::Base);
    int row = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end + " " + c.pause);
        if (*c.start) typeInto(DayColumn::Start, row, QString::fromLatin1(c.start));
        if (*c.end) typeInto(DayColumn::End, row, QString::fromLatin1(c.end));
        if (*c.pause) typeInto(DayColumn::Break, row, QString::fromLatin1(c.pause));
        leaveCell();
        EXPECT_EQ(day(Year, Month, row).TimeTo, c.to);
        EXPECT_EQ(toolTip(DayColumn::Net, row).isEmpty(), !c.standsOut);
        EXPECT_EQ(netColour(row) != plain, c.standsOut);
        ++row;
    }
}

TEST_F(TypingTest, RateWithACommaCountsAndOneThatIsNoNumberIsNamed) {
    TSaldekLonDlg& w = open();
    typeInto(DayColumn::Start, 3, QStringLiteral("0800"));
    typeInto(DayColumn::End, 3, QStringLiteral("1000"));
    QTest::mouseDClick(w.LabeledEdit1, Qt::LeftButton);
    QTest::keyClick(w.LabeledEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.LabeledEdit1, QStringLiteral("145,50"));
    EXPECT_TRUE(w.LabeledEdit1->styleSheet().isEmpty());
    EXPECT_TRUE(w.LabeledEdit1->toolTip().isEmpty());
    click(w.BitBtn3);
    EXPECT_EQ(Saldek.timlon, 145.5);
    EXPECT_EQ(w.LabeledEdit9->text(), QStringLiteral("291.00"));
    EXPECT_TRUE(warnings.isEmpty());

    QTest::mouseDClick(w.LabeledEdit3, Qt::LeftButton);
    QTest::keyClick(w.LabeledEdit3, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.LabeledEdit3, QStringLiteral("39 kr"));
    EXPECT_TRUE(w.LabeledEdit3->styleSheet().contains(QStringLiteral("red")));
    EXPECT_FALSE(w.LabeledEdit3->toolTip().isEmpty());
    // Nothing is paid at the old rate: the night amount and the net pay are
    // empty, and "summera" names the field.
    EXPECT_TRUE(w.LabeledEdit11->text().isEmpty());
    EXPECT_TRUE(w.LabeledEdit13->text().isEmpty());
    click(w.BitBtn3);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("\"ob natt\""))) << warnings[0].toStdString();
    EXPECT_EQ(w.LabeledEdit9->text(), QStringLiteral("291.00"));
    EXPECT_TRUE(w.LabeledEdit11->text().isEmpty());
    EXPECT_TRUE(w.LabeledEdit13->text().isEmpty());
    warnings.clear();

    QTest::keyClick(w.LabeledEdit3, Qt::Key_Backspace);
    QTest::keyClick(w.LabeledEdit3, Qt::Key_Backspace);
    QTest::keyClick(w.LabeledEdit3, Qt::Key_Backspace);
    EXPECT_TRUE(w.LabeledEdit3->styleSheet().isEmpty());
}

// A typed number confirmed switches exactly as a step; one out of range is
// refused and the box shows the year in use again.
TEST_F(TypingTest, TypedPersonAndYearSwitchLikeAStep) {
    writeSlot(5, [](TSaldek& s) {
        SetShortText(s.personnamn, "Fem");
        s.Year = 2024;
        s.Month = 2;
    });
    TSaldekLonDlg& w = open();
    typeInto(DayColumn::Start, 4, QStringLiteral("0700"));

    enterIntoSpin(w.MaskEdit2, QStringLiteral("5"));
    EXPECT_EQ(w.UpDown2->value(), 5);
    EXPECT_EQ(window->Store().Slot(), 5);
    EXPECT_EQ(w.LabeledEdit15->text(), QStringLiteral("Fem"));
    EXPECT_EQ(DayRec(*readSlot(0), 2018, 9, 4).TimeFrom, 25200u);  // saved on the way
    typeInto(DayColumn::Start, 5, QStringLiteral("0800"));
    click(w.BitBtn1);
    EXPECT_EQ(DayRec(*readSlot(5), 2024, 2, 5).TimeFrom, 28800u);
    EXPECT_EQ(DayRec(*readSlot(0), 2024, 2, 5).TimeFrom, 0u);

    struct Refused {
        QLineEdit* box;
        const char* keys;
        const char* shown;
    };
    const Refused refused[] = {
        {w.MaskEdit1, "2100", "2024"},
        {w.MaskEdit1, "2017", "2024"},
        {w.MaskEdit1, "99", "2024"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.keys);
        enterIntoSpin(r.box, QString::fromLatin1(r.keys));
        EXPECT_EQ(r.box->text(), QString::fromLatin1(r.shown));
        EXPECT_EQ(Saldek.Year, 2024u);
        EXPECT_EQ(window->Store().Slot(), 5);
    }

    enterIntoSpin(w.MaskEdit1, QStringLiteral("2019"));
    EXPECT_EQ(Saldek.Year, 2019u);
    EXPECT_EQ(Saldek.Month, 2u);
    EXPECT_EQ(grid()->RowCount(), 29);
}

TEST_F(TypingTest, WheelOverASpinOnlyTurnsItWithTheFocus) {
    TSaldekLonDlg& w = open();
    auto wheel = [](QWidget* widget) {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget, &event);
        QCoreApplication::processEvents();
    };
    for (SpinEdit* spin : {w.UpDown2, w.UpDown1}) {
        const int before = spin->value();
        wheel(spin);
        EXPECT_EQ(spin->value(), before) << spin->objectName().toStdString();
        EXPECT_FALSE(spin->hasFocus());
    }
    EXPECT_EQ(window->Store().Slot(), 0);
    EXPECT_FALSE(QFileInfo::exists(slotPath(0)));
    w.UpDown1->setFocus();
    wheel(w.UpDown1);
    EXPECT_EQ(w.UpDown1->value(), 2019);
}

TEST_F(TypingTest, NewPersonOpensOnTodaysMonthWithinTheSupportedYears) {
    struct Case {
        QDate today;
        int year, month;
    };
    const Case cases[] = {
        {QDate(2026, 12, 13), 2026, 12}, {QDate(2018, 1, 1), 2018, 1},
        {QDate(2031, 6, 1), 2031, 6},    {QDate(2099, 12, 31), 2099, 12},
        {QDate(2100, 1, 1), 2099, 12},   {QDate(2017, 6, 1), 2018, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        TSaldekLonDlg::Today = [&] { return c.today; };
        TSaldekLonDlg& w = open();
        EXPECT_EQ(w.UpDown1->value(), c.year);
        EXPECT_EQ(w.ComboBox1->currentIndex(), c.month - 1);
        EXPECT_EQ(Saldek.Year, static_cast<std::uint32_t>(c.year));
        // So does a new person switched to.
        stepSpin(w.UpDown2, 1);
        EXPECT_EQ(Saldek.Year, static_cast<std::uint32_t>(c.year));
        EXPECT_EQ(Saldek.Month, static_cast<std::uint32_t>(c.month));
        window.reset();
        QDir(folder).removeRecursively();
    }
}

TEST_F(TypingTest, TabLeavesTheGridFromItsEdgesAndCtrlTabFromAnywhere) {
    TSaldekLonDlg& w = open();
    struct Case {
        int col, row;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* to;  // null: stays in the grid
    };
    const Case cases[] = {
        {DayColumn::Note, 30, Qt::Key_Tab, Qt::NoModifier, w.BitBtn1},
        {DayColumn::Start, 1, Qt::Key_Backtab, Qt::ShiftModifier, nullptr},
        {DayColumn::End, 12, Qt::Key_Tab, Qt::ControlModifier, w.BitBtn1},
        {DayColumn::Note, 29, Qt::Key_Tab, Qt::NoModifier, nullptr},
        {DayColumn::Break, 1, Qt::Key_Backtab, Qt::ShiftModifier, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        QLineEdit* editor = clickCell(c.col, c.row);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("7"));
        QTest::keyClick(editor, c.key, c.modifiers);
        QCoreApplication::processEvents();
        if (c.to) {
            EXPECT_EQ(QApplication::focusWidget(), c.to);
            EXPECT_EQ(grid()->editor(), nullptr);
        } else if (c.key == Qt::Key_Backtab && c.col == DayColumn::Start) {
            // Shift+Tab from the first cell goes to the control before the grid.
            EXPECT_FALSE(grid()->isAncestorOf(QApplication::focusWidget()));
        } else {
            EXPECT_TRUE(grid()->isAncestorOf(QApplication::focusWidget()));
        }
        // The text typed before leaving is stored.
        EXPECT_EQ(grid()->Cells(c.col, c.row).startsWith(QLatin1Char('7')) ||
                      grid()->Cells(c.col, c.row) == QStringLiteral("07:00"),
                  true);
        grid()->setFocus();
        QCoreApplication::processEvents();
    }
}

TEST_F(TypingTest, ShortcutsDoWhatTheButtonsDoAndTheTooltipsNameThem) {
    TSaldekLonDlg& w = open();
    struct Case {
        QPushButton* button;
        const char* tip;
    };
    const Case tips[] = {
        {w.BitBtn1, "spara (Ctrl+S)"},     {w.BitBtn2, "avsluta (Ctrl+Q)"},
        {w.BitBtn3, "summera (F9)"},       {w.BitBtn4, "utskrift (Ctrl+P)"},
        {w.BitBtn5, "pdf (Ctrl+Shift+P)"},
    };
    for (const Case& c : tips) EXPECT_EQ(c.button->toolTip(), QString::fromUtf8(c.tip));

    typeInto(DayColumn::Start, 3, QStringLiteral("0800"));
    typeInto(DayColumn::End, 3, QStringLiteral("1000"));
    QTest::keyClick(grid()->editor(), Qt::Key_F9);
    EXPECT_EQ(w.LabeledEdit5->text(), QStringLiteral("2.00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(DayRec(*readSlot(0), 2018, 9, 3).TimeTo, 36000u);
    int printers = 0, pdfs = 0;
    w.confirmPrinter = [&](QPrinter&) { return ++printers, false; };
    w.choosePdfFile = [&](const QString&) { return ++pdfs, QString(); };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(printers, 1);
    EXPECT_EQ(pdfs, 1);

    // Ctrl+Q closes, asking first about what is not saved.
    typeInto(DayColumn::Start, 4, QStringLiteral("0900"));
    answer = SaveChoice::Cancel;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(w.isVisible());
    answer = SaveChoice::Save;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(DayRec(*readSlot(0), 2018, 9, 4).TimeFrom, 32400u);
}

TEST_F(TypingTest, PersonTextsTakeWhatTheFileCanHold) {
    TSaldekLonDlg& w = open();
    struct Case {
        LabeledEdit* box;
        QString typed, held;
    };
    const QString long90 = QString(90, QLatin1Char('a'));
    const Case cases[] = {
        {w.LabeledEdit15, QStringLiteral("Łukasz Ωmega 😀 Åsa"), QStringLiteral("ukasz mega  Åsa")},
        {w.LabeledEdit14, long90, long90.left(79)},
        {w.LabeledEdit16, QStringLiteral("Väst €"), QStringLiteral("Väst €")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        c.box->setFocus();
        typeText(c.box, c.typed);
        EXPECT_EQ(c.box->text(), c.held);
    }
    click(w.BitBtn1);
    const auto saved = readSlot(0);
    EXPECT_EQ(QString::fromStdString(ShortText(saved->personnamn)), cases[0].held);
    EXPECT_EQ(QString::fromStdString(ShortText(saved->personnummer)), cases[1].held);
    EXPECT_EQ(QString::fromStdString(ShortText(saved->personarea)), cases[2].held);
}

TEST_F(TypingTest, GridCellsSayTheirColumnDayAndValue) {
    open();
    typeInto(DayColumn::Start, 3, QStringLiteral("0800"));
    clickCell(DayColumn::Note, 20);
    const QModelIndex cell = grid()->model()->index(3, DayColumn::Start);
    EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("starttid, 3 M 36: 08:00"));
    const QModelIndex note = grid()->model()->index(3, DayColumn::Note);
    EXPECT_EQ(note.data(Qt::AccessibleTextRole).toString(), QStringLiteral("övrig info, 3 M 36: "));
}

// Figures the hours texts cannot write exactly stay exact in the record,
// whatever the clerk does next: an evening of 1 h 20 min (01.33 on screen),
// a shift of 1 h 20 min, overtime typed as 1:20, and a shift of 25 hours.
TEST_F(TypingTest, ExactFiguresSurviveSavingSummingExportingAndNavigating) {
    TSaldekLonDlg& w = open();
    struct Entry {
        int col, row;
        const char* keys;
    };
    // Tuesday 4, Wednesday 5, Thursday 6 and Tuesday 11 September 2018.
    const Entry entries[] = {
        {DayColumn::Start, 4, "1800"},          {DayColumn::End, 4, "1920"},
        {DayColumn::Start, 5, "1700"},          {DayColumn::End, 5, "1820"},
        {DayColumn::OvertimeSimple, 6, "1:20"}, {DayColumn::Start, 11, "0100"},
        {DayColumn::End, 11, "2600"},
    };
    for (const Entry& e : entries) typeInto(e.col, e.row, QString::fromLatin1(e.keys));
    leaveCell();

    auto check = [&](const TSaldek& s, const char* after) {
        SCOPED_TRACE(after);
        const auto at = [&](int d) -> const TsaldeklonRec& { return DayRec(s, Year, Month, d); };
        EXPECT_EQ(at(4).Obvard, 4800u);
        EXPECT_EQ(at(5).TimeTo - at(5).TimeFrom, 4800u);
        EXPECT_EQ(at(5).Obvard, 1200u);
        EXPECT_EQ(at(6).Otenkel, 4800u);
        EXPECT_EQ(at(11).TimeTo, 26u * 3600);
    };
    auto checkWindow = [&](const char* after) {
        check(Saldek, after);
        SCOPED_TRACE(after);
        EXPECT_EQ(grid()->Cells(DayColumn::Evening, 4), QStringLiteral("01.33"));
        EXPECT_EQ(grid()->Cells(DayColumn::Net, 5), QStringLiteral("01.33"));
        EXPECT_EQ(grid()->Cells(DayColumn::OvertimeSimple, 6), QStringLiteral("01.33"));
        EXPECT_EQ(grid()->Cells(DayColumn::Net, 11), QStringLiteral("25.00"));
        EXPECT_EQ(grid()->Cells(DayColumn::End, 11), QStringLiteral("26:00"));
        // 1 h 20 min twice and 25 hours; evening 1 h 20 min, 20 min and 4 h.
        EXPECT_EQ(window->LabeledEdit5->text(), QStringLiteral("27.67"));
        EXPECT_EQ(window->LabeledEdit6->text(), QStringLiteral("5.67"));
    };
    checkWindow("typed");
    // Cells visited without typing read nothing back.
    const std::pair<int, int> visits[] = {
        {DayColumn::End, 4}, {DayColumn::OvertimeSimple, 6}, {DayColumn::End, 11}};
    for (const auto& [col, row] : visits) {
        clickCell(col, row);
        leaveCell();
    }
    checkWindow("visited");
    click(w.BitBtn1);
    checkWindow("spara");
    check(*readSlot(0), "saved file");
    click(w.BitBtn3);
    checkWindow("summera");
    const QString pdf = home.path() + QStringLiteral("/september.pdf");
    w.choosePdfFile = [&](const QString&) { return pdf; };
    click(w.BitBtn5);
    EXPECT_TRUE(QFileInfo::exists(pdf));
    checkWindow("pdf");
    chooseMonth(10);
    chooseMonth(Month);
    checkWindow("month switch");
    click(w.BitBtn1);
    window.reset();  // `w` is gone; the checks look at the window anew
    open();
    checkWindow("reopened");
}
