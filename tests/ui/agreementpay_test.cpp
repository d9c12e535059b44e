// What a rule set's month is paid, typed into the window as a clerk does:
// the level of its dated rates in each month, named and paid alike by the
// window, Översikt, the time report, the CSV files and the workbook; and
// holiday pay by the rule set's own percent, or the law's where it states
// none. The figures are worked out by hand in the comments.

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <map>
#include <vector>

#include "exports.h"
#include "filereaders.h"
#include "overviewdialog.h"
#include "recordingcanvas.h"
#include "report.h"
#include "windowfixture.h"

namespace {

using namespace readback;

class AgreementPay : public WindowTest {
public:
    void SetUp() override {
        WindowTest::SetUp();
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) savedConfig = old;
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    }
    void TearDown() override {
        WindowTest::TearDown();
        if (savedConfig) {
            qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(*savedConfig));
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }

    void typeIntoBox(LabeledEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        typeText(box, text);
    }

    // Chooses a rule set in the box with the arrow keys, from the shown month on.
    void chooseRuleSet(const QString& id) {
        QComboBox* box = window->avtalBox;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentData().toString() != id; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QCoreApplication::processEvents();
        ASSERT_EQ(box->currentData().toString(), id);
    }

    // Types a shift into a day's start and end cells.
    void typeShift(int day, const char* start, const char* end) {
        typeInto(DayColumn::Start, day, QString::fromLatin1(start));
        typeInto(DayColumn::End, day, QString::fromLatin1(end));
        grid()->finishEditing();
    }

    // Cells of Översikt's line of the person on screen, opened with F8 and
    // closed with Escape, the window active again as after a click on it.
    std::map<QString, QString> overviewCells(const QStringList& headings) {
        std::map<QString, QString> cells;
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_F8);
        QCoreApplication::processEvents();
        OverviewDialog* overview = window->overview();
        if (!overview || !overview->isVisible()) {
            ADD_FAILURE() << "Översikt did not open";
            return cells;
        }
        const QAbstractItemModel* m = overview->table()->model();
        for (const QString& heading : headings) {
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == heading)
                    cells[heading] = m->data(m->index(0, c)).toString();
            EXPECT_TRUE(cells.count(heading)) << "no column " << heading.toStdString();
        }
        QTest::keyClick(overview, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(overview->isVisible());
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return cells;
    }

    // The month's report as the window prints it: row 2's text in T 11 and
    // the sum line's text in a table column, on a 3300 x 2550 page.
    std::pair<std::string, std::string> report(int sumColumn) const {
        RecordingCanvas page;
        EXPECT_TRUE(SaldekLonPrintX(Saldek, ReadClockDate(), page, window->ShownRules()));
        const auto text = [&page](int row, int column) {
            for (const PlacedText& t : page.Texts())
                if (t.x == 126 + column * 122 + 8 && t.y == (row - 1) * 55 + 10) return t.text;
            return std::string();
        };
        return {text(2, 11), text(36, sumColumn)};
    }

    // The saved persons' month written as `format` with the holiday pay as
    // chosen.
    QString exportFile(ExportFormat format, int year, int month, bool holidayPay,
                       const QString& name) const {
        std::vector<ExportPerson> persons;
        QString error;
        EXPECT_TRUE(LoadSavedPersons(window->Store().Folder(), {0}, persons, &error))
            << error.toStdString();
        const QString path = home.filePath(name);
        EXPECT_TRUE(ExportMonth(window->Store().Folder(), format, persons, false,
                                static_cast<std::uint32_t>(year), static_cast<std::uint32_t>(month),
                                holidayPay, path, &error))
            << error.toStdString();
        return path;
    }

    // The rows of a CSV file the program wrote, without its byte-order mark.
    static std::vector<Row> csvRows(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return ReadCsv(QString::fromUtf8(file.readAll().mid(3)));
    }
    static QString field(const std::vector<Row>& rows, std::size_t row, const QString& heading) {
        const qsizetype at = rows.empty() ? -1 : rows[0].indexOf(heading);
        EXPECT_GE(at, 0) << heading.toStdString();
        return at < 0 || row >= rows.size() ? QString() : rows[row][at];
    }

    std::optional<std::string> savedConfig;
};

