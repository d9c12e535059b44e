// The workbook read back by the tests' own reader (filereaders.h): each
// cell's type, value and number format.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <memory>

#include "datafolder.h"
#include "exports.h"
#include "filenames.h"
#include "filereaders.h"
#include "monthsummary.h"
#include "overview.h"
#include "person.h"
#include "personsettings.h"
#include "rulesetcatalog.h"
#include "saldek.h"
#include "xlsxexport.h"

namespace {

using namespace readback;

constexpr int H = 3600;

// A cell expected at a reference: its type, value and number format.
struct CellCase {
    const char* ref;
    Cell::Type type;
    double number;
    const char* text;
    const char* format;
};

template <std::size_t N>
void ExpectCells(const QMap<QString, Cell>& cells, const CellCase (&cases)[N]) {
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.ref);
        ASSERT_TRUE(cells.contains(QString::fromUtf8(c.ref)));
        const Cell cell = cells.value(QString::fromUtf8(c.ref));
        EXPECT_EQ(cell.type, c.type);
        EXPECT_EQ(cell.format, QString::fromUtf8(c.format));
        if (c.type == Cell::Text) {
            EXPECT_EQ(cell.text, QString::fromUtf8(c.text));
        } else {
            EXPECT_NEAR(cell.number, c.number, 1e-9);
        }
    }
}

// The spreadsheet's serial number of a date and time of day.
double Serial(int year, int month, int day, double seconds = 0) {
    return QDate(1899, 12, 30).daysTo(QDate(year, month, day)) + seconds / 86400.0;
}

TsaldeklonRec& Day(TPerson& s, int day) {
    return DayRec(s, 2018, 9, static_cast<std::uint32_t>(day));
}

class XlsxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        QDir().mkpath(home.filePath(QStringLiteral("data")));
        folder = DataFolder(home.filePath(QStringLiteral("data/")).toStdString());
        for (int slot = 0; slot < 3; ++slot) {
            records[slot] = std::make_shared<TPerson>();
            SetDefaults(*records[slot], slot);
        }
        TPerson& anna = *records[0];
        SetShortText(anna.personnamn, "Anna Andersson");
        SetShortText(anna.personnummer, "800101-1231");
        Day(anna, 3) = {};
        Day(anna, 3).TimeFrom = 8 * H;
        Day(anna, 3).TimeTo = 16 * H + 20 * 60;  // 8 h 20 min less the break
        Day(anna, 3).Break = H / 2;
        Day(anna, 3).Otenkel = 5400;
        SetShortText(Day(anna, 3).info, "möte; \"kort\"");
        // A night shift into Saturday: 22:00 to 06:00 next morning.
        Day(anna, 7).TimeFrom = 22 * H;
        Day(anna, 7).TimeTo = 30 * H;
        Day(anna, 7).Obvardnatt = 2 * H;
        Day(anna, 7).Obhelg = 6 * H;
        TPerson& bertil = *records[1];
        SetShortText(bertil.personnamn, "=Bertil/Berg");
        Day(bertil, 10).TimeFrom = 7 * H;
        Day(bertil, 10).TimeTo = 15 * H;
        SetShortText(records[2]->personnamn, "Cecilia Utan Tid");
        for (int slot = 0; slot < 3; ++slot) persons.push_back({slot, records[slot], nullptr});
    }

    QString Out(const QString& name) { return home.filePath(name); }

    QTemporaryDir home;
    DataFolder folder;
    std::array<std::shared_ptr<TPerson>, 3> records;
    std::vector<ExportPerson> persons;
};

MonthSummary Summary(const TPerson& s, bool holidayPay = false) {
    return *SummarizeMonth(s, 2018, 9, PayTermsOf(s, holidayPay));
}

