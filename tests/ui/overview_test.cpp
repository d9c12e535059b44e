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

    // The line of a person as the summary gives it.
    void ExpectLine(int row, const TPerson& s, const PayTerms& terms) const {
        SCOPED_TRACE("line " + std::to_string(row));
        const MonthSummary m = *SummarizeMonth(s, 2018, 9, terms);
        EXPECT_EQ(Cell(row, "timmar"), QString::fromStdString(EHoursStr(m.hours.net, 0)));
        EXPECT_EQ(Cell(row, "ob vardag"),
                  QString::fromStdString(EHoursStr(m.hours.supplement[0], 0)));
        EXPECT_EQ(Cell(row, "ob helg"),
                  QString::fromStdString(EHoursStr(m.hours.supplement[2], 0)));
        EXPECT_EQ(Cell(row, "ötenkel"), QString::fromStdString(EHoursStr(m.hours.overtime[0], 0)));
        EXPECT_EQ(Cell(row, "före skatt"), QString::fromStdString(KronorStr(*m.pay.gross)));
        EXPECT_EQ(Cell(row, "efter skatt"), QString::fromStdString(KronorStr(*m.pay.net)));
    }
};

// A saved record as the person the summaries take.
std::unique_ptr<TPerson> AsPerson(const TSaldek& saved) {
    auto p = std::make_unique<TPerson>();
    static_cast<TSaldek&>(*p) = saved;
    return p;
}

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

    // On screen, unsaved: the window's figures and name.
    ExpectLine(0, Saldek, w.shownTerms());
    EXPECT_EQ(Cell(0, "namn"), QStringLiteral("Anna"));
    EXPECT_TRUE(Cell(0, "anmärkning").contains(QStringLiteral("i fönstret")));
    EXPECT_EQ(Cell(0, "dagar"), QStringLiteral("1"));
    const auto s1 = AsPerson(*readSlot(1)), s2 = AsPerson(*readSlot(2));
    ExpectLine(1, *s1, PayTermsOf(*s1, false));
    EXPECT_EQ(Cell(1, "namn"), QStringLiteral("Bertil Berg"));
    EXPECT_EQ(Cell(1, "dagar"), QStringLiteral("3"));
    ExpectLine(2, *s2, PayTermsOf(*s2, false));
    EXPECT_TRUE(Cell(2, "anmärkning").contains(QStringLiteral("låst av ett annat program")));
    EXPECT_TRUE(Cell(2, "anmärkning").contains(QStringLiteral("1 dag att se över")));
    EXPECT_EQ(Cell(3, "anmärkning"), QStringLiteral("ingen tid"));
    EXPECT_EQ(Cell(10, "namn"), QStringLiteral("Summa"));
    const std::int64_t net = SummarizeMonth(Saldek, 2018, 9, w.shownTerms())->hours.net +
                             SumMonth(*s1, 2018, 9)->net + SumMonth(*s2, 2018, 9)->net;
    EXPECT_EQ(Cell(10, "timmar"), QString::fromStdString(EHoursStr(net, 0)));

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
    ExpectLine(0, Saldek, w.shownTerms());
    EXPECT_TRUE(w.shownTerms().holidayPay);
    ExpectLine(1, *s1, PayTermsOf(*s1, true));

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
