// `saldeklon export ...`, --help and --version, run as the program itself
// with a home of the test's own and no display.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "daysplit.h"
#include "outputtargets.h"
#include "pdftools.h"
#include "rulesetcatalog.h"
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

    // No display of any kind, and a platform asked for that would need one:
    // an export must choose its own. A program built with the address
    // sanitizer that runs under strace gets no leak check, which cannot work
    // in a traced process.
    QProcessEnvironment Environment(bool traced = false) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        if (traced && env.contains(QStringLiteral("ASAN_OPTIONS"))) {
            env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                           QStringLiteral(":detect_leaks=0"));
        }
        return env;
    }

    ProgramRun Saldeklon(const QStringList& arguments) {
        return Run(QStringLiteral(SALDEKLON_PROGRAM), arguments);
    }

    ProgramRun Run(const QString& program, const QStringList& arguments) {
        QProcess p;
        p.setProcessEnvironment(Environment(program == QLatin1String("strace")));
        p.start(program, arguments);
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
        {"--month 2018-09", "--all", "xlsx", "PK\x03\x04"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString out = Out(QStringLiteral("ut%1").arg(++n));
        const ProgramRun r = Saldeklon(Export(QString::fromUtf8(c.period), QString::fromUtf8(c.who),
                                              QString::fromUtf8(c.format), out));
        ASSERT_EQ(r.status, 0) << c.format << " " << c.who << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        // Identity numbers and pay: for the user alone, whatever the umask.
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << c.format;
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
    EXPECT_EQ(QDir(dataDir).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// Without a usable home the export refuses, and does not read the data
// files that happen to lie in the current folder.
TEST_F(CommandLineTest, NoHomeIsRefusedRatherThanTheCurrentFolderRead) {
    const QString current = home.filePath(QStringLiteral("aktuell"));
    ASSERT_TRUE(QDir().mkpath(current));
    ASSERT_TRUE(QFile::copy(DataFile(0), current + QStringLiteral("/saldek_lon0.dat")));
    QProcessEnvironment env = Environment();
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.insert(QStringLiteral("HOME"), QStringLiteral("/nonexistent"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(current);
    p.start(QStringLiteral(SALDEKLON_PROGRAM),
            Export(QStringLiteral("--month 2018-09"), QStringLiteral("--person 0"),
                   QStringLiteral("csv"), Out(QStringLiteral("ut.csv"))));
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("hemmappen /nonexistent finns inte")))
        << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("ut.csv"))));
    EXPECT_EQ(QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("saldek_lon0.dat")});
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nonexistent")));
}

TEST_F(CommandLineTest, MonthsAndYearsAfter2030AreExported) {
    // Slot 0 worked in January 2031 and March 2040 too: its continuation
    // file for 2031..2043 holds those days where the data file holds 2018
    // and 2027.
    auto later = std::make_unique<TSaldek>();
    std::memset(later.get(), 0, sizeof(TSaldek));
    for (auto [year, month, day] : {std::tuple{2031u, 1u, 6u}, std::tuple{2040u, 3u, 2u}}) {
        TsaldeklonRec& r = DayRec(*later, 2018 + (year - 2031), month, day);
        r.TimeFrom = 7 * H;
        r.TimeTo = 12 * H;
    }
    Write(*later, dataDir + QStringLiteral("/saldek_lon0_2031.dat"));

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

// The window tidies the data folder when it starts; an export does not: it
// makes no folder, changes no mode and removes nothing.
TEST_F(CommandLineTest, AnExportCreatesAndChangesNothingInTheDataFolder) {
    const QString stray = dataDir + QStringLiteral("/saldek_lon0.dat.tmp-Ab12Cd");
    ASSERT_TRUE(WriteBytes(stray, "avbruten"));
    const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(stray).constData(), hourAgo, 0), 0);
    const auto mode = [](const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    ::chmod(QFile::encodeName(DataFile(1)).constData(), 0644);
    ::chmod(QFile::encodeName(dataDir).constData(), 0555);
    const QStringList before = QDir(dataDir).entryList(QDir::AllEntries | QDir::Hidden);
    const ProgramRun r =
        Saldeklon(Export(QStringLiteral("--month 2018-09"), QStringLiteral("--all"),
                         QStringLiteral("csv"), Out(QStringLiteral("ut.csv"))));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(mode(dataDir), 0555u);
    EXPECT_EQ(mode(DataFile(1)), 0644u);
    EXPECT_EQ(QDir(dataDir).entryList(QDir::AllEntries | QDir::Hidden), before);
    ::chmod(QFile::encodeName(dataDir).constData(), 0700);

    // Without a data folder, none is made.
    const QString elsewhere = home.filePath(QStringLiteral("data/annan"));
    ASSERT_TRUE(QDir().rename(dataDir, elsewhere));
    const ProgramRun none =
        Saldeklon(Export(QStringLiteral("--month 2018-09"), QStringLiteral("--person 0"),
                         QStringLiteral("csv"), Out(QStringLiteral("ut2.csv"))));
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("har ingen datafil"))) << none.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dataDir));
    ASSERT_TRUE(QDir().rename(elsewhere, dataDir));
}

// Every format, each with the way it is asked for.
struct FormatCase {
    const char* name;
    const char* period;
    const char* who;
    const char* format;
};
const FormatCase Formats[] = {
    {"PdfMonth", "--month 2018-09", "--all", "pdf"},
    {"PdfYear", "--year 2018", "--person 0", "pdf"},
    {"Csv", "--month 2018-09", "--all", "csv"},
    {"CsvSums", "--month 2018-09", "--all", "csv-sums"},
    {"Paxml", "--month 2018-09", "--all", "paxml"},
    {"Xlsx", "--month 2018-09", "--all", "xlsx"},
};

void PrintTo(const FormatCase& f, std::ostream* os) {
    *os << f.name;
}

QStringList Export(const FormatCase& f, const QString& output) {
    return Export(QString::fromUtf8(f.period), QString::fromUtf8(f.who),
                  QString::fromUtf8(f.format), output);
}

TEST_F(CommandLineTest, OutputsThatAreNoOrdinaryFilesOfTheUsersAreRefused) {
    ScratchMount readOnly;
    const std::vector<OutputTarget> targets =
        MakeOutputTargets(dataDir, Out(QStringLiteral("ut")), readOnly);
    std::size_t n = 0;
    for (const OutputTarget& t : targets) {
        const FormatCase& f = Formats[n++ % std::size(Formats)];
        SCOPED_TRACE(t.what.toStdString() + ", " + f.name);
        const ProgramRun r = Saldeklon(Export(f, t.path));
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(t.said)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(t.path)) << r.err.toStdString();
        const QString wrong = t.Check();
        EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
    }
}

