// `saldeklon export ...`, --help and --version, run as the program itself
// with a home of the test's own and no display.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <tuple>

#include "pdftools.h"
#include "saldek.h"

namespace {

constexpr int H = 3600;

struct ProgramRun {
    int status = -1;
    QString out, err;
};

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        dataDir = home.filePath(QStringLiteral("data/bolvenda64"));
        ASSERT_TRUE(QDir().mkpath(dataDir));
        // Slots 0 and 1 with time in September 2018, slot 2 without.
        for (int slot = 0; slot < 3; ++slot) {
            auto s = std::make_unique<TSaldek>();
            SetDefaults(*s, slot);
            SetShortText(s->personnummer, slot == 1 ? "19120101+1234" : "800101-1231");
            if (slot < 2) {
                TsaldeklonRec& r = DayRec(*s, 2018, 9, 3 + slot);
                r.TimeFrom = 8 * H;
                r.TimeTo = 16 * H;
            }
            Write(*s, DataFile(slot));
        }
        // Slot 0 worked in January 2031 and March 2040 too: its continuation
        // file for 2031..2043 holds those days where the data file holds
        // 2018 and 2027.
        auto later = std::make_unique<TSaldek>();
        std::memset(later.get(), 0, sizeof(TSaldek));
        for (auto [year, month, day] : {std::tuple{2031u, 1u, 6u}, std::tuple{2040u, 3u, 2u}}) {
            TsaldeklonRec& r = DayRec(*later, 2018 + (year - 2031), month, day);
            r.TimeFrom = 7 * H;
            r.TimeTo = 12 * H;
        }
        Write(*later, dataDir + QStringLiteral("/saldek_lon0_2031.dat"));
    }

    static void Write(const TSaldek& s, const QString& path) {
        auto bytes = std::make_unique<unsigned char[]>(SaldekSize);
        RecordToBytes(s, bytes.get());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(reinterpret_cast<const char*>(bytes.get()), SaldekSize),
                  static_cast<qint64>(SaldekSize));
    }

    QString DataFile(int slot) const {
        return dataDir + QStringLiteral("/saldek_lon%1.dat").arg(slot);
    }

    // The program with no display of any kind, and a platform asked for
    // that would need one: an export must choose its own.
    ProgramRun Saldeklon(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(SALDEKLON_PROGRAM), arguments);
        ProgramRun r;
        if (!p.waitForFinished(60000)) return r;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return r;
    }

    QString Out(const QString& name) const { return home.filePath(name); }

    QTemporaryDir home;
    QString dataDir;
};

QStringList Export(const QString& period, const QString& who, const QString& format,
                   const QString& output) {
    QStringList args{QStringLiteral("export")};
    args << period.split(u' ') << who.split(u' ')
         << QStringList{QStringLiteral("--format"), format, QStringLiteral("--output"), output};
    return args;
}

TEST_F(CommandLineTest, EachFormatIsWrittenWithoutADisplay) {
    struct Case {
        const char* period;
        const char* who;
        const char* format;
        const char* starts;  // the file's first bytes, or the PDF's page count
    } cases[] = {
        {"--month 2018-09", "--all", "pdf", "2"},
        {"--month 2018-09", "--person 2", "pdf", "1"},
        {"--year 2018", "--person 1", "pdf", "1"},
        {"--month 2018-09", "--all", "csv", "\xEF\xBB\xBFperson;namn;"},
        {"--month 2018-09", "--person 0", "csv-sums", "\xEF\xBB\xBFperson;namn;"},
        {"--month 2018-09", "--all", "paxml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString out = Out(QStringLiteral("ut%1").arg(++n));
        const ProgramRun r = Saldeklon(Export(QString::fromUtf8(c.period), QString::fromUtf8(c.who),
                                              QString::fromUtf8(c.format), out));
        ASSERT_EQ(r.status, 0) << c.format << " " << c.who << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        if (QByteArray(c.format) == "pdf") {
            const PdfFacts pdf = ReadPdf(out);
            ASSERT_TRUE(pdf.read) << pdf.why.toStdString();
            EXPECT_EQ(pdf.pages, QByteArray(c.starts).toInt()) << c.period << " " << c.who;
        } else {
            QFile f(out);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().startsWith(c.starts)) << c.format;
        }
    }
}

