#pragma once
// The day grid's model: the shown month (Year, Month) of a person record,
// a row for each day slot (row 0 the headers, rows 1..31 the days) and a
// column for each DayColumn. Every cell is formatted from its day record
// when it is asked for, and nothing is kept as text: a text typed into a
// cell goes to TypeIntoDay, which says what it makes of the day, and that
// day is stored.

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include <vector>

#include "daycolumns.h"
#include "dayrange.h"
#include "person.h"
#include "ruleset.h"

// A day of a month changed by an edit of a range: its row and the day before
// and after.
struct DayChange {
    int row = 0;
    TsaldeklonRec before{}, after{};
};

class DayGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Rows = DayRows + 1;  // the header row and the day slots

    explicit DayGridModel(QObject* parent = nullptr);

    // The person whose shown month the grid shows, of any supported year;
    // null shows no days. The person outlives the model, or is taken away
    // first.
    void setRecord(TPerson* record);
    // The record's shown month or its days changed as a whole (another
    // month, another person): every cell and label is read again, and an
    // open edit is forgotten.
    void reload();

    // The day record behind a row of the shown month; null while the
    // record's month is out of range or for a row that is no day slot.
    const TsaldeklonRec* shownDay(int row) const;
    // Days of the shown month; 0 while it is out of range.
    int daysShown() const;
    // The shown year and month as the record holds them; 0 without a record.
    int shownYear() const { return record_ ? static_cast<int>(record_->Year) : 0; }
    int shownMonth() const { return record_ ? static_cast<int>(record_->Month) : 0; }

    // The agreement rule set the shown month is reckoned by. Under the
    // built-in rules (or none) the supplement columns are the record's four
    // fields, as ever. Under any other the supplement columns show its
    // categories, headed by their codes and worked out from each day's
    // times: the first four in the four supplement columns, the rest in
    // columns after the note; all of them read-only.
    void setRuleSet(std::shared_ptr<const RuleSet> rules);
    const RuleSet* ruleSet() const { return rules_.get(); }
    // The category of the rule set a column shows, or -1 (the record's own
    // fields, or a supplement column the rule set leaves empty).
    int categoryOf(int col) const;
    // Whether a supplement column shows nothing under the rule set.
    bool unusedColumn(int col) const;
    // The columns: twelve, and one more for each category beyond four.
    int columns() const;
    // The text of a category column of a day; empty for another column.
    QString categoryText(int col, int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Display and edit texts of a day's cell, the tooltip of a net time
    // that needs a second look, and what a screen reader says of a cell.
    QVariant data(const QModelIndex& index, int role) const override;
    // Column headers and day labels.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The typed columns of the month's days can be edited; the worked-out
    // columns cannot even become current.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A text typed into a cell: what TypeIntoDay makes of the day is stored.
    // False when the text means nothing the day can hold; the day is then
    // as the open edit of the cell found it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // An edit of a cell begins: the day as it is now is what each typed text
    // is read against, what Escape gives back and what undo restores.
    void beginEdit(int col, int row);
    // The edit of the cell is over; `cancelled` (Escape) gives the day back
    // as it was when the edit began. An edit that changed the day is told
    // by dayEdited.
    void endEdit(int col, int row, bool cancelled);
    // Puts a day of any month of the record back as undo or redo gives it;
    // the cells follow when that month is shown.
    void putDay(std::uint32_t year, std::uint32_t month, int row, const TsaldeklonRec& day);

    // The shown month's 31 day slots as they are now; empty days while the
    // month is out of range.
    MonthDays monthDays() const;
    // The shown month's days become `after` at once (a paste, a clear, a
    // fill): the cells that differ follow, the sums once, and the days that
    // changed are told by daysEdited as one edit. False when nothing changed.
    bool replaceMonthDays(const MonthDays& after);
    // Puts the days of a range edit back, each as `before` (undo) or `after`
    // (redo), at once; the cells follow when that month is shown.
    void putDays(std::uint32_t year, std::uint32_t month, const std::vector<DayChange>& changes,
                 bool after);

signals:
    // A day of the shown month changed (typed, given up, put back), or the
    // shown month did: once for each change, after its cells were told.
    void shownDaysChanged();
    // A whole cell edit changed a day from `before` to `after`.
    void dayEdited(std::uint32_t year, std::uint32_t month, int row, const TsaldeklonRec& before,
                   const TsaldeklonRec& after);
    // An edit of a range changed these days of the month.
    void daysEdited(std::uint32_t year, std::uint32_t month, const std::vector<DayChange>& changes);

private:
    // Tells the views which cells of the row differ between the two days;
    // true when any does. The sums hear of it unless `quiet`.
    bool dayChanged(int row, const TsaldeklonRec& before, const TsaldeklonRec& after,
                    bool quiet = false);
    // shownDay for writing: a day of a later year makes its block of years.
    TsaldeklonRec* writableDay(int row);
    // The rule set's split of a day of the shown month with these times.
    RuleSplit splitOf(int row, const TsaldeklonRec& day) const;
    // The day at the start of the open edit of the cell, or null.
    const TsaldeklonRec* editBase(int col, int row) const;

    TPerson* record_ = nullptr;
    // A rule set other than the built-in one, or null.
    std::shared_ptr<const RuleSet> rules_;
    // The calendar traits of the shown month's splits, worked out once for
    // all its cells; another month's are replaced at the next split.
    mutable std::optional<MonthTraits> traits_;
    struct OpenEdit {
        int col = 0, row = 0;
        std::uint32_t year = 0, month = 0;
        TsaldeklonRec before{};
    };
    std::optional<OpenEdit> edit_;
};

// A day's cell text: clock times with their true hours (30:00), hours as
// decimal hours, the note. A day without net time reads "0.00" in the grid
// and, painted, "00.00".
QString DayCellText(const TsaldeklonRec& day, int col, bool painted);

// " 8 M  2": the day number, the weekday's letter and, on a Monday, the
// ISO week number.
QString DayLabel(int year, int month, int day);

// Why a day's net time needs a second look, empty when it does not: times
// that make no working time although a start or an end is there, or a span
// longer than a day.
QString NetTimeRemark(const TsaldeklonRec& day);
