#include "daygrid.h"

#include "daycelldelegate.h"
#include "daygridhandler.h"
#include "daygridmodel.h"
#include "dayheaderview.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "tabtext.h"

namespace {

// "1 cell hoppades över", "3 celler hoppades över"; empty for none.
QString SkippedNotice(int skipped) {
    if (skipped <= 0) return {};
    return skipped == 1 ? QStringLiteral("1 cell hoppades över")
                        : QStringLiteral("%1 celler hoppades över").arg(skipped);
}

}  // namespace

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

    // The range edits, also on the grid's menu (right click, Shift+F10). Their
    // keys work from the open editor too (rangeKey); these serve the menu
    // and a grid without an editor.
    const struct {
        const char* text;
        QKeySequence keys;
        void (DayGrid::*run)();
    } edits[] = {
        {"Kopiera celler", QKeySequence::Copy, &DayGrid::copyRange},
        {"Klistra in celler", QKeySequence::Paste, &DayGrid::pasteClipboard},
        {"Töm celler", QKeySequence(Qt::Key_Delete), &DayGrid::clearRange},
        {"Fyll nedåt", QKeySequence(Qt::CTRL | Qt::Key_D), &DayGrid::fillDown},
    };
    for (const auto& e : edits) {
        auto* action = new QAction(QString::fromUtf8(e.text), this);
        action->setShortcut(e.keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, e.run);
        addAction(action);
    }
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // The corner above the day labels shows the header of column 0.
    for (auto* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        corner->installEventFilter(this);
    }
}

DayGrid::~DayGrid() {
    handler_ = nullptr;
}

namespace {

// A dark palette draws light text on dark ground.
bool IsDark(const QPalette& palette) {
    return palette.color(QPalette::WindowText).lightness() >
           palette.color(QPalette::Window).lightness();
}

}  // namespace

QColor DayGrid::FixedColor(const QPalette& palette) {
    return IsDark(palette) ? palette.color(QPalette::Button) : QColor(192, 192, 192);
}

QColor DayGrid::FixedTextColor(const QPalette& palette) {
    return palette.color(IsDark(palette) ? QPalette::ButtonText : QPalette::WindowText);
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
    if (trigger == CurrentChanged && (!holdsKeyboard() || pressing_)) return false;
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
        const bool focused = window()->focusWidget() == leaving;
        // The view's own closing: nothing is committed and the owner is not
        // told that the edit is over.
        QTableView::closeEditor(leaving, QAbstractItemDelegate::NoHint);
        keepFocus(leaving, focused);
    }
    QMetaObject::invokeMethod(this, &DayGrid::showEditorIfFocused, Qt::QueuedConnection);
}

void DayGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool focused = editor && window()->focusWidget() == editor;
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
    keepFocus(editor, focused);
}

void DayGrid::keepFocus(const QWidget* closed, bool closedHadIt) {
    // While a menu is open the menu has the keyboard, and Qt hands the focus
    // back to the grid only when the editor had the keyboard itself: an
    // entry of the cell's menu that ends the edit ("Fyll månaden") would
    // leave the window without a focus widget, and the first key typed
    // after the menu would be lost. The grid takes the closed editor's
    // place, unless the next cell's editor has taken it already.
    if (!closedHadIt) return;
    const QWidget* focus = window()->focusWidget();
    if (!focus || focus == closed) setFocus(Qt::OtherFocusReason);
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
    // While the mouse button is down the release opens the editor.
    if (editor_ || pressing_ || !holdsKeyboard()) return;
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

std::optional<CellRange> DayGrid::selectedRange() const {
    const int days = model_->daysShown();
    std::optional<CellRange> range;
    auto take = [&](const QModelIndex& index) {
        const int row = index.row(), col = index.column();
        if (!index.isValid() || row < 1 || row > days || !IsTypedColumn(col)) return;
        if (!range) {
            range = CellRange{row, row, col, col};
            return;
        }
        range->firstDay = std::min(range->firstDay, row);
        range->lastDay = std::max(range->lastDay, row);
        range->firstColumn = std::min(range->firstColumn, col);
        range->lastColumn = std::max(range->lastColumn, col);
    };
    // Only the cells that can be typed into count: a rectangle dragged over
    // worked-out columns at its edges begins and ends at typed ones.
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) take(index);
    if (!range) take(currentIndex());
    return range;
}

