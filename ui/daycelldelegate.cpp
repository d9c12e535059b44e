#include "daycelldelegate.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "daygrid.h"
#include "daygridhandler.h"

DayCellDelegate::DayCellDelegate(DayGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void DayCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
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

QWidget* DayCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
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

void DayCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

bool DayCellDelegate::eventFilter(QObject* object, QEvent* event) {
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
