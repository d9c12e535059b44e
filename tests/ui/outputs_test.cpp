// One person's month typed into the window, under the built-in rules and
// under each preset rule set, and every output that shows it: the window's
// sums, Översikt, the time report, the CSV day rows and sums, PAXml and the
// workbook's person and overview sheets. All of them must give the same
// hours per category, amounts, gross and net; the figures expected here are
// worked out by hand in the tables below.

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <array>
#include <map>
#include <vector>

#include "exports.h"
#include "filereaders.h"
#include "overviewdialog.h"
#include "recordingcanvas.h"
#include "report.h"
#include "windowfixture.h"

// Texts as text in the failure messages.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using namespace readback;

// The six days worked in December 2025, as a clerk types them. The month
// holds 38 h 20 min of work: 7 h 20 + 6 + 7 + 6 + 4 + 8.
struct Shift {
    int day;
    const char *start, *end, *pause;
};
constexpr Shift Shifts[] = {
    {2, "1600", "2350", "0030"},  // Tuesday evening and night
    {5, "1800", "2400", ""},      // Friday evening
    {6, "1000", "1800", "0100"},  // Saturday
    {11, "0100", "0700", ""},     // Thursday, early morning
    {23, "2000", "2400", ""},     // Tuesday, the day before Christmas Eve
    {24, "0800", "1600", ""},     // Christmas Eve, a Wednesday
};
constexpr std::size_t DayCount = std::size(Shifts);

// One category as every output should show it.
struct Expected {
    const char* form;                   // its heading on the report
    const char* column;                 // its heading among a file's day rows
    const char* sums;                   // its name in the sums, Översikt and the sheets
    const char* paxml;                  // its time code
    std::array<int, DayCount> minutes;  // on each day of Shifts
    int paid;                           // the month's minutes as paid
    const char* amount;                 // kronor
};

struct Preset {
    const char* id;
    std::vector<Expected> categories;
    const char *gross, *net;  // with tax at 30 %
};

