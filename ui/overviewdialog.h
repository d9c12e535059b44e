#pragma once
// "Översikt" (F8): one table of the shown month with a line per person slot
// and a totals line. The person on screen is summed as the window sums it,
// unsaved edits included; the others are read as their files were saved,
// without taking their locks and writing nothing. The table follows the
// window as it changes. Return or a double-click on a line shows that
// person, as the person spin would, on the month the table shows.

#include <QAbstractTableModel>
#include <QDialog>
#include <cstdint>
#include <vector>

#include "exports.h"
#include "overview.h"

class QLabel;
class QTableView;
class TSaldekLonDlg;

class OverviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit OverviewModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Shows these lines and their columns; the table keeps its current cell
    // while the number of lines and the columns stay.
    void setRows(std::vector<OverviewRow> rows);
    const std::vector<OverviewRow>& rows() const { return rows_; }
    const std::vector<OverviewColumn>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<OverviewRow> rows_;
    std::vector<OverviewColumn> columns_ = OverviewColumns({});
};

class OverviewDialog : public QDialog {
    Q_OBJECT
public:
    // Owned by the window; follows it from now on.
    explicit OverviewDialog(TSaldekLonDlg& window);

    QTableView* table() const { return table_; }
    OverviewModel* model() const { return model_; }

    // Reads the other persons' files again and sums every line anew.
    void reload();
    // Shows the person of the current line, through the person spin.
    void showCurrentPerson();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Sums the lines again: the person on screen from the window, the others
    // from the files read last, which are read again when the window moved
    // to another person or month or saved.
    void refresh();

    TSaldekLonDlg& window_;
    QLabel* heading_;
    QTableView* table_;
    OverviewModel* model_;
    std::vector<SavedSlot> saved_;
    // What the files read last were read for: the slot on screen then.
    int savedFor_ = -2;
    // The month the lines show, which a person is shown on.
    std::uint32_t shownYear_ = 0, shownMonth_ = 0;
};
