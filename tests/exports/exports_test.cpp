// The exports from a data folder of four persons, three of whom have time in
// September 2018: the PDF pages read back with pdftotext, the CSV files read
// back by a small reader, the PAXml file read as XML and checked against a
// schema of its own.

#include "exports.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <array>
#include <memory>

#include "csvexport.h"
#include "datafolder.h"
#include "daysplit.h"
#include "esmall.h"
#include "etider.h"
#include "filenames.h"
#include "filereaders.h"
#include "paxml.h"
#include "pdftools.h"
#include "person.h"
#include "personrules.h"
#include "reportpdf.h"
#include "rulesetcatalog.h"

namespace {

using namespace readback;

void SetDay(TPerson& s, int day, int from, int to, int pause, int obvard = 0, int obvardnatt = 0,
            int obhelg = 0) {
    TsaldeklonRec& r = DayRec(s, 2018, 9, static_cast<std::uint32_t>(day));
    r.TimeFrom = static_cast<std::uint32_t>(from);
    r.TimeTo = static_cast<std::uint32_t>(to);
    r.Break = static_cast<std::uint32_t>(pause);
    r.Obvard = static_cast<std::uint32_t>(obvard);
    r.Obvardnatt = static_cast<std::uint32_t>(obvardnatt);
    r.Obhelg = static_cast<std::uint32_t>(obhelg);
}

constexpr int H = 3600;

// Four saved persons in a data folder of the test's own: slots 0, 1 and 3
// have time in September 2018, slot 2 has none.
class ExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        folder = DataFolder::Locate(DataFolder::Use::Window);
        for (int slot = 0; slot < 4; ++slot) {
            auto s = std::make_shared<TPerson>();
            SetDefaults(*s, slot);
            records[slot] = s;
        }
        TPerson& anna = *records[0];
        SetShortText(anna.personnamn, "Anna Andersson");
        SetShortText(anna.personnummer, "800101-1231");
        SetDay(anna, 3, 8 * H, 17 * H, H / 2);                             // 8.50
        SetDay(anna, 4, 16 * H, 23 * H + H / 2, H / 2, 4 * H, 3 * H / 2);  // 7.00
        SetDay(anna, 8, 10 * H, 18 * H, H / 2, 0, 0, 7 * H + H / 2);       // Saturday
        SetShortText(DayRec(anna, 2018, 9, 3).info, "möte; \"kort\"");
        TPerson& bertil = *records[1];
        SetShortText(bertil.personnamn, "=Bertil Berg");
        SetShortText(bertil.personnummer, "19120101+1234");
        SetDay(bertil, 10, 7 * H, 15 * H + 20 * 60, 0);  // 8 h 20 min
        DayRec(bertil, 2018, 9, 10).Otenkel = H;
        SetShortText(records[2]->personnamn, "Cecilia Utan Tid");
        TPerson& david = *records[3];
        SetShortText(david.personnamn, "David Dahl");
        SetShortText(david.personnummer, "181001-1237");
        SetDay(david, 28, 9 * H, 12 * H, 0);
        david.taxproc = 0;
        for (int slot = 0; slot < 4; ++slot) Save(slot);
    }

    void Save(int slot) {
        auto bytes = std::make_unique<unsigned char[]>(SaldekSize);
        RecordToBytes(*records[slot], bytes.get());
        QFile f(QFile::decodeName(QByteArray::fromStdString(folder.FilePath(SlotFileName(slot)))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(reinterpret_cast<const char*>(bytes.get()), SaldekSize),
                  static_cast<qint64>(SaldekSize));
    }

    std::vector<ExportPerson> Everyone() {
        std::vector<ExportPerson> persons;
        QString error;
        EXPECT_TRUE(LoadSavedPersons(folder, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, persons, &error))
            << error.toStdString();
        return persons;
    }

    QString Out(const QString& name) { return home.filePath(name); }

    QTemporaryDir home;
    std::array<std::shared_ptr<TPerson>, 4> records;
    DataFolder folder;
};

QString PageText(const QString& pdf, int page) {
    return RunTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")})
        .output;
}

