#include "qtreport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include "calendar.h"
#include "datafolder.h"
#include "outputfile.h"
#include "person.h"
#include "printercanvas.h"
#include "report.h"

namespace {

// The form's text offsets are device units (8 and 10), and its grid of 46
// rows leaves room for one line of text per row at about 300 dots per inch;
// the page is therefore always laid out at that resolution.
constexpr int ReportResolution = 300;

// The canvas font: the application's font family at the size of a printer
// canvas's default font, so that every text keeps inside its row whatever
// size the desktop uses for its own texts.
constexpr qreal ReportPointSize = 8;

// "år 2018–2099, månad 1–12": the months a report can show.
QString ValidMonths() {
    return QStringLiteral("år %1–%2, månad 1–12").arg(SupportedYearFirst).arg(SupportedYearLast);
}

QFont ReportFont() {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(ReportPointSize);
    return font;
}

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

int DeviceResolution(QPagedPaintDevice& device) {
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) return printer->resolution();
    return device.logicalDpiX();
}

// Draws the sheets, one page each, as one job on a device set up for the
// report.
bool DrawSheets(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                QPagedPaintDevice& device, QString* error) {
    QPainter painter;
    PrinterCanvas canvas(device, painter);
    for (const ReportSheet& sheet : sheets) {
        if (!DrawTimeReport(sheet.person, sheet.month, printedAt, canvas)) {
            SetError(error, canvas.Error().isEmpty()
                                ? QStringLiteral("Skrivarens sida är för liten för tidrapporten.")
                                : canvas.Error());
            if (painter.isActive()) painter.end();
            return false;
        }
    }
    if (!painter.end()) {
        SetError(error, QStringLiteral("Utskriften kunde inte slutföras."));
        return false;
    }
    return true;
}

// The sheets as a PDF made in memory on the page given. Qt's PDF output to
// a file drops the errors of its writes, so the bytes go to disk through a
// writer that checks each step.
// The document's title: the form's own, the month (or the year, for a
// person's months) and the person, or how many persons.
QString PdfTitle(const std::vector<ReportSheet>& sheets) {
    const auto monthName = [](std::uint32_t month) {
        return QString::fromStdString(GetMonthName(static_cast<std::int32_t>(month))).toLower();
    };
    const ReportSheet& first = sheets.front();
    bool onePerson = true, oneMonth = true;
    for (const ReportSheet& s : sheets) {
        onePerson = onePerson && s.person.name == first.person.name &&
                    s.person.number == first.person.number;
        oneMonth =
            oneMonth && s.month.month == first.month.month && s.month.year == first.month.year;
    }
    QStringList parts{
        QString::fromUtf8(ReportTitle.data(), static_cast<qsizetype>(ReportTitle.size()))};
    parts << (oneMonth ? monthName(first.month.month) + QLatin1Char(' ') +
                             QString::number(first.month.year)
                       : QString::number(first.month.year));
    if (!onePerson) {
        parts << QStringLiteral("%1 personer").arg(sheets.size());
    } else {
        const std::string& who =
            first.person.name.empty() ? first.person.number : first.person.name;
        if (!who.empty()) parts << QString::fromStdString(who);
    }
    return parts.join(QStringLiteral(", "));
}

bool RenderPdf(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
               const QPageLayout& page, QByteArray& pdf, QString* error) {
    if (sheets.empty()) {
        SetError(error, QStringLiteral("Det finns ingen sida att skriva ut."));
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(ReportResolution);
    writer.setTitle(PdfTitle(sheets));
    writer.setCreator(QStringLiteral("saldeklon"));
    writer.setPageLayout(page);
    writer.setPageOrientation(QPageLayout::Landscape);
    if (!DrawSheets(sheets, printedAt, writer, error)) return false;
    pdf = std::move(bytes);
    return true;
}

// Writes a made PDF to path, never over one of the program's own files in
// the data folder (the one the environment names when none is given); false
// with the reason naming the file.
bool WritePdfFile(const QByteArray& pdf, const QString& path, QString* error,
                  const DataFolder* data) {
    const FileResult written = WriteOutputFile(
        data ? *data : DataFolder::Locate(DataFolder::Use::ReadOnly),
        QFile::encodeName(path).toStdString(), std::string_view(pdf.constData(), pdf.size()));
    if (!written.ok()) SetError(error, QString::fromStdString(written.reason));
    return written.ok();
}
}  // namespace

