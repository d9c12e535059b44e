#include "overviewdialog.h"

#include <QCheckBox>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "esmall.h"
#include "etider.h"
#include "labelededit.h"
#include "monthsummary.h"
#include "personstore.h"
#include "saldek.h"
#include "saldeklon.h"
#include "spinedit.h"
#include "timetext.h"

namespace {

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The background of a line's remark that asks for a look, as the grid marks
// such a day's net time.
QColor CheckColor() {
    return QColor(255, 200, 120);
}

QString CellText(const OverviewKind kind, const OverviewCell& cell) {
    if (kind == OverviewKind::Text) return Text(cell.text);
    if (!cell.number) return {};
    switch (kind) {
        case OverviewKind::Count:
            return QString::number(*cell.number);
        case OverviewKind::Hours:
            return Text(EHoursStr(*cell.number, 0));
        case OverviewKind::Money:
            return Text(KronorStr(*cell.number));
        case OverviewKind::Text:
            break;
    }
    return {};
}

}  // namespace

void OverviewModel::setRows(std::vector<OverviewRow> rows) {
    std::vector<OverviewColumn> columns = OverviewColumns(rows);
    const auto headings = [](const std::vector<OverviewColumn>& c) {
        std::vector<std::string> h;
        for (const OverviewColumn& column : c) h.push_back(column.heading);
        return h;
    };
    if (rows.size() != rows_.size() || headings(columns) != headings(columns_)) {
        beginResetModel();
        rows_ = std::move(rows);
        columns_ = std::move(columns);
        endResetModel();
        return;
    }
    rows_ = std::move(rows);
    columns_ = std::move(columns);
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int OverviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int OverviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant OverviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const OverviewRow& row = rows_[static_cast<std::size_t>(index.row())];
    const OverviewColumn& column = columns_.at(static_cast<std::size_t>(index.column()));
    const OverviewKind kind = column.kind;
    const bool remark = column.field == OverviewField::Remark;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return CellText(kind, OverviewCellOf(row, column));
        case Qt::ToolTipRole:
            if (remark) return CellText(kind, OverviewCellOf(row, column));
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(kind == OverviewKind::Text
                                           ? Qt::AlignLeft | Qt::AlignVCenter
                                           : Qt::AlignRight | Qt::AlignVCenter);
        case Qt::FontRole:
            if (row.slot < 0 || row.onScreen) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        // A line that needs a look is marked in its remark, with the text
        // colour set beside the background so that any palette reads it.
        case Qt::BackgroundRole:
            if (remark && (row.daysToCheck > 0 || row.heldElsewhere || !row.problem.empty()))
                return CheckColor();
            return {};
        case Qt::ForegroundRole:
            if (remark && (row.daysToCheck > 0 || row.heldElsewhere || !row.problem.empty()))
                return QColor(Qt::black);
            return {};
        default:
            return {};
    }
}

QVariant OverviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return Text(columns_[static_cast<std::size_t>(section)].heading);
    return {};
}

OverviewDialog::OverviewDialog(TSaldekLonDlg& window) : QDialog(&window), window_(window) {
    setObjectName(QStringLiteral("Oversikt"));
    setWindowTitle(QStringLiteral("Översikt"));
    heading_ = new QLabel(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("OversiktTabell"));
    table_->setAccessibleName(QStringLiteral("Översikt över alla personer"));
    model_ = new OverviewModel(this);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    // Eleven lines fit without scrolling.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    table_->setTabKeyNavigation(false);
    table_->installEventFilter(this);
    connect(table_, &QAbstractItemView::doubleClicked, this, [this] { showCurrentPerson(); });
    auto* note = new QLabel(QStringLiteral("Enter eller dubbelklick visar personen. Personen i "
                                           "fönstret visas som i fönstret, de andra som de "
                                           "senast sparades."),
                            this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(table_);
    layout->addWidget(note);
    table_->horizontalHeader()->setStretchLastSection(true);
    resize(960, 390);

    // Every change of the sums on screen (a day, a rate, the tax, the
    // holiday pay, the month, the person) and of the name comes as a signal.
    connect(&window_, &TSaldekLonDlg::shownSumsChanged, this, [this] {
        if (isVisible()) refresh();
    });
    connect(window_.LabeledEdit15, &QLineEdit::textChanged, this, [this] {
        if (isVisible()) refresh();
    });
    // The file just saved is the person on screen's; a save before a switch
    // is read with the next person.
    connect(&window_, &TSaldekLonDlg::personSaved, this, [this] { savedFor_ = -2; });
}

void OverviewDialog::showEvent(QShowEvent* event) {
    // Files may have changed while the overview was closed.
    reload();
    QDialog::showEvent(event);
    if (!table_->currentIndex().isValid() && model_->rowCount() > 0)
        table_->setCurrentIndex(model_->index(window_.ShownSlot(), 0));
    table_->setFocus();
}

void OverviewDialog::reload() {
    savedFor_ = -2;
    refresh();
    table_->resizeColumnsToContents();
}

void OverviewDialog::refresh() {
    const int slot = window_.ShownSlot();
    if (savedFor_ != slot) {
        saved_ =
            ReadSavedSlots(window_.Store().Folder(), slot, window_.ShownPersonRules()->catalog);
        savedFor_ = slot;
    }
    const std::uint32_t year = Saldek.Year, month = Saldek.Month;
    shownYear_ = year;
    shownMonth_ = month;
    if (!HasValidMonth(Saldek)) {
        heading_->clear();
        model_->setRows({});
        return;
    }
    heading_->setText(QStringLiteral("<b>%1 %2</b>")
                          .arg(Text(GetMonthName(static_cast<std::int32_t>(month))))
                          .arg(year));
    // The window's person as the window sums it; its name as its box shows.
    std::optional<MonthSummary> shown =
        SummarizeMonth(Saldek, year, month, window_.shownTerms(), window_.ShownRules());
    std::optional<PersonMonth> onScreen;
    if (shown) {
        ReportPerson person = ReportPersonOf(Saldek);
        person.name = window_.LabeledEdit15->text().toStdString();
        onScreen = PersonMonth{slot, person, std::move(*shown)};
    }
    model_->setRows(OverviewOf(saved_, onScreen ? &*onScreen : nullptr, year, month,
                               window_.CheckBox1->isChecked()));
}

void OverviewDialog::showCurrentPerson() {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) return;
    const int slot = model_->rows()[static_cast<std::size_t>(current.row())].slot;
    if (slot < 0) return;
    // The spin's own path: the person on screen is saved first, with the
    // questions that may need; the person opens on the month shown here.
    window_.ShowPersonOn(slot, static_cast<int>(shownYear_), static_cast<int>(shownMonth_));
    window_.raise();
    window_.activateWindow();
}

bool OverviewDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            showCurrentPerson();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
