#include "daygrid.h"

#include "daycelldelegate.h"
#include "daygridhandler.h"
#include "daygridmodel.h"
#include "dayheaderview.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>

DayGrid::DayGrid(QWidget* parent)
    : QTableView(parent),
      model_(new DayGridModel(this)),
      dayLabels_(new DayHeaderView(Qt::Vertical, this)),
      headers_(new DayHeaderView(Qt::Horizontal, this)) {
    setHorizontalHeader(headers_);
    setVerticalHeader(dayLabels_);
    setModel(model_);
    setItemDelegate(new DayCellDelegate(this));

    // Row 0 and column 0 are the fixed headers; their texts are shown by
    // the header views, which stay in view while the cells scroll.
    setRowHidden(0, true);
    setColumnHidden(0, true);
    headers_->setSectionResizeMode(QHeaderView::Interactive);
    headers_->setStretchLastSection(false);
    dayLabels_->setSectionResizeMode(QHeaderView::Fixed);

    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The current cell is always being edited while the grid has the focus.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::DoubleClicked);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setShowGrid(true);

    // The corner above the day labels shows the header of column 0.
    for (auto* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        corner->installEventFilter(this);
    }
}

DayGrid::~DayGrid() {
    handler_ = nullptr;
}

QColor DayGrid::FixedColor() {
    return QColor(192, 192, 192);
}

QString DayGrid::Cells(int col, int row) const {
    return model_->data(model_->index(row, col), Qt::DisplayRole).toString();
}

void DayGrid::setRowCount(int rows) {
    rowCount_ = std::clamp(rows, 1, DayGridModel::Rows);
    for (int r = 1; r < DayGridModel::Rows; ++r) setRowHidden(r, r >= rowCount_);
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() >= rowCount_ && rowCount_ > 1) {
        setCurrentCell(current.column(), rowCount_ - 1);
    }
    viewport()->update();
    dayLabels_->viewport()->update();
}

void DayGrid::setColWidth(int col, int width) {
    if (col == 0) {
        dayLabels_->setLabelWidth(width);
        updateGeometries();
    } else {
        setColumnWidth(col, width);
    }
}

int DayGrid::colWidth(int col) const {
    return col == 0 ? dayLabels_->labelWidth() : columnWidth(col);
}

void DayGrid::setDayRowHeight(int height) {
    dayLabels_->setMinimumSectionSize(1);
    dayLabels_->setDefaultSectionSize(height);
    for (int r = 1; r < DayGridModel::Rows; ++r) setRowHeight(r, height);
}

int DayGrid::currentCol() const {
    return currentIndex().column();
}
int DayGrid::currentRow() const {
    return currentIndex().row();
}

void DayGrid::setCurrentCell(int col, int row) {
    const QModelIndex index = model_->index(row, col);
    if (!index.isValid()) return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

QRect DayGrid::cellRect(int col, int row) const {
    if (col < 0 || col >= model_->columns() || row < 0 || row >= DayGridModel::Rows) return {};
    if (row > 0 && isRowHidden(row)) return {};
    int x, w, y, h;
    if (col == 0) {
        x = dayLabels_->geometry().x();
        w = dayLabels_->width();
    } else {
        x = viewport()->geometry().x() + columnViewportPosition(col);
        w = columnWidth(col);
    }
    if (row == 0) {
        y = headers_->geometry().y();
        h = headers_->height();
    } else {
        y = viewport()->geometry().y() + rowViewportPosition(row);
        h = rowHeight(row);
    }
    return QRect(x, y, w, h);
}

bool DayGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A new current cell opens its editor only while the window's keys go
    // to the grid (a cell set from the program must not take the focus),
    // and never on a day the month does not have.
    if (trigger == CurrentChanged && !holdsKeyboard()) return false;
    if (index.isValid() && isRowHidden(index.row())) return false;
    if (!QTableView::edit(index, trigger, event)) return false;
    if (!editor_) {
        if (auto* opened = qobject_cast<QLineEdit*>(indexWidget(index))) {
            editor_ = opened;
            editing_ = index;
        }
    }
    return true;
}

void DayGrid::finishEditing() {
    if (!editor_) return;
    commitData(editor_);
    if (editor_) closeEditor(editor_, QAbstractItemDelegate::NoHint);
}

void DayGrid::restartEditor() {
    if (QPointer<QLineEdit> leaving = editor_) {
        editor_ = nullptr;
        editing_ = QPersistentModelIndex();
        // The view's own closing: nothing is committed and the owner is not
        // told that the edit is over.
        QTableView::closeEditor(leaving, QAbstractItemDelegate::NoHint);
    }
    QMetaObject::invokeMethod(this, &DayGrid::showEditorIfFocused, Qt::QueuedConnection);
}

void DayGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor && editor == editor_) {
        // The text has been committed already (Tab, a new current cell, the
        // focus leaving), or not at all (Escape).
        const QPersistentModelIndex cell = editing_;
        editor_ = nullptr;
        editing_ = QPersistentModelIndex();
        const bool cancelled = hint == QAbstractItemDelegate::RevertModelCache;
        if (cell.isValid()) model_->endEdit(cell.column(), cell.row(), cancelled);
        // Escape gives the cell its old value back and stays on it.
        if (cancelled) {
            QMetaObject::invokeMethod(this, &DayGrid::showEditorIfFocused, Qt::QueuedConnection);
        }
    }
    QTableView::closeEditor(editor, hint);
}

void DayGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    QMetaObject::invokeMethod(this, &DayGrid::showEditorIfFocused, Qt::QueuedConnection);
}

bool DayGrid::holdsKeyboard() const {
    // The window's focus widget, not hasFocus(): hasFocus() also asks that
    // the window be the active one. On an X server without a window manager
    // nobody activates it, yet the keys typed over it still come to its focus
    // widget; a cell left with Tab must then open the next cell's editor, or
    // every key after the Tab is lost.
    const QWidget* focus = window()->focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void DayGrid::showEditorIfFocused() {
    if (editor_ || !holdsKeyboard()) return;
    const QModelIndex current = currentIndex();
    if (!current.isValid() || isRowHidden(current.row())) return;
    if (!(model_->flags(current) & Qt::ItemIsEditable)) return;
    edit(current);
}

bool DayGrid::atEdge(bool forward) const {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return true;
    const int col = current.column(), row = current.row();
    if (forward) return row >= rowCount_ - 1 && col == DayColumn::Count - 1;
    return row <= 1 && col <= 1;
}

void DayGrid::leave(bool forward) {
    finishEditing();
    QWidget::focusNextPrevChild(forward);
}

void DayGrid::moveToNextDay() {
    const QModelIndex current = currentIndex();
    const QModelIndex next = moveCursor(QAbstractItemView::MoveDown, Qt::NoModifier);
    if (next.isValid() && next != current) {
        // The view commits the text, closes the editor and opens the next.
        setCurrentIndex(next);
    } else {
        finishEditing();
        QMetaObject::invokeMethod(this, &DayGrid::showEditorIfFocused, Qt::QueuedConnection);
    }
}

bool DayGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        if (auto* corner = qobject_cast<QAbstractButton*>(watched)) {
            QPainter painter(corner);
            DayHeaderView::PaintFixedCell(painter, corner->rect(), 0, 0, this, palette());
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}
