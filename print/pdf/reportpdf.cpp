#include "reportpdf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include "calendar.h"
#include "datafolder.h"
#include "outputfile.h"
#include "pagecanvas.h"
#include "person.h"

namespace {

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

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

}  // namespace

QString ValidReportMonths() {
    return QStringLiteral("år %1–%2, månad 1–12").arg(SupportedYearFirst).arg(SupportedYearLast);
}

bool DrawReportSheets(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                      QPagedPaintDevice& device, int resolution, const QString& pageFailure,
                      QString* error) {
    QPainter painter;
    PageCanvas canvas(device, resolution, painter, pageFailure);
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

// Qt's PDF output to a file drops the errors of its writes, so the PDF is
// made in memory and the bytes go to disk through a writer that checks each
// step.
bool RenderReportSheetsPdf(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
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
    if (!DrawReportSheets(sheets, printedAt, writer, writer.resolution(),
                          QStringLiteral("Sidan kunde inte läggas till pdf-filen."), error))
        return false;
    pdf = std::move(bytes);
    return true;
}

bool WriteReportPdfFile(const QByteArray& pdf, const QString& path, QString* error,
                        const DataFolder* data) {
    const FileResult written = WriteOutputFile(
        data ? *data : DataFolder::Locate(DataFolder::Use::ReadOnly),
        QFile::encodeName(path).toStdString(), std::string_view(pdf.constData(), pdf.size()));
    if (!written.ok()) SetError(error, QString::fromStdString(written.reason));
    return written.ok();
}

bool WriteReportPdf(const TPerson& s, const ClockStamp& printedAt, const QString& path,
                    QString* error, const DataFolder* data, const RuleSet& rules) {
    const std::optional<MonthSummary> month = SummarizeShownMonth(s, false, rules);
    if (!month) {
        SetError(error, QStringLiteral("Kunde inte skriva %1: Det finns ingen giltig månad att "
                                       "skriva ut (%2).")
                            .arg(QDir::toNativeSeparators(path), ValidReportMonths()));
        return false;
    }
    return WriteReportSheetsPdf({ReportSheet{ReportPersonOf(s), *month}}, printedAt, path, error,
                                data);
}

bool RenderReportSheetsPdf(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                           QByteArray& pdf, QString* error) {
    // The page of a printer's PDF output: A4 with margins of 10 points, so
    // that the page is the one printing to a file gives.
    return RenderReportSheetsPdf(sheets, printedAt,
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
    return WriteReportPdfFile(pdf, path, error, data);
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