// The wage is 38 h 20 min at 150.00: 5750.00 under every rule set. Each
// preset's categories, day by day, from the windows its file describes:
const Preset Presets[] = {
    // The record's own fields at the person's rates 20, 40, 50 and 100:
    // evening 18-22 and night from 22 on Tuesday; weekend from 18:00 on
    // Friday and the whole Saturday less its break; major holiday from
    // 18:00 the day before Christmas Eve and the whole of it. 4 h x 20 +
    // 1 h 50 x 40 (73.3333) + 13 h x 50 + 12 h x 100 = 2003.3333, so the
    // gross is 7753.3333 and the net 5427.3333.
    {"grund",
     {
         {"vard", "obvard", "ob vardag", "OB1", {240, 0, 0, 0, 0, 0}, 240, "80.00"},
         {"vardnatt", "obvardnatt", "ob natt", "OB2", {110, 0, 0, 0, 0, 0}, 110, "73.33"},
         {"helg", "obhelg", "ob helg", "OB3", {0, 360, 420, 0, 0, 0}, 780, "650.00"},
         {"storh", "obstorhelg", "ob storhelg", "OB4", {0, 0, 0, 0, 240, 480}, 720, "1200.00"},
     },
     "7753.33",
     "5427.33"},
    // D 19-22 Monday to Thursday; C the nights begun Monday to Thursday
    // (Wednesday's night holds Thursday's 01-06); B from Friday 19:00; Bnatt
    // inside it from 22:00 on Friday; A from 18:00 the day before Christmas
    // Eve, Anatt inside it from 22:00. A minute goes to the highest rank.
    // The break lies in the middle of the shift and earns nothing: on the
    // 2nd 19:40-20:10, which takes 30 min of D; on the 6th 13:30-14:30, an
    // hour of B. Each month total is rounded up to the half hour: C's 6 h 50
    // is paid as 7 h. December 2025 is paid at the levels from 2025-04:
    // 2.5 h x 25.60 + 7 h x 56.70 + 10 h x 66.10 + 2 h x 76.00
    // + 10 h x 126.90 + 2 h x 152.30 = 64.00 + 396.90 + 661.00 + 152.00
    // + 1269.00 + 304.60 = 2847.50. Anatt, the sixth category, has the
    // code the preset gives it.
    {"kommunal-ab",
     {
         {"D", "D", "D", "OB1", {150, 0, 0, 0, 0, 0}, 150, "64.00"},
         {"C", "C", "C", "OB2", {110, 0, 0, 300, 0, 0}, 420, "396.90"},
         {"B", "B", "B", "OB3", {0, 180, 420, 0, 0, 0}, 600, "661.00"},
         {"Bnatt", "Bnatt", "Bnatt", "OB4", {0, 120, 0, 0, 0, 0}, 120, "152.00"},
         {"A", "A", "A", "OB5", {0, 0, 0, 0, 120, 480}, 600, "1269.00"},
         {"Anatt", "Anatt", "Anatt", "SKI", {0, 0, 0, 0, 120, 0}, 120, "304.60"},
     },
     "8597.50",
     "6018.25"},
    // Percents of the hourly wage: ob50 18:15-20 and ob70 20-24 on
    // weekdays (75.00 and 105.00 an hour), ob100 from 12:00 on Saturday and
    // Christmas Eve (150.00). The breaks in the middle of the shifts earn
    // nothing: 19:40-20:10 on the 2nd takes 20 min of ob50 and 10 of ob70,
    // 13:30-14:30 on the 6th an hour of ob100. 3 h 10 x 75 (237.50)
    // + 11 h 40 x 105 (1225.00) + 9 h x 150 (1350.00) = 2812.50.
    {"handels",
     {
         {"ob50", "ob50", "ob50", "OB1", {85, 105, 0, 0, 0, 0}, 190, "237.50"},
         {"ob70", "ob70", "ob70", "OB2", {220, 240, 0, 0, 240, 0}, 700, "1225.00"},
         {"ob100", "ob100", "ob100", "OB3", {0, 0, 300, 0, 0, 240}, 540, "1350.00"},
     },
     "8562.50",
     "5993.75"},
    // ob from 20:00 on weekdays into the next morning and from 16:00 on
    // Saturday; natt 01-06 every night on top. The 2nd's break, 19:40-20:10,
    // takes 10 min of ob. The rule set has no level between 2024-04 and
    // 2026-04, so December 2025 is paid at 2024-04's: 18 h 40 x 25.91 is
    // 483.6467, 5 h x 22.83 is 114.15: gross 6347.7967, net 4443.4577.
    {"hrf",
     {
         {"ob", "ob", "ob", "OB1", {220, 240, 120, 300, 240, 0}, 1120, "483.65"},
         {"natt", "natt", "natt", "OB2", {0, 0, 0, 300, 0, 0}, 300, "114.15"},
     },
     "6347.80",
     "4443.46"},
};

void PrintTo(const Preset& preset, std::ostream* os) {
    *os << preset.id;
}

// Minutes as hours with two decimals: "1.83", or "01.83" as a day line of
// the report pads it; `comma` for the CSV files.
QString HoursOf(int minutes, bool padded = false, bool comma = false) {
    QString text = QStringLiteral("%1.%2")
                       .arg(minutes / 60, padded ? 2 : 1, 10, QLatin1Char('0'))
                       .arg((minutes % 60 * 100 + 30) / 60, 2, 10, QLatin1Char('0'));
    if (comma) text.replace(u'.', u',');
    return text;
}

QString Comma(const char* amount) {
    return QString::fromUtf8(amount).replace(u'.', u',');
}

QString Date(int day) {
    return QStringLiteral("2025-12-%1").arg(day, 2, 10, QLatin1Char('0'));
}