PrinterCanvas::PrinterCanvas(QPrinter& printer) : PrinterCanvas(printer, nullptr) {}

PrinterCanvas::PrinterCanvas(QPagedPaintDevice& device, QPainter& painter)
    : PrinterCanvas(device, &painter) {}

PrinterCanvas::PrinterCanvas(QPagedPaintDevice& device, QPainter* shared)
    : device_(device),
      printer_(dynamic_cast<QPrinter*>(&device)),
      shared_(shared),
      page_(device.pageLayout().paintRectPixels(DeviceResolution(device)).size()),
      font_(ReportFont(), &device),
      metrics_(font_, &device) {}

int PrinterCanvas::PageWidth() const {
    return page_.width();
}
int PrinterCanvas::PageHeight() const {
    return page_.height();
}

bool PrinterCanvas::BeginDoc() {
    error_.clear();
    ops_.clear();
    if (shared_) {
        begun_ = true;
        return true;
    }
    // A printer name the print system does not list would be sent to its
    // default printer by Qt: refuse it before any job exists.
    const bool named = printer_->outputFormat() == QPrinter::NativeFormat;
    if (!printer_->isValid() ||
        (named && !QPrinterInfo::availablePrinterNames().contains(printer_->printerName()))) {
        error_ = QStringLiteral("Skrivaren \"%1\" finns inte.").arg(printer_->printerName());
        return false;
    }
    // Qt turns a printer it cannot find into PDF output without a file.
    if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty()) {
        error_ = QStringLiteral("Det finns ingen skrivare att skriva ut på.");
        return false;
    }
    begun_ = true;
    return true;
}

bool PrinterCanvas::EndDoc() {
    if (!begun_) {
        error_ = QStringLiteral("Ingen utskrift är påbörjad.");
        return false;
    }
    begun_ = false;
    if (shared_) {
        // The first page begins the caller's job, each later one a new page.
        const bool started = shared_->isActive() ? device_.newPage() : shared_->begin(&device_);
        if (!started) {
            error_ = !printer_ ? QStringLiteral("Sidan kunde inte läggas till pdf-filen.")
                     : printer_->outputFormat() == QPrinter::PdfFormat
                         ? QStringLiteral("Filen \"%1\" kunde inte skapas.")
                               .arg(QDir::toNativeSeparators(printer_->outputFileName()))
                         : QStringLiteral("Sidan kunde inte läggas till utskriften.");
            ops_.clear();
            return false;
        }
        PaintPage(*shared_);
        ops_.clear();
        return true;
    }
    QPainter painter;
    if (!painter.begin(printer_)) {
        error_ = printer_->outputFormat() == QPrinter::PdfFormat
                     ? QStringLiteral("Filen \"%1\" kunde inte skapas.")
                           .arg(QDir::toNativeSeparators(printer_->outputFileName()))
                     : QStringLiteral("Utskriften kunde inte påbörjas på skrivaren \"%1\".")
                           .arg(printer_->printerName());
        ops_.clear();
        return false;
    }
    PaintPage(painter);
    ops_.clear();
    if (!painter.end()) {
        error_ = QStringLiteral("Utskriften kunde inte slutföras.");
        return false;
    }
    return true;
}

void PrinterCanvas::PaintPage(QPainter& painter) {
    // The same font the page was measured with; texts are placed by their
    // top-left corner, the painter writes on the baseline.
    painter.setFont(font_);
    const int ascent = painter.fontMetrics().ascent();
    for (const Op& op : ops_) {
        if (op.condensed) {
            const int natural = metrics_.horizontalAdvance(op.text);
            painter.save();
            painter.translate(op.x1, op.y1 + ascent);
            if (natural > 0) painter.scale(static_cast<qreal>(op.x2 - op.x1) / natural, 1);
            painter.drawText(QPoint(0, 0), op.text);
            painter.restore();
        } else if (op.isText) {
            painter.drawText(QPoint(op.x1, op.y1 + ascent), op.text);
        } else {
            painter.drawLine(op.x1, op.y1, op.x2, op.y2);
        }
    }
}

