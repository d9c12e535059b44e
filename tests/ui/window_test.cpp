// The main window: start, layout, navigation between person, year and
// month, saving, summing and closing.

#include <QBackingStore>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <utility>
#include <vector>

#include "etider.h"
#include "windowfixture.h"
#include "windowpicture.h"

namespace {

using Choice = PersonQuestions::SaveChoice;

QString NetPayCaption(TSaldekLonDlg& w) {
    return w.LabeledEdit13->EditLabel()->text();
}

}  // namespace

TEST_F(WindowTest, FirstStartOnAnEmptyFolderShowsANewPersonAndWritesNothing) {
    TSaldekLonDlg& w = open();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Nothing but the lock of the person shown.
    EXPECT_EQ(
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QStringLiteral("saldek_lon0.dat.lock")});
    EXPECT_TRUE(warnings.isEmpty());

    EXPECT_EQ(w.windowTitle(), QStringLiteral("bolvenda (saldeklon.se 2024-01-30)"));
    EXPECT_EQ(w.UpDown2->value(), 0);
    EXPECT_EQ(w.UpDown1->value(), 2018);
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("September"));
    EXPECT_EQ(w.LabeledEdit1->text(), QStringLiteral("135.23"));
    EXPECT_EQ(w.LabeledEdit2->text(), QStringLiteral("19.40"));
    EXPECT_EQ(w.LabeledEdit3->text(), QStringLiteral("39.50"));
    EXPECT_EQ(w.LabeledEdit4->text(), QStringLiteral("48.30"));
    EXPECT_EQ(w.LabeledEdit18->text(), QStringLiteral("124.24"));
    EXPECT_EQ(w.UpDown3->value(), 30);
    EXPECT_EQ(w.LabeledEdit14->text(), QString());
    EXPECT_EQ(w.LabeledEdit15->text(), QString());
    EXPECT_EQ(w.LabeledEdit16->text(), QString());
    EXPECT_FALSE(w.CheckBox1->isChecked());
    EXPECT_EQ(NetPayCaption(w), QStringLiteral("månadslön 30% skatt"));

    // September 2018 has 30 days; the 1st is a Saturday, the 3rd a Monday of week 36.
    EXPECT_EQ(grid()->RowCount(), 31);
    EXPECT_EQ(grid()->Cells(DayColumn::Label, 1), QStringLiteral(" 1 L"));
    EXPECT_EQ(grid()->Cells(DayColumn::Label, 3), QStringLiteral(" 3 M 36"));
    EXPECT_EQ(grid()->Cells(DayColumn::Label, 0), QStringLiteral("dag      "));
    for (int d = 1; d <= 31; ++d) {
        for (int c : {DayColumn::Start, DayColumn::End, DayColumn::Break}) {
            EXPECT_EQ(grid()->Cells(c, d), QStringLiteral("00:00")) << c << "," << d;
        }
        EXPECT_EQ(grid()->Cells(DayColumn::Net, d), QStringLiteral("0.00")) << d;
        for (int c = DayColumn::OvertimeSimple; c <= DayColumn::MajorHoliday; ++c) {
            EXPECT_EQ(grid()->Cells(c, d), QStringLiteral("00.00")) << c << "," << d;
        }
        EXPECT_EQ(grid()->Cells(DayColumn::Note, d), QString()) << d;
    }

    // The grid has the focus with its editor open on the first start time.
    ASSERT_NE(grid()->editor(), nullptr);
    EXPECT_EQ(grid()->currentCol(), DayColumn::Start);
    EXPECT_EQ(grid()->currentRow(), 1);

    click(w.BitBtn1);
    EXPECT_EQ(QFileInfo(slotPath(0)).size(), static_cast<qint64>(SaldekSize));
}

// The window's picture is made, at the window's size, while the window is
// built, and its first paint paints into that same picture.
TEST_F(WindowTest, PictureIsMadeWhileTheWindowIsBuiltAndTheFirstPaintUsesIt) {
    window = std::make_unique<TSaldekLonDlg>();
    QBackingStore* store = window->backingStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->size(), window->size());
    const auto* made = dynamic_cast<const QImage*>(store->paintDevice());
    ASSERT_NE(made, nullptr);
    const uchar* bits = made->constBits();

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    ASSERT_EQ(window->backingStore(), store);
    const auto* painted = dynamic_cast<const QImage*>(store->paintDevice());
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->constBits(), bits);
    // Painted: the window's own background above its first control, which
    // the fresh picture's zeroed memory is not.
    const QPoint margin = QPoint(2, 2) * painted->devicePixelRatio();
    EXPECT_EQ(painted->pixelColor(margin), window->palette().color(QPalette::Window));
}