void DayGrid::copyRange() {
    const std::optional<CellRange> range = selectedRange();
    if (!range) return;
    // An open editor hands its text over first, so what is copied is what
    // the cell holds.
    finishEditing();
    CellTexts rows;
    for (int row = range->firstDay; row <= range->lastDay; ++row) {
        auto& line = rows.emplace_back();
        for (int col = range->firstColumn; col <= range->lastColumn; ++col) {
            line.push_back(Cells(col, row).toStdString());
        }
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(WriteTabText(rows)));
    QMetaObject::invokeMethod(this, &DayGrid::showEditorIfFocused, Qt::QueuedConnection);
}

bool DayGrid::changeDays(const std::function<void(MonthDays&)>& change) {
    // What was typed into the open editor is an edit of its own, taken first
    // as Tab would take it.
    finishEditing();
    MonthDays days = model_->monthDays();
    change(days);
    const bool changed = model_->replaceMonthDays(days);
    restartEditor();
    return changed;
}

void DayGrid::pasteRange(const QString& text) {
    const std::optional<CellRange> range = selectedRange();
    const CellTexts texts = ReadTabText(text.toStdString());
    if (!range || texts.empty()) return;
    const DayGridModel& days = *model_;
    int skipped = 0;
    changeDays([&](MonthDays& month) {
        skipped = PasteTexts(month, days.shownYear(), days.shownMonth(), range->firstDay,
                             range->firstColumn, texts);
    });
    // The pasted rectangle, as far as the grid has days and typed columns,
    // becomes the selection.
    std::size_t width = 0;
    for (const auto& line : texts) width = std::max(width, line.size());
    const int lastRow =
        std::min(range->firstDay + static_cast<int>(texts.size()) - 1, days.daysShown());
    int lastCol = std::min(range->firstColumn + static_cast<int>(width) - 1,
                           static_cast<int>(DayColumn::Count) - 1);
    while (lastCol > range->firstColumn && !IsTypedColumn(lastCol)) --lastCol;
    const QModelIndex first = model_->index(range->firstDay, range->firstColumn);
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, model_->index(lastRow, lastCol)),
                             QItemSelectionModel::ClearAndSelect);
    emit notice(SkippedNotice(skipped));
}

void DayGrid::clearRange() {
    const std::optional<CellRange> range = selectedRange();
    if (!range) return;
    const DayGridModel& days = *model_;
    changeDays(
        [&](MonthDays& month) { ClearCells(month, days.shownYear(), days.shownMonth(), *range); });
    emit notice(QString());
}

void DayGrid::fillDown() {
    const std::optional<CellRange> range = selectedRange();
    if (!range) return;
    const DayGridModel& days = *model_;
    changeDays(
        [&](MonthDays& month) { FillDown(month, days.shownYear(), days.shownMonth(), *range); });
    emit notice(QString());
}

void DayGrid::pasteClipboard() {
    pasteRange(QGuiApplication::clipboard()->text());
}

bool IsTypingKey(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key.text();
    return !text.isEmpty() && text.front().isPrint();
}

bool DayGrid::rangeKey(QKeyEvent* key) {
    // A key that types a character is the cell's: no range key is one, and
    // the shortcut tables need not be asked at every keystroke.
    if (IsTypingKey(*key)) return false;
    const auto several = [this] {
        const std::optional<CellRange> range = selectedRange();
        return range &&
               (range->firstDay != range->lastDay || range->firstColumn != range->lastColumn);
    };
    if (key->matches(QKeySequence::Copy)) {
        // One cell copies as the editor copies it: its selected text.
        if (editor_ && !several()) return false;
        copyRange();
        return true;
    }
    if (key->matches(QKeySequence::Paste)) {
        const QString text = QGuiApplication::clipboard()->text();
        // A plain text goes into the cell's editor as typed.
        if (!IsRangeText(text.toStdString()) && editor_) return false;
        pasteRange(text);
        return true;
    }
    if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier) {
        fillDown();
        return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        if (editor_ && !several()) return false;
        clearRange();
        return true;
    }
    return false;
}

void DayGrid::mousePressEvent(QMouseEvent* event) {
    // An open editor would hold the view in its editing state, in which a
    // drag selects nothing; the cell is edited once the button is up.
    pressing_ = event->button() == Qt::LeftButton;
    QTableView::mousePressEvent(event);
}

void DayGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (!pressing_ || event->button() != Qt::LeftButton) return;
    pressing_ = false;
    showEditorIfFocused();
}

void DayGrid::keyPressEvent(QKeyEvent* event) {
    if (rangeKey(event)) return;
    QTableView::keyPressEvent(event);
}
