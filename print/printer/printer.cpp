#include "printer.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "person.h"
#include "printercanvas.h"

namespace {

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

// The printer's PDF output goes to this file.
bool PrintsToFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat;
}

QString FileNotMade(const QPrinter& printer) {
    return QStringLiteral("Filen \"%1\" kunde inte skapas.")
        .arg(QDir::toNativeSeparators(printer.outputFileName()));
}

}  // namespace

PrinterCanvas::PrinterCanvas(QPrinter& printer)
    : PageCanvas(printer, printer.resolution()), printer_(printer) {}

bool PrinterCanvas::BeginDoc() {
    SetError(QString());
    DropPage();
    // A printer name the print system does not list would be sent to its
    // default printer by Qt: refuse it before any job exists.
    const bool named = printer_.outputFormat() == QPrinter::NativeFormat;
    if (!printer_.isValid() ||
        (named && !QPrinterInfo::availablePrinterNames().contains(printer_.printerName()))) {
        SetError(QStringLiteral("Skrivaren \"%1\" finns inte.").arg(printer_.printerName()));
        return false;
    }
    // Qt turns a printer it cannot find into PDF output without a file.
    if (PrintsToFile(printer_) && printer_.outputFileName().isEmpty()) {
        SetError(QStringLiteral("Det finns ingen skrivare att skriva ut på."));
        return false;
    }
    SetBegun(true);
    return true;
}

bool PrinterCanvas::EndDoc() {
    if (!Begun()) {
        SetError(QStringLiteral("Ingen utskrift är påbörjad."));
        return false;
    }
    SetBegun(false);
    QPainter painter;
    if (!painter.begin(&printer_)) {
        SetError(PrintsToFile(printer_)
                     ? FileNotMade(printer_)
                     : QStringLiteral("Utskriften kunde inte påbörjas på skrivaren \"%1\".")
                           .arg(printer_.printerName()));
        DropPage();
        return false;
    }
    PaintPage(painter);
    DropPage();
    if (!painter.end()) {
        SetError(QStringLiteral("Utskriften kunde inte slutföras."));
        return false;
    }
    return true;
}

bool PrintReport(const TPerson& s, const ClockStamp& printedAt, QPrinter& printer, QString* error,
                 const DataFolder* data, const RuleSet& rules) {
    if (!HasValidMonth(s)) {
        SetError(error, QStringLiteral("Det finns ingen giltig månad att skriva ut (%1).")
                            .arg(ValidReportMonths()));
        return false;
    }
    if (printer.printerState() != QPrinter::Active) printer.setResolution(ReportResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // Printing to a file (the print dialog's PDF output) makes the file as
    // "pdf" does, so that it is checked and never takes the place of the
    // program's own files; on the printer's page.
    if (PrintsToFile(printer) && !printer.outputFileName().isEmpty()) {
        const std::optional<MonthSummary> month = SummarizeShownMonth(s, false, rules);
        QByteArray pdf;
        QString why;
        if (!RenderReportSheetsPdf({ReportSheet{ReportPersonOf(s), *month}}, printedAt,
                                   printer.pageLayout(), pdf, &why)) {
            SetError(error, QStringLiteral("Kunde inte skriva %1: %2")
                                .arg(QDir::toNativeSeparators(printer.outputFileName()), why));
            return false;
        }
        return WriteReportPdfFile(pdf, printer.outputFileName(), error, data);
    }
    PrinterCanvas canvas(printer);
    if (SaldekLonPrintX(s, printedAt, canvas, rules)) return true;
    SetError(error, canvas.Error().isEmpty()
                        ? QStringLiteral("Skrivarens sida är för liten för tidrapporten.")
                        : canvas.Error());
    return false;
}

bool SelectPrinter(QPrinter& printer, const QString& name, QString* error) {
    if (name.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(name)) {
        // In this order: clearing the file name turns the printer back to
        // the default queue; PDF output without a file goes nowhere.
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::PdfFormat);
        SetError(error, QStringLiteral("Skrivaren \"%1\" finns inte.").arg(name));
        return false;
    }
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
    return true;
}

bool PrintReportSheets(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                       QPrinter& printer, QString* error) {
    if (sheets.empty()) {
        SetError(error, QStringLiteral("Det finns ingen sida att skriva ut."));
        return false;
    }
    if (printer.printerState() != QPrinter::Active) printer.setResolution(ReportResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    return DrawReportSheets(sheets, printedAt, printer, printer.resolution(),
                            PrintsToFile(printer)
                                ? FileNotMade(printer)
                                : QStringLiteral("Sidan kunde inte läggas till utskriften."),
                            error);
}