void PrinterCanvas::Abort() {
    begun_ = false;
    ops_.clear();
    if (error_.isEmpty()) error_ = QStringLiteral("Utskriften avbröts; ingenting skickades.");
}

void PrinterCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void PrinterCanvas::LineTo(int x, int y) {
    ops_.push_back({penX_, penY_, x, y, QString(), false});
    penX_ = x;
    penY_ = y;
}

void PrinterCanvas::TextOut(int x, int y, const std::string& text) {
    ops_.push_back({x, y, x, y, QString::fromStdString(text), true});
}

void PrinterCanvas::TextOutCondensed(int x, int y, const std::string& text, int width) {
    ops_.push_back({x, y, x + width, y, QString::fromStdString(text), true, true});
}

int PrinterCanvas::TextWidth(const std::string& text) const {
    return metrics_.horizontalAdvance(QString::fromStdString(text));
}

int PrinterCanvas::TextHeight(const std::string&) const {
    return metrics_.height();
}

bool PrintReport(const TPerson& s, const ClockStamp& printedAt, QPrinter& printer, QString* error,
                 const DataFolder* data, const RuleSet& rules) {
    if (!HasValidMonth(s)) {
        SetError(
            error,
            QStringLiteral("Det finns ingen giltig månad att skriva ut (%1).").arg(ValidMonths()));
        return false;
    }
    if (printer.printerState() != QPrinter::Active) printer.setResolution(ReportResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // Printing to a file (the print dialog's PDF output) makes the file as
    // "pdf" does, so that it is checked and never takes the place of the
    // program's own files; on the printer's page.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const std::optional<MonthSummary> month = SummarizeShownMonth(s, false, rules);
        QByteArray pdf;
        QString why;
        if (!RenderPdf({ReportSheet{ReportPersonOf(s), *month}}, printedAt, printer.pageLayout(),
                       pdf, &why)) {
            SetError(error, QStringLiteral("Kunde inte skriva %1: %2")
                                .arg(QDir::toNativeSeparators(printer.outputFileName()), why));
            return false;
        }
        return WritePdfFile(pdf, printer.outputFileName(), error, data);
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
    return DrawSheets(sheets, printedAt, printer, error);
}

bool WriteReportPdf(const TPerson& s, const ClockStamp& printedAt, const QString& path,
                    QString* error, const DataFolder* data, const RuleSet& rules) {
    const std::optional<MonthSummary> month = SummarizeShownMonth(s, false, rules);
    if (!month) {
        SetError(error, QStringLiteral("Kunde inte skriva %1: Det finns ingen giltig månad att "
                                       "skriva ut (%2).")
                            .arg(QDir::toNativeSeparators(path), ValidMonths()));
        return false;
    }
    return WriteReportSheetsPdf({ReportSheet{ReportPersonOf(s), *month}}, printedAt, path, error,
                                data);
}

bool RenderReportSheetsPdf(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                           QByteArray& pdf, QString* error) {
    // The page of a printer's PDF output: A4 with margins of 10 points, so
    // that the page is the one printing to a file gives.
    return RenderPdf(sheets, printedAt,
                     QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                 QMarginsF(10, 10, 10, 10), QPageLayout::Point),
                     pdf, error);
}

bool WriteReportSheetsPdf(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                          const QString& path, QString* error, const DataFolder* data) {
    QByteArray pdf;
    QString why;
    if (!RenderReportSheetsPdf(sheets, printedAt, pdf, &why)) {
        SetError(
            error,
            QStringLiteral("Kunde inte skriva %1: %2").arg(QDir::toNativeSeparators(path), why));
        return false;
    }
    return WritePdfFile(pdf, path, error, data);
}

QString DefaultPdfFileName(const TSaldek& s) {
    QString name = QString::fromStdString(ShortText(s.personnamn)).simplified();
    // Characters that separate folders, are refused by common file systems
    // or stand for control codes become "_".
    for (QChar& c : name) {
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    QString fileName = QStringLiteral("tidrapport-%1-%2")
                           .arg(s.Year, 4, 10, QLatin1Char('0'))
                           .arg(s.Month, 2, 10, QLatin1Char('0'));
    if (!name.isEmpty()) fileName += QLatin1Char('-') + name;
    return fileName + QStringLiteral(".pdf");
}
