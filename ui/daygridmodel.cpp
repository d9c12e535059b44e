#include "daygridmodel.h"

#include "daygrid.h"
#include "daygridhandler.h"

DayGridModel::DayGridModel(DayGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

int DayGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows;
}

int DayGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Cols;
}

QVariant DayGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::AccessibleTextRole) {
        // "starttid, 3 M 36: 08:00": the column, the day and the value.
        const int col = index.column(), row = index.row();
        return QStringLiteral("%1, %2: %3")
            .arg(text(col, 0).trimmed().remove(QLatin1Char('.')), text(0, row).trimmed(),
                 text(col, row));
    }
    if (role == Qt::ToolTipRole) {
        if (!grid_->handler()) return {};
        const QString tip = grid_->handler()->gridToolTip(index.column(), index.row());
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return text(index.column(), index.row());
}

QVariant DayGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    return orientation == Qt::Horizontal ? text(section, 0) : text(0, section);
}

Qt::ItemFlags DayGridModel::flags(const QModelIndex& index) const {
    const int col = index.column(), row = index.row();
    if (!index.isValid() || col < 1 || row < 1) return Qt::NoItemFlags;
    if (grid_->handler() && !grid_->handler()->gridCanSelect(col, row)) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool DayGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int col = index.column(), row = index.row();
    const QString typed = value.toString();
    setText(col, row, typed);
    if (grid_->handler()) grid_->handler()->gridSetEditText(col, row, typed);
    return true;
}

QString DayGridModel::text(int col, int row) const {
    if (col < 0 || col >= Cols || row < 0 || row >= Rows) return {};
    return cells_[row][col];
}

void DayGridModel::setText(int col, int row, const QString& text) {
    if (col < 0 || col >= Cols || row < 0 || row >= Rows) return;
    if (cells_[row][col] == text) return;
    cells_[row][col] = text;
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else if (col == 0) {
        emit headerDataChanged(Qt::Vertical, row, row);
    } else {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
}
