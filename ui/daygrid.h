#pragma once
// The day grid: 12 columns and 32 rows (row 0 the headers, column 0 the day
// labels, both fixed), edited in place one cell at a time. It shows the
// shown month of a person record through its DayGridModel, which formats
// every cell from the day records and stores what is typed. The grid's
// owner paints the cells (a DayGridHandler).
//
// Editing follows Qt's item views: the current cell's editor is open while
// the grid has the focus; each change the user types is committed through
// the delegate into the model; Tab, a new current cell and the focus
// leaving commit it once more and close the editor, and the model then
// hears that the edit is over.

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <optional>

#include "dayrange.h"

class DayGridHandler;
class DayGridModel;
class DayHeaderView;
class QKeyEvent;

// Whether a key types a character into a cell: printable text without
// Ctrl, Alt or Meta. No shortcut of the grid is such a key.
bool IsTypingKey(const QKeyEvent& key);

class DayGrid : public QTableView {
    Q_OBJECT
public:
    explicit DayGrid(QWidget* parent = nullptr);
    ~DayGrid() override;

    // The colours of the fixed row and column (the headers and the day
    // labels) on `palette`: silver under the palette's text on a light
    // palette; the palette's own button colours on a dark one, whose light
    // text would not read on silver.
    static QColor FixedColor(const QPalette& palette);
    static QColor FixedTextColor(const QPalette& palette);

    // The model over the record's shown month.
    DayGridModel* dayModel() const { return model_; }

    // The text a cell shows: columns 0..11, rows 0..31 (row 0 the headers,
    // column 0 the day labels), formatted from the record.
    QString Cells(int col, int row) const;

    // Rows shown: the header row plus the days 1..rows-1. The current cell
    // moves up if its row goes out of view.
    int RowCount() const { return rowCount_; }
    void setRowCount(int rows);

    // Pixel width of column col (0 is the day-label column), and the height
    // of every day row.
    void setColWidth(int col, int width);
    int colWidth(int col) const;
    void setDayRowHeight(int height);

    // The current cell, as (column, row).
    int currentCol() const;
    int currentRow() const;
    void setCurrentCell(int col, int row);

    // Where a cell lies in the grid widget's own coordinates (the fixed
    // column and row included); empty while the cell is out of view.
    QRect cellRect(int col, int row) const;

    // The open in-place editor, or null.
    QLineEdit* editor() const { return editor_; }
    // Ends editing now: the editor's text is committed once more, as when
    // the editor leaves its cell, and the edit is over.
    void finishEditing();
    // Closes the editor without committing its text or ending the edit (the
    // days below it are being replaced), and opens it again afresh if the
    // grid has focus.
    void restartEditor();

    // The owner that paints the cells; null for the grid's own drawing. The
    // owner outlives the grid or clears this first.
    void setHandler(DayGridHandler* handler) { handler_ = handler; }
    DayGridHandler* handler() const { return handler_; }

    // --- Ranges --------------------------------------------------------------
    // The rectangle of day cells the selection spans (the current cell alone
    // when nothing else is selected); nothing while no day is current.
    std::optional<CellRange> selectedRange() const;
    // Puts the range's cells on the clipboard as tab-separated lines, one
    // line for each day, as the cells show them.
    void copyRange();
    // Pastes a tab-separated text from the range's first cell on; each cell
    // is read as typing the text into it would be, and the paste is one undo
    // step. Cells that cannot take their text are left alone and counted in
    // the notice.
    void pasteRange(const QString& text);
    void pasteClipboard();
    // Empties the range's typed cells: one undo step.
    void clearRange();
    // Copies the range's first day into the days below it (start, end,
    // break, overtime); a range of one day takes the day above. One undo step.
    void fillDown();
    // Ends an open edit (what was typed is a step of its own), applies a
    // change to the shown month's days as one undo step and opens the
    // editor again on the changed day. True when any day changed.
    bool changeDays(const std::function<void(MonthDays&)>& change);
    // The range keys: Ctrl+C and Delete over more than one cell, Ctrl+V of a
    // text with a tab or a line break, Ctrl+D. True when the key was one of
    // them and has been done; the editor's own keys are left alone.
    bool rangeKey(QKeyEvent* key);

    // Key handling of the open editor (DayCellDelegate).
    // Moves to the same column of the next day (Return).
    void moveToNextDay();
    // Whether the current cell is the last one (forward) or the first one
    // that Tab reaches.
    bool atEdge(bool forward) const;
    // Ends editing and moves the focus to the next or previous control.
    void leave(bool forward);

signals:
    // What the window should say after an edit of a range, or an empty text
    // when there is nothing to say: "3 celler hoppades över".
    void notice(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    using QTableView::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the window's keys go to the grid or its editor, whether or not
    // the window is the active one.
    bool holdsKeyboard() const;
    void showEditorIfFocused();
    // Gives the grid the window's focus after an editor closed that was the
    // window's focus widget, when no other widget has taken the focus.
    void keepFocus(const QWidget* closed, bool closedHadIt);

    DayGridModel* model_;
    DayHeaderView* dayLabels_;
    DayHeaderView* headers_;
    QPointer<QLineEdit> editor_;
    QPersistentModelIndex editing_;  // the editor's cell
    DayGridHandler* handler_ = nullptr;
    int rowCount_ = 32;
    // The mouse button is down over the cells: a drag may be selecting a
    // range, so the current cell's editor waits for the button to come up.
    bool pressing_ = false;
};