TEST_F(ExportsTest, MonthPdfHasThePersonsWithTimeInSlotOrderEachAsItsOwnPdf) {
    const std::vector<ExportPerson> persons = Everyone();
    ASSERT_EQ(persons.size(), 4u);
    const QString all = Out(QStringLiteral("alla.pdf"));
    QString error;
    ASSERT_TRUE(ExportMonth(folder, ExportFormat::Pdf, persons, true, 2018, 9, false, all, &error))
        << error.toStdString();
    const PdfFacts facts = ReadPdf(all);
    ASSERT_TRUE(facts.read) << facts.why.toStdString();
    EXPECT_EQ(facts.pages, 3);
    EXPECT_GT(facts.width, facts.height);
    EXPECT_EQ(facts.title,
              QStringLiteral("Tidrapport T3 för timavlönad personal, september 2018, 3 personer"));

    const char* names[] = {"Anna Andersson", "=Bertil Berg", "David Dahl"};
    const int slotOf[] = {0, 1, 3};
    for (int page = 1; page <= 3; ++page) {
        const QString text = PageText(all, page);
        EXPECT_TRUE(text.contains(QString::fromUtf8(names[page - 1]))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("September 2018")));
        // Exactly the page "pdf" makes for that person.
        const QString one = Out(QStringLiteral("en%1.pdf").arg(page));
        TPerson shown = *records[slotOf[page - 1]];
        shown.Year = 2018;
        shown.Month = 9;
        ASSERT_TRUE(WriteReportPdf(shown, ReadClockDate(), one, &error)) << error.toStdString();
        // Each page shows the time it was made; the two were made apart.
        const QRegularExpression stamp(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"));
        ASSERT_TRUE(stamp.match(text).hasMatch()) << text.toStdString();
        EXPECT_EQ(QString(text).replace(stamp, QStringLiteral("(tid)")),
                  PageText(one, 1).replace(stamp, QStringLiteral("(tid)")))
            << "page " << page;
        EXPECT_EQ(ReadPdf(one).title,
                  QStringLiteral("Tidrapport T3 för timavlönad personal, september 2018, ") +
                      QString::fromUtf8(names[page - 1]));
    }
    EXPECT_FALSE(facts.text.contains(QStringLiteral("Cecilia")));
}

TEST_F(ExportsTest, YearPdfHasAPageForEachMonthWithTime) {
    DayRec(*records[0], 2018, 11, 5).TimeTo = 4 * H;
    const ExportPerson anna{0, records[0], nullptr};
    const QString path = Out(QStringLiteral("ar.pdf"));
    QString error;
    ASSERT_TRUE(ExportYearPdf(folder, anna, 2018, path, &error)) << error.toStdString();
    const PdfFacts facts = ReadPdf(path);
    ASSERT_TRUE(facts.read) << facts.why.toStdString();
    EXPECT_EQ(facts.pages, 2);
    EXPECT_TRUE(
        InOrder(facts.text, {QStringLiteral("September 2018"), QStringLiteral("November 2018")}));
    EXPECT_EQ(facts.title,
              QStringLiteral("Tidrapport T3 för timavlönad personal, 2018, Anna Andersson"));
    EXPECT_FALSE(ExportYearPdf(folder, anna, 2019, Out(QStringLiteral("tom.pdf")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("2019"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("tom.pdf"))));
}

TEST_F(ExportsTest, NoOneWithTimeWritesNoFile) {
    const QString path = Out(QStringLiteral("ingen.pdf"));
    for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Csv, ExportFormat::Paxml}) {
        QString error;
        EXPECT_FALSE(ExportMonth(folder, f, Everyone(), true, 2018, 10, false, path, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("oktober 2018"))) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

TEST_F(ExportsTest, DayRowsReadBackWithBomCommaAndQuoting) {
    const QString path = Out(QStringLiteral("dagar.csv"));
    QString error;
    ASSERT_TRUE(
        ExportMonth(folder, ExportFormat::Csv, Everyone(), true, 2018, 9, false, path, &error))
        << error.toStdString();
    const QByteArray bytes = FileBytes(path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const std::vector<Row> rows = ReadCsv(QString::fromUtf8(bytes.mid(3)));
    ASSERT_EQ(rows.size(), 1u + 3 + 1 + 1);
    EXPECT_EQ(rows[0].join(u'|'),
              QStringLiteral("person|namn|personnummer|datum|från|till|rast|timmar|ötenkel|ötkval|"
                             "obvard|obvardnatt|obhelg|obstorhelg|anteckning"));
    for (const Row& r : rows) EXPECT_EQ(r.size(), 15) << r.join(u'|').toStdString();
    EXPECT_EQ(rows[1].join(u'|'),
              QStringLiteral("0|Anna Andersson|800101-1231|2018-09-03|08:00|17:00|00:30|8,50|"
                             "0,00|0,00|0,00|0,00|0,00|0,00|möte; \"kort\""));
    EXPECT_EQ(rows[2].mid(3, 12).join(u'|'),
              QStringLiteral("2018-09-04|16:00|23:30|00:30|7,00|0,00|0,00|4,00|1,50|0,00|0,00|"));
    EXPECT_EQ(rows[3][3], QStringLiteral("2018-09-08"));
    EXPECT_EQ(rows[3][12], QStringLiteral("7,50"));
    // A name a spreadsheet would take for a formula stays a text.
    EXPECT_EQ(rows[4].mid(0, 4).join(u'|'),
              QStringLiteral("1|'=Bertil Berg|19120101+1234|2018-09-10"));
    EXPECT_EQ(rows[4][7], QStringLiteral("8,33"));
    EXPECT_EQ(rows[4][8], QStringLiteral("1,00"));
    EXPECT_EQ(rows[5].mid(0, 4).join(u'|'), QStringLiteral("3|David Dahl|181001-1237|2018-09-28"));
    // The note with ";" and quotes went out quoted.
    EXPECT_TRUE(bytes.contains("\"möte; \"\"kort\"\"\"\r\n"));
}

QString Joined(const std::vector<Transaction>& ts) {
    QStringList lines;
    for (const Transaction& t : ts) lines << QStringList{t.who, t.code, t.date, t.hours}.join(u' ');
    return lines.join(u'\n');
}

// Whether xmllint finds the file valid against the schema beside this test;
// `said` gets what it said. ./test installs xmllint, so without it the test
// fails rather than passing unchecked.
bool SchemaValid(const QString& path, QString* said = nullptr) {
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        ADD_FAILURE() << "xmllint is not installed (libxml2-utils)";
        return false;
    }
    const ToolResult r =
        RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                            QStringLiteral(PAXML_SCHEMA), path});
    if (said) *said = r.error;
    return r.ran;
}

