#include "edithistory.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoStack>

#include "daygridmodel.h"

namespace {

// One whole cell edit: the day before and after it.
class DayCommand : public QUndoCommand {
public:
    DayCommand(std::uint32_t year, std::uint32_t month, int row, const TsaldeklonRec& before,
               const TsaldeklonRec& after, DayGridModel* days)
        : year_(year), month_(month), row_(row), before_(before), after_(after), days_(days) {
        setText(QStringLiteral("dag %1").arg(row));
    }
    void undo() override { put(before_); }
    void redo() override {
        // Pushed after the edit is done: the first redo has nothing to do.
        if (done_) {
            done_ = false;
            return;
        }
        put(after_);
    }

private:
    void put(const TsaldeklonRec& day) { days_->putDay(year_, month_, row_, day); }
    std::uint32_t year_, month_;
    int row_;
    TsaldeklonRec before_, after_;
    DayGridModel* days_;
    bool done_ = true;
};

// One edit of a range of days: every day it changed, before and after.
class DaysCommand : public QUndoCommand {
public:
    DaysCommand(std::uint32_t year, std::uint32_t month, std::vector<DayChange> changes,
                DayGridModel* days)
        : year_(year), month_(month), changes_(std::move(changes)), days_(days) {
        setText(QStringLiteral("%1 dagar").arg(changes_.size()));
    }
    void undo() override { days_->putDays(year_, month_, changes_, false); }
    void redo() override {
        if (done_) {
            done_ = false;
            return;
        }
        days_->putDays(year_, month_, changes_, true);
    }

private:
    std::uint32_t year_, month_;
    std::vector<DayChange> changes_;
    DayGridModel* days_;
    bool done_ = true;
};

// One edit of a rate or identity box.
class TextCommand : public QUndoCommand {
public:
    TextCommand(QLineEdit* box, QString before, QString after)
        : box_(box), before_(std::move(before)), after_(std::move(after)) {
        setText(box->objectName());
    }
    void undo() override {
        if (box_) box_->setText(before_);
    }
    void redo() override {
        if (done_) {
            done_ = false;
            return;
        }
        if (box_) box_->setText(after_);
    }

private:
    QPointer<QLineEdit> box_;
    QString before_, after_;
    bool done_ = true;
};

bool IsUndoOrRedo(const QKeyEvent* key) {
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier);
}

}  // namespace

EditHistory::EditHistory(QObject* parent, DayGridModel* days)
    : QObject(parent), stack_(new QUndoStack(this)), days_(days) {}

void EditHistory::dayEdited(std::uint32_t year, std::uint32_t month, int row,
                            const TsaldeklonRec& before, const TsaldeklonRec& after) {
    stack_->push(new DayCommand(year, month, row, before, after, days_));
}

void EditHistory::daysEdited(std::uint32_t year, std::uint32_t month,
                             const std::vector<DayChange>& changes) {
    stack_->push(new DaysCommand(year, month, changes, days_));
}

void EditHistory::watch(QLineEdit* box) {
    box->installEventFilter(this);
}

void EditHistory::takePending() {
    if (!editing_) return;
    boxEdited(editing_);
    textBefore_ = editing_->text();
}

void EditHistory::boxEdited(QLineEdit* box) {
    if (box->text() == textBefore_) return;
    stack_->push(new TextCommand(box, textBefore_, box->text()));
    textBefore_ = box->text();
}

void EditHistory::undo() {
    takePending();
    stack_->undo();
    if (editing_) textBefore_ = editing_->text();
}

void EditHistory::redo() {
    takePending();
    stack_->redo();
    if (editing_) textBefore_ = editing_->text();
}

void EditHistory::clear() {
    stack_->clear();
    if (editing_) textBefore_ = editing_->text();
}

bool EditHistory::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    switch (event->type()) {
        case QEvent::FocusIn:
            editing_ = box;
            textBefore_ = box->text();
            break;
        case QEvent::FocusOut:
            if (editing_ == box) {
                boxEdited(box);
                editing_ = nullptr;
            }
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && editing_ == box) {
                boxEdited(box);
            }
            break;
        }
        case QEvent::ShortcutOverride:
            // The box's own undo gives way to the window's.
            if (IsUndoOrRedo(static_cast<QKeyEvent*>(event))) {
                event->ignore();
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}
