#pragma once
// The day grid's cells: painted through the grid's owner, edited in a line
// edit that takes what the column can hold. The editor starts with the
// model's text for the cell, and every change the user types is committed
// into the model at once; a text the user did not type is never committed.

#include <QStyledItemDelegate>

class DayGrid;

class DayCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DayCellDelegate(DayGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    DayGrid* grid_;
};
