#pragma once
// The time report on a printer: a print queue, or the print dialog's output
// to a file. The only part of the program that links Qt PrintSupport.

#include <QString>
#include <vector>

#include "reportpdf.h"

class DataFolder;
class QPrinter;
struct TPerson;

// Every page below shows the date and time `printedAt` in its head: the
// caller reads the clock when it prints.

// Draws the report of the month Year/Month of s on a printer the caller has
// set up (a printer queue or PDF output), in landscape. False, with the
// reason, when nothing or not all of it could be sent; an out-of-range
// month begins no job. Output to a file is made as WriteReportPdf makes it,
// on the printer's page, and never takes the place of one of the program's
// own files in the data folder `data` (the environment's when null).
bool PrintReport(const TPerson& s, const ClockStamp& printedAt, QPrinter& printer, QString* error,
                 const DataFolder* data = nullptr, const RuleSet& rules = BuiltInRules());

// Points printer at the print queue `name`. Qt sends a job for a name the
// print system does not know to its default printer, so such a name is
// refused here, naming it, and the printer is left with no destination at
// all: nothing printed with it can reach any printer.
bool SelectPrinter(QPrinter& printer, const QString& name, QString* error);

// Draws the sheets, one page each and in this order, as one job on a printer
// the caller has set up (a PDF file, or the printer of a print preview).
// False, with the reason, when a page cannot be drawn or the job fails.
bool PrintReportSheets(const std::vector<ReportSheet>& sheets, const ClockStamp& printedAt,
                       QPrinter& printer, QString* error);
