#include "dayheaderview.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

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
    // The table asks both headers for their size hints each time it lays
    // itself out, some twenty times while the window is built, and Qt's own
    // hint measures every section's text again after almost any change. Of
    // the day labels the table takes only the thickness, which is the
    // column's own width; of the header row only the thickness, which
    // changes with its texts, its font and its style. Each hint's other side
    // is the header's length.
    if (orientation() == Qt::Vertical) return QSize(labelWidth_, length());
    if (rowHeight_ < 0) rowHeight_ = QHeaderView::sizeHint().height();
    return QSize(length(), rowHeight_);
}

QSize DayHeaderView::sectionSizeFromContents(int logicalIndex) const {
    // Measured in the font the sections are drawn in (paintSection), the
    // header's own. Qt measures in bold, for the highlighted sections this
    // header never shows, and would load a bold font for it alone.
    ensurePolished();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.fontMetrics = fontMetrics();
    if (model()) option.text = model()->headerData(logicalIndex, orientation()).toString();
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

void DayHeaderView::setModel(QAbstractItemModel* model) {
    for (const QMetaObject::Connection& c : modelConnections_) disconnect(c);
    modelConnections_.clear();
    QHeaderView::setModel(model);
    rowHeight_ = -1;
    if (!model || orientation() != Qt::Horizontal) return;
    const auto measureAgain = [this] { rowHeight_ = -1; };
    modelConnections_ = {
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation changed) {
                    if (changed == Qt::Horizontal) rowHeight_ = -1;
                }),
        connect(model, &QAbstractItemModel::modelReset, this, measureAgain),
        connect(model, &QAbstractItemModel::layoutChanged, this, measureAgain),
        connect(model, &QAbstractItemModel::columnsInserted, this, measureAgain),
        connect(model, &QAbstractItemModel::columnsRemoved, this, measureAgain),
    };
}

void DayHeaderView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        rowHeight_ = -1;
    }
    QHeaderView::changeEvent(event);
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
    painter.fillRect(cell, DayGrid::FixedColor(palette));
    if (!grid->handler() || !grid->handler()->gridDrawCell(painter, cell, col, row, false)) {
        painter.setPen(DayGrid::FixedTextColor(palette));
        painter.drawText(cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         grid->Cells(col, row));
    }
    painter.setClipping(false);
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}
