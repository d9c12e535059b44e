#include "daycelldelegate.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <memory>

#include <QRegularExpressionValidator>

#include "daycolumns.h"
#include "daygrid.h"
#include "daygridhandler.h"
#include "daygridmodel.h"
#include "textlimits.h"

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
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    const int col = index.column();
    if (IsClockColumn(col) || IsHoursColumn(col)) {
        // Digits with one separator (":" "." or ","), blanks and a sign;
        // room for any hours a stored time can have.
        static const QRegularExpression time(QStringLiteral(R"(^[+-]?[0-9 ]*([:.,][0-9 ]*)?$)"));
        editor->setValidator(new QRegularExpressionValidator(time, editor));
        editor->setMaxLength(10);
    } else if (col == DayColumn::Note) {
        LimitToFileText(editor, static_cast<int>(sizeof TsaldeklonRec::info.chars));
    }
    // The cell's menu: the editor's own, then the grid's edits of ranges and
    // of the usual week.
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QLineEdit::customContextMenuRequested, editor, [this, editor](QPoint at) {
        // The line edit makes its menu as a child of its own. An entry of the
        // menu may end the edit (a dialog takes the focus, the month's days
        // are replaced), and the editor is then deleted while the menu is
        // still open; so the menu is handed to the grid, which outlives every
        // editor, and this is its only owner.
        std::unique_ptr<QMenu> menu(editor->createStandardContextMenu());
        menu->setParent(grid_, menu->windowFlags());
        menu->addSeparator();
        menu->addActions(grid_->actions());
        menu->exec(editor->mapToGlobal(at));
    });
    // An edit of the cell begins: the day as it is now is what Escape gives
    // back, what each keystroke is read against and what an undo restores.
    grid_->dayModel()->beginEdit(col, index.row());
    // Each change the user types goes into the model at once, not only when
    // the editor leaves the cell.
    auto* self = const_cast<DayCellDelegate*>(this);
    connect(editor, &QLineEdit::textEdited, self,
            [self, editor] { emit self->commitData(editor); });
    return editor;
}

void DayCellDelegate::setEditorData(QWidget* widget, const QModelIndex& index) const {
    auto* editor = qobject_cast<QLineEdit*>(widget);
    // What the user has typed stays in the editor while the day below it
    // changes with each keystroke; the cell shows the stored value once the
    // editor has left.
    if (!editor || editor->isModified()) return;
    const QString text = index.data(Qt::EditRole).toString();
    if (text == editor->text()) return;
    editor->setText(text);
    // Typing replaces the whole value, as in a spreadsheet.
    editor->selectAll();
}

void DayCellDelegate::setModelData(QWidget* widget, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    // Only what the user typed goes into the day. The text the editor was
    // opened with is the stored value formatted, and reading it back could
    // change the value: 1 h 20 min 30 s reads 01.34 and would come back as
    // 1 h 20 min.
    auto* editor = qobject_cast<QLineEdit*>(widget);
    if (editor && editor->isModified()) model->setData(index, editor->displayText(), Qt::EditRole);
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
        if (IsTypingKey(*key)) {
            // A character typed with at most Shift is the cell's, never a
            // shortcut's: what the line edit decides too, after asking every
            // standard key sequence at each keystroke.
            const Qt::KeyboardModifiers others =
                key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
            if (!editor->isReadOnly() && others == Qt::NoModifier && key->key() < Qt::Key_Escape) {
                event->accept();
                return true;
            }
        } else if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                   (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier)) {
            event->ignore();
            return true;
        }
    }
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool atStart = editor->cursorPosition() == 0 && !editor->hasSelectedText();
        const bool atEnd =
            editor->cursorPosition() >= editor->displayText().size() && !editor->hasSelectedText();
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        // Copying, pasting and emptying a range and filling down work from
        // the editor too; one cell's own text stays the editor's.
        if (grid_->rangeKey(key)) return true;
        // Shift+F10 opens the cell's menu as the Menu key does, for keyboards
        // without one.
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            emit editor->customContextMenuRequested(editor->rect().center());
            return true;
        }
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
            case Qt::Key_Right: {
                // Shift+arrows select cells, not text: the cell's text is
                // taken as Tab would take it and the selection grows. Text in
                // the cell is selected with Shift+Home, Shift+End or the mouse.
                const bool edge = key->key() == Qt::Key_Left ? atStart : atEnd;
                if (key->modifiers() == Qt::ShiftModifier ||
                    (edge && key->modifiers() == Qt::NoModifier)) {
                    QCoreApplication::sendEvent(grid_, event);
                    return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
