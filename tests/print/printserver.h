#pragma once
// A private print server for the tests: a CUPS scheduler of the test's own,
// listening on a socket in a temporary folder, with one cups-pdf queue that
// writes the pages it is sent as PDF files. Also the means to compare such a
// page, as a picture, with the report drawn straight into a PDF file.

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "etider.h"
#include "pdftools.h"
#include "person.h"
#include "printer.h"

// The server's folder; main() names it, so that CUPS_SERVER points into it
// before Qt first asks for printers.
inline QString serverDir;

inline const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
inline const QString cupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
inline const QString cupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// cups-pdf reads the settings of queue instance NAME (device cups-pdf:/NAME)
// from this folder only.
inline const QString cupsPdfConfDir = QStringLiteral("/etc/cups");

inline bool WriteFile(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(text.toUtf8()) >= 0 && f.flush();
}

inline QString FileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A CUPS scheduler of our own, listening on a socket in serverDir, with one
// cups-pdf queue that writes its pages into serverDir/out.
class PrintServer {
public:
    QString queue = QStringLiteral("saldeklon_test_%1").arg(QCoreApplication::applicationPid());
    QString outDir() const { return serverDir + QStringLiteral("/out"); }
    QString logDir() const { return serverDir + QStringLiteral("/log"); }

    // Starts the server; on failure says why in `why`.
    bool Start(QString* why) {
        if (geteuid() != 0) return Fail(why, "the cups-pdf backend runs only for root");
        for (const QString& file : {cupsd, cupsPdfBackend, cupsPdfPpd})
            if (!QFileInfo::exists(file)) return Fail(why, file + " is missing");
        lpadmin_ = QStandardPaths::findExecutable(QStringLiteral("lpadmin"));
        lpstat_ = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
        if (lpadmin_.isEmpty() || lpstat_.isEmpty())
            return Fail(why, "lpadmin or lpstat is missing");
        if (!QFileInfo(cupsPdfConfDir).isWritable())
            return Fail(why, cupsPdfConfDir + " is not writable");

        QDir dir(serverDir);
        for (const char* sub : {"root/ppd", "spool/tmp", "cache", "state", "log", "out"})
            if (!dir.mkpath(QString::fromLatin1(sub))) return Fail(why, "cannot create folders");
        const QString files = serverDir + QStringLiteral("/cups-files.conf");
        const QString conf = serverDir + QStringLiteral("/cupsd.conf");
        const QString d = serverDir;
        if (!WriteFile(files, QStringLiteral("ServerRoot %1/root\n"
                                             "RequestRoot %1/spool\n"
                                             "TempDir %1/spool/tmp\n"
                                             "CacheDir %1/cache\n"
                                             "StateDir %1/state\n"
                                             "ErrorLog %1/log/error_log\n"
                                             "AccessLog %1/log/access_log\n"
                                             "PageLog %1/log/page_log\n"
                                             "Printcap %1/printcap\n"
                                             "ServerBin /usr/lib/cups\n"
                                             "DataDir /usr/share/cups\n"
                                             "SystemGroup root\n"
                                             "FileDevice No\n")
                                  .arg(d)) ||
            !WriteFile(conf, QStringLiteral("Listen %1/cups.sock\n"
                                            "LogLevel debug\n"
                                            "Browsing No\n"
                                            "WebInterface No\n"
                                            "DefaultAuthType None\n"
                                            "<Location />\n  Order allow,deny\n  Allow all\n"
                                            "</Location>\n"
                                            "<Policy default>\n  <Limit All>\n"
                                            "    Order deny,allow\n  </Limit>\n</Policy>\n")
                                 .arg(d)))
            return Fail(why, "cannot write the server's configuration");
        confFile_ = cupsPdfConfDir + QStringLiteral("/cups-pdf-%1.conf").arg(queue);
        if (!WriteFile(confFile_, QStringLiteral("Out %1/out\nSpool %1/pdfspool\nLog %1/log\n"
                                                 "LogType 7\nLabel 0\n")
                                      .arg(d)))
            return Fail(why, "cannot write " + confFile_);

        server_ = std::make_unique<QProcess>();
        server_->setProcessChannelMode(QProcess::MergedChannels);
        // The server goes with the test, even when the test dies.
        server_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        QElapsedTimer took;
        took.start();
        server_->start(
            cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), conf, QStringLiteral("-s"), files});
        if (!server_->waitForStarted(10000))
            return Fail(why, "cupsd could not be started: " + server_->errorString());

        // cupsd makes its socket and takes requests only once it has read its
        // configuration, which on a cold machine, or beside a build, takes
        // seconds; a tool that asks before then finds no server. lpstat -r
        // says whether the scheduler runs, but exits with 0 either way.
        QDeadlineTimer deadline(ReadyMs);
        while (!(Run(lpstat_, {QStringLiteral("-r")}) &&
                 lastRun_.output.contains(QStringLiteral("scheduler is running")))) {
            if (server_->state() != QProcess::Running)
                return Fail(why, QStringLiteral("cupsd ended with status %1 before it answered.\n")
                                         .arg(server_->exitCode()) +
                                     Diagnostics());
            if (deadline.hasExpired())
                return Fail(why, QStringLiteral("cupsd did not answer within %1 s; the last ")
                                         .arg(ReadyMs / 1000) +
                                     LastRunText() + Diagnostics());
            QThread::msleep(100);
        }
        const qint64 answered = took.elapsed();
        if (!Run(lpadmin_,
                 {QStringLiteral("-p"), queue, QStringLiteral("-v"),
                  QStringLiteral("cups-pdf:/") + queue, QStringLiteral("-E"), QStringLiteral("-m"),
                  QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"), QStringLiteral("-o"),
                  QStringLiteral("pdftops-renderer-default=pdftops")}))
            return Fail(why, "lpadmin could not add the queue: " + LastRunText() + Diagnostics());
        // lpadmin -E enables the queue and has it accept jobs; a job sent
        // before the scheduler has done so would be refused.
        const QString accepting = queue + QStringLiteral(" accepting requests");
        while (
            !(Run(lpstat_, {QStringLiteral("-a"), queue}) && lastRun_.output.contains(accepting))) {
            if (deadline.hasExpired() || server_->state() != QProcess::Running)
                return Fail(why, "the queue does not accept jobs; the last " + LastRunText() +
                                     Diagnostics());
            QThread::msleep(100);
        }
        std::printf("print server: answered after %lld ms, queue ready after %lld ms\n",
                    static_cast<long long>(answered), static_cast<long long>(took.elapsed()));
        return true;
    }

    // Makes the queue the server's default printer, as an office desktop
    // has one.
    bool MakeDefault() { return Run(lpadmin_, {QStringLiteral("-d"), queue}); }

    // The jobs the server has seen, finished or not, as lpstat lists them.
    QString Jobs() {
        Run(lpstat_, {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")});
        return lastRun_.output;
    }

    void Stop() {
        if (server_) {
            server_->terminate();
            if (!server_->waitForFinished(10000)) {
                server_->kill();
                server_->waitForFinished(5000);
            }
            server_.reset();
        }
        if (!confFile_.isEmpty()) QFile::remove(confFile_);
        confFile_.clear();
    }

    // The scheduler's and the queue's logs, for a failure message.
    QString Diagnostics() const {
        QString out;
        if (server_) {
            const QString said = QString::fromUtf8(server_->readAll());
            if (!said.isEmpty()) out += QStringLiteral("cupsd said:\n") + said + QLatin1Char('\n');
        }
        const QString errorLog = logDir() + QStringLiteral("/error_log");
        if (QFileInfo::exists(errorLog)) {
            out += QStringLiteral("the end of %1:\n%2\n")
                       .arg(errorLog, FileText(errorLog).right(3000));
        } else {
            out += errorLog + QStringLiteral(" was not written.\n");
        }
        const QString queueLog = logDir() + QStringLiteral("/cups-pdf-%1_log").arg(queue);
        if (QFileInfo::exists(queueLog)) {
            out += QStringLiteral("the end of %1:\n%2\n")
                       .arg(queueLog, FileText(queueLog).right(3000));
        }
        return out;
    }

private:
    // How long the server may take to answer and set up its queue: long
    // enough for a cold machine whose other processor is building.
    static constexpr int ReadyMs = 120000;

    static bool Fail(QString* why, const QString& text) {
        *why = text;
        return false;
    }

    // Runs a CUPS tool against the server, in the C locale so that its
    // answers can be read; whether it ended with status 0. lastRun_ keeps
    // what it said.
    bool Run(const QString& program, const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.remove(QStringLiteral("LANGUAGE"));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        lastRun_ = ToolResult{};
        lastCommand_ = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        lastStatus_.clear();
        if (!process.waitForStarted(10000)) {
            lastStatus_ = QStringLiteral("could not be started: ") + process.errorString();
            return false;
        }
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished(5000);
            lastStatus_ = QStringLiteral("did not end within 60 s");
        } else if (process.exitStatus() != QProcess::NormalExit) {
            lastStatus_ = QStringLiteral("crashed");
        } else {
            lastStatus_ = QStringLiteral("ended with status %1").arg(process.exitCode());
        }
        lastRun_.output = QString::fromLocal8Bit(process.readAllStandardOutput());
        lastRun_.error = QString::fromLocal8Bit(process.readAllStandardError());
        lastRun_.ran = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        return lastRun_.ran;
    }

    // The last tool run, what became of it and all it said, for a failure
    // message.
    QString LastRunText() const {
        return QStringLiteral("'%1' %2.\n%3%4\n")
            .arg(lastCommand_, lastStatus_, lastRun_.error, lastRun_.output);
    }

    std::unique_ptr<QProcess> server_;
    QString lpadmin_, lpstat_, confFile_;
    ToolResult lastRun_;
    QString lastCommand_, lastStatus_;
};