class OutputsAgree : public WindowTest, public ::testing::WithParamInterface<Preset> {
public:
    void SetUp() override {
        WindowTest::SetUp();
        TSaldekLonDlg::Today = [] { return QDate(2025, 12, 15); };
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

    // The month typed in, the rule set chosen with the keyboard, and saved.
    void typeTheMonth(const Preset& preset) {
        TSaldekLonDlg& w = *window;
        typeIntoBox(w.LabeledEdit15, QStringLiteral("Anna Andersson"));
        typeIntoBox(w.LabeledEdit14, QStringLiteral("811218-9876"));
        typeIntoBox(w.LabeledEdit1, QStringLiteral("150.00"));
        typeIntoBox(w.LabeledEdit2, QStringLiteral("20.00"));
        typeIntoBox(w.LabeledEdit3, QStringLiteral("40.00"));
        typeIntoBox(w.LabeledEdit4, QStringLiteral("50.00"));
        typeIntoBox(w.LabeledEdit18, QStringLiteral("100.00"));
        QComboBox* box = w.avtalBox;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        const QString id = QString::fromUtf8(preset.id);
        for (int i = 0; i < box->count() && box->currentData().toString() != id; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QCoreApplication::processEvents();
        ASSERT_EQ(box->currentData().toString(), id);
        for (const Shift& s : Shifts) {
            typeInto(DayColumn::Start, s.day, QString::fromUtf8(s.start));
            typeInto(DayColumn::End, s.day, QString::fromUtf8(s.end));
            typeInto(DayColumn::Break, s.day, QString::fromUtf8(s.pause));
        }
        grid()->finishEditing();
        click(w.BitBtn3);
        click(w.BitBtn1);
        ASSERT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    }

    // The person as saved, as the exports read it.
    std::vector<ExportPerson> saved() const {
        std::vector<ExportPerson> persons;
        QString error;
        EXPECT_TRUE(LoadSavedPersons(window->Store().Folder(), {0}, persons, &error))
            << error.toStdString();
        EXPECT_EQ(persons.size(), 1u);
        return persons;
    }

    QString exportFile(ExportFormat format, const QString& name) const {
        const QString path = home.filePath(name);
        QString error;
        EXPECT_TRUE(ExportMonth(window->Store().Folder(), format, saved(), false, 2025, 12, false,
                                path, &error))
            << error.toStdString();
        return path;
    }

    std::optional<std::string> savedConfig;
};

TEST_P(OutputsAgree, EveryOutputGivesTheSameHoursAmountsGrossAndNet) {
    const Preset& preset = GetParam();
    TSaldekLonDlg& w = open();
    typeTheMonth(preset);
    if (HasFatalFailure()) return;
    const std::vector<Expected>& categories = preset.categories;
    const bool named = std::string(preset.id) != "grund";

    {
        SCOPED_TRACE("the window's sums");
        std::vector<std::pair<LabeledEdit*, LabeledEdit*>> boxes;
        for (const auto& row : w.CategoryRows()) boxes.emplace_back(row.hours, row.amount);
        if (boxes.empty())
            boxes = {{w.LabeledEdit6, w.LabeledEdit10},
                     {w.LabeledEdit7, w.LabeledEdit11},
                     {w.LabeledEdit8, w.LabeledEdit12},
                     {w.LabeledEdit17, w.LabeledEdit19}};
        ASSERT_EQ(boxes.size(), categories.size());
        EXPECT_EQ(w.LabeledEdit5->text(), QStringLiteral("38.33"));
        EXPECT_EQ(w.LabeledEdit9->text(), QStringLiteral("5750.00"));
        for (std::size_t i = 0; i < categories.size(); ++i) {
            SCOPED_TRACE(categories[i].sums);
            EXPECT_TRUE(boxes[i].first->isVisible());
            EXPECT_EQ(boxes[i].first->text(), HoursOf(categories[i].paid));
            EXPECT_EQ(boxes[i].second->text(), QString::fromUtf8(categories[i].amount));
        }
        EXPECT_EQ(w.LabeledEdit13->text(), QString::fromUtf8(preset.net));
    }

    {
        SCOPED_TRACE("Översikt");
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_F8);
        QCoreApplication::processEvents();
        ASSERT_NE(w.overview(), nullptr);
        const QAbstractItemModel* m = w.overview()->table()->model();
        const auto cell = [m](const QString& heading) {
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == heading)
                    return m->data(m->index(0, c)).toString();
            ADD_FAILURE() << "no column " << heading.toStdString();
            return QString();
        };
        EXPECT_EQ(cell(QStringLiteral("timmar")), QStringLiteral("38.33"));
        for (const Expected& c : categories)
            EXPECT_EQ(cell(QString::fromUtf8(c.sums)), HoursOf(c.paid)) << c.sums;
        EXPECT_EQ(cell(QStringLiteral("före skatt")), QString::fromUtf8(preset.gross));
        EXPECT_EQ(cell(QStringLiteral("efter skatt")), QString::fromUtf8(preset.net));
    }

