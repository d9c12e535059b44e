#pragma once
// The window's undo history: whole cell edits of the day grid and edits of
// the rate and identity boxes, each undone and redone as one step with
// QUndoStack. A cell step puts the day's record (times, split, note) back
// through the day grid's model, whose cells follow; a box step restores the
// box's text.

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <vector>

#include "saldek.h"

struct DayChange;

class DayGridModel;
class QLineEdit;
class QUndoStack;

class EditHistory : public QObject {
    Q_OBJECT
public:
    // Days are put back through `days`, which outlives the history.
    EditHistory(QObject* parent, DayGridModel* days);

    QUndoStack& stack() const { return *stack_; }

    // A cell edit that changed the day from `before` to `after` (already done).
    void dayEdited(std::uint32_t year, std::uint32_t month, int row, const TsaldeklonRec& before,
                   const TsaldeklonRec& after);
    // An edit of a range (a paste, a clear, a fill) that changed these days
    // of the month (already done): one step.
    void daysEdited(std::uint32_t year, std::uint32_t month, const std::vector<DayChange>& changes);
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
    DayGridModel* days_;
    QPointer<QLineEdit> editing_;  // the box with the focus, and its text then
    QString textBefore_;
};
