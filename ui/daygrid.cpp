#include "daygrid.h"

#include "daygridhandler.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>

namespace {

constexpr int GridRows = 32;  // the header row and 31 day slots
constexpr int GridCols = 12;

}  // namespace

// The grid's text store. Row 0 and column 0 are shown by the two header
// views; the cells themselves live here, shown or not.
class DayGridModel : public QAbstractTableModel {
public:
    explicit DayGridModel(DayGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : GridRows;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : GridCols;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::AccessibleTextRole) {
            // "starttid, 3 M 36: 08:00": the column, the day and the value.
            const int col = index.column(), row = index.row();
            return QStringLiteral("%1, %2: %3")
                .arg(text(col, 0).trimmed().remove(QLatin1Char('.')), text(0, row).trimmed(),
                     text(col, row));
        }
        if (role == Qt::ToolTipRole) {
            if (!grid_->handler()) return {};
            const QString tip = grid_->handler()->gridToolTip(index.column(), index.row());
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        return text(index.column(), index.row());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || section < 0) return {};
        return orientation == Qt::Horizontal ? text(section, 0) : text(0, section);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const int col = index.column(), row = index.row();
        if (!index.isValid() || col < 1 || row < 1) return Qt::NoItemFlags;
        if (grid_->handler() && !grid_->handler()->gridCanSelect(col, row)) return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    QString text(int col, int row) const {
        if (col < 0 || col >= GridCols || row < 0 || row >= GridRows) return {};
        return cells_[row][col];
    }

    void setText(int col, int row, const QString& text) {
        if (col < 0 || col >= GridCols || row < 0 || row >= GridRows) return;
        if (cells_[row][col] == text) return;
        cells_[row][col] = text;
        if (row == 0) {
            emit headerDataChanged(Qt::Horizontal, col, col);
        } else if (col == 0) {
            emit headerDataChanged(Qt::Vertical, row, row);
        } else {
            const QModelIndex i = index(row, col);
            emit dataChanged(i, i, {Qt::DisplayRole});
        }
    }

private:
    DayGrid* grid_;
    std::array<std::array<QString, GridCols>, GridRows> cells_;
};

// The fixed row (horizontal) or the fixed column (vertical): silver cells
// with the header texts or day labels, which the owner may paint over.
class DayHeaderView : public QHeaderView {
public:
    DayHeaderView(Qt::Orientation orientation, DayGrid* grid)
        : QHeaderView(orientation, grid), grid_(grid) {
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(1);
    }

    // Width of the day-label column.
    void setLabelWidth(int width) {
        labelWidth_ = width;
        setFixedWidth(width);
        updateGeometry();
    }
    int labelWidth() const { return labelWidth_; }

    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        if (orientation() == Qt::Vertical) size.setWidth(labelWidth_);
        return size;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        const int col = orientation() == Qt::Horizontal ? logicalIndex : 0;
        const int row = orientation() == Qt::Horizontal ? 0 : logicalIndex;
        painter->save();
        PaintFixedCell(*painter, rect, col, row, grid_, palette());
        painter->restore();
    }

public:
    // Paints one fixed cell: silver with its text, then whatever the owner
    // paints over it, then the grid lines on its right and bottom edges.
    static void PaintFixedCell(QPainter& painter, const QRect& rect, int col, int row,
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

private:
    DayGrid* grid_;
    int labelWidth_ = 40;
};

// Paints the cells through the owner and opens the in-place editor with
// the owner's mask and starting text.
class DayCellDelegate : public QStyledItemDelegate {
public:
    explicit DayCellDelegate(DayGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool special = (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) ||
                             index == grid_->currentIndex();
        if (DayGridHandler* handler = grid_->handler()) {
            painter->save();
            painter->setClipRect(option.rect);
            const bool painted =
                handler->gridDrawCell(*painter, option.rect, index.column(), index.row(), special);
            painter->restore();
            if (painted) return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const int col = index.column(), row = index.row();
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        QString text = grid_->Cells(col, row);
        if (DayGridHandler* handler = grid_->handler()) {
            handler->gridPrepareEditor(*editor, col, row);
            text = handler->gridEditText(col, row, text);
        }
        editor->setText(text);
        // Typing replaces the whole value, as in a spreadsheet.
        editor->selectAll();
        DayGrid* grid = grid_;
        QObject::connect(editor, &QLineEdit::textEdited, grid, [grid, editor, col, row] {
            grid->editorChanged(col, row, editor->displayText());
        });
        grid_->editorOpened(editor, col, row);
        return editor;
    }

    // The editor keeps its own text from the start: the cell below it takes
    // each change, and must not write it back into the editor.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    // The grid hands the text over itself, as it is typed.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        editor->setGeometry(option.rect);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (editor && event->type() == QEvent::ShortcutOverride) {
            // Undo and redo are the window's, whole cell edits at a time, not
            // the editor's own.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier)) {
                event->ignore();
                return true;
            }
        }
        if (editor && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool atStart = editor->cursorPosition() == 0 && !editor->hasSelectedText();
            const bool atEnd = editor->cursorPosition() >= editor->displayText().size() &&
                               !editor->hasSelectedText();
            const bool back = key->key() == Qt::Key_Backtab ||
                              (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                // Ctrl+Tab anywhere, Tab from the last cell and Shift+Tab
                // from the first leave the grid for the next control.
                const bool control = key->modifiers() & Qt::ControlModifier;
                if (control || grid_->atEdge(!back)) {
                    grid_->leave(!back);
                    return true;
                }
            }
            switch (key->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    grid_->moveToNextDay();
                    return true;
                case Qt::Key_Up:
                case Qt::Key_Down:
                case Qt::Key_PageUp:
                case Qt::Key_PageDown:
                    QCoreApplication::sendEvent(grid_, event);
                    return true;
                case Qt::Key_Left:
                    if (atStart && key->modifiers() == Qt::NoModifier) {
                        QCoreApplication::sendEvent(grid_, event);
                        return true;
                    }
                    break;
                case Qt::Key_Right:
                    if (atEnd && key->modifiers() == Qt::NoModifier) {
                        QCoreApplication::sendEvent(grid_, event);
                        return true;
                    }
                    break;
                default:
                    break;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DayGrid* grid_;
};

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
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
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
    return model_->text(col, row);
}

