#pragma once
// The time report on Qt's printing: a real printer or a PDF file.

#include <QString>
#include <vector>

#include "monthsummary.h"
#include "report.h"

class DataFolder;
class QByteArray;
class QPrinter;
struct TSaldek;
struct TPerson;

// One page of a report run: who it is for and the month it shows.
struct ReportSheet {
    ReportPerson person;
    MonthSummary month;
};

// The files below never take the place of one of the program's own files
// in the data folder `data`; a null `data` stands for the data folder the
// environment names, found as an export finds it.

// Every page below shows the date and time `printedAt` in its head: the
// caller reads the clock when it prints.

// Draws the report on a printer the caller has set up (a printer queue or
// PDF output), in landscape. False, with the reason, when nothing or not
// all of it could be sent; an out-of-range month begins no job.
bool PrintReport(const TPerson& s, const ClockStamp& printedAt, QPrinter& printer, QString* error,
                 const DataFolder* data = nullptr, const RuleSet& rules = BuiltInRules());

// Points printer at the print queue `name`. Qt sends a job for a name the
// print system does not know to its default printer, so such a name is
// refused here, naming it, and the printer is left with no destination at
// all: nothing printed with it can reach any printer.
bool SelectPrinter(QPrinter& printer, const QString& name, QString* error);

// Writes the report as a one-page landscape A4 PDF file.
bool WriteReportPdf(const TPerson& s, const ClockStamp& printedAt, const QString& path,
                    QString* error, const DataFolder* data = nullptr,
                    const RuleSet& rules = BuiltInRules());

// Draws the sheets, one page each and in this order, as one job on a printer
// the caller has set up (a PDF file, or the printer of a print preview).
// False, with the reason, when a page cannot be drawn or the job fails.
bool PrintReportSheets(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                       QPrinter& printer, QString* error);

// The sheets as one landscape A4 PDF, made in memory, each page exactly the
// page WriteReportPdf makes for that person and month.
bool RenderReportSheetsPdf(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                           QByteArray& pdf, QString* error);

// Writes the sheets into one PDF file as RenderReportSheetsPdf makes it. The
// file is put in place whole or not at all, never over one of the program's
// own files (see WriteOutputFile).
bool WriteReportSheetsPdf(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                          const QString& path, QString* error, const DataFolder* data = nullptr);

// A file name to offer for the PDF: tidrapport-2018-09-<name>.pdf, with
// characters unfit for a file name replaced.
QString DefaultPdfFileName(const TSaldek& s);
