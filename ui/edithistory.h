#pragma once
// The window's undo history: whole cell edits of the day grid and edits of
// the rate and identity boxes, each undone and redone as one step with
// QUndoStack. A cell step restores the day's record (times, split, note)
// and the day's cells; a box step restores the box's text.

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

#include "saldek.h"

class QLineEdit;
class QUndoStack;

class EditHistory : public QObject {
    Q_OBJECT
public:
    // `showDay(year, month, row)` brings a day's cells up to date with its
    // record, when that month is shown.
    EditHistory(QObject* parent, std::function<void(std::uint32_t, std::uint32_t, int)> showDay);

    QUndoStack& stack() const { return *stack_; }

    // A cell edit that changed the day from `before` to `after` (already done).
    void dayEdited(std::uint32_t year, std::uint32_t month, int row, const TsaldeklonRec& before,
                   const TsaldeklonRec& after);
    // Records each finished edit of the box (focus left or Return) as a step.
    void watch(QLineEdit* box);
    // Takes a box's pending edit into the history now (before an undo).
    void takePending();

    void undo();
    void redo();
    // Forgets every step: another person is shown.
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void boxEdited(QLineEdit* box);

    QUndoStack* stack_;
    std::function<void(std::uint32_t, std::uint32_t, int)> showDay_;
    QPointer<QLineEdit> editing_;  // the box with the focus, and its text then
    QString textBefore_;
};