void DayGrid::setCells(int col, int row, const QString& text) {
    model_->setText(col, row, text);
    if (row == 0 && col == 0) {
        for (auto* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
            corner->update();
        }
    }
}

void DayGrid::setRowCount(int rows) {
    rowCount_ = std::clamp(rows, 1, GridRows);
    for (int r = 1; r < GridRows; ++r) setRowHidden(r, r >= rowCount_);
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
    for (int r = 1; r < GridRows; ++r) setRowHeight(r, height);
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
    if (col < 0 || col >= GridCols || row < 0 || row >= GridRows) return {};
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

void DayGrid::finishEditing() {
    if (editor_) closeEditor(editor_, QAbstractItemDelegate::NoHint);
}

void DayGrid::restartEditor() {
    if (editor_) {
        discarding_ = true;
        closeEditor(editor_, QAbstractItemDelegate::NoHint);
        discarding_ = false;
    }
    QMetaObject::invokeMethod(this, &DayGrid::showEditorIfFocused, Qt::QueuedConnection);
}

void DayGrid::editorOpened(QLineEdit* editor, int col, int row) {
    editor_ = editor;
    editor->setProperty("dayCol", col);
    editor->setProperty("dayRow", row);
    editor->setProperty("handedOver", editor->displayText());
}

void DayGrid::editorChanged(int col, int row, const QString& text) {
    if (!editor_) return;
    // Only a change of the text counts, not a key that left it as it was.
    if (editor_->property("handedOver").toString() == text) return;
    editor_->setProperty("handedOver", text);
    setCells(col, row, text);
    if (handler_) handler_->gridSetEditText(col, row, text);
}

void DayGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor && editor == editor_) {
        QLineEdit* leaving = editor_;
        editor_ = nullptr;
        const int col = leaving->property("dayCol").toInt();
        const int row = leaving->property("dayRow").toInt();
        if (hint == QAbstractItemDelegate::RevertModelCache) {
            // Escape: nothing is handed over, the owner takes back the value
            // the cell had when the edit began, and the editor opens afresh.
            if (handler_) handler_->gridEditEnded(col, row, true);
            QMetaObject::invokeMethod(this, &DayGrid::showEditorIfFocused, Qt::QueuedConnection);
        } else if (!discarding_) {
            // Leaving the cell hands the text over once more, changed or not.
            const QString text = leaving->displayText();
            setCells(col, row, text);
            if (handler_) {
                handler_->gridSetEditText(col, row, text);
                handler_->gridEditEnded(col, row, false);
            }
        }
    }
    // Tab and Backtab move on from here and open the next cell's editor
    // themselves.
    closingEditor_ = true;
    QTableView::closeEditor(editor, hint);
    closingEditor_ = false;
}

void DayGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!closingEditor_) showEditorIfFocused();
}

void DayGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    QMetaObject::invokeMethod(this, &DayGrid::showEditorIfFocused, Qt::QueuedConnection);
}

void DayGrid::showEditorIfFocused() {
    if (editor_ || !hasFocus()) return;
    const QModelIndex current = currentIndex();
    if (!current.isValid() || isRowHidden(current.row())) return;
    if (!(model_->flags(current) & Qt::ItemIsEditable)) return;
    edit(current);
}

bool DayGrid::atEdge(bool forward) const {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return true;
    const int col = current.column(), row = current.row();
    if (forward) return row >= rowCount_ - 1 && col == GridCols - 1;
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
