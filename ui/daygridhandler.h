#pragma once
// What the day grid asks of its owner: which cells can be current, how the
// in-place editor is set up and what it starts with, each text the user
// types, the end of an edit, and the drawing and tooltip of each cell.

#include <QString>

class QLineEdit;
class QPainter;
class QRect;

class DayGridHandler {
public:
    virtual ~DayGridHandler() = default;

    // Whether the cell may become current.
    virtual bool gridCanSelect(int col, int row) = 0;
    // Sets up a new editor for the cell (validator, length); an edit of the
    // cell begins here. Its text is set afterwards.
    virtual void gridPrepareEditor(QLineEdit& editor, int col, int row) = 0;
    // The editor's starting text; gets the cell's text.
    virtual QString gridEditText(int col, int row, const QString& cellText) = 0;
    // The editor's whole text after each change by the user, and once more
    // when the editor leaves the cell. The cell already holds the text.
    virtual void gridSetEditText(int col, int row, const QString& value) = 0;
    // The edit of the cell is over: left (after the last text above) or,
    // with `cancelled`, given up with Escape.
    virtual void gridEditEnded(int col, int row, bool cancelled) = 0;
    // Paints one cell; `special` when the cell is current or selected. The
    // painter comes clipped to the cell, and the grid restores its state
    // afterwards. False leaves the grid's own drawing of the cell's text standing.
    virtual bool gridDrawCell(QPainter& painter, const QRect& rect, int col, int row,
                              bool special) = 0;
    // The cell's tooltip, empty for none.
    virtual QString gridToolTip(int col, int row) = 0;
};
