#pragma once
// What the day grid asks of its owner: the drawing of each cell, which
// depends on the calendar and on the window's colours.

class QPainter;
class QRect;

class DayGridHandler {
public:
    virtual ~DayGridHandler() = default;

    // Paints one cell; `special` when the cell is current or selected. The
    // painter comes clipped to the cell, and the grid restores its state
    // afterwards. False leaves the grid's own drawing of the cell's text standing.
    virtual bool gridDrawCell(QPainter& painter, const QRect& rect, int col, int row,
                              bool special) = 0;
};