// The same evening hours in three months under kommunal-ab, chosen from
// March 2024 on: a Tuesday 18:00-22:00 and a Wednesday 19:30-21:00 give
// 5 h 30 min of work, 825.00 at 150.00, and D (Monday to Thursday 19-22)
// 3 h + 1 h 30 = 4 h 30, a whole half hour, paid at the month's level.
struct LevelMonth {
    int year, month;
    int tuesday, wednesday;
    const char* level;  // the first day of the level, as every output names it
    const char* rate;   // D per hour
    const char* d;      // 4.5 h of D
    const char *gross, *net;
};
const LevelMonth LevelMonths[] = {
    // Before the first level, 2024-04, and paid at it: 4.5 x 24.80.
    {2024, 3, 5, 6, "2024-04-01 (äldre saknas)", "24.80", "111.60", "936.60", "655.62"},
    // 4.5 x 25.60 = 115.20; 940.20 x 0.70 = 658.14
    {2026, 3, 3, 4, "2025-04-01", "25.60", "115.20", "940.20", "658.14"},
    // 4.5 x 26.40 = 118.80; 943.80 x 0.70 = 660.66
    {2026, 12, 1, 2, "2026-04-01", "26.40", "118.80", "943.80", "660.66"},
};

TEST_F(AgreementPay, EachMonthIsPaidAndNamedAtItsRateLevel) {
    TSaldekLonDlg::Today = [] { return QDate(2024, 3, 10); };
    TSaldekLonDlg& w = open();
    typeIntoBox(w.LabeledEdit15, QStringLiteral("Anna Andersson"));
    typeIntoBox(w.LabeledEdit14, QStringLiteral("811218-9876"));
    typeIntoBox(w.LabeledEdit1, QStringLiteral("150.00"));
    chooseRuleSet(QStringLiteral("kommunal-ab"));
    if (HasFatalFailure()) return;

    for (const LevelMonth& m : LevelMonths) {
        const std::string when = std::to_string(m.year) + '-' + std::to_string(m.month);
        SCOPED_TRACE(when);
        if (static_cast<int>(Saldek.Year) != m.year)
            stepSpin(w.UpDown1, m.year - w.UpDown1->value());
        if (static_cast<int>(Saldek.Month) != m.month) chooseMonth(m.month);
        ASSERT_EQ(Saldek.Year, static_cast<std::uint32_t>(m.year));
        ASSERT_EQ(Saldek.Month, static_cast<std::uint32_t>(m.month));
        ASSERT_EQ(w.avtalBox->currentData().toString(), QStringLiteral("kommunal-ab"));
        typeShift(m.tuesday, "1800", "2200");
        typeShift(m.wednesday, "1930", "2100");

        const QString level = QString::fromUtf8(m.level);
        // The window: D's rate, hours and amount, the net; the level in the
        // tip of the label beside the rule set.
        ASSERT_FALSE(w.CategoryRows().empty());
        const auto& d = w.CategoryRows()[0];
        EXPECT_EQ(d.rate->text(), QString::fromUtf8(m.rate));
        EXPECT_EQ(d.hours->text(), QStringLiteral("4.50"));
        EXPECT_EQ(d.amount->text(), QString::fromUtf8(m.d));
        EXPECT_EQ(w.LabeledEdit5->text(), QStringLiteral("5.50"));
        EXPECT_EQ(w.LabeledEdit9->text(), QStringLiteral("825.00"));
        EXPECT_EQ(w.LabeledEdit13->text(), QString::fromUtf8(m.net));
        EXPECT_EQ(w.avtalFrom->text(), QStringLiteral("från 2024-03"));
        QString tip = QStringLiteral("Avtalet gäller från 2024-03.\nSatser från ") + level + u'.';
        if (m.year == 2024)
            tip +=
                QStringLiteral("\nMånaden ligger före avtalets första satser och räknas med dem.");
        EXPECT_EQ(w.avtalFrom->toolTip(), tip);
        EXPECT_TRUE(w.avtalBox->toolTip().endsWith(QStringLiteral("Satser från ") + level))
            << w.avtalBox->toolTip().toStdString();

        auto overview = overviewCells({QStringLiteral("D"), QStringLiteral("före skatt")});
        EXPECT_EQ(overview[QStringLiteral("D")], QStringLiteral("4.50"));
        EXPECT_EQ(overview[QStringLiteral("före skatt")], QString::fromUtf8(m.gross));

        // The report: the rule set, then its level; D's sum in T 6.
        const auto [named, dSum] = report(6);
        EXPECT_EQ(named.rfind("avtal: Kommunal, AB/HÖK", 0), 0u) << named;
        const std::string levelText = ", satser från " + std::string(m.level);
        EXPECT_TRUE(named.size() > levelText.size() &&
                    named.compare(named.size() - levelText.size(), levelText.size(), levelText) ==
                        0)
            << named;
        EXPECT_EQ(dSum, "4.50");

        click(w.BitBtn1);
        ASSERT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();

        // The CSV day rows: the level beside the rule set on each day.
        const std::vector<Row> days = csvRows(
            exportFile(ExportFormat::Csv, m.year, m.month, false, QStringLiteral("dagar.csv")));
        ASSERT_EQ(days.size(), 3u);
        for (std::size_t r : {1u, 2u}) {
            EXPECT_EQ(field(days, r, QStringLiteral("avtal")), QStringLiteral("kommunal-ab"));
            EXPECT_EQ(field(days, r, QStringLiteral("satser från")), level);
        }
        EXPECT_EQ(field(days, 1, QStringLiteral("D")), QStringLiteral("3,00"));
        EXPECT_EQ(field(days, 2, QStringLiteral("D")), QStringLiteral("1,50"));

        // The CSV sums.
        const std::vector<Row> sums = csvRows(exportFile(ExportFormat::CsvSums, m.year, m.month,
                                                         false, QStringLiteral("summor.csv")));
        ASSERT_EQ(sums.size(), 2u);
        EXPECT_EQ(field(sums, 1, QStringLiteral("satser från")), level);
        EXPECT_EQ(field(sums, 1, QStringLiteral("D timmar")), QStringLiteral("4,50"));
        EXPECT_EQ(field(sums, 1, QStringLiteral("D kr")),
                  QString::fromUtf8(m.d).replace(u'.', u','));
        EXPECT_EQ(field(sums, 1, QStringLiteral("före skatt")),
                  QString::fromUtf8(m.gross).replace(u'.', u','));

        // The workbook: D's amount on the person's sheet, the gross on both.
        const std::vector<Sheet> sheets = ReadWorkbook(
            exportFile(ExportFormat::Xlsx, m.year, m.month, false, QStringLiteral("timmar.xlsx")));
        ASSERT_EQ(sheets.size(), 2u);
        const auto labelled = [](const Sheet& s, const QString& label) {
            for (int r = 1; r < 60; ++r)
                if (s.cells.value(QStringLiteral("A%1").arg(r)).text == label)
                    return s.cells.value(QStringLiteral("B%1").arg(r)).number;
            ADD_FAILURE() << "no line " << label.toStdString();
            return 0.0;
        };
        EXPECT_NEAR(labelled(sheets[1], QStringLiteral("D")), QString::fromUtf8(m.d).toDouble(),
                    1e-9);
        EXPECT_NEAR(labelled(sheets[1], QStringLiteral("före skatt")),
                    QString::fromUtf8(m.gross).toDouble(), 1e-9);
        double overviewGross = 0;
        for (char c = 'A'; c <= 'Z'; ++c)
            if (sheets[0].cells.value(QString(QChar(c)) + u'1').text == u"före skatt")
                overviewGross = sheets[0].cells.value(QString(QChar(c)) + u'2').number;
        EXPECT_NEAR(overviewGross, QString::fromUtf8(m.gross).toDouble(), 1e-9);
    }
}