    {
        SCOPED_TRACE("the time report");
        RecordingCanvas page;
        ASSERT_TRUE(SaldekLonPrintX(Saldek, ReadClockDate(), page, w.ShownRules()));
        // The grid of a 3300 x 2550 page: the left margin 126, columns of
        // 122 and rows of 55 units; a text stands 8 and 10 units in.
        const auto text = [&page](int row, int column) {
            for (const PlacedText& t : page.Texts())
                if (t.x == 126 + column * 122 + 8 && t.y == (row - 1) * 55 + 10) return t.text;
            return std::string();
        };
        bool namesRuleSet = false;
        for (const PlacedText& t : page.Texts())
            namesRuleSet = namesRuleSet || t.text.rfind("avtal: ", 0) == 0;
        EXPECT_EQ(namesRuleSet, named);
        EXPECT_EQ(text(36, 3), "38.33");
        for (std::size_t i = 0; i < categories.size(); ++i) {
            const Expected& c = categories[i];
            SCOPED_TRACE(c.form);
            const int column = 6 + static_cast<int>(i);
            EXPECT_EQ(text(4, column), c.form);
            for (std::size_t d = 0; d < DayCount; ++d)
                EXPECT_EQ(text(Shifts[d].day + 4, column),
                          HoursOf(c.minutes[d], true).toStdString())
                    << "day " << Shifts[d].day;
            EXPECT_EQ(text(36, column), HoursOf(c.paid).toStdString());
        }
    }

