#include "daygridmodel.h"

#include <cstring>

#include "daycell.h"
#include "daysplit.h"
#include "esmall.h"
#include "etider.h"
#include "monthsummary.h"
#include "utf8.h"

namespace {

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString HeaderText(int col) {
    const std::string_view h = DayColumnHeader[static_cast<std::size_t>(col)];
    return QString::fromUtf8(h.data(), static_cast<qsizetype>(h.size()));
}

// Whether a column's cell shows something of the day that differs between
// the two days.
bool CellDiffers(int col, const TsaldeklonRec& a, const TsaldeklonRec& b) {
    if (col == DayColumn::Note) return std::memcmp(&a.info, &b.info, sizeof a.info) != 0;
    if (col == DayColumn::Net) {
        return a.TimeFrom != b.TimeFrom || a.TimeTo != b.TimeTo || a.Break != b.Break;
    }
    const auto field = DayColumnField(col);
    return field && a.*field != b.*field;
}

}  // namespace

QString DayCellText(const TsaldeklonRec& day, int col, bool painted) {
    if (col == DayColumn::Note) return Text(ShortText(day.info));
    if (col == DayColumn::Net) {
        const std::int64_t net = NetSeconds(day);
        if (net > 0) return Text(EHoursStr(net));
        return painted ? QStringLiteral("00.00") : QStringLiteral("0.00");
    }
    const auto field = DayColumnField(col);
    if (!field) return {};
    // True hours, not wrapped at 24: a night shift's end of 30:00 reads 30:00.
    if (IsClockColumn(col)) return Text(EClockStr(ShownSeconds(day.*field)));
    return Text(EHoursStr(day.*field));
}

QString DayLabel(int year, int month, int day) {
    const double date =
        EEncodeDateTime(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(day), 0, 0, 0, 0);
    const int weekday = ISODayOfWeek(date);
    std::string label = Utf8Left(GetWeekDay(weekday), 1);
    if (weekday == 1) label += " " + RightNumbStr(ISOWeekOfYear(date), 2);
    return Text(RightNumbStr(day, 2) + " " + label);
}

QString NetTimeRemark(const TsaldeklonRec& day) {
    switch (NetTimeCheckOf(day.TimeFrom, day.TimeTo, NetSeconds(day))) {
        case NetTimeCheck::NoWorkingTime:
            return QStringLiteral(
                "Ingen arbetstid: sluttiden saknas, är lika med starttiden, "
                "eller rasten är minst lika lång som passet.");
        case NetTimeCheck::LongerThanADay:
            return QStringLiteral("Passet är längre än ett dygn.");
        case NetTimeCheck::None:
            break;
    }
    return {};
}

DayGridModel::DayGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void DayGridModel::setRecord(TPerson* record) {
    record_ = record;
    reload();
}

void DayGridModel::reload() {
    edit_.reset();
    emit headerDataChanged(Qt::Vertical, 0, Rows - 1);
    emit dataChanged(index(1, 1), index(Rows - 1, DayColumn::Count - 1));
    emit shownDaysChanged();
}

const TsaldeklonRec* DayGridModel::shownDay(int row) const {
    // The one place the grid reads the shown month's days. Reading goes
    // through the constant person, so that looking at a later year makes no
    // block of years for it.
    if (!record_ || !HasValidMonth(*record_) || row < 1 || row > DayRows) return nullptr;
    const TPerson& person = *record_;
    return &DayRec(person, person.Year, person.Month, static_cast<std::uint32_t>(row));
}

TsaldeklonRec* DayGridModel::writableDay(int row) {
    if (!record_ || !HasValidMonth(*record_) || row < 1 || row > DayRows) return nullptr;
    return &DayRec(*record_, record_->Year, record_->Month, static_cast<std::uint32_t>(row));
}

int DayGridModel::daysShown() const {
    if (!record_ || !HasValidMonth(*record_)) return 0;
    return GetDaysOfMonth(static_cast<std::uint16_t>(record_->Year),
                          static_cast<std::uint16_t>(record_->Month));
}

int DayGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows;
}

int DayGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : DayColumn::Count;
}

