#pragma once
// The report canvas on a QPrinter. The page is collected while the report is
// drawn and painted onto the printer in one go when the job ends, so a
// report that fails part-way sends nothing at all.

#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <QString>
#include <string>
#include <vector>

#include "report.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;

class PrinterCanvas final : public ReportCanvas {
public:
    // Takes the printable page of printer as it is set up now, orientation
    // included; positions are device pixels from the page's top-left corner.
    explicit PrinterCanvas(QPrinter& printer);
    // Puts every page on a job the caller runs with `painter` (one page per
    // report, begun on the device with the first one): the caller ends the
    // painter, and the checks of a job's destination are the caller's. The
    // device is a printer, or a PDF writer that keeps the file in memory.
    PrinterCanvas(QPagedPaintDevice& device, QPainter& painter);

    int PageWidth() const override;
    int PageHeight() const override;
    bool BeginDoc() override;
    // Paints the collected page and hands it to the printer.
    bool EndDoc() override;
    // Drops the collected page; the printer has not been touched.
    void Abort() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const std::string& text) override;
    void TextOutCondensed(int x, int y, const std::string& text, int width) override;
    int TextWidth(const std::string& text) const override;
    int TextHeight(const std::string& text) const override;

    // The font the page is measured and drawn with.
    const QFont& Font() const { return font_; }
    // Why the last job failed, in Swedish; empty when nothing failed.
    const QString& Error() const { return error_; }

private:
    PrinterCanvas(QPagedPaintDevice& device, QPainter* shared);
    void PaintPage(QPainter& painter);

    // One drawing operation of the collected page: a line from (x1, y1) to
    // (x2, y2), or a text with its top-left corner at (x1, y1), squeezed to
    // the width x2 - x1 when `condensed`.
    struct Op {
        int x1, y1, x2, y2;
        QString text;
        bool isText;
        bool condensed = false;
    };

    QPagedPaintDevice& device_;
    QPrinter* printer_;           // the device when it is a printer, else null
    QPainter* shared_ = nullptr;  // the caller's job, when pages are collected into one
    QSize page_;
    QFont font_;
    QFontMetrics metrics_;
    bool begun_ = false;
    int penX_ = 0, penY_ = 0;
    std::vector<Op> ops_;
    QString error_;
};