// A file the user shared keeps its permissions when an export replaces it.
TEST_F(CommandLineTest, AReplacedExportKeepsItsPermissions) {
    const QString out = Out(QStringLiteral("delad.csv"));
    ASSERT_TRUE(WriteBytes(out, "förra månaden"));
    ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), 0640), 0);
    const ProgramRun r = Saldeklon(Export(QStringLiteral("--month 2018-09"),
                                          QStringLiteral("--all"), QStringLiteral("csv"), out));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_NE(BytesOf(out), QByteArray("förra månaden"));
}

// The program's configuration (the rule-set folder and paxml.ini) is never
// the place of an export, however the path is spelled or reached.
TEST_F(CommandLineTest, OutputsNeverReplaceTheProgramsConfiguration) {
    const QString config = home.filePath(QStringLiteral("config/saldeklon"));
    const QString avtal = config + QStringLiteral("/avtal");
    ASSERT_TRUE(QDir().mkpath(avtal));
    const QString paxml = config + QStringLiteral("/paxml.ini");
    const QString rules = avtal + QStringLiteral("/min-butik.json");
    ASSERT_TRUE(WriteBytes(paxml, "[tidkoder]\narbetstid=TID\n"));
    ASSERT_TRUE(WriteBytes(rules, "{}"));
    const QString scratch = Out(QStringLiteral("ut"));
    ASSERT_TRUE(QDir().mkpath(scratch));
    ASSERT_TRUE(QFile::link(config, scratch + QStringLiteral("/cfg")));
    const auto hardLink = [](const QString& from, const QString& to) {
        return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    ASSERT_TRUE(hardLink(paxml, scratch + QStringLiteral("/paxml-kopia.ini")));
    ASSERT_TRUE(hardLink(rules, scratch + QStringLiteral("/regler.json")));
    struct Case {
        QString what, path, said;
    } const cases[] = {
        {"paxml.ini", paxml, "inställningsfil för PAXml"},
        {"paxml.ini through a link to its folder", scratch + QStringLiteral("/cfg/paxml.ini"),
         "inställningsfil för PAXml"},
        {"paxml.ini through ..", avtal + QStringLiteral("/../paxml.ini"),
         "inställningsfil för PAXml"},
        {"paxml.ini under a second name", scratch + QStringLiteral("/paxml-kopia.ini"),
         "andra namn på " + paxml},
        {"a rule set", rules, "avtalsmappen"},
        {"a new rule set", avtal + QStringLiteral("/ny.json"), "avtalsmappen"},
        {"a rule set through a link", scratch + QStringLiteral("/cfg/avtal/min-butik.json"),
         "avtalsmappen"},
        {"a rule set under a second name", scratch + QStringLiteral("/regler.json"),
         "andra namn på " + rules},
    };
    const QByteArray paxmlBytes = BytesOf(paxml), rulesBytes = BytesOf(rules);
    std::size_t n = 0;
    for (const Case& c : cases) {
        const FormatCase& f = Formats[n++ % std::size(Formats)];
        SCOPED_TRACE(c.what.toStdString() + ", " + f.name);
        const ProgramRun r = Saldeklon(Export(f, c.path));
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.said)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.path)) << r.err.toStdString();
        EXPECT_EQ(BytesOf(paxml), paxmlBytes);
        EXPECT_EQ(BytesOf(rules), rulesBytes);
    }
    EXPECT_FALSE(QFileInfo::exists(avtal + QStringLiteral("/ny.json")));
    EXPECT_EQ(QDir(avtal).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("min-butik.json")});
}

TEST_F(CommandLineTest, FullDiskKeepsThePreviousFileOfEveryFormat) {
    if (::geteuid() != 0) GTEST_SKIP() << "Mounting a small tmpfs needs root.";
    ScratchMount disk;
    const QString folder = Out(QStringLiteral("full"));
    QString why;
    ASSERT_TRUE(disk.Mount(folder, "size=256k", &why)) << why.toStdString();
    for (const FormatCase& f : Formats) {
        ASSERT_TRUE(
            WriteBytes(folder + u'/' + QLatin1String(f.name), QByteArray("förra ") + f.name));
    }
    disk.Fill();
    for (const FormatCase& f : Formats) {
        SCOPED_TRACE(f.name);
        const QString path = folder + u'/' + QLatin1String(f.name);
        const ProgramRun r = Saldeklon(Export(f, path));
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(path)) << r.err.toStdString();
        EXPECT_EQ(BytesOf(path), QByteArray("förra ") + f.name);
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.tmp-*")}, QDir::Files).isEmpty());
    }
}

// The export run under strace: each step of writing the file fails once, as
// a disk does, and the previous file stays as it was.
class InjectedFaultTest : public CommandLineTest, public ::testing::WithParamInterface<FormatCase> {
protected:
    // The call `step` makes for the export's own file: its name as traced and
    // its number among the calls of that name in its thread, as strace
    // counts them for "when=". The folder's flush is the fsync after the
    // rename; the others concern the temporary file.
    static std::pair<QString, int> FindCall(const QString& trace, const QString& step) {
        static const QRegularExpression line(QStringLiteral("^(\\d+)\\s+([a-z0-9_]+)\\((.*)$"));
        std::map<std::pair<QString, QString>, int> counts;
        bool renamed = false;
        for (const QString& text : trace.split(u'\n')) {
            const auto m = line.match(text);
            if (!m.hasMatch()) continue;
            const QString call = m.captured(2);
            const int n = ++counts[{m.captured(1), call}];
            const bool temporary = m.captured(3).contains(QStringLiteral(".tmp-"));
            if (call.startsWith(QStringLiteral("rename")) && temporary) {
                if (step == QLatin1String("rename")) return {call, n};
                renamed = true;
            } else if (step == QLatin1String("fsync") ? call == step && renamed
                                                      : call == step && temporary) {
                return {call, n};
            }
        }
        return {step, 0};
    }
};

