#pragma once
// Paints the day grid's cells through the grid's owner and opens the
// in-place editor with the owner's mask and starting text.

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
    // The editor keeps its own text from the start: the cell below it takes
    // each change, and must not write it back into the editor.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    // The grid hands the text over itself, as it is typed.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    DayGrid* grid_;
};
