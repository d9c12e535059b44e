#include "dayheaderview.h"

#include <QPainter>

#include "daygrid.h"
#include "daygridhandler.h"

DayHeaderView::DayHeaderView(Qt::Orientation orientation, DayGrid* grid)
    : QHeaderView(orientation, grid), grid_(grid) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(1);
}

void DayHeaderView::setLabelWidth(int width) {
    labelWidth_ = width;
    setFixedWidth(width);
    updateGeometry();
}

QSize DayHeaderView::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (orientation() == Qt::Vertical) size.setWidth(labelWidth_);
    return size;
}

void DayHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const int col = orientation() == Qt::Horizontal ? logicalIndex : 0;
    const int row = orientation() == Qt::Horizontal ? 0 : logicalIndex;
    painter->save();
    PaintFixedCell(*painter, rect, col, row, grid_, palette());
    painter->restore();
}

void DayHeaderView::PaintFixedCell(QPainter& painter, const QRect& rect, int col, int row,
                                   DayGrid* grid, const QPalette& palette) {
    const QRect cell = rect.adjusted(0, 0, -1, -1);
    painter.setClipRect(cell);
    painter.fillRect(cell, DayGrid::FixedColor());
    if (!grid->handler() || !grid->handler()->gridDrawCell(painter, cell, col, row, false)) {
        painter.setPen(palette.color(QPalette::WindowText));
        painter.drawText(cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         grid->Cells(col, row));
    }
    painter.setClipping(false);
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}
