#include "pagecanvas.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <utility>

namespace {

// The canvas font: the application's font family at the size of a printer
// canvas's default font, so that every text keeps inside its row whatever
// size the desktop uses for its own texts.
constexpr qreal ReportPointSize = 8;

QFont ReportFont() {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(ReportPointSize);
    return font;
}

}  // namespace

PageCanvas::PageCanvas(QPagedPaintDevice& device, int resolution, QPainter& painter,
                       QString pageFailure)
    : PageCanvas(device, resolution) {
    shared_ = &painter;
    pageFailure_ = std::move(pageFailure);
}

PageCanvas::PageCanvas(QPagedPaintDevice& device, int resolution)
    : device_(device),
      page_(device.pageLayout().paintRectPixels(resolution).size()),
      font_(ReportFont(), &device),
      metrics_(font_, &device) {}

int PageCanvas::PageWidth() const {
    return page_.width();
}
int PageCanvas::PageHeight() const {
    return page_.height();
}

bool PageCanvas::BeginDoc() {
    error_.clear();
    ops_.clear();
    begun_ = true;
    return true;
}

bool PageCanvas::EndDoc() {
    if (!begun_) {
        error_ = QStringLiteral("Ingen utskrift är påbörjad.");
        return false;
    }
    begun_ = false;
    // The first page begins the caller's job, each later one a new page.
    const bool started = shared_->isActive() ? device_.newPage() : shared_->begin(&device_);
    if (!started) {
        error_ = pageFailure_;
        ops_.clear();
        return false;
    }
    PaintPage(*shared_);
    ops_.clear();
    return true;
}

void PageCanvas::PaintPage(QPainter& painter) {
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

void PageCanvas::Abort() {
    begun_ = false;
    ops_.clear();
    if (error_.isEmpty()) error_ = QStringLiteral("Utskriften avbröts; ingenting skickades.");
}

void PageCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void PageCanvas::LineTo(int x, int y) {
    ops_.push_back({penX_, penY_, x, y, QString(), false});
    penX_ = x;
    penY_ = y;
}

void PageCanvas::TextOut(int x, int y, const std::string& text) {
    ops_.push_back({x, y, x, y, QString::fromStdString(text), true});
}

void PageCanvas::TextOutCondensed(int x, int y, const std::string& text, int width) {
    ops_.push_back({x, y, x + width, y, QString::fromStdString(text), true, true});
}

int PageCanvas::TextWidth(const std::string& text) const {
    return metrics_.horizontalAdvance(QString::fromStdString(text));
}

int PageCanvas::TextHeight(const std::string&) const {
    return metrics_.height();
}