TEST_F(XlsxTest, OverviewHasALinePerPersonAndTheSumsOfTheSummary) {
    const QString path = Out(QStringLiteral("timmar.xlsx"));
    QString error;
    ASSERT_TRUE(ExportMonth(folder, ExportFormat::Xlsx, persons, true, 2018, 9, true, path, &error))
        << error.toStdString();
    const std::vector<Sheet> sheets = ReadWorkbook(path);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].name, QStringLiteral("Översikt"));
    EXPECT_EQ(sheets[1].name, QStringLiteral("0 Anna Andersson"));
    EXPECT_EQ(sheets[2].name, QStringLiteral("1 =Bertil_Berg"));

    const auto& o = sheets[0].cells;
    const QStringList headings = {QStringLiteral("person"),   QStringLiteral("namn"),
                                  QStringLiteral("dagar"),    QStringLiteral("timmar"),
                                  QStringLiteral("ötenkel"),  QStringLiteral("ötkval"),
                                  QStringLiteral("ob vardag")};
    for (int c = 0; c < headings.size(); ++c)
        EXPECT_EQ(o.value(QString(QChar(u'A' + c)) + u'1').text, headings[c]);
    const MonthSummary anna = Summary(*records[0], true);
    const MonthSummary bertil = Summary(*records[1], true);
    const CellCase cases[] = {
        {"A2", Cell::Number, 0, "", "0"},
        {"B2", Cell::Text, 0, "Anna Andersson", "General"},
        {"C2", Cell::Number, 2, "", "0"},
        {"D2", Cell::Number, anna.hours.net / 3600.0, "", "0.00"},
        {"E2", Cell::Number, 1.5, "", "0.00"},
        {"H2", Cell::Number, 2, "", "0.00"},
        {"I2", Cell::Number, 6, "", "0.00"},
        {"K2", Cell::Number, *anna.gross / 100.0, "", "#,##0.00"},
        {"L2", Cell::Number, *anna.net / 100.0, "", "#,##0.00"},
        {"B3", Cell::Text, 0, "=Bertil/Berg", "General"},
        {"M4", Cell::Text, 0, "ingen tid", "General"},
        {"B5", Cell::Text, 0, "Summa", "General"},
        {"C5", Cell::Number, 3, "", "0"},
        {"D5", Cell::Number, (anna.hours.net + bertil.hours.net) / 3600.0, "", "0.00"},
        {"L5", Cell::Number, (*anna.net + *bertil.net + *Summary(*records[2]).net) / 100.0, "",
         "#,##0.00"},
    };
    ExpectCells(o, cases);
    // The holiday pay is in the pay before tax.
    EXPECT_GT(*anna.gross, *anna.wage + *anna.categories[1].ore + *anna.categories[2].ore);
}