TEST_P(InjectedFaultTest, EveryFailingStepIsSaidAndKeepsThePreviousFile) {
    ASSERT_EQ(Run(QStringLiteral("strace"),
                  {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("true")})
                  .status,
              0)
        << "strace is not installed";
    const FormatCase& f = GetParam();
    const QString target = Out(QStringLiteral("ut"));
    const QStringList export_ = Export(f, target);
    // A run first, so that the traced run finds every cache the program
    // makes already made.
    ASSERT_EQ(Saldeklon(export_).status, 0);
    const QString calls = Out(QStringLiteral("calls.txt"));
    const ProgramRun traced =
        Run(QStringLiteral("strace"),
            QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"),
                        QStringLiteral("-o"), calls, QStringLiteral("-e"),
                        QStringLiteral("trace=write,fdatasync,fsync,close,rename,renameat,"
                                       "renameat2"),
                        QStringLiteral(SALDEKLON_PROGRAM)} +
                export_);
    ASSERT_EQ(traced.status, 0) << traced.err.toStdString();
    const QString trace = QString::fromUtf8(BytesOf(calls));

    const struct {
        const char* step;
        const char* error;
        int errnum;
        bool replaced;  // the rename was made before the failure
    } steps[] = {
        {"write", "ENOSPC", ENOSPC, false},  {"write", "EIO", EIO, false},
        {"fdatasync", "EIO", EIO, false},    {"close", "EIO", EIO, false},
        {"rename", "EACCES", EACCES, false}, {"fsync", "EIO", EIO, true},
    };
    const QByteArray previous = "förra månaden";
    for (const auto& c : steps) {
        SCOPED_TRACE(std::string(c.step) + " " + c.error);
        const auto [call, when] = FindCall(trace, QLatin1String(c.step));
        ASSERT_GT(when, 0) << "no such call in the trace:\n" << trace.toStdString();
        ASSERT_TRUE(WriteBytes(target, previous));
        const ProgramRun r =
            Run(QStringLiteral("strace"),
                QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                            QStringLiteral("/dev/null"), QStringLiteral("-e"),
                            QStringLiteral("trace=") + call, QStringLiteral("-e"),
                            QStringLiteral("inject=%1:error=%2:when=%3")
                                .arg(call, QLatin1String(c.error))
                                .arg(when),
                            QStringLiteral(SALDEKLON_PROGRAM)} +
                    export_);
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLocal8Bit(std::strerror(c.errnum))))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(target)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("Unknown error"))) << r.err.toStdString();
        if (c.replaced) {
            EXPECT_NE(BytesOf(target), previous) << "the new file is in place, unconfirmed";
        } else {
            EXPECT_EQ(BytesOf(target), previous);
        }
        EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files).isEmpty())
            << "a temporary file was left";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, InjectedFaultTest, ::testing::ValuesIn(Formats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, DamagedDataFileStopsTheExportNamingItsFault) {
    struct Case {
        const char* what;
        int slot;
        int size;   // bytes kept, -1 all
        int month;  // 0 leaves it
        int year;   // 0 leaves it
        FormatCase asked;
        const char* said;
    } cases[] = {
        {"short", 0, 100000, 0, 0, Formats[2], "100000 byte"},
        {"long", 1, 600000, 0, 0, Formats[4], "600000 byte"},
        {"month 13", 1, -1, 13, 0, Formats[3], "månaden 13"},
        {"year 2017", 0, -1, 0, 2017, Formats[1], "året 2017"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray sound = BytesOf(DataFile(c.slot));
        QByteArray damaged = sound;
        if (c.size >= 0) damaged.resize(c.size, '\0');
        if (c.month) damaged[4] = static_cast<char>(c.month);
        if (c.year) {
            damaged[0] = static_cast<char>(c.year & 0xff);
            damaged[1] = static_cast<char>(c.year >> 8);
        }
        ASSERT_TRUE(WriteBytes(DataFile(c.slot), damaged));
        const QString out = Out(QStringLiteral("skadad"));
        const ProgramRun r = Saldeklon(Export(c.asked, out));
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(DataFile(c.slot))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_EQ(BytesOf(DataFile(c.slot)), damaged);
        ASSERT_TRUE(WriteBytes(DataFile(c.slot), sound));
    }
}

// Qt reads arguments as text, which loses bytes that are no UTF-8: the
// name is taken from the arguments as they were given.
TEST_F(CommandLineTest, OutputNameThatIsNoTextIsWrittenAsGiven) {
    const std::string name = QFile::encodeName(home.path()).toStdString() + "/ut-\xff.csv";
    const std::string err = QFile::encodeName(Out(QStringLiteral("fel.txt"))).toStdString();
    std::vector<std::string> args = {SALDEKLON_PROGRAM, "export", "--month",  "2018-09", "--all",
                                     "--format",        "csv",    "--output", name};
    std::vector<std::string> env;
    for (const QString& e : Environment().toStringList()) env.push_back(e.toStdString());
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << BytesOf(Out(QStringLiteral("fel.txt"))).toStdString();
    struct stat st {};
    EXPECT_EQ(::lstat(name.c_str(), &st), 0) << "no file under the name given";
    for (const QString& n : QDir(home.path()).entryList(QDir::Files))
        EXPECT_FALSE(n.contains(QChar(0xFFFD))) << "a file under a name made up for it";
}

TEST_F(CommandLineTest, PaxmlSettingsAreCheckedAndAMonthWithoutHoursIsNoFile) {
    const QString ini = home.filePath(QStringLiteral("config/saldeklon/paxml.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).path()));
    ASSERT_TRUE(WriteBytes(ini, "[tidkoder]\nobvrd=OB1\n"));
    const ProgramRun warned = Saldeklon(Export(Formats[4], Out(QStringLiteral("lon.xml"))));
    EXPECT_EQ(warned.status, 0) << warned.err.toStdString();
    EXPECT_TRUE(warned.err.contains(QStringLiteral("varning"))) << warned.err.toStdString();
    EXPECT_TRUE(warned.err.contains(QStringLiteral("obvrd"))) << warned.err.toStdString();

    ASSERT_TRUE(WriteBytes(ini, "[tidkoder]\nobvard=TIMMAR\n"));
    const ProgramRun refused = Saldeklon(Export(Formats[4], Out(QStringLiteral("lon2.xml"))));
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("TIMMAR"))) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("lon2.xml"))));

    QFile::remove(ini);
    const ProgramRun none =
        Saldeklon(Export(QStringLiteral("--month 2018-09"), QStringLiteral("--person 2"),
                         QStringLiteral("paxml"), Out(QStringLiteral("tom.xml"))));
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("inga timmar att skicka")))
        << none.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("tom.xml"))));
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
        {{QStringLiteral("export"), QStringLiteral("--bogus")}, 2, "okänt val \"--bogus\""},
        {Export("--month 2018-09", "--person 3 --person 0", "pdf", "x.pdf"), 2,
         "--person är angivet mer än en gång"},
        {Export("--month 2018-09", "--all --all", "pdf", "x.pdf"), 2,
         "--all är angivet mer än en gång"},
        {Export("--month 2018-09 --month=2018-10", "--all", "pdf", "x.pdf"), 2,
         "--month är angivet mer än en gång"},
        {Export("--month 2018-09", "--all --output y.pdf", "pdf", "x.pdf"), 2,
         "--output är angivet mer än en gång"},
        {Export("--month 2018-09", "--all=ja", "pdf", "x.pdf"), 2, "--all tar inget värde"},
        {{QStringLiteral("export"), QStringLiteral("--all"), QStringLiteral("--month")},
         2,
         "--month saknar sitt värde"},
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
        // Qt's own parser says its mistakes in English.
        for (const char* english : {"Unknown option", "Missing value", "Unexpected value"})
            EXPECT_FALSE(r.err.contains(QLatin1String(english))) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("x.pdf"))));
    }
    QFile after(DataFile(0));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before) << "an export went over a data file";
}

