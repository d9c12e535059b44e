#pragma once
// The day grid: a string grid of 12 columns and 32 rows (row 0 the headers,
// column 0 the day labels, both fixed), edited in place one cell at a time.
// The grid keeps a text for every cell; what it shows, which cells can be
// current and what the editor starts with are asked of its owner, a
// DayGridHandler.

#include <QLineEdit>
#include <QPointer>
#include <QTableView>

class DayGridHandler;
class DayGridModel;
class DayHeaderView;
class QPainter;

class DayGrid : public QTableView {
    Q_OBJECT
public:
    explicit DayGrid(QWidget* parent = nullptr);
    ~DayGrid() override;

    // The colour of the fixed row and column: silver.
    static QColor FixedColor();

    // The text store: columns 0..11, rows 0..31, whether shown or not.
    QString Cells(int col, int row) const;
    void setCells(int col, int row, const QString& text);

    // Rows shown: the header row plus the days 1..rows-1. Rows beyond keep
    // their texts. The current cell moves up if its row goes out of view.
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
    // Ends editing now: the editor's text is handed over once more, as when
    // the editor leaves its cell.
    void finishEditing();
    // Closes the editor without handing its text over (the texts below it
    // are being replaced), and opens it again afresh if the grid has focus.
    void restartEditor();

    // The owner that answers the grid's questions; null for none (a plain
    // text grid). The owner outlives the grid or clears this first.
    void setHandler(DayGridHandler* handler) { handler_ = handler; }
    DayGridHandler* handler() const { return handler_; }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DayCellDelegate;
    void editorOpened(QLineEdit* editor, int col, int row);
    void editorChanged(int col, int row, const QString& text);
    void showEditorIfFocused();
    void moveToNextDay();
    // Whether the current cell is the last one (forward) or the first one
    // that Tab reaches.
    bool atEdge(bool forward) const;
    // Ends editing and moves the focus to the next or previous control.
    void leave(bool forward);

    DayGridModel* model_;
    DayHeaderView* dayLabels_;
    DayHeaderView* headers_;
    QPointer<QLineEdit> editor_;
    DayGridHandler* handler_ = nullptr;
    int rowCount_ = 32;
    bool discarding_ = false;
    bool closingEditor_ = false;
};
