// "Översikt" driven with real keys: its figures against the month summary
// for the person on screen (unsaved edits included), a saved person and a
// person another running copy of the program holds; it follows the window,
// and Return shows the person of the line.

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTableView>

#include "esmall.h"
#include "exports.h"
#include "holder.h"
#include "monthsummary.h"
#include "overview.h"
#include "overviewdialog.h"
#include "person.h"
#include "personsettings.h"
#include "timetext.h"
#include "windowfixture.h"

namespace {

constexpr int H = 3600;

class OverviewTest : public WindowTest {
public:
    // The column of a heading.
    int Column(const char* heading) const {
        const auto& columns = window->overview()->model()->columns();
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].heading == heading) return static_cast<int>(c);
        ADD_FAILURE() << "no column " << heading;
        return 0;
    }

    QString Cell(int row, const char* heading) const {
        const QAbstractItemModel* m = window->overview()->table()->model();
        return m->data(m->index(row, Column(heading))).toString();
    }

    // Double-clicks a line of the overview, as the mouse gives it: press,
    // release, then the second press with its double-click.
    void doubleClick(int row) const {
        QTableView* table = window->overview()->table();
        const QPoint at = table->visualRect(table->model()->index(row, 1)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    // A line's figures as the table shows them, worked out by hand.
    struct Line {
        const char *hours, *evening, *night, *weekend, *overtime, *gross, *net;
    };
    void ExpectLine(int row, const Line& line) const {
        SCOPED_TRACE("line " + std::to_string(row));
        EXPECT_EQ(Cell(row, "timmar"), QString::fromLatin1(line.hours));
        EXPECT_EQ(Cell(row, "ob vardag"), QString::fromLatin1(line.evening));
        EXPECT_EQ(Cell(row, "ob natt"), QString::fromLatin1(line.night));
        EXPECT_EQ(Cell(row, "ob helg"), QString::fromLatin1(line.weekend));
        EXPECT_EQ(Cell(row, "ötenkel"), QString::fromLatin1(line.overtime));
        EXPECT_EQ(Cell(row, "före skatt"), QString::fromLatin1(line.gross));
        EXPECT_EQ(Cell(row, "efter skatt"), QString::fromLatin1(line.net));
    }
};

void Shift(TSaldek& s, int day, int from, int to, int pause) {
    TsaldeklonRec& r = DayRec(s, 2018, 9, static_cast<std::uint32_t>(day));
    r.TimeFrom = static_cast<std::uint32_t>(from);
    r.TimeTo = static_cast<std::uint32_t>(to);
    r.Break = static_cast<std::uint32_t>(pause);
}

TEST_F(OverviewTest, FiguresOfShownSavedAndHeldPersons) {
    writeSlot(1, [](TSaldek& s) {
        s.Year = 2018;
        s.Month = 9;
        SetShortText(s.personnamn, "Bertil Berg");
        s.timlon = 140;
        s.obhelglon = 50;
        Shift(s, 3, 7 * H, 16 * H, H / 2);
        Shift(s, 8, 10 * H, 18 * H, 0);  // a Saturday
        DayRec(s, 2018, 9, 8).Obhelg = 8 * H;
        DayRec(s, 2018, 9, 4).Otenkel = 5400;
        s.taxproc = 25;
    });
    writeSlot(2, [](TSaldek& s) {
        s.Year = 2018;
        s.Month = 9;
        SetShortText(s.personnamn, "Cecilia Carlsson");
        s.timlon = 150;
        s.obnattlon = 40;
        Shift(s, 5, 22 * H, 30 * H, 0);  // a Wednesday night
        DayRec(s, 2018, 9, 5).Obvardnatt = 8 * H;
        // A day to look over: a break as long as the shift.
        Shift(s, 6, 8 * H, 9 * H, H);
    });
    Holder other(2);
    ASSERT_EQ(other.Line(), "held");

    TSaldekLonDlg& w = open();
    for (auto [box, rate] : {std::pair{w.LabeledEdit1, "150"}, std::pair{w.LabeledEdit2, "20"}}) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(rate));
    }
    // Monday 10 September, 18:00 to 19:30 of it weekday evening.
    typeInto(DayColumn::Start, 10, QStringLiteral("0800"));
    typeInto(DayColumn::End, 10, QStringLiteral("1930"));
    QTest::keyClick(grid()->editor(), Qt::Key_Tab);
    w.LabeledEdit15->setFocus();
    typeText(w.LabeledEdit15, QStringLiteral("Anna"));

    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_F8);
    QCoreApplication::processEvents();
    OverviewDialog* o = w.overview();
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->isVisible());
    ASSERT_EQ(o->table()->model()->rowCount(), 11);

    // On screen, unsaved: the window's figures and name. 11.5 h at 150 kr
    // and 1.5 h at 20 kr, less 30 % tax.
    ExpectLine(0, {"11.50", "1.50", "0.00", "0.00", "0.00", "1755.00", "1228.50"});
    EXPECT_EQ(Cell(0, "namn"), QStringLiteral("Anna"));
    EXPECT_TRUE(Cell(0, "anmärkning").contains(QStringLiteral("i fönstret")));
    EXPECT_EQ(Cell(0, "dagar"), QStringLiteral("1"));
    // 16.5 h at 140 kr and 8 h at 50 kr, less 25 %; the overtime is no pay.
    ExpectLine(1, {"16.50", "0.00", "0.00", "8.00", "1.50", "2710.00", "2032.50"});
    EXPECT_EQ(Cell(1, "namn"), QStringLiteral("Bertil Berg"));
    EXPECT_EQ(Cell(1, "dagar"), QStringLiteral("3"));
    // 8 h at 150 kr and 8 h of night at 40 kr, less 30 %.
    ExpectLine(2, {"8.00", "0.00", "8.00", "0.00", "0.00", "1520.00", "1064.00"});
    EXPECT_TRUE(Cell(2, "anmärkning").contains(QStringLiteral("låst av ett annat program")));
    EXPECT_TRUE(Cell(2, "anmärkning").contains(QStringLiteral("1 dag att se över")));
    EXPECT_EQ(Cell(3, "anmärkning"), QStringLiteral("ingen tid"));
    EXPECT_EQ(Cell(10, "namn"), QStringLiteral("Summa"));
    EXPECT_EQ(Cell(10, "timmar"), QStringLiteral("36.00"));

    // Nothing was taken or written: the holder still saves its person.
    EXPECT_EQ(other.Save("Cecilia C"), "saved");
    EXPECT_FALSE(QFile::exists(slotPath(0)));

    // The overview follows the window: a day typed, the holiday pay ticked.
    // Back to the window, as a click on it would bring it (the offscreen
    // platform activates no window on a click).
    QApplication::setActiveWindow(&w);
    ASSERT_EQ(QApplication::activeWindow(), &w);
    typeInto(DayColumn::Break, 10, QStringLiteral("0100"));
    QTest::keyClick(grid()->editor(), Qt::Key_Tab);
    QTest::mouseClick(w.CheckBox1, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The wage with holiday pay: 10.5 h at 150 kr times 1.1239536 is
    // 1770.22692 kr; the evening's 30 kr is not raised.
    ExpectLine(0, {"10.50", "1.50", "0.00", "0.00", "0.00", "1800.23", "1260.16"});
    // 2310 kr times 1.1239536 is 2596.332816 kr, and 400 kr beside it.
    ExpectLine(1, {"16.50", "0.00", "0.00", "8.00", "1.50", "2996.33", "2247.25"});

    // Return on Bertil's line shows Bertil, through the person spin: Anna
    // is saved first.
    o->activateWindow();
    o->table()->setFocus();
    QTest::keyClick(o->table(), Qt::Key_Home);
    QTest::keyClick(o->table(), Qt::Key_Down);
    QTest::keyClick(o->table(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.UpDown2->value(), 1);
    EXPECT_EQ(w.LabeledEdit15->text(), QStringLiteral("Bertil Berg"));
    ASSERT_TRUE(QFile::exists(slotPath(0)));
    EXPECT_EQ(ShortText(readSlot(0)->personnamn), "Anna");
    EXPECT_EQ(Cell(0, "namn"), QStringLiteral("Anna"));
    EXPECT_TRUE(Cell(1, "anmärkning").contains(QStringLiteral("i fönstret")));
}

// A line chosen while the overview shows December opens that person on
// December, not on the month the person was saved on; the overview stays on
// December. By Return and by a double-click.
TEST_F(OverviewTest, APersonOpensOnTheMonthTheOverviewShows) {
    writeSlot(0, [](TSaldek& s) {
        s.Year = 2018;
        s.Month = 12;
    });
    const struct Person {
        int slot;
        std::uint32_t savedYear, savedMonth;
        const char* name;
        bool byReturn;
    } persons[] = {{1, 2018, 1, "Bertil Berg", true}, {2, 2019, 6, "Cecilia Carlsson", false}};
    for (const Person& p : persons) {
        writeSlot(p.slot, [&p](TSaldek& s) {
            s.Year = p.savedYear;
            s.Month = p.savedMonth;
            SetShortText(s.personnamn, p.name);
            TsaldeklonRec& d = DayRec(s, 2018, 12, static_cast<std::uint32_t>(p.slot + 2));
            d.TimeFrom = 8 * H;
            d.TimeTo = 16 * H;
        });
    }
    TSaldekLonDlg& w = open();
    ASSERT_EQ(Saldek.Month, 12u);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_F8);
    QCoreApplication::processEvents();
    OverviewDialog* o = w.overview();
    ASSERT_NE(o, nullptr);
    for (const Person& p : persons) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(Cell(p.slot, "timmar"), QStringLiteral("8.00"));
        if (p.byReturn) {
            o->activateWindow();
            o->table()->setFocus();
            o->table()->setCurrentIndex(o->table()->model()->index(p.slot - 1, 0));
            QTest::keyClick(o->table(), Qt::Key_Down);
            QTest::keyClick(o->table(), Qt::Key_Return);
            QCoreApplication::processEvents();
        } else {
            doubleClick(p.slot);
        }
        EXPECT_EQ(w.UpDown2->value(), p.slot);
        EXPECT_EQ(w.LabeledEdit15->text(), QString::fromLatin1(p.name));
        EXPECT_EQ(Saldek.Year, 2018u);
        EXPECT_EQ(Saldek.Month, 12u);
        EXPECT_EQ(w.UpDown1->value(), 2018);
        EXPECT_EQ(w.ComboBox1->currentIndex(), 11);
        EXPECT_EQ(grid()->Cells(DayColumn::Start, p.slot + 2), QStringLiteral("08:00"));
        // The overview is still on December, with the person on screen.
        EXPECT_EQ(Cell(p.slot, "timmar"), QStringLiteral("8.00"));
        EXPECT_TRUE(Cell(p.slot, "anmärkning").contains(QStringLiteral("i fönstret")));
    }
}