void ExpectSchemaValid(const QString& path) {
    QString said;
    EXPECT_TRUE(SchemaValid(path, &said)) << said.toStdString();
}

// One row per person: the month's hours, overtime among them, and the
// amounts "summera" shows, each person with their own tax percent.
TEST_F(ExportsTest, SumRowsHoldTheMonthsHoursAndPay) {
    const QString path = Out(QStringLiteral("summor.csv"));
    QString error;
    const std::vector<ExportPerson> persons = Everyone();
    ASSERT_TRUE(
        ExportMonth(folder, ExportFormat::CsvSums, persons, true, 2018, 9, true, path, &error))
        << error.toStdString();
    const QByteArray bytes = FileBytes(path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const std::vector<Row> rows = ReadCsv(QString::fromUtf8(bytes.mid(3)));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].join(u'|'),
              QStringLiteral("person|namn|personnummer|månad|timmar|ötenkel timmar|ötkval timmar|"
                             "ob vardag timmar|ob natt timmar|ob helg timmar|ob storhelg timmar|"
                             "månadslön|ob vardag kr|ob natt kr|ob helg kr|ob storhelg kr|"
                             "före skatt|månadslön efter skatt"));
    // With holiday pay: Anna 8.50 + 7.00 + 7.50 hours, evening 4, night 1.5,
    // weekend 7.5; Bertil 8 h 20 min and an hour's overtime; David three
    // hours without tax. Before tax, the wage times 1.1239536 and the
    // supplements: Anna 3110.29 x 1.1239536 + 499.10 = 3994.9216, Bertil
    // 1126.9167 x 1.1239536 = 1266.6020, David 405.69 x 1.1239536 = 455.9767.
    const QString expected[] = {
        QStringLiteral("0|Anna Andersson|800101-1231|2018-09|23,00|0,00|0,00|4,00|1,50|7,50|0,00|"
                       "3110,29|77,60|59,25|362,25|0,00|3994,92|2796,45"),
        QStringLiteral("1|'=Bertil Berg|19120101+1234|2018-09|8,33|1,00|0,00|0,00|0,00|0,00|0,00|"
                       "1126,92|0,00|0,00|0,00|0,00|1266,60|886,62"),
        QStringLiteral("3|David Dahl|181001-1237|2018-09|3,00|0,00|0,00|0,00|0,00|0,00|0,00|"
                       "405,69|0,00|0,00|0,00|0,00|455,98|455,98"),
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[static_cast<std::size_t>(i) + 1].join(u'|'), expected[i]);
}