// `saldeklon split`: the day's net time and each supplement that is not
// zero, as the grid works them out from times typed as into its cells.
TEST_F(CommandLineTest, SplitPrintsTheDaysFigures) {
    struct Case {
        const char* args;
        const char* out;
    } const cases[] = {
        {"2018-01-10 16:00 23:30 0:30", "netto\t07:00\nobvard\t04:00\nobvanatt\t01:30\n"},
        {"2018-09-12 1600 2330 030", "netto\t07:00\nobvard\t04:00\nobvanatt\t01:30\n"},
        {"2018-09-14 16:00 23:30 0:30", "netto\t07:00\nobhelg\t05:30\n"},  // a Friday
        {"2018-09-12 22:00 06:00", "netto\t08:00\nobvanatt\t08:00\n"},     // the next morning
        {"2018-09-12 1 2600", "netto\t25:00\nobvard\t04:00\nobvanatt\t04:00\n"},
        {"2018-09-12 8 16:30 0:30", "netto\t08:00\n"},
        {"2018-09-12 8 9 2", "netto\t00:00\n"},  // a break longer than the shift
        {"2018-09-15 7 15", "netto\t08:00\nobhelg\t08:00\n"},
        {"2018-12-24 14 20", "netto\t06:00\nobsthelg\t06:00\n"},
        {"2099-12-25 8 16", "netto\t08:00\nobsthelg\t08:00\n"},  // beyond the file's years
    };
    const QStringList before = QDir(dataDir).entryList(QDir::Files | QDir::Hidden);
    for (const Case& c : cases) {
        const ProgramRun r =
            Saldeklon(QStringList{QStringLiteral("split")} + QString::fromUtf8(c.args).split(u' '));
        EXPECT_EQ(r.status, 0) << c.args << ": " << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.out) << c.args;
        EXPECT_TRUE(r.err.isEmpty()) << c.args << ": " << r.err.toStdString();
    }
    // No data folder is touched: no lock, no file.
    EXPECT_EQ(QDir(dataDir).entryList(QDir::Files | QDir::Hidden), before);
}

TEST_F(CommandLineTest, SplitRefusesWhatIsNoDateOrNoTime) {
    struct Case {
        QStringList args;
        const char* said;
    } const cases[] = {
        {{"2017-12-31", "8", "16"}, "utanför kalenderns år 2018–2099"},
        {{"2100-01-01", "8", "16"}, "utanför kalenderns år"},
        {{"2018-02-29", "8", "16"}, "ogiltigt datum \"2018-02-29\""},
        {{"14/9", "8", "16"}, "ogiltigt datum"},
        {{"2018-9-14", "8", "16"}, "ogiltigt datum"},
        {{"2018-09-14", "kl8", "16"}, "\"kl8\" är ingen tid"},
        {{"2018-09-14", "8", "-1:00"}, "\"-1:00\" är ingen tid"},
        {{"2018-09-14", "8", "16", ""}, "\"\" är ingen tid"},
        {{"2018-09-14", "8", "99999999999"}, "är ingen tid"},
        {{"2018-09-14", "8"}, "ange DATUM FRÅN TILL [RAST]"},
        {{"2018-09-14", "8", "16", "0:30", "1"}, "ange DATUM FRÅN TILL [RAST]"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = Saldeklon(QStringList{QStringLiteral("split")} + c.args);
        EXPECT_EQ(r.status, 2) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said)))
            << c.args.join(u' ').toStdString() << ": " << r.err.toStdString();
    }
}

// `saldeklon split --rules ID`: the worked examples of the presets, each
// category with time by its code; grund as without --rules.
TEST_F(CommandLineTest, SplitByARuleSet) {
    struct Case {
        const char* args;
        const char* out;
    } const cases[] = {
        {"kommunal-ab 2025-03-05 16:00 23:00", "netto\t07:00\nD\t03:00\nC\t01:00\n"},
        {"kommunal-ab 2025-03-07 17:00 23:30", "netto\t06:30\nB\t03:00\nBnatt\t01:30\n"},
        {"kommunal-ab 2025-03-09 22:00 07:00", "netto\t09:00\nB\t09:00\n"},
        {"kommunal-ab 2025-04-17 14:00 23:00", "netto\t09:00\nA\t04:00\nAnatt\t01:00\n"},
        // The break lies 18:45-19:15, in B, and earns nothing.
        {"kommunal-ab 2025-04-30 15:00 23:00 0:30", "netto\t07:30\nB\t05:30\nBnatt\t01:00\n"},
        // Good Friday 2026: 21-22 A, the night towards Easter Eve Anatt, 06-07 A.
        {"kommunal-ab 2026-04-03 21:00 07:00", "netto\t10:00\nA\t02:00\nAnatt\t08:00\n"},
        // Christmas Eve 2026: A 10-22 less the break 16:15-16:45, Anatt 22-23;
        // together the net 12:30.
        {"kommunal-ab 2026-12-24 10:00 23:00 0:30", "netto\t12:30\nA\t11:30\nAnatt\t01:00\n"},
        {"handels 2025-03-04 17:00 22:00", "netto\t05:00\nob50\t01:45\nob70\t02:00\n"},
        {"handels 2025-12-24 10:00 15:00", "netto\t05:00\nob100\t03:00\n"},
        {"hrf 2025-03-04 18:00 02:00", "netto\t08:00\nob\t06:00\nnatt\t01:00\n"},
        {"hrf 2025-03-09 05:00 10:00", "netto\t05:00\nob\t05:00\nnatt\t01:00\n"},
        {"grund 2018-01-10 16:00 23:30 0:30", "netto\t07:00\nobvard\t04:00\nobvanatt\t01:30\n"},
        {"hrf 2025-03-04 08:00 16:00", "netto\t08:00\n"},
    };
    for (const Case& c : cases) {
        const QStringList words = QString::fromUtf8(c.args).split(u' ');
        // The option may stand before the date or after the times.
        for (const bool first : {true, false}) {
            QStringList args{QStringLiteral("split")};
            if (first) args << QStringLiteral("--rules") << words.front();
            args << words.mid(1);
            if (!first) args << QStringLiteral("--rules=") + words.front();
            const ProgramRun r = Saldeklon(args);
            EXPECT_EQ(r.status, 0) << c.args << ": " << r.err.toStdString();
            EXPECT_EQ(r.out.toStdString(), c.out) << c.args;
        }
    }
    const ProgramRun unknown =
        Saldeklon({QStringLiteral("split"), QStringLiteral("--rules"), QStringLiteral("kommunal"),
                   QStringLiteral("2025-03-05"), QStringLiteral("8"), QStringLiteral("16")});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("okänt avtal \"kommunal\"")))
        << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("kommunal-ab"))) << unknown.err.toStdString();
    EXPECT_EQ(Saldeklon({QStringLiteral("split"), QStringLiteral("2025-03-05"), QStringLiteral("8"),
                         QStringLiteral("16"), QStringLiteral("--rules")})
                  .status,
              2);
}

