#include "daygridmodel.h"

#include <algorithm>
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
    emit dataChanged(index(1, 1), index(Rows - 1, columns() - 1));
    emit shownDaysChanged();
}

int DayGridModel::columns() const {
    const int categories = rules_ ? static_cast<int>(rules_->categories.size()) : 0;
    return DayColumn::Count + std::max(0, categories - static_cast<int>(CategoryCount));
}

void DayGridModel::setRuleSet(std::shared_ptr<const RuleSet> rules) {
    if (rules && rules->IsBuiltIn()) rules.reset();
    if (rules == rules_) return;
    const int before = columns();
    const int categories = rules ? static_cast<int>(rules->categories.size()) : 0;
    const int after = DayColumn::Count + std::max(0, categories - static_cast<int>(CategoryCount));
    // Columns beyond the note come and go with the categories beyond four.
    if (after > before) {
        beginInsertColumns({}, before, after - 1);
        rules_ = std::move(rules);
        endInsertColumns();
    } else if (after < before) {
        beginRemoveColumns({}, after, before - 1);
        rules_ = std::move(rules);
        endRemoveColumns();
    } else {
        rules_ = std::move(rules);
    }
    emit headerDataChanged(Qt::Horizontal, 0, after - 1);
    emit dataChanged(index(0, 0), index(Rows - 1, after - 1));
    emit shownDaysChanged();
}

int DayGridModel::categoryOf(int col) const {
    if (!rules_) return -1;
    int category = -1;
    if (col >= DayColumn::Evening && col <= DayColumn::MajorHoliday) {
        category = col - DayColumn::Evening;
    } else if (col >= DayColumn::Count) {
        category = static_cast<int>(CategoryCount) + col - DayColumn::Count;
    }
    return category < static_cast<int>(rules_->categories.size()) ? category : -1;
}

bool DayGridModel::unusedColumn(int col) const {
    return rules_ && col >= DayColumn::Evening && col <= DayColumn::MajorHoliday &&
           categoryOf(col) < 0;
}

QString DayGridModel::categoryText(int col, int row) const {
    const int category = categoryOf(col);
    const TsaldeklonRec* day = shownDay(row);
    if (category < 0 || !day || row > daysShown()) return {};
    // Worked out afresh from the day's times: the split is cheap, and the
    // record keeps the built-in rules' fields, which the data file means.
    return Text(EHoursStr(splitOf(row, *day).seconds[static_cast<std::size_t>(category)]));
}

RuleSplit DayGridModel::splitOf(int row, const TsaldeklonRec& day) const {
    const int year = static_cast<int>(record_->Year), month = static_cast<int>(record_->Month);
    if (!traits_ || traits_->year != year || traits_->month != month)
        traits_ = TraitsOfMonth(year, month);
    return SplitByRules(*rules_, year, month, row, day.TimeFrom, day.TimeTo, day.Break, *traits_);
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
    return parent.isValid() ? 0 : columns();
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
    if (categoryOf(col) >= 0 || unusedColumn(col)) {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
        const QString text = categoryText(col, row);
        if (role == Qt::DisplayRole) return text;
        return QStringLiteral("%1, %2: %3")
            .arg(headerData(col, Qt::Horizontal, Qt::DisplayRole).toString().trimmed(),
                 headerData(row, Qt::Vertical, Qt::DisplayRole).toString().trimmed(), text);
    }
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
        if (const int category = categoryOf(section); category >= 0)
            return Text(rules_->categories[static_cast<std::size_t>(category)].code);
        if (unusedColumn(section)) return QString();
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

bool DayGridModel::dayChanged(int row, const TsaldeklonRec& before, const TsaldeklonRec& after,
                              bool quiet) {
    bool changed = false;
    for (int c = DayColumn::Start; c < DayColumn::Count; ++c) {
        if (!CellDiffers(c, before, after)) continue;
        changed = true;
        // Under a rule set the supplement columns show its categories, not
        // the record's fields: those cells are told below, by their split.
        if (categoryOf(c) >= 0 || unusedColumn(c)) continue;
        const QModelIndex cell = index(row, c);
        emit dataChanged(cell, cell);
    }
    // A rule set's categories follow the day's times: a shift moved whole
    // keeps its net time but may change its categories. Only the cells
    // whose figures changed are told, so a keystroke repaints a few cells
    // and not the month's splits.
    if (rules_ && row <= daysShown() && CellDiffers(DayColumn::Net, before, after)) {
        const RuleSplit was = splitOf(row, before), is = splitOf(row, after);
        for (int c = DayColumn::Evening; c < columns(); ++c) {
            const int category = categoryOf(c);
            if (category < 0) continue;
            const auto at = static_cast<std::size_t>(category);
            if (was.seconds[at] == is.seconds[at]) continue;
            const QModelIndex cell = index(row, c);
            emit dataChanged(cell, cell);
        }
        changed = true;
    }
    if (changed && !quiet) emit shownDaysChanged();
    return changed;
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

MonthDays DayGridModel::monthDays() const {
    MonthDays days{};
    for (int row = 1; row <= DayRows; ++row) {
        if (const TsaldeklonRec* day = shownDay(row))
            days[static_cast<std::size_t>(row - 1)] = *day;
    }
    return days;
}

bool DayGridModel::replaceMonthDays(const MonthDays& after) {
    if (!shownDay(1)) return false;
    std::vector<DayChange> changes;
    for (int row = 1; row <= DayRows; ++row) {
        const TsaldeklonRec& now = after[static_cast<std::size_t>(row - 1)];
        if (std::memcmp(shownDay(row), &now, sizeof now) == 0) continue;
        // Written only where it changed: a later year's block is made only
        // for a day that needs it.
        TsaldeklonRec& day = *writableDay(row);
        changes.push_back({row, day, now});
        day = now;
    }
    if (changes.empty()) return false;
    // An edit of a cell that is open is over: its day may be among these.
    edit_.reset();
    for (const DayChange& c : changes) dayChanged(c.row, c.before, c.after, true);
    emit shownDaysChanged();
    emit daysEdited(record_->Year, record_->Month, changes);
    return true;
}

void DayGridModel::putDays(std::uint32_t year, std::uint32_t month,
                           const std::vector<DayChange>& changes, bool after) {
    if (!record_ || year < SupportedYearFirst || year > SupportedYearLast || month < 1 ||
        month > 12) {
        return;
    }
    const bool shown = year == record_->Year && month == record_->Month;
    bool changed = false;
    for (const DayChange& c : changes) {
        if (c.row < 1 || c.row > DayRows) continue;
        TsaldeklonRec& stored = DayRec(*record_, year, month, static_cast<std::uint32_t>(c.row));
        const TsaldeklonRec before = stored;
        stored = after ? c.after : c.before;
        if (shown) changed = dayChanged(c.row, before, stored, true) || changed;
    }
    if (changed) emit shownDaysChanged();
}