// Mapping a block's pages ahead of its first writes leaves its bytes, and
// those of the memory around it, as they were: the person's record is
// mapped while other memory on its first and last pages is in use.
TEST(MapPagesNowTest, LeavesTheBlockAndItsNeighboursAsTheyWere) {
    std::vector<unsigned char> memory(5 * 4096 + 123);
    for (std::size_t i = 0; i < memory.size(); ++i) {
        memory[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    const std::vector<unsigned char> before = memory;
    // Offset and size: pages wholly inside, the whole block, within one
    // page, nothing.
    const std::pair<std::size_t, std::size_t> blocks[] = {
        {100, 3 * 4096 + 50}, {0, memory.size()}, {4000, 200}, {17, 0}};
    for (const auto& [offset, size] : blocks) {
        MapPagesNow(memory.data() + offset, size);
        EXPECT_EQ(memory, before) << offset << " + " << size;
    }
}

TEST_F(WindowTest, ControlsSitWhereTheyBelongAndTheGridFollowsTheWindow) {
    TSaldekLonDlg& w = open();
    struct Place {
        const char* name;
        QRect rect;
    };
    const Place places[] = {
        {"BitBtn1", {582, 8, 75, 25}},          {"BitBtn2", {678, 8, 75, 25}},
        {"BitBtn3", {678, 45, 75, 61}},         {"BitBtn4", {678, 125, 75, 61}},
        {"BitBtn5", {678, 208, 75, 34}},        {"ComboBox1", {216, 6, 201, 21}},
        {"UpDown2", {24, 8, 47, 21}},           {"UpDown1", {109, 8, 75, 21}},
        {"UpDown3", {432, 181, 42, 21}},        {"LabeledEdit1", {24, 53, 74, 21}},
        {"LabeledEdit18", {24, 213, 74, 21}},   {"LabeledEdit5", {143, 53, 74, 21}},
        {"LabeledEdit17", {143, 213, 74, 21}},  {"LabeledEdit9", {295, 53, 74, 21}},
        {"LabeledEdit19", {295, 213, 74, 21}},  {"LabeledEdit14", {432, 53, 192, 21}},
        {"LabeledEdit16", {432, 133, 192, 21}}, {"LabeledEdit13", {495, 181, 129, 21}},
        {"StringGrid1", {8, 248, 762, 429}},
    };
    EXPECT_EQ(w.size(), QSize(780, 687));
    for (const Place& p : places) {
        auto* control = w.findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(control, nullptr) << p.name;
        EXPECT_EQ(control->geometry(), p.rect) << p.name;
        EXPECT_TRUE(control->isVisible()) << p.name;
    }
    // The boxes of the spins answer to their own names.
    EXPECT_NE(w.findChild<QLineEdit*>(QStringLiteral("MaskEdit1")), nullptr);
    EXPECT_NE(w.findChild<QLineEdit*>(QStringLiteral("MaskEdit2")), nullptr);
    EXPECT_NE(w.findChild<QLineEdit*>(QStringLiteral("MaskEdit3")), nullptr);

    // Labels sit just above their boxes.
    for (LabeledEdit* e : {w.LabeledEdit1, w.LabeledEdit14, w.LabeledEdit13}) {
        const QRect label = e->EditLabel()->geometry();
        EXPECT_EQ(label.height(), 13);
        EXPECT_EQ(label.left(), e->x());
        EXPECT_LT(label.bottom(), e->y());
        EXPECT_GE(label.top(), e->y() - 20);
    }
    EXPECT_TRUE(w.LabeledEdit13->isReadOnly());
    EXPECT_TRUE(w.LabeledEdit5->isReadOnly());
    EXPECT_FALSE(w.LabeledEdit1->isReadOnly());

    w.resize(880, 737);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid()->geometry(), QRect(8, 248, 862, 479));
    EXPECT_EQ(w.BitBtn2->geometry(), QRect(678, 8, 75, 25));
}

TEST_F(WindowTest, TabKeyFollowsTheFocusOrder) {
    TSaldekLonDlg& w = open();
    const std::vector<QWidget*> order = {
        w.BitBtn1,       w.BitBtn2,       w.UpDown1,       w.ComboBox1,     w.BitBtn3,
        w.LabeledEdit1,  w.LabeledEdit2,  w.LabeledEdit3,  w.LabeledEdit4,  w.LabeledEdit5,
        w.LabeledEdit6,  w.LabeledEdit7,  w.LabeledEdit8,  w.LabeledEdit9,  w.LabeledEdit10,
        w.LabeledEdit11, w.LabeledEdit12, w.LabeledEdit13, w.LabeledEdit14, w.LabeledEdit15,
        w.LabeledEdit16, w.BitBtn4,       w.UpDown2,       w.LabeledEdit17, w.LabeledEdit18,
        w.LabeledEdit19, w.BitBtn5,       w.CheckBox1,     w.UpDown3,
    };
    w.BitBtn1->setFocus();
    for (std::size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // A spin's box holds the focus for it.
        while (focused && focused != order[i] && focused->parentWidget() != &w) {
            focused = focused->parentWidget();
        }
        EXPECT_EQ(focused, order[i])
            << "step " << i << ": " << (focused ? focused->objectName().toStdString() : "none");
    }
}

TEST_F(WindowTest, YearSpinStopsAtItsBounds) {
    TSaldekLonDlg& w = open();
    stepSpin(w.UpDown1, -1);
    EXPECT_EQ(w.UpDown1->value(), 2018);
    EXPECT_EQ(Saldek.Year, 2018u);

    // From the data file's last year on into the later ones.
    stepSpin(w.UpDown1, 13);
    EXPECT_EQ(w.UpDown1->value(), 2031);
    EXPECT_EQ(Saldek.Year, 2031u);
    // September 2031 is shown: the 1st is a Monday of week 36.
    EXPECT_EQ(grid()->Cells(DayColumn::Label, 1), QStringLiteral(" 1 M 36"));

    enterIntoSpin(w.MaskEdit1, QStringLiteral("2098"));
    stepSpin(w.UpDown1, 2);
    EXPECT_EQ(w.UpDown1->value(), 2099);
    EXPECT_EQ(Saldek.Year, 2099u);
    // September 2099 is shown: the 7th is a Monday of week 37.
    EXPECT_EQ(grid()->Cells(DayColumn::Label, 7), QStringLiteral(" 7 M 37"));
}

TEST_F(WindowTest, YearChangeKeepsTheMonthAndTakesTheShownMonthBackFirst) {
    TSaldekLonDlg& w = open();
    typeInto(DayColumn::Note, 5, QStringLiteral("kurs"));
    stepSpin(w.UpDown1, 1);
    EXPECT_EQ(Saldek.Year, 2019u);
    EXPECT_EQ(Saldek.Month, 9u);
    EXPECT_EQ(ShortText(day(2018, 9, 5).info), "kurs");
    EXPECT_EQ(grid()->Cells(DayColumn::Note, 5), QString());
    stepSpin(w.UpDown1, -1);
    EXPECT_EQ(grid()->Cells(DayColumn::Note, 5), QStringLiteral("kurs"));
}

TEST_F(WindowTest, TaxSpinStepsByTwoAndStopsAt98) {
    TSaldekLonDlg& w = open();
    stepSpin(w.UpDown3, 1);
    EXPECT_EQ(w.UpDown3->value(), 32);
    EXPECT_EQ(Saldek.taxproc, 32);

    stepSpin(w.UpDown3, 33);
    EXPECT_EQ(w.UpDown3->value(), 98);
    EXPECT_EQ(Saldek.taxproc, 98);
    stepSpin(w.UpDown3, 1);  // proposes 100
    EXPECT_EQ(w.UpDown3->value(), 98);
    EXPECT_EQ(Saldek.taxproc, 98);

    stepSpin(w.UpDown3, -49);
    EXPECT_EQ(w.UpDown3->value(), 0);
    stepSpin(w.UpDown3, -1);
    EXPECT_EQ(w.UpDown3->value(), 0);
}

TEST_F(WindowTest, MonthChangeShowsTheNewMonthAndItsSums) {
    TSaldekLonDlg& w = open();
    typeInto(DayColumn::Start, 3, QStringLiteral("0800"));
    typeInto(DayColumn::End, 3, QStringLiteral("1630"));
    typeInto(DayColumn::Break, 3, QStringLiteral("0030"));
    EXPECT_EQ(w.LabeledEdit5->text(), QStringLiteral("8.00"));
    EXPECT_EQ(w.LabeledEdit9->text(), QStringLiteral("1081.84"));

    chooseMonth(2);
    EXPECT_EQ(Saldek.Month, 2u);
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("Februari"));
    EXPECT_EQ(grid()->RowCount(), 29);  // February 2018
    EXPECT_EQ(grid()->Cells(DayColumn::Label, 5), QStringLiteral(" 5 M  6"));
    EXPECT_EQ(grid()->Cells(DayColumn::Net, 3), QStringLiteral("0.00"));
    EXPECT_EQ(w.LabeledEdit5->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.LabeledEdit9->text(), QStringLiteral("0.00"));

    // The typed day went into September's records, and its sums come back
    // with September.
    EXPECT_EQ(day(2018, 9, 3).TimeTo, 59400u);
    chooseMonth(9);
    EXPECT_EQ(w.LabeledEdit5->text(), QStringLiteral("8.00"));
    EXPECT_EQ(w.LabeledEdit9->text(), QStringLiteral("1081.84"));
}