// Holiday pay with the box ticked, by the rule set of the month: a Tuesday,
// 1 December 2026, 16:00-22:00 without a break, 6 h at 150.00 = 900.00.
struct HolidayCase {
    const char* id;
    const char* caption;
    const char* tip;          // a part of the box's tip; empty for none
    const char *gross, *net;  // with holiday pay, tax 30 %
};
const HolidayCase HolidayCases[] = {
    // The person's own ob vardag 19.40 for 18-22: 4 h = 77.60; the wage
    // raised by 1.1239536: 1011.55824; gross 1089.15824, net 762.41077.
    {"grund", "inkl. semesterlön 12%", "", "1089.16", "762.41"},
    // ob from 20:00, 2 h x 27.59 = 55.18; 12.72 % of 955.18 is 121.498896;
    // gross 1076.678896, net 753.675227.
    {"hrf", "inkl. semesterlön 12,72%", "12,72 % av timlönen, ob-tilläggen", "1076.68", "753.68"},
    // D 19-22, 3 h x 26.40 = 79.20; 12 % of the wage alone is 108.00;
    // gross 1087.20, net 761.04.
    {"kommunal-ab", "inkl. semesterlön 12%", "ob-tilläggen räknas inte med", "1087.20", "761.04"},
    // ob50 18:15-20:00, 1 h 45 x 75.00 = 131.25; ob70 20-22, 2 h x 105.00
    // = 210.00; 13 % of 1241.25 is 161.3625; gross 1402.6125, net 981.82875.
    {"handels", "inkl. semesterlön 13%", "13 % av timlönen, ob-tilläggen", "1402.61", "981.83"},
    // The user's file below states none: kv 18-22, 4 h x 20.00 = 80.00; the
    // law's 12 % of 980.00 is 117.60; gross 1097.60, net 768.32.
    {"kvall", "inkl. semesterlön 12%", "semesterlagens procentregel", "1097.60", "768.32"},
};

