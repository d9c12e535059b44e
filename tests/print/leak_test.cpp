// The printing tests on a machine whose print server has a default printer:
// a server like an office desktop's, with a cups-pdf queue as its default,
// is what CUPS_SERVER names when the tests start. Every test program that
// prints points itself at a private server of its own, so nothing of theirs
// may come out of this one.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "etider.h"
#include "pdftools.h"
#include "person.h"
#include "printer.h"
#include "printserver.h"

namespace {

using DesktopServerTest = PrintServerTest;

// The programs whose tests print, on paper or into files.
const char* const PrintingTests[] = {TEST_PRINT_QT, TEST_PRINT_CUPS, TEST_PRINT_BUTTONS, TEST_UI};

TEST_F(DesktopServerTest, PrintingTestsPutNothingOnTheDefaultPrinter) {
    REQUIRE_PRINT_SERVER();
    ASSERT_TRUE(server->MakeDefault()) << server->Diagnostics().toStdString();
    ASSERT_EQ(QPrinterInfo::defaultPrinterName(), server->queue);
    const QString jobsBefore = server->Jobs();

    for (const char* program : PrintingTests) {
        QProcess run;
        // The tests inherit this process's CUPS_SERVER, as they would the
        // desktop's.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QString::fromLocal8Bit(program), {});
        ASSERT_TRUE(run.waitForStarted(10000)) << program;
        ASSERT_TRUE(run.waitForFinished(500000)) << program;
        const QString output = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitCode(), 0) << program << "\n" << output.right(4000).toStdString();
    }
    // No job was made.
    EXPECT_EQ(server->Jobs(), jobsBefore);

    // The trap works: a page sent to the default printer does come out, and
    // it alone. The queue takes its jobs in turn, so once it has come out,
    // any page of theirs would have come out before it.
    auto s = std::make_unique<TPerson>();
    SetDefaults(*s, 0);
    DayRec(*s, 2018, 9, 3).TimeTo = 8 * 3600;
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    QString error;
    ASSERT_TRUE(PrintReport(*s, ReadClockDate(), printer, &error)) << error.toStdString();
    EXPECT_EQ(NewJobs(jobsBefore, server->Jobs()).size(), 1) << server->Jobs().toStdString();
    EXPECT_EQ(WaitForPages(server->outDir(), 1, 90000).size(), 1)
        << server->Diagnostics().toStdString();
    EXPECT_EQ(QDir(server->outDir()).entryList(QDir::Files).size(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    return RunTestsWithPrintServer<QGuiApplication>(argc, argv);
}
