// The window's "utskrift" and "pdf" buttons, driven with real clicks and
// typing: the page shows what the window shows, on paper and in a file.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "application.h"
#include "daycolumns.h"
#include "etider.h"
#include "pdftools.h"
#include "printer.h"
#include "printserver.h"
#include "saldek.h"
#include "saldeklon.h"
#include "windowfixture.h"

namespace {

const QString Title = QStringLiteral("Tidrapport T3 för timavlönad personal");

class PrintButtonsTest : public WindowTest, protected SharedPrintServer {
protected:
    static void TearDownTestSuite() { Shutdown(); }

    // Opens the window, types a new name (not yet handed to the record)
    // and one day's start and end into it.
    void openAndType() {
        open();
        LabeledEdit* name = window->LabeledEdit15;
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Cecilia Öberg"));
        typeInto(DayColumn::Start, 3, QStringLiteral("0800"));
        typeInto(DayColumn::End, 3, QStringLiteral("1630"));
        grid()->finishEditing();
        monthName = QString::fromStdString(GetMonthName(static_cast<int>(Saldek.Month)));
        // The name is in the window only, not yet in the record.
        EXPECT_NE(ShortText(Saldek.personnamn), "Cecilia Öberg");
    }

    // The page in a PDF file holds the window's month, the typed name and
    // the typed day, as the one landscape form.
    void expectTypedForm(const QString& path) {
        const PdfFacts pdf = ReadPdf(path);
        ASSERT_TRUE(pdf.read) << pdf.why.toStdString();
        EXPECT_EQ(pdf.pages, 1);
        EXPECT_GT(pdf.width, pdf.height) << "the page is not landscape";
        const QString firstLine = pdf.text.trimmed().section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(InOrder(firstLine, {monthName, QStringLiteral("Cecilia Öberg"), Title}))
            << firstLine.toStdString();
        EXPECT_TRUE(InOrder(pdf.text, {Title, QStringLiteral("Datum"), QStringLiteral("08:00"),
                                       QStringLiteral("16:30"), QStringLiteral("Summa")}))
            << pdf.text.toStdString();
    }

    QString monthName;
};

TEST_F(PrintButtonsTest, PdfButtonWritesThePageTheWindowShows) {
    openAndType();
    EXPECT_TRUE(window->BitBtn5->isVisible());
    QString suggested;
    const QString path = home.filePath(QStringLiteral("rapport.pdf"));
    window->choosePdfFile = [&](const QString& offered) {
        suggested = offered;
        return path;
    };
    const QString before = QString::fromStdString(nDate(ReadClockDate(), TidCode::DtTd));
    click(window->BitBtn5);
    const QString after = QString::fromStdString(nDate(ReadClockDate(), TidCode::DtTd));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    // The head shows the time the page was made, not when the program began.
    const QRegularExpression stamp(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"));
    const QString text = ReadPdf(path).text;
    const QString shown = stamp.match(text).captured();
    ASSERT_FALSE(shown.isEmpty()) << text.toStdString();
    EXPECT_TRUE(before <= shown && shown <= after)
        << shown.toStdString() << " is not between " << before.toStdString() << " and "
        << after.toStdString();
    const QString expectedStart = QStringLiteral("tidrapport-%1-%2")
                                      .arg(Saldek.Year)
                                      .arg(Saldek.Month, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(QFileInfo(suggested).fileName().startsWith(expectedStart))
        << suggested.toStdString();
    EXPECT_TRUE(suggested.endsWith(QStringLiteral(".pdf"))) << suggested.toStdString();
    expectTypedForm(path);
}

TEST_F(PrintButtonsTest, PdfButtonCancelledWritesNothing) {
    openAndType();
    QString suggested;
    window->choosePdfFile = [&](const QString& offered) {
        suggested = offered;
        return QString();
    };
    click(window->BitBtn5);
    EXPECT_FALSE(suggested.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(suggested));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(PrintButtonsTest, PdfButtonSaysWhenTheFileCannotBeWritten) {
    openAndType();
    const QString path = home.filePath(QStringLiteral("saknas/rapport.pdf"));
    window->choosePdfFile = [&](const QString&) { return path; };
    click(window->BitBtn5);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QDir::toNativeSeparators(path))) << warnings[0].toStdString();
    warnings.clear();
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("saknas"))));
}

TEST_F(PrintButtonsTest, PrintButtonCancelledPrintsNothing) {
    openAndType();
    const QString path = home.filePath(QStringLiteral("utskrift.pdf"));
    bool landscape = false;
    window->confirmPrinter = [&](QPrinter& printer) {
        landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return false;
    };
    click(window->BitBtn4);
    EXPECT_TRUE(landscape) << "the dialog was not shown a landscape page";
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(warnings.isEmpty());
}

// The window's own printer, sent to a file: the page shows the name typed
// since the last transfer to the record.
TEST_F(PrintButtonsTest, PrintButtonPrintsThePageTheWindowShows) {
    openAndType();
    const QString path = home.filePath(QStringLiteral("utskrift.pdf"));
    window->confirmPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
    click(window->BitBtn4);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    expectTypedForm(path);
}

// "utskrift" on a real print queue: the page the queue prints is the form
// of the window's month.
TEST_F(PrintButtonsTest, PrintButtonPrintsOnARealQueue) {
    REQUIRE_PRINT_SERVER();
    openAndType();
    window->confirmPrinter = [&](QPrinter& printer) {
        printer.setPrinterName(server->queue);
        return printer.outputFormat() == QPrinter::NativeFormat;
    };
    click(window->BitBtn4);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(window->Printer().outputFormat(), QPrinter::NativeFormat)
        << "Qt does not see the queue " << server->queue.toStdString();

    QString page;
    ASSERT_NO_FATAL_FAILURE(ExpectOneLandscapePage(*server, &page));

    // The record now holds what the window showed; the same month drawn
    // straight into a file on the printer's page looks the same.
    const QString same = serverDir + QStringLiteral("/same.pdf");
    ASSERT_TRUE(PrintToFile(Saldek, window->Printer().pageLayout(), same));
    EXPECT_EQ(ShortText(Saldek.personnamn), "Cecilia Öberg");
    const QImage printed = Render(page), expected = Render(same);
    ASSERT_FALSE(printed.isNull() || expected.isNull());
    EXPECT_LT(Difference(printed, expected), 0.02);
}

}  // namespace
