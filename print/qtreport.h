#pragma once
// The time report on Qt's printing: a real printer or a PDF file.

#include <QString>

class QPrinter;
struct TSaldek;

// Draws the report on a printer the caller has set up (a printer queue or
// PDF output), in landscape. False, with the reason, when nothing or not
// all of it could be sent; an out-of-range month begins no job.
bool PrintReport(const TSaldek& s, QPrinter& printer, QString* error);

// Points printer at the print queue `name`. Qt sends a job for a name the
// print system does not know to its default printer, so such a name is
// refused here, naming it, and the printer is left with no destination at
// all: nothing printed with it can reach any printer.
bool SelectPrinter(QPrinter& printer, const QString& name, QString* error);

// Writes the report as a one-page landscape A4 PDF file.
bool WriteReportPdf(const TSaldek& s, const QString& path, QString* error);

// A file name to offer for the PDF: tidrapport-2018-09-<name>.pdf, with
// characters unfit for a file name replaced.
QString DefaultPdfFileName(const TSaldek& s);
