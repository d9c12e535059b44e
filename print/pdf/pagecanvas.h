#pragma once
// The report canvas on a page of one of Qt's paged paint devices: a PDF
// writer, or a printer. The page is collected while the report is drawn and
// painted onto the device in one go when the job ends, so a report that
// fails part-way puts nothing on it. Qt Gui only.

#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <QString>
#include <string>
#include <vector>

#include "report.h"

class QPagedPaintDevice;
class QPainter;

// The form's text offsets are device units (8 and 10), and its grid of 46
// rows leaves room for one line of text per row at about 300 dots per inch;
// the page is therefore always laid out at that resolution.
inline constexpr int ReportResolution = 300;

class PageCanvas : public ReportCanvas {
public:
    // Puts every page on a job the caller runs with `painter` (one page per
    // report, begun on the device with the first one): the caller ends the
    // painter, and the checks of a job's destination are the caller's.
    // Takes the printable page of the device as it is set up now, at
    // `resolution` dots per inch; positions are device pixels from the
    // page's top-left corner. `pageFailure` says, in Swedish, that a page
    // could not be added to the job.
    PageCanvas(QPagedPaintDevice& device, int resolution, QPainter& painter, QString pageFailure);

    int PageWidth() const override;
    int PageHeight() const override;
    bool BeginDoc() override;
    // Paints the collected page onto the caller's job, as its next page.
    bool EndDoc() override;
    // Drops the collected page; the device has not been touched.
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

protected:
    // A canvas that runs a job of its own on the device (a printer's): it
    // begins and ends its own painter when the page is done.
    PageCanvas(QPagedPaintDevice& device, int resolution);

    // Paints the collected page with a painter that is active on the device.
    void PaintPage(QPainter& painter);
    // Forgets the collected page.
    void DropPage() { ops_.clear(); }
    // Whether a job has been begun and not yet ended or aborted.
    bool Begun() const { return begun_; }
    void SetBegun(bool begun) { begun_ = begun; }
    void SetError(const QString& error) { error_ = error; }

private:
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
    QPainter* shared_ = nullptr;  // the caller's job, when pages are collected into one
    QString pageFailure_;
    QSize page_;
    QFont font_;
    QFontMetrics metrics_;
    bool begun_ = false;
    int penX_ = 0, penY_ = 0;
    std::vector<Op> ops_;
    QString error_;
};
