#pragma once
// The report canvas on a QPrinter, as a job of its own: the page is
// collected while the report is drawn and sent to the printer in one go
// when the job ends, so a report that fails part-way sends nothing at all.

#include "pagecanvas.h"

class QPrinter;

class PrinterCanvas final : public PageCanvas {
public:
    // Takes the printable page of printer as it is set up now, orientation
    // included; positions are device pixels from the page's top-left corner.
    explicit PrinterCanvas(QPrinter& printer);

    // Starts the job; refuses a printer the print system does not list and
    // PDF output without a file, before anything reaches the printer.
    bool BeginDoc() override;
    // Paints the collected page and hands it to the printer.
    bool EndDoc() override;

private:
    QPrinter& printer_;
};