void PrintTo(const HolidayCase& c, std::ostream* os) {
    *os << c.id;
}

class HolidayPayByRuleSet : public AgreementPay,
                            public ::testing::WithParamInterface<HolidayCase> {};

TEST_P(HolidayPayByRuleSet, BoxSaysThePercentAndTheSumsFollowIt) {
    const HolidayCase& c = GetParam();
    // A rule set of the user's own that states no holiday pay.
    const QString folder = home.filePath(QStringLiteral("config/saldeklon/avtal"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile own(folder + QStringLiteral("/kvall.json"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(R"({"format": 1, "id": "kvall", "namn": "Kvällsavtal",
        "källa": {"avtal": "Lokalt avtal", "utgivare": "Klubben"},
        "beskrivning": "Kvällar.",
        "kategorier": [{"kod": "kv", "rubrik": "ob kväll", "kronor": 20.00, "rang": 1,
            "paxml": "OB1", "fönster": [{"dagar": ["vardag"], "från": "18:00", "till": "22:00"}]}]})");
    own.close();

    TSaldekLonDlg::Today = [] { return QDate(2026, 12, 10); };
    TSaldekLonDlg& w = open();
    typeIntoBox(w.LabeledEdit14, QStringLiteral("811218-9876"));
    typeIntoBox(w.LabeledEdit1, QStringLiteral("150.00"));
    chooseRuleSet(QString::fromUtf8(c.id));
    if (HasFatalFailure()) return;
    typeShift(1, "1600", "2200");

    EXPECT_EQ(w.CheckBox1->text(), QString::fromUtf8(c.caption));
    if (*c.tip) {
        EXPECT_TRUE(w.CheckBox1->toolTip().contains(QString::fromUtf8(c.tip)))
            << w.CheckBox1->toolTip().toStdString();
    } else {
        EXPECT_EQ(w.CheckBox1->toolTip(), QString());
    }
    // The caption is shown whole, and stops short of the button beside it.
    EXPECT_GE(w.CheckBox1->width(), w.CheckBox1->sizeHint().width());
    EXPECT_LT(w.CheckBox1->geometry().right(), w.BitBtn5->geometry().left());

    QTest::mouseClick(w.CheckBox1, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.CheckBox1->isChecked());
    EXPECT_EQ(w.LabeledEdit9->text(), QStringLiteral("900.00"));
    EXPECT_EQ(w.LabeledEdit13->text(), QString::fromUtf8(c.net));
    EXPECT_EQ(overviewCells({QStringLiteral("före skatt")})[QStringLiteral("före skatt")],
              QString::fromUtf8(c.gross));

    click(w.BitBtn1);
    ASSERT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    const std::vector<Row> sums =
        csvRows(exportFile(ExportFormat::CsvSums, 2026, 12, true, QStringLiteral("summor.csv")));
    ASSERT_EQ(sums.size(), 2u);
    EXPECT_EQ(field(sums, 1, QStringLiteral("före skatt")),
              QString::fromUtf8(c.gross).replace(u'.', u','));
    EXPECT_EQ(field(sums, 1, QStringLiteral("månadslön efter skatt")),
              QString::fromUtf8(c.net).replace(u'.', u','));
}

INSTANTIATE_TEST_SUITE_P(RuleSets, HolidayPayByRuleSet, ::testing::ValuesIn(HolidayCases),
                         [](const ::testing::TestParamInfo<HolidayCase>& info) {
                             std::string name = info.param.id;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