TEST_F(WindowTest, SummeraWritesTheElevenResultsAndHolidayPayRaisesTheWageOnly) {
    TSaldekLonDlg& w = open();
    typeInto(DayColumn::Start, 3, QStringLiteral("0800"));
    typeInto(DayColumn::End, 3, QStringLiteral("1630"));
    typeInto(DayColumn::Break, 3, QStringLiteral("0030"));
    EXPECT_EQ(w.LabeledEdit13->text(), QStringLiteral("757.29"));
    QTest::mouseClick(w.CheckBox1, Qt::LeftButton);
    EXPECT_EQ(w.LabeledEdit13->text(), QStringLiteral("851.16"));  // at once
    click(w.BitBtn3);
    EXPECT_EQ(w.LabeledEdit5->text(), QStringLiteral("8.00"));
    EXPECT_EQ(w.LabeledEdit9->text(), QStringLiteral("1081.84"));
    EXPECT_EQ(w.LabeledEdit13->text(), QStringLiteral("851.16"));
    for (LabeledEdit* e : {w.LabeledEdit6, w.LabeledEdit7, w.LabeledEdit8, w.LabeledEdit17,
                           w.LabeledEdit10, w.LabeledEdit11, w.LabeledEdit12, w.LabeledEdit19}) {
        EXPECT_EQ(e->text(), QStringLiteral("0.00")) << e->objectName().toStdString();
    }

    // A new rate typed in the window counts at once; "summera" takes it
    // into the record and shows the same.
    w.LabeledEdit1->setFocus();
    w.LabeledEdit1->selectAll();
    QTest::keyClicks(w.LabeledEdit1, QStringLiteral("100"));
    QTest::mouseClick(w.CheckBox1, Qt::LeftButton);
    EXPECT_EQ(w.LabeledEdit9->text(), QStringLiteral("800.00"));
    EXPECT_EQ(w.LabeledEdit13->text(), QStringLiteral("560.00"));
    EXPECT_EQ(Saldek.timlon, 135.23);
    click(w.BitBtn3);
    EXPECT_EQ(w.LabeledEdit9->text(), QStringLiteral("800.00"));
    EXPECT_EQ(w.LabeledEdit13->text(), QStringLiteral("560.00"));
    EXPECT_EQ(Saldek.timlon, 100.0);
}

