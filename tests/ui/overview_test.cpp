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

    // What a person's line shows, worked out by hand beside each call.
    struct Line {
        const char *hours, *evening, *weekend, *overtime, *gross, *net;
    };
    void ExpectLine(int row, const Line& expected) const {
        SCOPED_TRACE("line " + std::to_string(row));
        EXPECT_EQ(Cell(row, "timmar"), QString::fromUtf8(expected.hours));
        EXPECT_EQ(Cell(row, "ob vardag"), QString::fromUtf8(expected.evening));
        EXPECT_EQ(Cell(row, "ob helg"), QString::fromUtf8(expected.weekend));
        EXPECT_EQ(Cell(row, "ötenkel"), QString::fromUtf8(expected.overtime));
        EXPECT_EQ(Cell(row, "före skatt"), QString::fromUtf8(expected.gross));
        EXPECT_EQ(Cell(row, "efter skatt"), QString::fromUtf8(expected.net));
    }
};

void Shift(TSaldek& s, int day, int from, int to, int pause) {
    TsaldeklonRec& r = DayRec(s, 2018, 9, static_cast<std::uint32_t>(day));
    r.TimeFrom = static_cast<std::uint32_t>(from);
    r.TimeTo = static_cast<std::uint32_t>(to);
    r.Break = static_cast<std::uint32_t>(pause);
}

TEST_F(OverviewTest, FiguresAreTheSummarysForShownSavedAndHeldPersons) {
    writeSlot(1, [](TSaldek& s) {
        s.Year = 2018;
        s.Month = 9;
        SetShortText(s.personnamn, "Bertil Berg");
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
        Shift(s, 5, 22 * H, 30 * H, 0);
        // A day to look over: a break as long as the shift.
        Shift(s, 6, 8 * H, 9 * H, H);
    });
    Holder other(2);
    ASSERT_EQ(other.Line(), "held");

    TSaldekLonDlg& w = open();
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

    // On screen, unsaved: the window's figures and name. Monday 08:00 to
    // 19:30 at the new person's rates: 11.5 h x 135.23 + 1.5 h x 19.40 =
    // 1584.245 before tax, 1108.9715 after 30 %.
    ExpectLine(0, {"11.50", "1.50", "0.00", "0.00", "1584.25", "1108.97"});
    EXPECT_EQ(Cell(0, "namn"), QStringLiteral("Anna"));
    EXPECT_TRUE(Cell(0, "anmärkning").contains(QStringLiteral("i fönstret")));
    EXPECT_EQ(Cell(0, "dagar"), QStringLiteral("1"));
    // Bertil: 8.5 + 8 hours and the Saturday's 8 h at 48.30, 2617.695
    // before tax and 1963.2713 after his 25 %.
    ExpectLine(1, {"16.50", "0.00", "8.00", "1.50", "2617.70", "1963.27"});
    EXPECT_EQ(Cell(1, "namn"), QStringLiteral("Bertil Berg"));
    EXPECT_EQ(Cell(1, "dagar"), QStringLiteral("3"));
    // Cecilia: a night shift of 8 h whose fields were never split, 1081.84.
    ExpectLine(2, {"8.00", "0.00", "0.00", "0.00", "1081.84", "757.29"});
    EXPECT_TRUE(Cell(2, "anmärkning").contains(QStringLiteral("låst av ett annat program")));
    EXPECT_TRUE(Cell(2, "anmärkning").contains(QStringLiteral("1 dag att se över")));
    EXPECT_EQ(Cell(3, "anmärkning"), QStringLiteral("ingen tid"));
    EXPECT_EQ(Cell(10, "namn"), QStringLiteral("Summa"));
    EXPECT_EQ(Cell(10, "timmar"), QStringLiteral("36.00"));
    EXPECT_EQ(Cell(10, "ob helg"), QStringLiteral("8.00"));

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
    // 10.5 h x 135.23 x 1.1239536 + 29.10 = 1625.0186; Bertil's
    // 2231.295 x 1.1239536 + 386.40 = 2894.2720.
    ExpectLine(0, {"10.50", "1.50", "0.00", "0.00", "1625.02", "1137.51"});
    EXPECT_TRUE(w.shownTerms().holidayPay);
    ExpectLine(1, {"16.50", "0.00", "8.00", "1.50", "2894.27", "2170.70"});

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

TEST_F(OverviewTest, DoubleClickShowsThePersonAndTheTotalsLineShowsNone) {
    writeSlot(3, [](TSaldek& s) {
        s.Year = 2018;
        s.Month = 9;
        SetShortText(s.personnamn, "David Dahl");
    });
    TSaldekLonDlg& w = open();
    w.showOverview();
    QCoreApplication::processEvents();
    QTableView* table = w.overview()->table();
    const auto doubleClick = [table](int row) {
        // A double-click as the mouse gives it: press, release, then the
        // second press with its double-click.
        const QPoint at = table->visualRect(table->model()->index(row, 1)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    };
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
