#pragma once
// The time report: one landscape page, drawn by one routine against a small
// canvas, so that a printer, a PDF file and the tests share the same layout.
// Coordinates are the device units of the page.

#include <string>
#include <string_view>

#include "clockstamp.h"
#include "person.h"

struct MonthSummary;
struct RuleSet;

// What the report needs of a drawing surface.
class ReportCanvas {
public:
    virtual ~ReportCanvas() = default;
    // Printable page size after landscape orientation has been set.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    // Starts the job; false when it cannot be started (nothing is drawn).
    virtual bool BeginDoc() = 0;
    // Sends the page; false when the device reports a failure.
    virtual bool EndDoc() = 0;
    // Throws the page away unsent, after a failure part-way.
    virtual void Abort() = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Text with its top-left corner at (x, y); UTF-8.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    // Text with its top-left corner at (x, y), squeezed across to `width`
    // units; a canvas that cannot squeeze writes it as it is.
    virtual void TextOutCondensed(int x, int y, const std::string& text, int width) {
        (void)width;
        TextOut(x, y, text);
    }
    virtual int TextWidth(const std::string& text) const = 0;
    virtual int TextHeight(const std::string& text) const = 0;
};

// The form's own title, printed at its head.
inline constexpr std::string_view ReportTitle = "Tidrapport T3 för timavlönad personal";

// Who the report is for, as printed in its head: identity number, name and
// area, UTF-8.
struct ReportPerson {
    std::string number, name, area;
};
ReportPerson ReportPersonOf(const TSaldek& s);

// Draws one page for the month of the summary, printed at `printedAt` (the
// date and time its head shows), and ends the job; false, having aborted
// the job, when drawing or sending fails.
bool DrawTimeReport(const ReportPerson& person, const MonthSummary& month,
                    const ClockStamp& printedAt, ReportCanvas& canvas);

// Draws the month Year/Month of s on the canvas as one page, printed at
// `printedAt`, and ends the job. Returns false, having begun no job, when
// Year or Month is out of range; returns false, having aborted the job,
// when drawing or sending fails.
bool SaldekLonPrintX(const TPerson& s, const ClockStamp& printedAt, ReportCanvas& canvas,
                     const RuleSet& rules);
bool SaldekLonPrintX(const TPerson& s, const ClockStamp& printedAt, ReportCanvas& canvas);