// Names the server's folder and points Qt's printing at the server in it.
// Must run before the application object is made, since Qt asks for the
// printers once. False, with a message, when no folder can be made.
inline bool PrepareServerFolder() {
    // A short folder name: the server's socket path must stay short.
    char dirTemplate[] = "/tmp/saldeklon-cups-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::fprintf(stderr, "cannot create a folder for the print server: %s\n",
                     std::strerror(errno));
        return false;
    }
    serverDir = QString::fromLocal8Bit(dirTemplate);
    // The scheduler's helpers run as another user and must reach the folder.
    QFile::setPermissions(serverDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::ExeOther);
    qputenv("CUPS_SERVER", (serverDir + QStringLiteral("/cups.sock")).toLocal8Bit());
    return true;
}

// The main() of a test program: runs its tests under an application object
// of type App, on the offscreen platform unless another one is asked for,
// with printing going to a print server of the tests' own, which has no
// printers, so no test can reach the user's. The server's folder is removed
// at the end.
template <class App>
int RunTestsWithPrintServer(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!PrepareServerFolder()) return 1;
    int result = 0;
    {
        App app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    QDir(serverDir).removeRecursively();
    return result;
}

// One print server for the tests of a process, started on first use and
// stopped by Shutdown().
struct SharedPrintServer {
    // Starts the server unless it was tried before; whether it runs.
    static bool Ensure() {
        if (!server) {
            server = new PrintServer;
            started = server->Start(&whyNot);
        }
        return started;
    }
    static void Shutdown() {
        if (server) server->Stop();
        delete server;
        server = nullptr;
        started = false;
    }

