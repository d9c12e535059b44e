#pragma once
// The time report as PDF, made with Qt Gui alone: the pages for the payroll
// office and a person's report from the "pdf" button. The drawing of report
// pages on any paged device (a PDF writer, a printer) lives here too.

#include <QString>
#include <vector>

#include "clockstamp.h"
#include "monthsummary.h"
#include "report.h"

class DataFolder;
class QByteArray;
class QPageLayout;
class QPagedPaintDevice;
struct TSaldek;
struct TPerson;

// One page of a report run: who it is for and the month it shows.
struct ReportSheet {
    ReportPerson person;
    MonthSummary month;
};

// Every page below shows the date and time `printedAt` in its head: the
// caller reads the clock when it prints. The files below never take the
// place of one of the program's own files in the data folder `data`; a
// null `data` stands for the data folder the environment names, found as an
// export finds it.

// Draws the sheets, one page each and in this order, as one job on a paged
// device the caller has set up at `resolution` dots per inch (a PDF writer,
// or a printer). `pageFailure` says in Swedish why when a page cannot be
// added to the device. False, with the reason, when a page cannot be drawn
// or the job fails.
bool DrawReportSheets(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                      QPagedPaintDevice& device, int resolution, const QString& pageFailure,
                      QString* error);

// The sheets as one landscape PDF on the page given, made in memory.
bool RenderReportSheetsPdf(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                           const QPageLayout& page, QByteArray& pdf, QString* error);
// The same on landscape A4, each page exactly the page WriteReportPdf makes
// for that person and month.
bool RenderReportSheetsPdf(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                           QByteArray& pdf, QString* error);

// Writes a made PDF to path, put in place whole or not at all; false with
// the reason naming the file.
bool WriteReportPdfFile(const QByteArray& pdf, const QString& path, QString* error,
                        const DataFolder* data = nullptr);

// Writes the sheets into one PDF file as RenderReportSheetsPdf makes it.
bool WriteReportSheetsPdf(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                          const QString& path, QString* error, const DataFolder* data = nullptr);

// Writes the report of the month Year/Month of s as a one-page landscape A4
// PDF file.
bool WriteReportPdf(const TPerson& s, const ClockStamp& printedAt, const QString& path,
                    QString* error, const DataFolder* data = nullptr,
                    const RuleSet& rules = BuiltInRules());

// "år 2018–2099, månad 1–12": the months a report can show.
QString ValidReportMonths();

// A file name to offer for the PDF: tidrapport-2018-09-<name>.pdf, with
// characters unfit for a file name replaced.
QString DefaultPdfFileName(const TSaldek& s);