TEST_F(WindowTest, RateTextThatIsNoNumberKeepsTheRate) {
    TSaldekLonDlg& w = open();
    w.LabeledEdit2->setText(QStringLiteral("12 kr"));
    w.LabeledEdit3->setText(QStringLiteral(" 12.5"));
    w.LabeledEdit4->setText(QStringLiteral("50,25"));
    click(w.BitBtn1);
    EXPECT_EQ(Saldek.obvardlon, 19.4);
    EXPECT_EQ(Saldek.obnattlon, 12.5);
    EXPECT_EQ(Saldek.obhelglon, 50.25);
    // The next transfer into the window shows the kept rate again.
    chooseMonth(10);
    EXPECT_EQ(w.LabeledEdit2->text(), QStringLiteral("19.40"));
    EXPECT_EQ(w.LabeledEdit3->text(), QStringLiteral("12.50"));
    EXPECT_EQ(w.LabeledEdit4->text(), QStringLiteral("50.25"));
}

TEST_F(WindowTest, PersonSwitchSavesTheOldSlotThenLoadsTheNewOne) {
    writeSlot(5, [](TSaldek& s) {
        SetShortText(s.personnamn, "Fem");
        s.Year = 2024;
        s.Month = 2;
        s.taxproc = 24;
    });
    TSaldekLonDlg& w = open();
    stepSpin(w.UpDown2, 3);  // 0 -> 1 -> 2 -> 3
    EXPECT_EQ(w.UpDown2->value(), 3);
    EXPECT_EQ(window->Store().Slot(), 3);
    w.LabeledEdit15->setText(QStringLiteral("Tre"));
    typeInto(DayColumn::Start, 4, QStringLiteral("0700"));

    // The box is typed to 5, which switches nothing until it is confirmed.
    typeIntoSpin(w.MaskEdit2, QStringLiteral("5"));
    EXPECT_EQ(window->Store().Slot(), 3);
    EXPECT_EQ(w.LabeledEdit15->text(), QStringLiteral("Tre"));
    QTest::keyClick(w.MaskEdit2, Qt::Key_Return);
    EXPECT_EQ(w.UpDown2->value(), 5);
    EXPECT_EQ(window->Store().Slot(), 5);

    const auto three = readSlot(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(ShortText(three->personnamn), "Tre");
    EXPECT_EQ(DayRec(*three, 2018, 9, 4).TimeFrom, 25200u);
    EXPECT_FALSE(QFileInfo::exists(slotPath(4)));
    for (int n : {0, 1, 2, 3, 5}) {
        EXPECT_EQ(QFileInfo(slotPath(n)).size(), static_cast<qint64>(SaldekSize)) << n;
    }

    // Slot 5 opens on its own month and percent.
    EXPECT_EQ(w.LabeledEdit15->text(), QStringLiteral("Fem"));
    EXPECT_EQ(w.UpDown1->value(), 2024);
    EXPECT_EQ(w.ComboBox1->currentIndex(), 1);
    EXPECT_EQ(grid()->RowCount(), 30);
    EXPECT_EQ(w.UpDown3->value(), 24);
    EXPECT_EQ(NetPayCaption(w), QStringLiteral("månadslön 24% skatt"));

    // And back to 3, typed and confirmed by leaving the box: the same data as
    // typed.
    typeIntoSpin(w.MaskEdit2, QStringLiteral("3"));
    w.BitBtn3->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Store().Slot(), 3);
    EXPECT_EQ(w.LabeledEdit15->text(), QStringLiteral("Tre"));
    EXPECT_EQ(grid()->Cells(DayColumn::Start, 4), QStringLiteral("07:00"));
}