TEST_F(OverviewTest, DoubleClickShowsThePersonAndTheTotalsLineShowsNone) {
    writeSlot(3, [](TSaldek& s) {
        s.Year = 2018;
        s.Month = 9;
        SetShortText(s.personnamn, "David Dahl");
    });
    TSaldekLonDlg& w = open();
    w.showOverview();
    QCoreApplication::processEvents();
    doubleClick(10);  // "Summa"
    EXPECT_EQ(w.UpDown2->value(), 0);
    doubleClick(3);
    EXPECT_EQ(w.UpDown2->value(), 3);
    EXPECT_EQ(w.LabeledEdit15->text(), QStringLiteral("David Dahl"));
}

// Persons under kommunal-ab, the one on screen and a saved one: their lines
// have the rule set's categories and pay, as "summera" shows the one and the
// exports give the other.
TEST_F(OverviewTest, EachLineIsReckonedByThePersonsOwnRuleSet) {
    writeSlot(1, [](TSaldek& s) {
        s.Year = 2018;
        s.Month = 9;
        SetShortText(s.personnamn, "Bertil Berg");
        Shift(s, 7, 17 * H, 23 * H + 30 * 60, 0);  // a Friday evening
    });
    PersonSettings kommunal;
    kommunal.SetRuleSetFrom(2018, 1, "kommunal-ab");
    const QByteArray settingsBytes = QByteArray::fromStdString(PersonSettingsBytes(kommunal));
    for (int slot : {0, 1}) {
        QFile file(folder + QString::fromStdString(PersonSettingsFileName(slot)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(settingsBytes), settingsBytes.size());
    }
    TSaldekLonDlg& w = open();
    ASSERT_EQ(w.CategoryRows().size(), 6u);
    typeInto(DayColumn::Start, 7, QStringLiteral("1700"));
    typeInto(DayColumn::End, 7, QStringLiteral("2330"));
    QTest::keyClick(grid()->editor(), Qt::Key_Tab);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_F8);
    QCoreApplication::processEvents();
    ASSERT_NE(w.overview(), nullptr);

    // On screen: the window's own figures.
    EXPECT_EQ(Cell(0, "B"), w.CategoryRows()[2].hours->text());
    EXPECT_EQ(Cell(0, "B"), QStringLiteral("3.00"));
    EXPECT_EQ(Cell(0, "Bnatt"), QStringLiteral("1.50"));
    EXPECT_EQ(Cell(0, "efter skatt"), w.LabeledEdit13->text());
    EXPECT_EQ(Cell(0, "ob vardag"), QString());
    // Saved: what an export of the person gives.
    std::vector<ExportPerson> saved;
    QString error;
    ASSERT_TRUE(LoadSavedPersons(w.Store().Folder(), {1}, saved, &error)) << error.toStdString();
    const std::vector<PersonMonth> months = SummarizePersons(saved, 2018, 9, false, false);
    ASSERT_EQ(months.size(), 1u);
    ASSERT_EQ(months[0].month.ruleSetId, "kommunal-ab");
    EXPECT_EQ(Cell(1, "Bnatt"), QStringLiteral("1.50"));
    EXPECT_EQ(Cell(1, "före skatt"), QString::fromStdString(KronorStr(*months[0].month.gross)));
    EXPECT_EQ(Cell(1, "efter skatt"), QString::fromStdString(KronorStr(*months[0].month.net)));
    EXPECT_TRUE(Cell(1, "anmärkning").contains(QStringLiteral("avtal kommunal-ab")));
    EXPECT_EQ(Cell(10, "B"), QStringLiteral("6.00"));
}

}  // namespace