    static inline PrintServer* server = nullptr;
    static inline bool started = false;
    static inline QString whyNot;
};

// A test suite that shares one print server among its tests.
class PrintServerTest : public ::testing::Test, protected SharedPrintServer {
protected:
    static void TearDownTestSuite() { Shutdown(); }
};

// Starts the shared server, or fails the test with the reason it could not:
// ./test installs all the server needs.
#define REQUIRE_PRINT_SERVER()                                                      \
    ASSERT_TRUE(SharedPrintServer::Ensure()) << "No print server could be started " \
                                                "for this test: "                   \
                                             << SharedPrintServer::whyNot.toStdString()

// The first page file the queue has finished writing, or an empty text.
inline QString WaitForPage(const QString& folder, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QStringList pdfs =
            QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        for (const QString& name : pdfs) {
            const QString path = QDir(folder).filePath(name);
            if (RunTool(QStringLiteral("pdfinfo"), {path}).ran) return path;
        }
        QThread::msleep(250);
    }
    return {};
}

// The page files the queue has finished writing, once there are `count` of
// them or more; what there is when the deadline passes first.
inline QStringList WaitForPages(const QString& folder, int count, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QStringList written;
    for (;;) {
        written.clear();
        for (const QString& name :
             QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name)) {
            if (RunTool(QStringLiteral("pdfinfo"), {QDir(folder).filePath(name)}).ran)
                written << name;
        }
        if (written.size() >= count || deadline.hasExpired()) return written;
        QThread::msleep(250);
    }
}

// The jobs in `after` that `before` lacks, one a line, as PrintServer::Jobs
// lists them.
inline QStringList NewJobs(const QString& before, const QString& after) {
    const QStringList old = before.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList added;
    for (const QString& line : after.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!old.contains(line)) added << line;
    return added;
}

// Waits for the page the queue writes and checks that it is one page in
// landscape; `page` gets its file.
inline void ExpectOneLandscapePage(const PrintServer& server, QString* page) {
    *page = WaitForPage(server.outDir(), 90000);
    ASSERT_FALSE(page->isEmpty()) << "the queue wrote no page:\n"
                                  << server.Diagnostics().toStdString();
    const PdfFacts pdf = ReadPdf(*page);
    ASSERT_TRUE(pdf.read) << pdf.why.toStdString();
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_GT(pdf.width, pdf.height) << "the page is not landscape";
}

// The page drawn straight into a PDF file on the given page layout.
inline bool PrintToFile(const TPerson& s, const QPageLayout& layout, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(layout);
    QString error;
    const bool ok = PrintReport(s, ReadClockDate(), printer, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
}

// The first page of a PDF file as a grey picture at 100 dpi, turned as a
// viewer shows it.
inline QImage Render(const QString& pdf) {
    const QString prefix = pdf + QStringLiteral(".render");
    const ToolResult r =
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                 QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    if (!r.ran) return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The share of inked pixels, in either picture, that the other lacks.
inline double Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1;
    long inked = 0, differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* pa = a.constScanLine(y);
        const uchar* pb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            if (pa[x] >= 128 && pb[x] >= 128) continue;
            ++inked;
            if (std::abs(pa[x] - pb[x]) > 96) ++differing;
        }
    }
    return inked ? static_cast<double>(differing) / inked : 1;
}