TEST_F(XlsxTest, PersonSheetHasDatesTimesOfDayOnTheirOwnDateAndASummaLine) {
    const QString path = Out(QStringLiteral("timmar.xlsx"));
    QString error;
    ASSERT_TRUE(
        ExportMonth(folder, ExportFormat::Xlsx, persons, true, 2018, 9, false, path, &error))
        << error.toStdString();
    const std::vector<Sheet> sheets = ReadWorkbook(path);
    ASSERT_GE(sheets.size(), 2u);
    const auto& s = sheets[1].cells;
    const MonthSummary anna = Summary(*records[0]);
    const CellCase cases[] = {
        {"A1", Cell::Text, 0, "datum", "General"},
        {"A2", Cell::Number, Serial(2018, 9, 3), "", "yyyy-mm-dd"},
        {"B2", Cell::Number, Serial(2018, 9, 3, 8 * H), "", "hh:mm"},
        {"C2", Cell::Number, Serial(2018, 9, 3, 16 * H + 20 * 60), "", "hh:mm"},
        {"D2", Cell::Number, (H / 2) / 86400.0, "", "[h]:mm"},
        {"E2", Cell::Number, (7 * H + 50 * 60) / 3600.0, "", "0.00"},
        {"F2", Cell::Number, 1.5, "", "0.00"},
        {"L2", Cell::Text, 0, "möte; \"kort\"", "General"},
        // The night shift ends at 06:00 on the next date.
        {"A3", Cell::Number, Serial(2018, 9, 7), "", "yyyy-mm-dd"},
        {"B3", Cell::Number, Serial(2018, 9, 7, 22 * H), "", "hh:mm"},
        {"C3", Cell::Number, Serial(2018, 9, 8, 6 * H), "", "hh:mm"},
        {"E3", Cell::Number, 8, "", "0.00"},
        {"I3", Cell::Number, 2, "", "0.00"},
        {"J3", Cell::Number, 6, "", "0.00"},
        {"A4", Cell::Text, 0, "Summa", "General"},
        {"E4", Cell::Number, anna.hours.net / 3600.0, "", "0.00"},
        {"F4", Cell::Number, 1.5, "", "0.00"},
    };
    ExpectCells(s, cases);
    EXPECT_FALSE(s.contains(QStringLiteral("A5"))) << "one empty line after the sums";
    // The pay, as "summera" shows it.
    bool found = false;
    for (auto it = s.begin(); it != s.end(); ++it) {
        if (it->text != u"efter skatt") continue;
        const QString value = QStringLiteral("B") + it.key().mid(1);
        EXPECT_DOUBLE_EQ(s.value(value).number, *anna.net / 100.0);
        found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(XlsxTest, SheetNamesKeepToWhatASheetNameMayHold) {
    struct Case {
        int slot;
        const char* name;
        const char* sheet;
    } cases[] = {
        {3, "Anna Andersson", "3 Anna Andersson"},
        {4, "a[b]c:d*e?f/g\\h", "4 a_b_c_d_e_f_g_h"},
        {5, "", "5"},
        {6, "Åsa Östlund-Ärlig med ett mycket långt namn", "6 Åsa Östlund-Ärlig med ett myc"},
        {7, "O'", "7 O"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PersonSheetName(c.slot, c.name), QString::fromUtf8(c.sheet)) << c.name;
        EXPECT_LE(PersonSheetName(c.slot, c.name).size(), 31);
    }
}

TEST_F(XlsxTest, AWorkbookThatCannotBeWrittenSaysWhyAndKeepsThePreviousFile) {
    QFile blocker(Out(QStringLiteral("fil")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(ExportMonth(folder, ExportFormat::Xlsx, persons, true, 2018, 9, false,
                             Out(QStringLiteral("fil/timmar.xlsx")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Not a directory"))) << error.toStdString();

    // A failed export leaves the file before it as it was: no one has time in
    // October, so nothing is written.
    const QString path = Out(QStringLiteral("timmar.xlsx"));
    ASSERT_TRUE(
        ExportMonth(folder, ExportFormat::Xlsx, persons, true, 2018, 9, false, path, &error));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    EXPECT_FALSE(
        ExportMonth(folder, ExportFormat::Xlsx, persons, true, 2018, 10, false, path, &error));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}

TEST_F(XlsxTest, OverviewOfSavedSlotsSaysWhichFileCannotBeReadAndSumsTheRest) {
    const auto save = [this](int slot, const QByteArray& bytes) {
        QFile f(QString::fromStdString(folder.FilePath(SlotFileName(slot))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    QByteArray anna(static_cast<qsizetype>(SaldekSize), '\0');
    RecordToBytes(*records[0], reinterpret_cast<unsigned char*>(anna.data()));
    save(0, anna);
    save(1, anna.left(1000));  // cut short: damaged
    ASSERT_TRUE(
        QDir().mkpath(QString::fromStdString(folder.FilePath(SlotFileName(2)))));  // no file

    const std::vector<SavedSlot> saved = ReadSavedSlots(folder, -1);
    ASSERT_EQ(saved.size(), 10u);
    const std::vector<OverviewRow> rows = OverviewOf(saved, nullptr, 2018, 9, false);
    ASSERT_EQ(rows.size(), 11u);
    const auto remark = [&](int r) {
        return OverviewCellOf(rows[r], OverviewColumns(rows).back()).text;
    };
    EXPECT_EQ(rows[0].name, "Anna Andersson");
    EXPECT_EQ(rows[0].hours.net, Summary(*records[0]).hours.net);
    EXPECT_EQ(remark(0), "");
    EXPECT_EQ(remark(1).rfind("skadad fil: ", 0), 0u) << remark(1);
    EXPECT_EQ(remark(2).rfind("kunde inte läsas: ", 0), 0u) << remark(2);
    EXPECT_EQ(remark(3), "ingen tid");
    // Person 2's pay is unknown, and so is the total's.
    EXPECT_FALSE(rows[2].net.has_value());
    EXPECT_FALSE(rows[10].net.has_value());
    EXPECT_EQ(rows[10].hours.net, rows[0].hours.net + rows[1].hours.net);
    EXPECT_FALSE(rows[0].heldElsewhere);
}

// LibreOffice reads the workbook as it is: built only where the build found
// soffice, which ./test does not install.
#ifdef SOFFICE_PROGRAM
TEST_F(XlsxTest, SofficeReadsTheSameFiguresWhenItIsAtHand) {
    const QString soffice = QStringLiteral(SOFFICE_PROGRAM);
    const QString path = Out(QStringLiteral("timmar.xlsx"));
    QString error;
    ASSERT_TRUE(
        ExportMonth(folder, ExportFormat::Xlsx, persons, true, 2018, 9, false, path, &error));
    QProcess convert;
    convert.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("csv"), QStringLiteral("--outdir"), home.path(), path});
    ASSERT_TRUE(convert.waitForFinished(120000));
    QFile csv(Out(QStringLiteral("timmar.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Anna Andersson"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Summa"))) << text.toStdString();
}
#endif

// A person under kommunal-ab, with an own rate, beside a person under the
// built-in rules: each line of the overview has the figures of the person's
// own rule set for the month, as the exports and "summera" reckon them.
TEST_F(XlsxTest, OverviewReckonsEachPersonByTheirOwnRuleSet) {
    // Friday 7 September 2018, 17:00 to 23:30: under kommunal-ab B from
    // 19:00 and Bnatt from 22:00; the record's fields keep the built-in split.
    TPerson& bertil = *records[1];
    Day(bertil, 7).TimeFrom = 17 * H;
    Day(bertil, 7).TimeTo = 23 * H + 30 * 60;
    Day(bertil, 7).Obvard = 4 * H;
    for (int slot : {0, 1}) {
        QByteArray bytes(static_cast<qsizetype>(SaldekSize), '\0');
        RecordToBytes(*records[slot], reinterpret_cast<unsigned char*>(bytes.data()));
        QFile f(QString::fromStdString(folder.FilePath(SlotFileName(slot))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    PersonSettings own;
    own.SetRuleSetFrom(2018, 1, "kommunal-ab");
    own.satser["kommunal-ab"]["B"] = {false, 7000};
    QFile settingsFile(QString::fromStdString(folder.FilePath(PersonSettingsFileName(1))));
    ASSERT_TRUE(settingsFile.open(QIODevice::WriteOnly));
    const QByteArray settingsBytes = QByteArray::fromStdString(PersonSettingsBytes(own));
    ASSERT_EQ(settingsFile.write(settingsBytes), settingsBytes.size());
    settingsFile.close();

    const std::vector<OverviewRow> rows =
        OverviewOf(ReadSavedSlots(folder, -1), nullptr, 2018, 9, false);
    ASSERT_EQ(rows.size(), 11u);
    // What the exports take for the same persons.
    std::vector<ExportPerson> saved;
    QString error;
    ASSERT_TRUE(LoadSavedPersons(folder, {0, 1}, saved, &error)) << error.toStdString();
    const std::vector<PersonMonth> months = SummarizePersons(saved, 2018, 9, false, false);
    ASSERT_EQ(months.size(), 2u);
    const MonthSummary& k = months[1].month;
    ASSERT_EQ(k.ruleSetId, "kommunal-ab");
    ASSERT_EQ(k.categories[2].code, "B");
    EXPECT_EQ(k.categories[2].seconds, 3 * H);
    EXPECT_EQ(*k.categories[2].ore, 21000);  // the person's 70.00, not the preset's 63.90

    const std::vector<OverviewColumn> columns = OverviewColumns(rows);
    const auto cell = [&](int row, const std::string& heading) {
        for (const OverviewColumn& c : columns)
            if (c.heading == heading) return OverviewCellOf(rows[static_cast<std::size_t>(row)], c);
        ADD_FAILURE() << "no column " << heading;
        return OverviewCell{};
    };
    ASSERT_EQ(k.categories.size(), 6u);
    for (const SummaryCategory& c : k.categories) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(cell(1, c.code).number, c.seconds);
        EXPECT_EQ(cell(0, c.code).number, std::nullopt);  // Anna has none of them
        EXPECT_EQ(cell(10, c.code).number, c.seconds);
    }
    EXPECT_EQ(cell(1, "Bnatt").number, 90 * 60);
    EXPECT_EQ(cell(1, "före skatt").number, k.gross);
    EXPECT_EQ(cell(1, "efter skatt").number, k.net);
    EXPECT_NE(k.net, SummarizeMonth(bertil, 2018, 9, PayTermsOf(bertil, false))->net);
    // The built-in columns are not Bertil's: empty, and not in the total.
    EXPECT_EQ(cell(1, "ob vardag").number, std::nullopt);
    EXPECT_EQ(cell(10, "ob vardag").number, months[0].month.categories[0].seconds);
    EXPECT_EQ(cell(0, "efter skatt").number, months[0].month.net);
    EXPECT_EQ(cell(10, "efter skatt").number, *months[0].month.net + *k.net);
    EXPECT_EQ(cell(1, "anmärkning").text, "avtal kommunal-ab");

    // The workbook's overview has the same columns and figures.
    const QString path = Out(QStringLiteral("timmar.xlsx"));
    ASSERT_TRUE(ExportMonth(folder, ExportFormat::Xlsx, saved, false, 2018, 9, false, path, &error))
        << error.toStdString();
    const std::vector<Sheet> sheets = ReadWorkbook(path);
    ASSERT_FALSE(sheets.empty());
    const auto& o = sheets[0].cells;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const QString col(QChar(u'A' + static_cast<int>(c)));
        EXPECT_EQ(o.value(col + u'1').text, QString::fromStdString(columns[c].heading));
        if (columns[c].heading == "B") {
            EXPECT_EQ(o.value(col + u'3').number, 3.0);
        }
    }
}

// A month whose rule set cannot be told for certain is no guess in the
// overview: a person with time under a broken user's copy of their rule set
// has no pay and the fault as the remark, and so have the totals no pay; a
// person without time whose settings file is damaged keeps the line's
// zeros and gets the fault as the remark, in "Översikt" and in the
// workbook, which is written. A workbook with the first person stops.
TEST_F(XlsxTest, OverviewSaysWhyAMonthIsInDoubtAndPaysNoGuess) {
    const QString avtal = home.filePath(QStringLiteral("avtal"));
    ASSERT_TRUE(QDir().mkpath(avtal));
    QByteArray copy = PresetText(QStringLiteral("kommunal-ab"));
    copy.replace("\"belopp\": 24.80", "\"belopp\": \"24,80\"");
    const QString broken = avtal + QStringLiteral("/kommunal-ab.json");
    QFile brokenFile(broken);
    ASSERT_TRUE(brokenFile.open(QIODevice::WriteOnly));
    ASSERT_EQ(brokenFile.write(copy), copy.size());
    brokenFile.close();
    const auto catalog = std::make_shared<const RuleSetCatalog>(LoadRuleSets(avtal));
    const auto write = [&](const std::string& name, const QByteArray& bytes) {
        QFile f(QString::fromStdString(folder.FilePath(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    for (int slot : {0, 1, 2}) {
        QByteArray bytes(static_cast<qsizetype>(SaldekSize), '\0');
        RecordToBytes(*records[slot], reinterpret_cast<unsigned char*>(bytes.data()));
        write(SlotFileName(slot), bytes);
    }
    write(PersonSettingsFileName(1), R"({"avtal":[{"från":"2018-01","id":"kommunal-ab"}]})");
    write(PersonSettingsFileName(2), "{\"avtal\": [");
    const std::string damaged = folder.FilePath(PersonSettingsFileName(2));

    const std::vector<OverviewRow> rows =
        OverviewOf(ReadSavedSlots(folder, -1, catalog), nullptr, 2018, 9, false);
    ASSERT_EQ(rows.size(), 11u);
    const std::vector<OverviewColumn> columns = OverviewColumns(rows);
    const auto cell = [&](int row, const std::string& heading) {
        for (const OverviewColumn& c : columns)
            if (c.heading == heading) return OverviewCellOf(rows[static_cast<std::size_t>(row)], c);
        ADD_FAILURE() << "no column " << heading;
        return OverviewCell{};
    };
    const std::string kommunalFault =
        "avtalet kommunal-ab kan inte användas: " + broken.toStdString() + ", kategorier[1].kronor";
    EXPECT_NE(cell(1, "anmärkning").text.find(kommunalFault), std::string::npos)
        << cell(1, "anmärkning").text;
    for (const char* pay : {"före skatt", "efter skatt"}) {
        SCOPED_TRACE(pay);
        EXPECT_EQ(cell(1, pay).number, std::nullopt);
        EXPECT_EQ(cell(10, pay).number, std::nullopt);  // no total made of a guess
        EXPECT_EQ(cell(2, pay).number, 0);
        EXPECT_NE(cell(0, pay).number, std::nullopt);
    }
    EXPECT_EQ(cell(1, "timmar").number, 8 * H);  // the hours are no guess
    const std::string settingsFault = "inställningsfilen " + damaged + " har fel: ";
    EXPECT_NE(cell(2, "anmärkning").text.find(settingsFault), std::string::npos)
        << cell(2, "anmärkning").text;
    EXPECT_EQ(cell(0, "anmärkning").text, "");

    std::vector<ExportPerson> saved;
    QString error;
    ASSERT_TRUE(LoadSavedPersons(folder, {0, 2}, saved, &error, catalog)) << error.toStdString();
    const QString path = Out(QStringLiteral("timmar.xlsx"));
    ASSERT_TRUE(ExportMonth(folder, ExportFormat::Xlsx, saved, true, 2018, 9, false, path, &error))
        << error.toStdString();
    const std::vector<Sheet> sheets = ReadWorkbook(path);
    ASSERT_FALSE(sheets.empty());
    const QString remark(QChar(u'A' + static_cast<int>(OverviewColumns({}).size()) - 1));
    EXPECT_EQ(sheets[0].cells.value(remark + u'1').text, QStringLiteral("anmärkning"));
    EXPECT_TRUE(
        sheets[0].cells.value(remark + u'3').text.startsWith(QString::fromStdString(settingsFault)))
        << sheets[0].cells.value(remark + u'3').text.toStdString();

    saved.clear();
    ASSERT_TRUE(LoadSavedPersons(folder, {0, 1}, saved, &error, catalog)) << error.toStdString();
    QFile::remove(path);
    EXPECT_FALSE(
        ExportMonth(folder, ExportFormat::Xlsx, saved, true, 2018, 9, false, path, &error));
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("Person 1 kan inte exporteras för september 2018: ") +
                         QString::fromStdString(kommunalFault)))
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