// A shift of 25 hours and an evening of 1 h 20 min read the same in every
// export: the day rows, the sums and PAXml; the report's page shows the
// same hours.
TEST_F(ExportsTest, ExactHoursAgreeInEveryExport) {
    TPerson& david = *records[3];
    const struct {
        int day, from, to;
    } shifts[] = {{26, 22 * H, 47 * H}, {27, 18 * H, 19 * H + 20 * 60}};
    for (const auto& shift : shifts) {
        SetDay(david, shift.day, shift.from, shift.to, 0);
        SplitDay(2018, 9, shift.day, DayRec(david, 2018, 9, static_cast<std::uint32_t>(shift.day)));
    }
    ASSERT_EQ(DayRec(david, 2018, 9, 27).Obvard, 4800u);
    Save(3);
    const std::vector<ExportPerson> persons = Everyone();
    QString error;

    const QString days = Out(QStringLiteral("dagar.csv"));
    ASSERT_TRUE(
        ExportMonth(folder, ExportFormat::Csv, persons, false, 2018, 9, false, days, &error))
        << error.toStdString();
    QStringList dayRows;
    for (const Row& r : ReadCsv(QString::fromUtf8(FileBytes(days).mid(3))))
        if (r[0] == u"3") dayRows << r.mid(3, 11).join(u'|');
    EXPECT_EQ(dayRows, (QStringList{
                           QStringLiteral("2018-09-26|22:00|23:00|00:00|25,00|0,00|0,00|0,00|25,00|"
                                          "0,00|0,00"),
                           QStringLiteral("2018-09-27|18:00|19:20|00:00|1,33|0,00|0,00|1,33|0,00|"
                                          "0,00|0,00"),
                           QStringLiteral("2018-09-28|09:00|12:00|00:00|3,00|0,00|0,00|0,00|0,00|"
                                          "0,00|0,00"),
                       }));

    const QString sums = Out(QStringLiteral("summor.csv"));
    ASSERT_TRUE(ExportMonth(folder, ExportFormat::CsvSums, {persons[3]}, false, 2018, 9, false,
                            sums, &error))
        << error.toStdString();
    const std::vector<Row> sumRows = ReadCsv(QString::fromUtf8(FileBytes(sums).mid(3)));
    ASSERT_EQ(sumRows.size(), 2u);
    // Without tax the gross is the net: 3966.7467 + 25.8667 + 987.50.
    EXPECT_EQ(sumRows[1].mid(4).join(u'|'),
              QStringLiteral("29,33|0,00|0,00|1,33|25,00|0,00|0,00|3966,75|25,87|987,50|0,00|0,00|"
                             "4980,11|4980,11"));

    const QString xml = Out(QStringLiteral("lon.xml"));
    ASSERT_TRUE(
        ExportMonth(folder, ExportFormat::Paxml, {persons[3]}, false, 2018, 9, false, xml, &error))
        << error.toStdString();
    QString version;
    EXPECT_EQ(Joined(ReadTransactions(xml, &version)),
              QStringLiteral("persnr=191810011237 ARB 2018-09-26 25.00\n"
                             "persnr=191810011237 OB2 2018-09-26 25.00\n"
                             "persnr=191810011237 ARB 2018-09-27 1.33\n"
                             "persnr=191810011237 OB1 2018-09-27 1.33\n"
                             "persnr=191810011237 ARB 2018-09-28 3.00"));

    const QString pdf = Out(QStringLiteral("david.pdf"));
    ASSERT_TRUE(
        ExportMonth(folder, ExportFormat::Pdf, {persons[3]}, false, 2018, 9, false, pdf, &error))
        << error.toStdString();
    const QString page = PageText(pdf, 1);
    EXPECT_TRUE(page.contains(QStringLiteral("25.00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("29.33"))) << page.toStdString();
}

TEST_F(ExportsTest, PaxmlHoldsOneTransactionPerPersonDayAndCode) {
    const QString path = Out(QStringLiteral("lon.xml"));
    QString error;
    ASSERT_TRUE(
        ExportMonth(folder, ExportFormat::Paxml, Everyone(), true, 2018, 9, false, path, &error))
        << error.toStdString();
    const QByteArray bytes = FileBytes(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(
        bytes.contains("xsi:noNamespaceSchemaLocation=\"http://www.paxml.se/2.0/paxml.xsd\""));
    QString version;
    const std::vector<Transaction> ts = ReadTransactions(path, &version);
    EXPECT_EQ(version, QStringLiteral("2.0"));
    EXPECT_EQ(Joined(ts), QStringLiteral("persnr=198001011231 ARB 2018-09-03 8.50\n"
                                         "persnr=198001011231 ARB 2018-09-04 7.00\n"
                                         "persnr=198001011231 OB1 2018-09-04 4.00\n"
                                         "persnr=198001011231 OB2 2018-09-04 1.50\n"
                                         "persnr=198001011231 ARB 2018-09-08 7.50\n"
                                         "persnr=198001011231 OB3 2018-09-08 7.50\n"
                                         "persnr=191201011234 ARB 2018-09-10 8.33\n"
                                         "persnr=191201011234 ÖT1 2018-09-10 1.00\n"
                                         "persnr=191810011237 ARB 2018-09-28 3.00"));
    ExpectSchemaValid(path);
}

TEST_F(ExportsTest, PaxmlCodesAndEmployeeNumbersComeFromTheSettingsFile) {
    const QString settings = PaxmlSettingsPath();
    EXPECT_TRUE(settings.startsWith(home.filePath(QStringLiteral("config"))));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[tidkoder]\narbetstid=TID\nobvard=OB5\n\n[anstid]\nperson1=A&7\n");
    f.close();
    const QString path = Out(QStringLiteral("lon.xml"));
    QString error;
    ASSERT_TRUE(
        ExportMonth(folder, ExportFormat::Paxml, Everyone(), true, 2018, 9, false, path, &error))
        << error.toStdString();
    QString version;
    const QString text = Joined(ReadTransactions(path, &version));
    EXPECT_TRUE(text.contains(QStringLiteral("persnr=198001011231 TID 2018-09-03 8.50")));
    EXPECT_TRUE(text.contains(QStringLiteral("persnr=198001011231 OB5 2018-09-04 4.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("persnr=198001011231 OB2 2018-09-04 1.50")));
    EXPECT_TRUE(text.contains(QStringLiteral("anstid=A&7 TID 2018-09-10 8.33")));
    ExpectSchemaValid(path);
}

// Anna's December 2018 under a rule set of the program's: a week evening,
// a Saturday night and Christmas Eve, so that kommunal-ab's six categories
// each have time.
std::vector<ExportPerson> AnnaInDecemberUnder(TPerson& anna, const char* id) {
    const auto day = [&anna](int d, int from, int to) {
        TsaldeklonRec& r = DayRec(anna, 2018, 12, static_cast<std::uint32_t>(d));
        r.TimeFrom = static_cast<std::uint32_t>(from);
        r.TimeTo = static_cast<std::uint32_t>(to);
        SplitDay(2018, 12, d, r);
    };
    day(19, 16 * H, 23 * H);  // Wednesday
    day(22, 20 * H, 24 * H);  // Saturday
    day(24, 10 * H, 23 * H);  // Christmas Eve
    auto rules = std::make_shared<PersonRules>();
    rules->only = *FindPreset(QString::fromLatin1(id));
    ExportPerson p;
    p.slot = 0;
    p.record = std::make_shared<TPerson>(anna);
    p.rules = rules;
    return {p};
}

// A fresh install, without a settings file, exports PAXml for a person under
// every preset: each category under its own code from the rule set's file,
// valid against the schema.
TEST_F(ExportsTest, PaxmlUnderEveryPresetWithoutSettings) {
    ASSERT_FALSE(QFileInfo::exists(PaxmlSettingsPath()));
    struct Case {
        const char* id;
        const char* transactions;
    } const cases[] = {
        // Wednesday 19-22 D, 22-23 C; Saturday 20-22 B, 22-24 Bnatt (the
        // night before a Sunday); Christmas Eve 10-22 A, 22-23 Anatt.
        {"kommunal-ab",
         "ARB 2018-12-19 7.00\nOB1 2018-12-19 3.00\nOB2 2018-12-19 1.00\n"
         "ARB 2018-12-22 4.00\nOB3 2018-12-22 2.00\nOB4 2018-12-22 2.00\n"
         "ARB 2018-12-24 13.00\nOB5 2018-12-24 12.00\nSKI 2018-12-24 1.00"},
        // Wednesday 18:15-20 ob50, 20-23 ob70; Saturday from 12:00 and
        // Christmas Eve from 12:00 ob100.
        {"handels",
         "ARB 2018-12-19 7.00\nOB1 2018-12-19 1.75\nOB2 2018-12-19 3.00\n"
         "ARB 2018-12-22 4.00\nOB3 2018-12-22 4.00\n"
         "ARB 2018-12-24 13.00\nOB3 2018-12-24 11.00"},
        // Wednesday from 20:00 ob; Saturday from 16:00; Christmas Eve from
        // 16:00.
        {"hrf",
         "ARB 2018-12-19 7.00\nOB1 2018-12-19 3.00\n"
         "ARB 2018-12-22 4.00\nOB1 2018-12-22 4.00\n"
         "ARB 2018-12-24 13.00\nOB1 2018-12-24 7.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString path = Out(QStringLiteral("lon.xml"));
        QString error;
        ASSERT_TRUE(ExportMonth(folder, ExportFormat::Paxml, AnnaInDecemberUnder(*records[0], c.id),
                                true, 2018, 12, false, path, &error))
            << error.toStdString();
        QString version;
        QStringList lines;
        for (const Transaction& t : ReadTransactions(path, &version)) {
            EXPECT_EQ(t.who, QStringLiteral("persnr=198001011231"));
            lines << QStringList{t.code, t.date, t.hours}.join(u' ');
        }
        EXPECT_EQ(lines.join(u'\n').toStdString(), c.transactions);
        ExpectSchemaValid(path);
    }
}

// paxml.ini may put a category of a rule set under another code; two
// categories on one code, a rule set that is not there and a category code
// the rule set does not have are each refused, naming what is wrong.
TEST_F(ExportsTest, PaxmlCodesOfARuleSetFromTheSettingsFile) {
    const QString ini = PaxmlSettingsPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).path()));
    struct Case {
        const char* what;
        const char* file;
        const char* said;  // what is wrong; empty: written
    } const cases[] = {
        {"another code", "[tidkoder-kommunal-ab]\nAnatt=TS1\n", ""},
        {"two categories on one code", "[tidkoder-kommunal-ab]\nAnatt=OB5\n",
         "både A och Anatt tidkoden OB5"},
        {"a category on the code of worked time", "[tidkoder-kommunal-ab]\nD=ARB\n",
         "både arbetstid och D tidkoden ARB"},
        {"a misspelt rule set", "[tidkoder-kommunal-abb]\nAnatt=TS1\n",
         "[tidkoder-kommunal-abb] nämner inget avtal som finns"},
        {"a misspelt category", "[tidkoder-kommunal-ab]\nAnat=TS1\n",
         "har namnet \"Anat\", men avtalet kommunal-ab har inget tillägg med den koden"},
        {"the built-in rules in a group of their own", "[tidkoder-grund]\nobvard=OB1\n",
         "[tidkoder-grund] nämner de inbyggda reglerna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        const QString path = Out(QStringLiteral("lon.xml"));
        QFile::remove(path);
        QString error;
        const bool written = ExportMonth(folder, ExportFormat::Paxml,
                                         AnnaInDecemberUnder(*records[0], "kommunal-ab"), true,
                                         2018, 12, false, path, &error);
        EXPECT_EQ(written, *c.said == '\0') << error.toStdString();
        EXPECT_EQ(QFileInfo::exists(path), written);
        if (written) {
            QString version;
            const QString text = Joined(ReadTransactions(path, &version));
            EXPECT_TRUE(text.contains(QStringLiteral("TS1 2018-12-24 1.00"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("OB5 2018-12-24 12.00")))
                << text.toStdString();
            ExpectSchemaValid(path);
        } else {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.said))) << error.toStdString();
        }
    }
    QFile::remove(ini);
}

// A person under kommunal-ab with the same evening hours in March and in
// December 2026 is paid at the level of each month: D at 25.60 and at
// 26.40 kronor. A rate of the person's own holds in both.
TEST_F(ExportsTest, EachMonthIsPaidAtItsRateLevel) {
    TPerson& anna = *records[0];
    for (const std::uint32_t month : {3u, 12u}) {
        TsaldeklonRec& r = DayRec(anna, 2026, month, 2);  // a Monday, a Wednesday
        r.TimeFrom = 16 * H;
        r.TimeTo = 22 * H;
    }
    auto rules = std::make_shared<PersonRules>();
    rules->catalog = std::make_shared<const RuleSetCatalog>(LoadRuleSets());
    rules->settings.avtal = {RuleSetFrom{2026, 1, "kommunal-ab"}};
    ExportPerson p{0, std::make_shared<TPerson>(anna), rules};
    struct Case {
        std::uint32_t month;
        MicroKronor perHour;
        const char* pay;  // D 19-22, 3 h
    } const cases[] = {{3, 25600000, "76.80"}, {12, 26400000, "79.20"}};
    for (const Case& c : cases) {
        const std::vector<PersonMonth> months = SummarizePersons({p}, 2026, c.month, false, true);
        ASSERT_EQ(months.size(), 1u);
        const SummaryCategory& d = months[0].month.categories.front();
        EXPECT_EQ(d.code, "D");
        EXPECT_EQ(d.seconds, 3 * H) << c.month;
        EXPECT_EQ(d.perHour, c.perHour) << c.month;
        ASSERT_TRUE(d.ore);
        EXPECT_EQ(KronorStr(*d.ore), c.pay) << c.month;
    }
    auto own = std::make_shared<PersonRules>(*rules);
    own->settings.satser["kommunal-ab"]["D"] = RateOverride{false, 2500};
    p.rules = own;
    for (const std::uint32_t month : {3u, 12u}) {
        const std::vector<PersonMonth> months = SummarizePersons({p}, 2026, month, false, true);
        ASSERT_EQ(months.size(), 1u);
        EXPECT_EQ(months[0].month.categories.front().perHour, 25000000) << month;
    }
}

TEST_F(ExportsTest, BadIdentityNumberNamesPersonAndFieldAndWritesNoFile) {
    SetShortText(records[3]->personnummer, "181001-1238");
    Save(3);
    const QString path = Out(QStringLiteral("lon.xml"));
    // A file already there stays as it was.
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("förra månaden");
    }
    QString error;
    EXPECT_FALSE(
        ExportMonth(folder, ExportFormat::Paxml, Everyone(), true, 2018, 9, false, path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("David Dahl"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("personnummer"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("kontrollsiffra"))) << error.toStdString();
    EXPECT_EQ(FileBytes(path), QByteArray("förra månaden"));
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("lon.xml*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("lon.xml")});
}

TEST_F(ExportsTest, UnwritableTargetSaysSoAndLeavesNothing) {
    const QString path = Out(QStringLiteral("saknas/ut.csv"));
    for (ExportFormat f :
         {ExportFormat::Pdf, ExportFormat::Csv, ExportFormat::CsvSums, ExportFormat::Paxml}) {
        QString error;
        EXPECT_FALSE(ExportMonth(folder, f, Everyone(), true, 2018, 9, false, path, &error));
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("saknas"))));
}

// The schema states the format's rules: what breaks one is refused by it.
TEST_F(ExportsTest, SchemaRefusesWhatIsNoPaxml) {
    const QString path = Out(QStringLiteral("lon.xml"));
    QString error;
    ASSERT_TRUE(
        ExportMonth(folder, ExportFormat::Paxml, Everyone(), true, 2018, 9, false, path, &error))
        << error.toStdString();
    const QByteArray good = FileBytes(path);
    ExpectSchemaValid(path);
    const qsizetype first = good.indexOf("    <tidtrans");
    const qsizetype end = good.indexOf("  </tidtransaktioner>");
    ASSERT_GT(first, 0);
    struct Case {
        const char* what;
        QByteArray document;
    } cases[] = {
        {"a code that is not PAXml's",
         QByteArray(good).replace("<tidkod>ARB</tidkod>", "<tidkod>TIMMAR</tidkod>")},
        {"a code in small letters",
         QByteArray(good).replace("<tidkod>ÖT1</tidkod>", "<tidkod>öt1</tidkod>")},
        {"no transactions", good.left(first) + good.mid(end)},
        {"no transaction list",
         good.left(good.indexOf("  <tidtransaktioner>")) + good.mid(end + 22)},
        {"no hours", QByteArray(good).replace("<timmar>8.50</timmar>", "<timmar>0.00</timmar>")},
        {"an employee number with a control character",
         QByteArray(good).replace("persnr=\"198001011231\"", "anstid=\"12&#x9;3\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.document, good);
        const QString bad = Out(QStringLiteral("fel.xml"));
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.document);
        f.close();
        EXPECT_FALSE(SchemaValid(bad));
    }
}

// Every code the program takes is one the schema takes, and no other.
TEST(PaxmlCodesTest, TheProgramsCodesAreTheSchemas) {
    QFile schema(QStringLiteral(PAXML_SCHEMA));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&schema);
    QStringList listed;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"enumeration")
            listed << xml.attributes().value(QStringLiteral("value")).toString();
    }
    QStringList taken;
    for (std::string_view code : PaxmlTimeCodes)
        taken << QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
    EXPECT_EQ(listed, taken);
    for (const char* code : {"ARB", "TID", "ÖT1", "OB5", "SJK"}) EXPECT_TRUE(IsPaxmlTimeCode(code));
    for (const char* code : {"TIMMAR", "ot1", "OT1", "ob1", "", " ARB"})
        EXPECT_FALSE(IsPaxmlTimeCode(code)) << code;
}

// The settings file: what is unused is said and the file is written; what
// would make an invalid file, or is no settings file at all, stops the
// export with the file's name and the reason.
TEST_F(ExportsTest, PaxmlSettingsFileIsCheckedWhenRead) {
    const QString ini = PaxmlSettingsPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).path()));
    QByteArray large(PaxmlSettingsMaxBytes + 1, ' ');
    large.replace(0, 11, "[tidkoder]\n");
    struct Case {
        const char* what;
        QByteArray file;  // "/" makes the settings file a folder
        bool written;
        const char* said;
    } cases[] = {
        {"a misspelled name", "[tidkoder]\nobvrd=OB1\n", true, "\"obvrd\""},
        {"a misspelled group", "[tidkodr]\nobvard=OB1\n", true, "[tidkodr]"},
        {"a name outside the groups", "obvard=OB1\n", true, "utanför grupperna"},
        {"a person beyond 9", "[anstid]\nperson10=7\n", true, "\"person10\""},
        {"a code that is not PAXml's", "[tidkoder]\narbetstid=TIMMAR\n", false, "TIMMAR"},
        {"a code in small letters", "[tidkoder]\notenkel=ot1\n", false, "otenkel=ot1"},
        {"an empty code", "[tidkoder]\nobvard=\n", false, "obvard är tom"},
        {"a control character in a code", "[tidkoder]\nobvard=\"OB\\x01\"\n", false, "U+0001"},
        {"a control character in an employee number", "[anstid]\nperson0=\"12\\a3\"\n", false,
         "U+0007"},
        {"binary",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01\0\0\0",
                    10),
         false, "0x7f"},
        {"a zero byte", QByteArray("[tidkoder]\nobvard=OB1\0\n", 22), false, "rad 2"},
        {"Latin-1", "[tidkoder]\notenkel=\xd6T1\n", false, "UTF-8"},
        {"too large", large, false, "1048576"},
        {"a folder", "/", false, "ingen vanlig fil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(ini).removeRecursively();
        QFile::remove(ini);
        if (c.file == "/") {
            ASSERT_TRUE(QDir().mkpath(ini));
        } else {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        const QString path = Out(QStringLiteral("lon.xml"));
        QFile::remove(path);
        QString error;
        QStringList warnings;
        const bool written = ExportMonth(folder, ExportFormat::Paxml, Everyone(), true, 2018, 9,
                                         false, path, &error, &warnings);
        EXPECT_EQ(written, c.written) << error.toStdString();
        const QString said = written ? warnings.join(u'\n') : error;
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        EXPECT_TRUE(said.contains(ini)) << said.toStdString();
        EXPECT_EQ(QFileInfo::exists(path), c.written);
        if (written) ExpectSchemaValid(path);
    }
    QDir(ini).removeRecursively();
    QFile::remove(ini);
}