TEST_F(WindowTest, PersonSpinRefusesToLeaveItsBounds) {
    TSaldekLonDlg& w = open();
    stepSpin(w.UpDown2, -1);
    EXPECT_EQ(w.UpDown2->value(), 0);
    EXPECT_FALSE(QFileInfo::exists(slotPath(0)));  // a refused step saves nothing
    enterIntoSpin(w.MaskEdit2, QStringLiteral("9"));
    stepSpin(w.UpDown2, 1);
    EXPECT_EQ(w.UpDown2->value(), 9);
    EXPECT_EQ(window->Store().Slot(), 9);
}

// A failed save is said, naming the file and the reason; a person switch
// whose save failed does not happen, and nothing typed is lost.
TEST_F(WindowTest, FailedSaveIsSaidAndStopsThePersonSwitch) {
    TSaldekLonDlg& w = open();
    ASSERT_TRUE(QDir().mkpath(slotPath(0)));  // the file's name is taken by a folder
    w.LabeledEdit15->setText(QStringLiteral("Kvar"));

    click(w.BitBtn1);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QDir::toNativeSeparators(slotPath(0))))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("kunde inte sparas")));

    stepSpin(w.UpDown2, 1);
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[1].contains(QStringLiteral("Personen byts inte")));
    EXPECT_EQ(w.UpDown2->value(), 0);
    EXPECT_EQ(window->Store().Slot(), 0);
    EXPECT_EQ(w.LabeledEdit15->text(), QStringLiteral("Kvar"));
    EXPECT_EQ(ShortText(Saldek.personnamn), "Kvar");
    EXPECT_FALSE(QFileInfo::exists(slotPath(1)));

    // Once the way is free the same data is saved.
    ASSERT_TRUE(QDir().rmdir(slotPath(0)));
    stepSpin(w.UpDown2, 1);
    EXPECT_EQ(w.UpDown2->value(), 1);
    EXPECT_EQ(ShortText(readSlot(0)->personnamn), "Kvar");
}

// A file that exists but cannot be read is said, and never replaced.
TEST_F(WindowTest, UnreadableFileIsSaidAndNeverOverwritten) {
    ASSERT_TRUE(QDir().mkpath(slotPath(0)));
    TSaldekLonDlg& w = open();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QDir::toNativeSeparators(slotPath(0))))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("kunde inte läsas")));
    EXPECT_TRUE(w.Store().SaveBlocked());

    w.LabeledEdit15->setText(QStringLiteral("Ny"));
    click(w.BitBtn1);
    EXPECT_EQ(warnings.size(), 2);  // the save is refused, and said
    EXPECT_TRUE(QFileInfo(slotPath(0)).isDir());

    // Switching away does not try to save the unread slot.
    stepSpin(w.UpDown2, 1);
    EXPECT_EQ(warnings.size(), 2);
    EXPECT_EQ(w.UpDown2->value(), 1);
    EXPECT_TRUE(QFileInfo(slotPath(0)).isDir());
    EXPECT_FALSE(w.Store().SaveBlocked());

    // Switching to it again says so again.
    stepSpin(w.UpDown2, -1);
    EXPECT_EQ(warnings.size(), 3);
    EXPECT_TRUE(QFileInfo(slotPath(1)).isFile());
}

// Closing asks only when the person's data changed since it was loaded or
// saved; moving around is no change.
TEST_F(WindowTest, CloseAsksOnlyAboutChangedData) {
    TSaldekLonDlg& w = open();
    chooseMonth(3);
    stepSpin(w.UpDown1, 2);
    click(w.BitBtn3);
    typeInto(DayColumn::Start, 2, QString());  // a visit without typing
    click(w.BitBtn2);
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(QFileInfo::exists(slotPath(0)));
}