TEST_F(CommandLineTest, DataFilesAreOnlyRead) {
    QFile::setPermissions(DataFile(0), QFile::ReadOwner);
    const QDateTime before = QFileInfo(DataFile(0)).lastModified();
    const ProgramRun r =
        Saldeklon(Export(QStringLiteral("--month 2018-09"), QStringLiteral("--all"),
                         QStringLiteral("paxml"), Out(QStringLiteral("lon.xml"))));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(QFileInfo(DataFile(0)).lastModified(), before);
    EXPECT_EQ(QDir(dataDir).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(CommandLineTest, MonthsAndYearsAfter2030AreExported) {
    const ProgramRun csv =
        Saldeklon(Export(QStringLiteral("--month 2031-01"), QStringLiteral("--person 0"),
                         QStringLiteral("csv"), Out(QStringLiteral("jan.csv"))));
    ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
    QFile f(Out(QStringLiteral("jan.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("2031-01-06;07:00;12:00"))) << text.toStdString();

    const ProgramRun year =
        Saldeklon(Export(QStringLiteral("--year 2040"), QStringLiteral("--person 0"),
                         QStringLiteral("pdf"), Out(QStringLiteral("2040.pdf"))));
    ASSERT_EQ(year.status, 0) << year.err.toStdString();
    const PdfFacts pdf = ReadPdf(Out(QStringLiteral("2040.pdf")));
    ASSERT_TRUE(pdf.read) << pdf.why.toStdString();
    EXPECT_EQ(pdf.pages, 1);  // March 2040

    // The last supported month is a month like any other; the one after is
    // no month.
    const ProgramRun last =
        Saldeklon(Export(QStringLiteral("--month 2099-12"), QStringLiteral("--all"),
                         QStringLiteral("pdf"), Out(QStringLiteral("sist.pdf"))));
    EXPECT_EQ(last.status, 1);
    EXPECT_TRUE(last.err.contains(QStringLiteral("ingen person har någon tid i december 2099")))
        << last.err.toStdString();
    for (const char* period : {"--month 2100-01", "--year 2100"}) {
        const ProgramRun beyond =
            Saldeklon(Export(QString::fromLatin1(period), QStringLiteral("--person 0"),
                             QStringLiteral("pdf"), Out(QStringLiteral("x.pdf"))));
        EXPECT_EQ(beyond.status, 2) << period;
        EXPECT_TRUE(beyond.err.contains(QStringLiteral("2099"))) << beyond.err.toStdString();
    }

    // A data home without the program's folder: the export makes none.
    ASSERT_TRUE(QDir(home.filePath(QStringLiteral("data"))).removeRecursively());
    const ProgramRun none =
        Saldeklon(Export(QStringLiteral("--month 2031-01"), QStringLiteral("--all"),
                         QStringLiteral("csv"), Out(QStringLiteral("tom.csv"))));
    EXPECT_EQ(none.status, 1);
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("data"))));
}

TEST_F(CommandLineTest, BadUsageGivesTwoAndFailuresOne) {
    struct Case {
        QStringList args;
        int status;
        const char* said;  // a part of the message on stderr
    } cases[] = {
        {Export("--month 2018-13", "--all", "pdf", "x.pdf"), 2, "ogiltig månad \"2018-13\""},
        {Export("--month 2017-12", "--all", "pdf", "x.pdf"), 2, "ogiltig månad"},
        {Export("--month sept", "--all", "pdf", "x.pdf"), 2, "ogiltig månad"},
        {Export("--month 2018-09", "--person 12", "pdf", "x.pdf"), 2, "ogiltig person \"12\""},
        {Export("--month 2018-09", "--person 1 --all", "pdf", "x.pdf"), 2, "--person"},
        {Export("--month 2018-09", "--all", "word", "x.pdf"), 2, "okänt format \"word\""},
        {Export("--year 2018", "--person 1", "csv", "x.csv"), 2, "--year"},
        {{QStringLiteral("export"), QStringLiteral("--month"), QStringLiteral("2018-09"),
          QStringLiteral("--all"), QStringLiteral("--format"), QStringLiteral("pdf")},
         2,
         "--output"},
        {{QStringLiteral("export"), QStringLiteral("--bogus")}, 2, "bogus"},
        {Export("--month 2018-09", "--person 5", "pdf", "x.pdf"), 1, "person 5 har ingen datafil"},
        {Export("--month 2018-10", "--all", "pdf", "x.pdf"), 1, "ingen person har någon tid"},
        {Export("--month 2018-09", "--all", "csv", "saknas/x.csv"), 1, "saknas/x.csv"},
        {Export("--month 2018-09", "--all", "pdf", "saknas/x.pdf"), 1, "saknas/x.pdf"},
        {Export("--month 2018-09", "--all", "csv", "data/bolvenda64/saldek_lon0.dat"), 1,
         "datamappen"},
    };
    QFile original(DataFile(0));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    for (const Case& c : cases) {
        QStringList args = c.args;
        // Outputs go into the test's home.
        const int at = args.indexOf(QStringLiteral("--output"));
        if (at >= 0) args[at + 1] = Out(args[at + 1]);
        const ProgramRun r = Saldeklon(args);
        EXPECT_EQ(r.status, c.status)
            << args.join(u' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said)))
            << args.join(u' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("x.pdf"))));
    }
    QFile after(DataFile(0));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before) << "an export went over a data file";
}

TEST_F(CommandLineTest, HelpAndVersion) {
    const ProgramRun help = Saldeklon({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("saldeklon export --month ÅÅÅÅ-MM")))
        << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("csv-sums")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("2018-01 till 2099-12")))
        << help.out.toStdString();
    const ProgramRun version = Saldeklon({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("saldeklon 1.")))
        << version.out.toStdString();
    EXPECT_EQ(Saldeklon({QStringLiteral("export"), QStringLiteral("-h")}).status, 0);
}

}  // namespace