TEST_F(ExportsTest, DamagedDataFileStopsTheLoadNamingFileAndFault) {
    const QString file =
        QFile::decodeName(QByteArray::fromStdString(folder.FilePath(SlotFileName(3))));
    QFile f(file);
    ASSERT_TRUE(f.resize(503000));
    std::vector<ExportPerson> persons;
    QString error;
    EXPECT_FALSE(LoadSavedPersons(folder, {0, 1, 2, 3}, persons, &error));
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("503000 byte"))) << error.toStdString();
}

TEST(CsvFieldTest, QuotesOnlyWhatNeedsIt) {
    struct Case {
        const char* text;
        bool isText;
        const char* field;
    } cases[] = {
        {"Anna", true, "Anna"},
        {"a;b", true, "\"a;b\""},
        {"sa \"ja\"", true, "\"sa \"\"ja\"\"\""},
        {"rad\nny", true, "\"rad\nny\""},
        {"@x", true, "'@x"},
        {"=1+1", true, "'=1+1"},
        {"+46 70", true, "'+46 70"},
        {" =1+1", true, "' =1+1"},
        {"\t@SUM(A1)", true, "'\t@SUM(A1)"},
        {"\r-1", true, "\"'\r-1\""},
        {"  \t+1", true, "'  \t+1"},
        {" Anna", true, " Anna"},
        {"a=1", true, "a=1"},
        {"   ", true, "   "},
        {"-5", false, "-5"},
        {"", true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvField(c.text, c.isText), c.field) << c.text;
    EXPECT_EQ(DecimalComma("07.33"), "7,33");
    EXPECT_EQ(DecimalComma("00.00"), "0,00");
    EXPECT_EQ(DecimalComma("-1234.50"), "-1234,50");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