QVariant DayGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int col = index.column(), row = index.row();
    if (row == 0 || col == DayColumn::Label) {
        if (role != Qt::DisplayRole) return {};
        return row == 0 ? headerData(col, Qt::Horizontal, role)
                        : headerData(row, Qt::Vertical, role);
    }
    const TsaldeklonRec* day = shownDay(row);
    if (!day) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return DayCellText(*day, col, false);
        case Qt::ToolTipRole: {
            if (col != DayColumn::Net || row > daysShown()) return {};
            const QString remark = NetTimeRemark(*day);
            return remark.isEmpty() ? QVariant() : QVariant(remark);
        }
        case Qt::AccessibleTextRole:
            // "starttid, 3 M 36: 08:00": the column, the day and the value.
            return QStringLiteral("%1, %2: %3")
                .arg(HeaderText(col).trimmed().remove(QLatin1Char('.')),
                     headerData(row, Qt::Vertical, Qt::DisplayRole).toString().trimmed(),
                     DayCellText(*day, col, false));
        default:
            return {};
    }
}

QVariant DayGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    if (orientation == Qt::Horizontal) {
        return section < DayColumn::Count ? HeaderText(section) : QVariant();
    }
    if (section == 0) return HeaderText(DayColumn::Label);
    if (section > daysShown()) return QString();
    return DayLabel(static_cast<int>(record_->Year), static_cast<int>(record_->Month), section);
}

Qt::ItemFlags DayGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !IsTypedColumn(index.column())) return Qt::NoItemFlags;
    if (index.row() < 1 || index.row() > daysShown()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

const TsaldeklonRec* DayGridModel::editBase(int col, int row) const {
    if (!edit_ || edit_->col != col || edit_->row != row || edit_->year != record_->Year ||
        edit_->month != record_->Month) {
        return nullptr;
    }
    return &edit_->before;
}

bool DayGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int col = index.column(), row = index.row();
    TsaldeklonRec* day = writableDay(row);
    // Each keystroke's text is read against the day as it was when the edit
    // began, so a text passing through a larger hour on its way does not
    // move the end for good.
    const TsaldeklonRec* base = editBase(col, row);
    const std::optional<TsaldeklonRec> after =
        TypeIntoDay(base ? *base : *day, static_cast<int>(record_->Year),
                    static_cast<int>(record_->Month), row, col, value.toString().toStdString());
    // A minus sign in front, no time at all or one too large: the text means
    // nothing, so the day is as the edit found it, whatever the keystrokes
    // on the way made of it.
    const TsaldeklonRec before = *day;
    *day = after ? *after : base ? *base : *day;
    dayChanged(row, before, *day);
    return after.has_value();
}

void DayGridModel::dayChanged(int row, const TsaldeklonRec& before, const TsaldeklonRec& after) {
    bool changed = false;
    for (int c = DayColumn::Start; c < DayColumn::Count; ++c) {
        if (!CellDiffers(c, before, after)) continue;
        const QModelIndex cell = index(row, c);
        emit dataChanged(cell, cell);
        changed = true;
    }
    if (changed) emit shownDaysChanged();
}

void DayGridModel::beginEdit(int col, int row) {
    edit_.reset();
    if (const TsaldeklonRec* day = shownDay(row)) {
        edit_ = OpenEdit{col, row, record_->Year, record_->Month, *day};
    }
}

void DayGridModel::endEdit(int col, int row, bool cancelled) {
    const TsaldeklonRec* base = editBase(col, row);
    if (!base) return;
    const OpenEdit edit = *edit_;
    edit_.reset();
    TsaldeklonRec& day = *writableDay(row);
    if (cancelled) {
        const TsaldeklonRec typed = day;
        day = edit.before;
        dayChanged(row, typed, day);
        return;
    }
    if (std::memcmp(&edit.before, &day, sizeof day) != 0) {
        emit dayEdited(edit.year, edit.month, row, edit.before, day);
    }
}

void DayGridModel::putDay(std::uint32_t year, std::uint32_t month, int row,
                          const TsaldeklonRec& day) {
    if (!record_ || year < SupportedYearFirst || year > SupportedYearLast || month < 1 ||
        month > 12 || row < 1 || row > DayRows) {
        return;
    }
    TsaldeklonRec& stored = DayRec(*record_, year, month, static_cast<std::uint32_t>(row));
    const TsaldeklonRec before = stored;
    stored = day;
    if (year == record_->Year && month == record_->Month) dayChanged(row, before, day);
}
