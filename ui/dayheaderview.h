#pragma once
// The day grid's fixed row (horizontal) or fixed column (vertical): cells in
// the fixed colours (silver on a light palette) with the header texts or day
// labels, which the grid's owner may paint over.

#include <QHeaderView>
#include <QList>

class DayGrid;

class DayHeaderView : public QHeaderView {
    Q_OBJECT
public:
    DayHeaderView(Qt::Orientation orientation, DayGrid* grid);

    // Width of the day-label column.
    void setLabelWidth(int width);
    int labelWidth() const { return labelWidth_; }

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel* model) override;

    // Paints one fixed cell: the fixed colour with its text, then whatever
    // the owner paints over it, then the grid lines on its right and bottom
    // edges.
    static void PaintFixedCell(QPainter& painter, const QRect& rect, int col, int row,
                               DayGrid* grid, const QPalette& palette);

protected:
    void changeEvent(QEvent* event) override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    DayGrid* grid_;
    int labelWidth_ = 40;
    // The header row's thickness as Qt measures it; -1 until measured again.
    mutable int rowHeight_ = -1;
    QList<QMetaObject::Connection> modelConnections_;
};
