// The report on a real print queue: the private CUPS server's cups-pdf queue
// takes the job from Qt's native print path and writes the page it would
// have printed as a PDF file, which is then read back.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>
#include <cstring>
#include <memory>

#include "etider.h"
#include "pdftools.h"
#include "person.h"
#include "printer.h"
#include "printserver.h"

namespace {

using RealPrinterTest = PrintServerTest;

TEST_F(RealPrinterTest, MonthComesOutOfThePrintQueueAsTheOnePageForm) {
    REQUIRE_PRINT_SERVER();

    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(server->queue))
        << "Qt does not see the queue " << server->queue.toStdString() << " on "
        << qgetenv("CUPS_SERVER").toStdString();

    auto s = std::make_unique<TPerson>();
    std::memset(static_cast<TSaldek*>(s.get()), 0, sizeof(TSaldek));
    s->Year = 2019;
    s->Month = 3;
    SetShortText(s->personnamn, "Anna Andersson");
    SetShortText(s->personnummer, "19800101-1234");
    SetShortText(s->personarea, "Avdelning 3");
    for (int day : {4, 5, 6}) {
        TsaldeklonRec& r = DayRec(*s, 2019, 3, day);
        r.TimeFrom = 8 * 3600;
        r.TimeTo = 16 * 3600 + 1800;
        r.Break = 1800;
    }

    // As the window does it: a printer chosen by name, printing on the
    // platform's own path.
    QPrinter printer(QPrinter::HighResolution);
    QString chosen;
    ASSERT_TRUE(SelectPrinter(printer, server->queue, &chosen)) << chosen.toStdString();
    ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    QString error;
    ASSERT_TRUE(PrintReport(*s, ReadClockDate(), printer, &error)) << error.toStdString();

    QString page;
    ASSERT_NO_FATAL_FAILURE(ExpectOneLandscapePage(*server, &page));
    // One job, one page file.
    EXPECT_EQ(QDir(server->outDir()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);

    // The queue's page passed through PostScript, which keeps the glyphs
    // but not their letters, so it is compared as a picture: with the same
    // month drawn on the same page layout straight into a PDF file, and
    // with another person's month on it.
    const QString same = serverDir + QStringLiteral("/same.pdf");
    const QString other = serverDir + QStringLiteral("/other.pdf");
    ASSERT_TRUE(PrintToFile(*s, printer.pageLayout(), same));
    auto t = std::make_unique<TPerson>(*s);
    t->Month = 11;
    SetShortText(t->personnamn, "Bertil Carlsson-Lindqvist");
    for (int day = 10; day <= 20; ++day) DayRec(*t, 2019, 11, day) = DayRec(*t, 2019, 3, 4);
    ASSERT_TRUE(PrintToFile(*t, printer.pageLayout(), other));

    const QImage printed = Render(page), expected = Render(same), wrong = Render(other);
    ASSERT_FALSE(printed.isNull() || expected.isNull() || wrong.isNull());
    ASSERT_EQ(printed.size(), expected.size());
    const double near = Difference(printed, expected), far = Difference(printed, wrong);
    std::printf("picture difference: same month %.4f, other month %.4f\n", near, far);
    EXPECT_LT(near, 0.02);
    EXPECT_GT(far, 0.04);
}

// A server like an office desktop's, with a default printer: a job for a
// printer name it does not know fails, names the printer, and puts nothing
// on the default printer.
TEST_F(RealPrinterTest, UnknownPrinterNamePrintsNothingOnTheDefaultPrinter) {
    REQUIRE_PRINT_SERVER();
    ASSERT_TRUE(server->MakeDefault()) << server->Diagnostics().toStdString();
    ASSERT_EQ(QPrinterInfo::defaultPrinterName(), server->queue);

    auto s = std::make_unique<TPerson>();
    SetDefaults(*s, 0);
    DayRec(*s, 2018, 9, 3).TimeTo = 8 * 3600;
    const QString before = server->Jobs();
    // What the queue's folder holds: pages, and pictures of them made by
    // the tests before.
    const QStringList filesBefore = QDir(server->outDir()).entryList(QDir::Files);
    const int pagesBefore = static_cast<int>(
        QDir(server->outDir()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
    for (const QString& name : {QStringLiteral("saldeklon-borttagen-skrivare"),
                                server->queue + QStringLiteral("-gammal")}) {
        QPrinter printer(QPrinter::HighResolution);
        QString error;
        EXPECT_FALSE(SelectPrinter(printer, name, &error)) << name.toStdString();
        EXPECT_TRUE(error.contains(name)) << error.toStdString();
        EXPECT_FALSE(PrintReport(*s, ReadClockDate(), printer, &error)) << name.toStdString();
    }
    // No job was made. A page for the default printer after them shows it
    // on paper too: the queue takes its jobs in turn, so once that page has
    // come out, any page of theirs would have come out before it.
    EXPECT_EQ(server->Jobs(), before);
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_EQ(printer.printerName(), server->queue);
    QString error;
    ASSERT_TRUE(PrintReport(*s, ReadClockDate(), printer, &error)) << error.toStdString();
    EXPECT_EQ(NewJobs(before, server->Jobs()).size(), 1) << server->Jobs().toStdString();
    const QStringList pages = WaitForPages(server->outDir(), pagesBefore + 1, 90000);
    EXPECT_EQ(pages.size(), pagesBefore + 1) << server->Diagnostics().toStdString();
    EXPECT_EQ(QDir(server->outDir()).entryList(QDir::Files).size(), filesBefore.size() + 1);
}

}  // namespace

int main(int argc, char** argv) {
    return RunTestsWithPrintServer<QGuiApplication>(argc, argv);
}