TEST_F(WindowTest, CloseWithChangesAsksAndDoesWhatIsChosen) {
    struct Case {
        const char* what;
        std::function<void(WindowTest&, TSaldekLonDlg&)> change;
    };
    const Case changes[] = {
        {"day", [](WindowTest& t, TSaldekLonDlg&) { t.typeInto(DayColumn::End, 7, "17"); }},
        {"rate", [](WindowTest&, TSaldekLonDlg& w) { w.LabeledEdit4->setText("50.00"); }},
        {"name", [](WindowTest&, TSaldekLonDlg& w) { w.LabeledEdit15->setText("Ny"); }},
        {"tax", [](WindowTest& t, TSaldekLonDlg& w) { t.stepSpin(w.UpDown3, 1); }},
        {"tax typed", [](WindowTest& t, TSaldekLonDlg& w) { t.enterIntoSpin(w.MaskEdit3, "25"); }},
    };
    for (const Case& c : changes) {
        SCOPED_TRACE(c.what);
        QFile::remove(slotPath(0));
        TSaldekLonDlg& w = open();
        questions = 0;
        c.change(*this, w);

        answer = Choice::Cancel;
        click(w.BitBtn2);
        EXPECT_EQ(questions, 1);
        EXPECT_TRUE(w.isVisible());

        answer = Choice::Discard;
        w.close();
        EXPECT_EQ(questions, 2);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(QFileInfo::exists(slotPath(0)));

        TSaldekLonDlg& again = open();
        questions = 0;
        c.change(*this, again);
        answer = Choice::Save;
        again.close();
        EXPECT_EQ(questions, 1);
        EXPECT_FALSE(again.isVisible());
        EXPECT_EQ(QFileInfo(slotPath(0)).size(), static_cast<qint64>(SaldekSize));
    }
}

TEST_F(WindowTest, CloseAfterSavingAsksNothingAndAFailedSaveKeepsTheWindowOpen) {
    TSaldekLonDlg& w = open();
    w.LabeledEdit15->setText(QStringLiteral("Sparad"));
    click(w.BitBtn1);
    w.close();
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(w.isVisible());

    TSaldekLonDlg& again = open();
    EXPECT_EQ(again.LabeledEdit15->text(), QStringLiteral("Sparad"));
    again.LabeledEdit15->setText(QStringLiteral("Ändrad"));
    ASSERT_TRUE(QFile::remove(slotPath(0)));
    ASSERT_TRUE(QDir().mkpath(slotPath(0)));
    answer = Choice::Save;
    again.close();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(again.isVisible());
}

TEST_F(WindowTest, MonthBoxIsAFixedList) {
    TSaldekLonDlg& w = open();
    EXPECT_FALSE(w.ComboBox1->isEditable());
    EXPECT_EQ(w.ComboBox1->count(), 12);
    EXPECT_EQ(w.ComboBox1->itemText(0), QStringLiteral("Januari"));
    EXPECT_EQ(w.ComboBox1->itemText(11), QStringLiteral("December"));
    w.ComboBox1->setFocus();
    QTest::keyClicks(w.ComboBox1, QStringLiteral("xq9"));
    QTest::keyClick(w.ComboBox1, Qt::Key_End);
    QCoreApplication::processEvents();
    EXPECT_EQ(Saldek.Month, 12u);
    EXPECT_EQ(w.ComboBox1->currentIndex(), 11);
}