// `saldeklon avtal` lists the presets and the user's own files, and names a
// file it does not use with where and why; a user's file with a preset's id
// takes its place.
TEST_F(CommandLineTest, AvtalListsTheRuleSets) {
    const QString folder = home.filePath(QStringLiteral("config/saldeklon/avtal"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile broken(folder + QStringLiteral("/trasig.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\n  \"format\": 1,\n  \"id\": \n}\n");
    broken.close();
    const ProgramRun r = Saldeklon({QStringLiteral("avtal")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << r.out.toStdString();
    // The id the broken file's name gives cannot be used, and says why.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("trasig\tkan inte användas\t-\t-\t") + folder +
                                    QStringLiteral("/trasig.json, rad 4")))
        << lines[4].toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("grund\t"))) << lines[0].toStdString();
    const QStringList kommunal = lines[1].split(u'\t');
    ASSERT_EQ(kommunal.size(), 5) << lines[1].toStdString();
    EXPECT_EQ(kommunal[0], QStringLiteral("kommunal-ab"));
    EXPECT_TRUE(kommunal[2].contains(QStringLiteral("Kommunal"))) << kommunal[2].toStdString();
    EXPECT_EQ(kommunal[3], QStringLiteral("2025-04-01"));
    EXPECT_EQ(kommunal[4], QStringLiteral("förinställt"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("trasig.json, rad 4"))) << r.err.toStdString();
}

// `saldeklon avtal ID` prints one rule set to read: its break and holiday
// pay, each category with rank, roundings and PAXml code, every rate level
// and every window in the file's words; a user's file names itself.
TEST_F(CommandLineTest, AvtalPrintsOneRuleSet) {
    struct Case {
        const char* id;
        std::vector<const char*> lines;  // lines the table holds, each whole
    } const cases[] = {
        {"kommunal-ab",
         {"kommunal-ab: Kommunal, AB/HÖK (kommuner och regioner)",
          "Rast: mitt i passet; rasten ger inget tillägg",
          "Semesterersättning: 12 % av lönen utan tilläggen",
          "Anatt  ob storhelg natt  i stället  6     A     halvtimme             ingen     SKI",
          "D      24.80 kr från 2024-04, 25.60 kr från 2025-04, 26.40 kr från 2026-04",
          "       helgdag, klämdag: 00:00–24:00",
          "A      dagen före långfredagen, dagen före midsommarafton, dagen före julafton, dagen "
          "före nyårsafton: 18:00 till 07:00 första vardagen efter"}},
        {"hrf",
         {"Semesterersättning: 12.72 % av lönen och tilläggen",
          "natt  nattillägg  ovanpå     -     -     ingen                 ingen     OB2",
          "ob    25.91 kr från 2024-04, 27.59 kr från 2026-04"}},
        {"handels",
         {"ob50   50 % av timlönen", "Rast: mitt i passet; rasten ger inget tillägg",
          "Semesterersättning: 13 % av lönen och tilläggen"}},
        {"grund",
         {"obvard    personens egen sats",
          "Rast: de inbyggda reglernas: dras från nettotiden och från hela helg- och "
          "storhelgsdagar"}},
    };
    for (const Case& c : cases) {
        const ProgramRun r = Saldeklon({QStringLiteral("avtal"), QString::fromLatin1(c.id)});
        EXPECT_EQ(r.status, 0) << c.id << ": " << r.err.toStdString();
        const QStringList lines = r.out.split(u'\n');
        for (const char* line : c.lines)
            EXPECT_TRUE(lines.contains(QString::fromUtf8(line)))
                << c.id << ": no line \"" << line << "\" in\n"
                << r.out.toStdString();
    }
    const QString vardag = QStringLiteral(
        "       vardagen närmast före trettondedag jul, vardagen närmast före första maj, "
        "vardagen närmast före kristi himmelsfärdsdag, vardagen närmast före nationaldagen, "
        "vardagen närmast före alla helgons dag: 16:00 till 07:00 första vardagen efter");
    EXPECT_TRUE(Saldeklon({QStringLiteral("avtal"), QStringLiteral("kommunal-ab")})
                    .out.split(u'\n')
                    .contains(vardag));

    // A user's copy with its own amounts takes the preset's place and says so.
    const QString folder = home.filePath(QStringLiteral("config/saldeklon/avtal"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray own = PresetText(QStringLiteral("hrf"));
    own.replace("\"belopp\": 27.59", "\"belopp\": 28.00");
    // Without a holiday pay of its own it has the law's.
    const QByteArray holidayPay =
        "    \"semesterersättning\": {\n        \"procent\": 12.72,\n        \"på tillägg\": "
        "true\n    },\n";
    ASSERT_TRUE(own.contains(holidayPay));
    own.replace(holidayPay, "");
    QFile file(folder + QStringLiteral("/hrf.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(own);
    file.close();
    const ProgramRun user = Saldeklon({QStringLiteral("avtal"), QStringLiteral("hrf")});
    EXPECT_EQ(user.status, 0) << user.err.toStdString();
    EXPECT_TRUE(user.out.split(u'\n').contains(QStringLiteral("Fil: ") + file.fileName()))
        << user.out.toStdString();
    EXPECT_TRUE(user.out.contains(QStringLiteral("28.00 kr från 2026-04")))
        << user.out.toStdString();
    EXPECT_TRUE(user.out.split(u'\n').contains(QStringLiteral(
        "Semesterersättning: inte angiven i avtalet; semesterlagens 12 % av lönen och tilläggen")))
        << user.out.toStdString();

    const ProgramRun unknown = Saldeklon({QStringLiteral("avtal"), QStringLiteral("kommunal")});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(
        unknown.err.contains(QStringLiteral("okänt avtal \"kommunal\": ange ett av grund, "
                                            "kommunal-ab, handels, hrf")))
        << unknown.err.toStdString();
    const ProgramRun two =
        Saldeklon({QStringLiteral("avtal"), QStringLiteral("hrf"), QStringLiteral("handels")});
    EXPECT_EQ(two.status, 2);
    EXPECT_TRUE(two.out.isEmpty());
}

// A link to a device, a pipe or a folder in the rule-set folder is named and
// never read: the listing ends at once, and the ids the names give cannot be
// used. A broken copy of a preset makes the preset's id unusable too.
TEST_F(CommandLineTest, AvtalSkipsWhatIsNoOrdinaryFileAndNamesItsReason) {
    const QString folder = home.filePath(QStringLiteral("config/saldeklon/avtal"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto local = [&folder](const char* name) {
        return QFile::encodeName(folder + u'/' + QString::fromUtf8(name));
    };
    ASSERT_EQ(::symlink("/dev/zero", local("noll.json").constData()), 0);
    ASSERT_EQ(::mkfifo(local("hrf.json").constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/mapp.json")));
    QFile copy(folder + QStringLiteral("/kommunal-ab.json"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("{ \"format\": 1, \"id\": \"kommunal-ab\", ");
    copy.close();

    const ProgramRun r = Saldeklon({QStringLiteral("avtal")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QStringList usable, unusable;
    for (const QString& line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        ASSERT_EQ(fields.size(), 5) << line.toStdString();
        (fields[1] == QStringLiteral("kan inte användas") ? unusable : usable) << fields[0];
        const QString& id = fields[0];
        const QString& why = fields[4];
        if (id == QLatin1String("noll")) {
            EXPECT_TRUE(why.endsWith(QStringLiteral(
                "noll.json: läses inte: det är en symbolisk länk (till en enhetsfil), som inte "
                "följs")))
                << line.toStdString();
        } else if (id == QLatin1String("hrf")) {
            EXPECT_TRUE(why.endsWith(QStringLiteral("namngiven pipe (FIFO), ingen vanlig fil")))
                << line.toStdString();
        } else if (id == QLatin1String("kommunal-ab")) {
            EXPECT_TRUE(why.contains(QStringLiteral("kommunal-ab.json, rad 1")))
                << line.toStdString();
        }
    }
    EXPECT_EQ(usable, (QStringList{QStringLiteral("grund"), QStringLiteral("handels")}));
    EXPECT_EQ(unusable, (QStringList{QStringLiteral("kommunal-ab"), QStringLiteral("hrf"),
                                     QStringLiteral("mapp"), QStringLiteral("noll")}));
    // A day split by a rule set that cannot be used says why.
    const ProgramRun split = Saldeklon({QStringLiteral("split"), QStringLiteral("--rules"),
                                        QStringLiteral("kommunal-ab"), QStringLiteral("2025-03-07"),
                                        QStringLiteral("17:00"), QStringLiteral("23:30")});
    EXPECT_EQ(split.status, 2);
    EXPECT_TRUE(split.err.contains(QStringLiteral("avtalet \"kommunal-ab\" kan inte användas: ") +
                                   folder + QStringLiteral("/kommunal-ab.json")))
        << split.err.toStdString();
    for (const char* name : {"noll.json", "hrf.json", "mapp.json", "kommunal-ab.json"})
        EXPECT_TRUE(r.err.contains(QStringLiteral("används inte: ") + folder + u'/' +
                                   QString::fromUtf8(name)))
            << name << "\n"
            << r.err.toStdString();
    // Its table is refused with the same reason.
    const ProgramRun table = Saldeklon({QStringLiteral("avtal"), QStringLiteral("kommunal-ab")});
    EXPECT_EQ(table.status, 1);
    EXPECT_TRUE(table.err.contains(QStringLiteral("avtalet \"kommunal-ab\" kan inte användas: ") +
                                   folder + QStringLiteral("/kommunal-ab.json")))
        << table.err.toStdString();
}

// Each person's months are reckoned by the rule set their settings file
// names from a month on; --rules puts one rule set in its place for the
// whole export; a damaged settings file is said and gives grund.
TEST_F(CommandLineTest, ExportsFollowThePersonsRuleSet) {
    {
        auto s = std::make_unique<TSaldek>();
        SetDefaults(*s, 3);
        SetShortText(s->personnummer, "800101-1231");
        s->Year = 2025;
        s->Month = 3;
        TsaldeklonRec& friday = DayRec(*s, 2025, 3, 7);
        friday.TimeFrom = 17 * H;
        friday.TimeTo = 23 * H + 1800;
        SplitDay(2025, 3, 7, friday);
        TsaldeklonRec& february = DayRec(*s, 2025, 2, 7);
        february = friday;
        SplitDay(2025, 2, 7, february);
        auto bytes = std::make_unique<unsigned char[]>(SaldekSize);
        RecordToBytes(*s, bytes.get());
        QFile f(DataFile(3));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(reinterpret_cast<const char*>(bytes.get()), SaldekSize),
                  static_cast<qint64>(SaldekSize));
    }
    const auto settings = [&](const QByteArray& text) {
        QFile f(dataDir + QStringLiteral("/saldek_lon3.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    settings(R"({"avtal":[{"från":"2025-03","id":"kommunal-ab"}]})");
    const auto csv = [&](const QString& month, const QString& format, const QStringList& more) {
        const QString out = Out(QStringLiteral("ut.csv"));
        QFile::remove(out);
        const ProgramRun r = Saldeklon(
            Export(QStringLiteral("--month ") + month, QStringLiteral("--person 3"), format, out) +
            more);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        QFile f(out);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return std::make_pair(QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)), r.err);
    };

    // March under kommunal-ab: B 17..19 is no B (weekday 17-19), 19-22 B,
    // 22-23:30 Bnatt; each month total rounded up to the half hour. March
    // 2025 is paid at the rates from 2024-04-01.
    auto [days, err] = csv(QStringLiteral("2025-03"), QStringLiteral("csv"), {});
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    QStringList lines = days.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << days.toStdString();
    EXPECT_EQ(lines[0],
              QStringLiteral("person;namn;personnummer;avtal;satser från;datum;från;till;rast;"
                             "timmar;ötenkel;ötkval;D;C;B;Bnatt;A;Anatt;anteckning"));
    EXPECT_TRUE(lines[1].contains(
        QStringLiteral("kommunal-ab;2024-04-01;2025-03-07;17:00;23:30;00:00;6,50;0,00;0,00;0,00;"
                       "0,00;3,00;1,50;0,00;0,00;")))
        << lines[1].toStdString();
    auto [sums, sumsErr] = csv(QStringLiteral("2025-03"), QStringLiteral("csv-sums"), {});
    EXPECT_TRUE(sums.contains(QStringLiteral("B kr;Bnatt kr"))) << sums.toStdString();
    EXPECT_TRUE(sums.contains(QStringLiteral("191,70;110,25"))) << sums.toStdString();

    // February keeps the built-in rules: the columns as they always were.
    auto [february, febErr] = csv(QStringLiteral("2025-02"), QStringLiteral("csv"), {});
    EXPECT_TRUE(february.startsWith(QStringLiteral("person;namn;personnummer;datum;")))
        << february.toStdString();
    EXPECT_TRUE(february.contains(QStringLiteral("obstorhelg;anteckning")));

    // --rules: one rule set for the export, whatever the settings say.
    auto [hrf, hrfErr] = csv(QStringLiteral("2025-03"), QStringLiteral("csv"),
                             {QStringLiteral("--rules"), QStringLiteral("hrf")});
    EXPECT_TRUE(hrf.contains(QStringLiteral(";ob;natt;anteckning"))) << hrf.toStdString();
    EXPECT_TRUE(hrf.contains(
        QStringLiteral("hrf;2024-04-01;2025-03-07;17:00;23:30;00:00;6,50;0,00;0,00;3,50;0,00;")))
        << hrf.toStdString();
    auto [grund, grundErr] =
        csv(QStringLiteral("2025-03"), QStringLiteral("csv"), {QStringLiteral("--rules=grund")});
    EXPECT_TRUE(grund.startsWith(QStringLiteral("person;namn;personnummer;datum;")))
        << grund.toStdString();
    const ProgramRun unknown =
        Saldeklon(Export(QStringLiteral("--month 2025-03"), QStringLiteral("--person 3"),
                         QStringLiteral("csv"), Out(QStringLiteral("x.csv"))) +
                  QStringList{QStringLiteral("--rules"), QStringLiteral("okänt")});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("okänt avtal"))) << unknown.err.toStdString();

    // A damaged settings file stops the export (see below); --rules says
    // which rule set to use, and the file's fault is said beside it.
    settings("{\"avtal\": [");
    auto [damaged, damagedErr] =
        csv(QStringLiteral("2025-03"), QStringLiteral("csv"), {QStringLiteral("--rules=grund")});
    EXPECT_TRUE(damagedErr.contains(QStringLiteral("varning: person 3: inställningsfilen ") +
                                    dataDir + QStringLiteral("/saldek_lon3.json har fel")))
        << damagedErr.toStdString();
    EXPECT_TRUE(damaged.startsWith(QStringLiteral("person;namn;personnummer;datum;")));
}

// A month whose rule set cannot be told for certain stops the export as a
// damaged data file does, naming the person, the file and its fault, and
// no file is written: a broken user's copy of the person's rule set, a
// settings file that cannot be read, that names a rule set that is not
// there, has an entry without a month, or an own rate that is none or too
// large. --rules says which rule set to use instead; the person's own rate
// for it must still be readable. A fault that pays nothing (the usual week)
// is said and stops nothing, and neither does a fault in months not
// exported.
TEST_F(CommandLineTest, ExportsStopOnAMonthWhoseRuleSetIsInDoubt) {
    // Person 0 has time in September 2018 (SetUp).
    const QString json = dataDir + QStringLiteral("/saldek_lon0.json");
    const QString avtal = home.filePath(QStringLiteral("config/saldeklon/avtal"));
    const QString userKommunal = avtal + QStringLiteral("/kommunal-ab.json");
    QByteArray brokenKommunal = BytesOf(QStringLiteral(PRESET_FOLDER "/kommunal-ab.json"));
    ASSERT_FALSE(brokenKommunal.isEmpty());
    brokenKommunal.replace("\"belopp\": 24.80", "\"belopp\": \"24,80\"");
    struct Case {
        const char* what;
        QByteArray settings;  // saldek_lon0.json; empty: none
        bool brokenCopy;      // the user's kommunal-ab.json
        QStringList more;     // further arguments
        int status;
        QStringList said;  // on stderr
    };
    const QByteArray underKommunal = R"({"avtal":[{"från":"2018-01","id":"kommunal-ab"}]})";
    const Case cases[] = {
        {"a broken copy of the person's rule set",
         underKommunal,
         true,
         {},
         1,
         {"Person 0 kan inte exporteras för september 2018: avtalet kommunal-ab kan inte "
          "användas: " +
              userKommunal + ", kategorier[",
          "Ingen fil skrevs"}},
        {"the same with --rules grund", underKommunal, true, {"--rules", "grund"}, 0, {}},
        {"--rules naming the broken one",
         {},
         true,
         {"--rules", "kommunal-ab"},
         1,
         {"avtalet \"kommunal-ab\" kan inte användas: " + userKommunal}},
        {"a settings file that is no JSON",
         "{\"avtal\": [",
         false,
         {},
         1,
         {"Person 0 kan inte exporteras för september 2018: inställningsfilen " + json +
          " har fel: filen kan inte läsas: ingen giltig JSON"}},
        {"a rule set that is not there",
         R"({"avtal":[{"från":"2018-09","id":"borta"}]})",
         false,
         {},
         1,
         {json + " har fel: avtal: avtalet \"borta\" finns inte (från 2018-09)"}},
        {"the same, from a later month",
         R"({"avtal":[{"från":"2018-10","id":"borta"}]})",
         false,
         {},
         0,
         {"varning: "}},
        {"an entry without a month",
         R"({"avtal":[{"från":"2018","id":"hrf"}]})",
         false,
         {},
         1,
         {json + " har fel: avtal[1].från"}},
        {"an own rate over the cap",
         R"({"avtal":[{"från":"2018-01","id":"hrf"}],"satser":{"hrf":{"ob":"9999999.99"}}})",
         false,
         {},
         1,
         {json + " har fel: satser.hrf.ob: \"9999999.99\" är mer än 1000000"}},
        {"the same rule set asked for",
         R"({"satser":{"hrf":{"ob":"9999999.99"}}})",
         false,
         {"--rules", "hrf"},
         1,
         {"satser.hrf.ob"}},
        {"another rule set asked for",
         R"({"satser":{"hrf":{"ob":"9999999.99"}}})",
         false,
         {"--rules", "handels"},
         0,
         {}},
        {"a usual week that cannot be read",
         R"({"vecka":{"måndag":"07:00"}})",
         false,
         {},
         0,
         {"varning: ", "vecka.måndag"}},
    };
    std::size_t n = 0;
    for (const Case& c : cases) {
        const FormatCase& f = Formats[n++ % std::size(Formats)];
        SCOPED_TRACE(std::string(c.what) + ", " + f.name);
        QFile::remove(json);
        if (!c.settings.isEmpty()) {
            ASSERT_TRUE(WriteBytes(json, c.settings));
        }
        QDir(avtal).removeRecursively();
        if (c.brokenCopy) {
            ASSERT_TRUE(QDir().mkpath(avtal));
            ASSERT_TRUE(WriteBytes(userKommunal, brokenKommunal));
        }
        const QString out = Out(QStringLiteral("ut"));
        QFile::remove(out);
        const ProgramRun r =
            Saldeklon(Export(QString::fromUtf8(f.period), QStringLiteral("--person 0"),
                             QString::fromUtf8(f.format), out) +
                      c.more);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        for (const QString& part : c.said)
            EXPECT_TRUE(r.err.contains(part)) << part.toStdString() << "\n" << r.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(out), c.status == 0);
        EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("*.tmp-*")}).isEmpty());
    }
}

TEST_F(CommandLineTest, HelpAndVersion) {
    const ProgramRun help = Saldeklon({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("saldeklon export --month ÅÅÅÅ-MM")))
        << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("csv-sums")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("2018-01 till 2099-12")))
        << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("saldeklon split DATUM FRÅN TILL [RAST]")));
    EXPECT_EQ(Saldeklon({QStringLiteral("split"), QStringLiteral("--help")}).out, help.out);
    const ProgramRun version = Saldeklon({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("saldeklon 1.")))
        << version.out.toStdString();
    EXPECT_EQ(Saldeklon({QStringLiteral("export"), QStringLiteral("-h")}).status, 0);
    // `saldeklon` answers --help, --version and split itself, and the full
    // program reads help beside other arguments: each says the same.
    for (const QStringList& args :
         {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("-v")},
          QStringList{QStringLiteral("split"), QStringLiteral("2018-01-10"), QStringLiteral("16"),
                      QStringLiteral("2330")},
          QStringList{QStringLiteral("split"), QStringLiteral("2018-01-10"), QStringLiteral("16"),
                      QStringLiteral("kl8")}}) {
        const ProgramRun small = Saldeklon(args);
        const ProgramRun full = Run(QStringLiteral(SALDEKLON_FULL_PROGRAM_FILE), args);
        EXPECT_EQ(small.status, full.status) << args.join(u' ').toStdString();
        EXPECT_EQ(small.out, full.out) << args.join(u' ').toStdString();
        EXPECT_EQ(small.err, full.err) << args.join(u' ').toStdString();
    }
    EXPECT_EQ(Saldeklon({QStringLiteral("export"), QStringLiteral("-h")}).out, help.out);
}

// What users start loads no Qt: the toolkit is the full program's, which
// it execs for everything but split by the built-in rules, --help and
// --version.
TEST_F(CommandLineTest, SaldeklonLinksNoQt) {
    const auto needed = [this](const char* program) {
        const ProgramRun r = Run(QStringLiteral("readelf"),
                                 {QStringLiteral("--dynamic"), QString::fromLocal8Bit(program)});
        EXPECT_EQ(r.status, 0) << "readelf failed: " << r.err.toStdString();
        QStringList libraries;
        static const QRegularExpression line(QStringLiteral(R"(\(NEEDED\).*\[(.*)\])"));
        for (auto m = line.globalMatch(r.out); m.hasNext();) libraries << m.next().captured(1);
        return libraries.join(u' ');
    };
    const QString small = needed(SALDEKLON_PROGRAM);
    EXPECT_TRUE(small.contains(QStringLiteral("libc.so"))) << small.toStdString();
    EXPECT_FALSE(small.contains(QStringLiteral("libQt"))) << small.toStdString();
    EXPECT_TRUE(needed(SALDEKLON_FULL_PROGRAM_FILE).contains(QStringLiteral("libQt6Widgets")));
}

// `saldeklon` starts the full program from its own folder, by the path the
// two were built with, whatever PATH says. Where that program is missing or
// cannot be run, the window and the exports end with the path and the
// reason; split still answers, since it needs only `saldeklon`.
TEST_F(CommandLineTest, MissingFullProgramIsSaidWithItsPath) {
    const QString relative = QDir(QFileInfo(QStringLiteral(SALDEKLON_PROGRAM)).path())
                                 .relativeFilePath(QStringLiteral(SALDEKLON_FULL_PROGRAM_FILE));
    const QString bin = home.filePath(QStringLiteral("kopia/bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString copy = bin + QStringLiteral("/saldeklon");
    ASSERT_TRUE(QFile::copy(QStringLiteral(SALDEKLON_PROGRAM), copy));
    const QString full = QDir::cleanPath(bin + u'/' + relative);
    ASSERT_TRUE(full.startsWith(home.path())) << full.toStdString();
    struct Case {
        const char* what;
        bool placed;  // a file, not executable, at the full program's place
        const char* said;
    } const cases[] = {
        {"missing", false, "saknas (No such file or directory)"},
        {"not executable", true, "kunde inte startas: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.placed) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
            ASSERT_TRUE(QFile::copy(QStringLiteral(SALDEKLON_FULL_PROGRAM_FILE), full));
            ASSERT_TRUE(QFile::setPermissions(full, QFile::ReadOwner | QFile::WriteOwner));
        }
        for (const QStringList& args :
             {QStringList{}, Export(QStringLiteral("--month 2018-09"), QStringLiteral("--all"),
                                    QStringLiteral("csv"), Out(QStringLiteral("ut.csv")))}) {
            const ProgramRun r = Run(copy, args);
            EXPECT_EQ(r.status, 1) << r.err.toStdString();
            EXPECT_EQ(r.err,
                      QStringLiteral("saldeklon: huvudprogrammet %1 %2")
                              .arg(full, QString::fromUtf8(c.said)) +
                          (c.placed ? QString() : QStringLiteral("; installera om saldeklon")) +
                          u'\n');
        }
        const ProgramRun split = Run(copy, {QStringLiteral("split"), QStringLiteral("2018-01-10"),
                                            QStringLiteral("8"), QStringLiteral("16")});
        EXPECT_EQ(split.status, 0) << split.err.toStdString();
        EXPECT_EQ(split.out, QStringLiteral("netto\t08:00\n"));
    }
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("ut.csv"))));
}

// The window started as users start it holds its person's lock in its own
// process (exec keeps the process), and another copy sees that lock as
// held, not stale, for as long as the window runs.
TEST_F(CommandLineTest, AWindowsLockIsSeenByAnotherProcess) {
    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess window;
    window.setProcessEnvironment(env);
    window.start(QStringLiteral(SALDEKLON_PROGRAM), QStringList{});
    ASSERT_TRUE(window.waitForStarted(60000));
    const QString lockPath = DataFile(0) + QStringLiteral(".lock");
    // The lock file is made first and its holder written into it after:
    // wait for a lock whose holder can be read, not only for the file.
    const auto holderWritten = [&lockPath] {
        qint64 pid = 0;
        QString host, program;
        return QLockFile(lockPath).getLockInfo(&pid, &host, &program);
    };
    QElapsedTimer waited;
    waited.start();
    while (!holderWritten() && window.state() == QProcess::Running && waited.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_TRUE(holderWritten()) << "the window took no lock: "
                                 << window.readAllStandardError().toStdString();
    {
        QLockFile other(lockPath);
        other.setStaleLockTime(0);
        EXPECT_FALSE(other.tryLock(0)) << "the window's lock was taken for stale";
        EXPECT_EQ(other.error(), QLockFile::LockFailedError);
        qint64 pid = 0;
        QString host, program;
        ASSERT_TRUE(other.getLockInfo(&pid, &host, &program));
        EXPECT_EQ(pid, window.processId());
        EXPECT_EQ(program, QStringLiteral("saldeklon"));
    }
    window.kill();
    ASSERT_TRUE(window.waitForFinished(60000));
    // Once its process is gone the lock is stale, and the next copy takes it.
    QLockFile next(lockPath);
    next.setStaleLockTime(0);
    EXPECT_TRUE(next.tryLock(0));
}

}  // namespace