    {
        SCOPED_TRACE("the CSV day rows");
        QFile file(exportFile(ExportFormat::Csv, QStringLiteral("dagar.csv")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::vector<Row> rows = ReadCsv(QString::fromUtf8(file.readAll().mid(3)));
        ASSERT_EQ(rows.size(), DayCount + 1);
        EXPECT_EQ(rows[0].contains(QStringLiteral("avtal")), named);
        const qsizetype date = rows[0].indexOf(QStringLiteral("datum"));
        for (const Expected& c : categories) {
            SCOPED_TRACE(c.column);
            const qsizetype at = rows[0].indexOf(QString::fromUtf8(c.column));
            ASSERT_GE(at, 0);
            for (std::size_t d = 0; d < DayCount; ++d) {
                EXPECT_EQ(rows[d + 1][date], Date(Shifts[d].day));
                EXPECT_EQ(rows[d + 1][at], HoursOf(c.minutes[d], false, true))
                    << "day " << Shifts[d].day;
            }
        }
    }

    {
        SCOPED_TRACE("the CSV sums");
        QFile file(exportFile(ExportFormat::CsvSums, QStringLiteral("summor.csv")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::vector<Row> rows = ReadCsv(QString::fromUtf8(file.readAll().mid(3)));
        ASSERT_EQ(rows.size(), 2u);
        const auto field = [&rows](const QString& heading) {
            const qsizetype at = rows[0].indexOf(heading);
            EXPECT_GE(at, 0) << heading.toStdString();
            return at < 0 ? QString() : rows[1][at];
        };
        EXPECT_EQ(field(QStringLiteral("timmar")), QStringLiteral("38,33"));
        EXPECT_EQ(field(QStringLiteral("månadslön")), QStringLiteral("5750,00"));
        for (const Expected& c : categories) {
            const QString name = QString::fromUtf8(c.sums);
            EXPECT_EQ(field(name + QStringLiteral(" timmar")), HoursOf(c.paid, false, true));
            EXPECT_EQ(field(name + QStringLiteral(" kr")), Comma(c.amount));
        }
        EXPECT_EQ(field(QStringLiteral("före skatt")), Comma(preset.gross));
        EXPECT_EQ(field(QStringLiteral("månadslön efter skatt")), Comma(preset.net));
    }

    {
        SCOPED_TRACE("PAXml");
        QString version;
        std::vector<QString> got, expected;
        for (const Transaction& t : ReadTransactions(
                 exportFile(ExportFormat::Paxml, QStringLiteral("lon.xml")), &version)) {
            EXPECT_EQ(t.who, QStringLiteral("persnr=198112189876"));
            if (t.code != u"ARB") got.push_back(t.date + u' ' + t.code + u' ' + t.hours);
        }
        for (std::size_t d = 0; d < DayCount; ++d)
            for (const Expected& c : categories)
                if (c.minutes[d] > 0)
                    expected.push_back(Date(Shifts[d].day) + u' ' + QString::fromUtf8(c.paxml) +
                                       u' ' + HoursOf(c.minutes[d]));
        EXPECT_EQ(got, expected);
    }

    {
        SCOPED_TRACE("the workbook");
        const std::vector<Sheet> sheets =
            ReadWorkbook(exportFile(ExportFormat::Xlsx, QStringLiteral("timmar.xlsx")));
        ASSERT_EQ(sheets.size(), 2u);
        // The column of a heading in row 1, and the row of a label in column A.
        const auto column = [](const Sheet& s, const QString& heading) {
            for (char c = 'A'; c <= 'Z'; ++c)
                if (s.cells.value(QString(QChar(c)) + u'1').text == heading)
                    return QString(QChar(c));
            ADD_FAILURE() << "no column " << heading.toStdString() << " in "
                          << s.name.toStdString();
            return QStringLiteral("?");
        };
        const auto number = [](const Sheet& s, const QString& ref) {
            EXPECT_TRUE(s.cells.contains(ref)) << ref.toStdString();
            return s.cells.value(ref).number;
        };
        const Sheet& overview = sheets[0];
        EXPECT_NEAR(number(overview, column(overview, QStringLiteral("timmar")) + u'2'),
                    38 + 20 / 60.0, 1e-9);
        for (const Expected& c : categories)
            EXPECT_NEAR(number(overview, column(overview, QString::fromUtf8(c.sums)) + u'2'),
                        c.paid / 60.0, 1e-9)
                << c.sums;
        EXPECT_NEAR(number(overview, column(overview, QStringLiteral("före skatt")) + u'2'),
                    QString::fromUtf8(preset.gross).toDouble(), 1e-9);
        EXPECT_NEAR(number(overview, column(overview, QStringLiteral("efter skatt")) + u'2'),
                    QString::fromUtf8(preset.net).toDouble(), 1e-9);

        const Sheet& person = sheets[1];
        EXPECT_EQ(person.name, QStringLiteral("0 Anna Andersson"));
        // A line per day with time, then "Summa", then the pay by its labels.
        EXPECT_EQ(person.cells.value(QStringLiteral("A%1").arg(DayCount + 2)).text,
                  QStringLiteral("Summa"));
        const auto labelled = [&person](const QString& label) {
            for (int r = static_cast<int>(DayCount) + 3; r < 40; ++r)
                if (person.cells.value(QStringLiteral("A%1").arg(r)).text == label)
                    return person.cells.value(QStringLiteral("B%1").arg(r)).number;
            ADD_FAILURE() << "no line " << label.toStdString();
            return 0.0;
        };
        for (const Expected& c : categories) {
            SCOPED_TRACE(c.sums);
            const QString at = column(person, QString::fromUtf8(c.sums));
            for (std::size_t d = 0; d < DayCount; ++d)
                EXPECT_NEAR(number(person, at + QString::number(d + 2)), c.minutes[d] / 60.0, 1e-9)
                    << "day " << Shifts[d].day;
            EXPECT_NEAR(number(person, at + QString::number(DayCount + 2)), c.paid / 60.0, 1e-9);
            EXPECT_NEAR(labelled(QString::fromUtf8(c.sums)), QString::fromUtf8(c.amount).toDouble(),
                        1e-9);
        }
        EXPECT_NEAR(labelled(QStringLiteral("månadslön")), 5750.0, 1e-9);
        EXPECT_NEAR(labelled(QStringLiteral("före skatt")),
                    QString::fromUtf8(preset.gross).toDouble(), 1e-9);
        EXPECT_NEAR(labelled(QStringLiteral("efter skatt")),
                    QString::fromUtf8(preset.net).toDouble(), 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, OutputsAgree, ::testing::ValuesIn(Presets),
                         [](const ::testing::TestParamInfo<Preset>& info) {
                             std::string name = info.param.id;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