// Digits typed into the month box choose that month as choosing it from the
// list does; digits typed in quick succession make one number, as the box's
// own keyboard search gathers letters; a number that is no month is refused
// and the month in use stays.
TEST_F(WindowTest, MonthNumberTypedIntoTheMonthBoxChoosesThatMonth) {
    TSaldekLonDlg& w = open();
    // '|' in the keys: a pause longer than the keyboard search's interval,
    // waited for until the interval has passed since the key before.
    auto typeMonth = [&](const char* keys) {
        // Each number is typed into the box afresh.
        w.BitBtn3->setFocus();
        w.ComboBox1->setFocus();
        QElapsedTimer sinceKey;
        for (const char* k = keys; *k; ++k) {
            if (*k == '|') {
                const int interval = QApplication::keyboardInputInterval();
                ASSERT_TRUE(QTest::qWaitFor([&] { return sinceKey.elapsed() > interval; },
                                            interval + 5000));
            } else {
                QTest::keyClick(w.ComboBox1, *k);
                sinceKey.start();
            }
        }
        QCoreApplication::processEvents();
    };
    typeInto(DayColumn::Start, 3, QStringLiteral("0800"));
    const struct Case {
        const char* keys;
        unsigned month;  // the month shown after them
    } cases[] = {
        {"10", 10}, {"9", 9}, {"12", 12}, {"3", 3},  {"1|2", 2}, {"09", 9},
        {"13", 1},  {"0", 1}, {"7|0", 7}, {"42", 4}, {"x5", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        typeMonth(c.keys);
        EXPECT_EQ(Saldek.Month, c.month);
        EXPECT_EQ(w.ComboBox1->currentIndex(), static_cast<int>(c.month) - 1);
        EXPECT_EQ(grid()->RowCount(), GetDaysOfMonth(2018, c.month) + 1);
    }
    // September was taken into the record when it was left, and is shown
    // again when chosen.
    EXPECT_EQ(day(2018, 9, 3).TimeFrom, 28800u);
    typeMonth("9");
    EXPECT_EQ(grid()->Cells(DayColumn::Start, 3), QStringLiteral("08:00"));
}

// The result fields always hold the sums of the person, month, rates,
// holiday pay and tax percent on screen, and the caption names that percent:
// after a person switch, a tax step, a typed tax percent, a rate typed.
TEST_F(WindowTest, SumsOnScreenBelongToThePersonAndMonthOnScreen) {
    writeSlot(2, [](TSaldek& s) {
        s.taxproc = 32;
        TsaldeklonRec& d = DayRec(s, 2018, 9, 3);
        d.TimeFrom = 8 * 3600;
        d.TimeTo = 12 * 3600;
    });
    TSaldekLonDlg& w = open();
    EXPECT_EQ(NetPayCaption(w), QStringLiteral("månadslön 30% skatt"));
    typeInto(DayColumn::Start, 3, QStringLiteral("0800"));
    typeInto(DayColumn::End, 3, QStringLiteral("1630"));
    typeInto(DayColumn::Break, 3, QStringLiteral("0030"));
    click(w.BitBtn3);
    EXPECT_EQ(w.LabeledEdit13->text(), QStringLiteral("757.29"));

    struct Step {
        const char* what;
        std::function<void()> act;
        const char *hours, *wage, *net, *caption;
    };
    const Step steps[] = {
        {"tax stepped down", [&] { stepSpin(w.UpDown3, -1); }, "8.00", "1081.84", "778.92",
         "månadslön 28% skatt"},
        {"tax typed, then the box left",
         [&] {
             typeIntoSpin(w.MaskEdit3, QStringLiteral("25"));
             w.BitBtn3->setFocus();
         },
         "8.00", "1081.84", "811.38", "månadslön 25% skatt"},
        {"a new, empty person", [&] { stepSpin(w.UpDown2, 1); }, "0.00", "0.00", "0.00",
         "månadslön 30% skatt"},
        {"a person with a day and a tax of 32", [&] { stepSpin(w.UpDown2, 1); }, "4.00", "540.92",
         "367.83", "månadslön 32% skatt"},
        {"a rate typed",
         [&] {
             w.LabeledEdit1->setFocus();
             w.LabeledEdit1->selectAll();
             QTest::keyClicks(w.LabeledEdit1, QStringLiteral("100,5"));
         },
         "4.00", "402.00", "273.36", "månadslön 32% skatt"},
        {"back to person 0", [&] { stepSpin(w.UpDown2, -2); }, "8.00", "1081.84", "811.38",
         "månadslön 25% skatt"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.LabeledEdit5->text(), QString::fromUtf8(step.hours));
        EXPECT_EQ(w.LabeledEdit9->text(), QString::fromUtf8(step.wage));
        EXPECT_EQ(w.LabeledEdit13->text(), QString::fromUtf8(step.net));
        EXPECT_EQ(NetPayCaption(w), QString::fromUtf8(step.caption));
    }
    // "summera" shows the same figures.
    click(w.BitBtn3);
    EXPECT_EQ(w.LabeledEdit13->text(), QStringLiteral("811.38"));
}

// A damaged or foreign file whose year or month is out of range opens; the
// selectors show a valid choice, and choosing one brings the days back.
TEST_F(WindowTest, DamagedYearOrMonthOpensAndAChoiceBringsTheGridBack) {
    struct Case {
        const char* what;
        std::uint32_t year, month;
        bool chooseMonth;  // else step the year
        std::uint32_t wantYear, wantMonth;
    };
    const Case cases[] = {
        {"month 0, choose March", 2020, 0, true, 2020, 3},
        {"month 13, step the year", 2020, 13, false, 2021, 12},
        {"year 1999, choose May", 1999, 6, true, 2018, 5},
        {"year 5000, step the year down", 5000, 6, false, 2098, 6},
        {"year 2040 in the data file, choose May", 2040, 6, true, 2040, 5},
        {"both, choose January", 0xFFFFFFFF, 0xFFFFFFFF, true, 2099, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSlot(0, [&](TSaldek& s) {
            s.Year = c.year;
            s.Month = c.month;
            SetShortText(s.personnamn, "Skadad");
        });
        TSaldekLonDlg& w = open();
        ASSERT_EQ(warnings.size(), 1);  // the file is said to be damaged
        EXPECT_TRUE(warnings.takeFirst().contains(QStringLiteral("skadad")));
        EXPECT_GE(w.UpDown1->value(), 2018);
        EXPECT_LE(w.UpDown1->value(), 2099);
        EXPECT_GE(w.ComboBox1->currentIndex(), 0);
        EXPECT_EQ(grid()->RowCount(), 1);  // no days until a month is chosen
        EXPECT_EQ(w.LabeledEdit15->text(), QString());

        if (c.chooseMonth) {
            this->chooseMonth(static_cast<int>(c.wantMonth));
        } else {
            stepSpin(w.UpDown1, c.year > SupportedYearLast ? -1 : 1);
        }
        EXPECT_EQ(Saldek.Year, c.wantYear);
        EXPECT_EQ(Saldek.Month, c.wantMonth);
        EXPECT_GT(grid()->RowCount(), 28);
        EXPECT_EQ(w.LabeledEdit15->text(), QStringLiteral("Skadad"));
        window.reset();
    }
}

TEST_F(WindowTest, PrintingAsksForThePrinterInLandscapeAndPrintsWhatTheWindowShows) {
    TSaldekLonDlg& w = open();
    w.LabeledEdit15->setText(QStringLiteral("Utskriven"));
    std::optional<QPageLayout::Orientation> orientation;
    w.confirmPrinter = [&](QPrinter& printer) {
        orientation = printer.pageLayout().orientation();
        return false;
    };
    click(w.BitBtn4);
    EXPECT_EQ(orientation, QPageLayout::Landscape);
    EXPECT_EQ(ShortText(Saldek.personnamn), "");  // cancelled: nothing taken, nothing printed

    const QString pdf = home.path() + QStringLiteral("/utskrift.pdf");
    w.confirmPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    click(w.BitBtn4);
    EXPECT_EQ(ShortText(Saldek.personnamn), "Utskriven");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(WindowTest, PdfButtonOffersAFileWithTheShownNameAndSaysAFailure) {
    TSaldekLonDlg& w = open();
    EXPECT_TRUE(w.BitBtn5->isVisible());
    QTest::keyClicks(w.LabeledEdit15, QStringLiteral("Berit"));
    QString offered;
    w.choosePdfFile = [&](const QString& suggested) {
        offered = suggested;
        return QString();
    };
    click(w.BitBtn5);
    EXPECT_EQ(QFileInfo(offered).fileName(), QStringLiteral("tidrapport-2018-09-Berit.pdf"));
    EXPECT_FALSE(QFileInfo(offered).absolutePath().startsWith(home.path()))
        << "offered in the hidden data folder: " << offered.toStdString();
    EXPECT_TRUE(
        QDir(folder).entryList({QStringLiteral("*.dat"), QStringLiteral("*.pdf")}).isEmpty());

    const QString pdf = home.path() + QStringLiteral("/tidrapport.pdf");
    w.choosePdfFile = [&](const QString&) { return pdf; };
    click(w.BitBtn5);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_TRUE(warnings.isEmpty());

    w.choosePdfFile = [&](const QString&) { return home.path() + QStringLiteral("/saknas/x.pdf"); };
    click(w.BitBtn5);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("saknas"))) << warnings[0].toStdString();
}

// The dialog that says a failed switch takes the button's release; the held
// button must not go on trying.
TEST_F(WindowTest, HeldSpinButtonStopsRepeatingAfterAFailedSwitch) {
    TSaldekLonDlg& w = open();
    ASSERT_TRUE(QDir().mkpath(slotPath(0)));
    QStyleOptionSpinBox option;
    option.initFrom(w.UpDown2);
    option.subControls = QStyle::SC_All;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect up = w.UpDown2->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                        QStyle::SC_SpinBoxUp, w.UpDown2);
    // The spin's timer events: the delay before a held button repeats, then
    // each repeat.
    struct Ticks : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Timer) ++count;
            return false;
        }
    } ticks;
    w.UpDown2->installEventFilter(&ticks);
    QTest::mousePress(w.UpDown2, Qt::LeftButton, {}, up.center());
    // The failed switch is said at once; the button is held until the spin
    // has had its delay and one repeat, and it tries no further.
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.count >= 2; }, 10000))
        << "the spin's repeat did not come";
    QTest::mouseRelease(w.UpDown2, Qt::LeftButton, {}, up.center());
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_EQ(w.UpDown2->value(), 0);
}
