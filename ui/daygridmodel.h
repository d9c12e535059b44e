#pragma once
// The day grid's text store: a text for every cell of 12 columns and 32
// rows, shown or not. Row 0 and column 0 are shown by the grid's two header
// views; the grid's owner decides which cells are editable, gives the
// tooltips and takes each text the user types (setData).

#include <QAbstractTableModel>
#include <QString>
#include <array>

class DayGrid;

class DayGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Rows = 32;  // the header row and 31 day slots
    static constexpr int Cols = 12;

    explicit DayGridModel(DayGrid* grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A text typed into a cell: the cell holds it, and the owner stores it
    // into the day (which may change this and other cells in turn).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The text of a cell; empty outside the grid.
    QString text(int col, int row) const;
    // Replaces a cell's text, telling the views when it changes.
    void setText(int col, int row, const QString& text);

private:
    DayGrid* grid_;
    std::array<std::array<QString, Cols>, Rows> cells_;
};
