#include "saldeklon.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringList>
#include <QStyle>
#include <QTime>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <variant>

#include "accessibility.h"
#include "application.h"
#include "caption.h"
#include "datafolder.h"
#include "daycolumns.h"
#include "daygrid.h"
#include "daygridmodel.h"
#include "edithistory.h"
#include "esmall.h"
#include "etider.h"
#include "exportmenus.h"
#include "labelededit.h"
#include "monthbox.h"
#include "monthsummary.h"
#include "overviewdialog.h"
#include "person.h"
#include "personrules.h"
#include "personsettings.h"
#include "personstore.h"
#include "printer.h"
#include "programicon.h"
#include "ratetext.h"
#include "ruleset.h"
#include "rulesetcatalog.h"
#include "spinedit.h"
#include "textlimits.h"
#include "windowpicture.h"

TSaldekLonDlg* SaldekLonDlg = nullptr;

std::function<QDate()> TSaldekLonDlg::Today = [] { return QDate::currentDate(); };

namespace {

constexpr int ClientWidth = 780;
constexpr int ClientHeight = 687;
// The grid keeps these margins to the window's right and bottom edges when
// the window is resized.
constexpr int GridLeft = 8;
constexpr int GridTop = 248;
// The rows of rate and result fields: the first supplement row's top and
// the distance between rows.
constexpr int FirstCategoryRowTop = 93;
constexpr int RowStep = 40;
constexpr int GridRightMargin = ClientWidth - (8 + 762);
constexpr int GridBottomMargin = ClientHeight - (248 + 429);

constexpr int PersonSlots = 10;
// Characters a person text (name, identity number, area) holds in the file.
constexpr int PersonTextChars = 79;
constexpr int TaxMax = 99;

// Tahoma 11 pixels where the system has it, else the desktop's own sans
// serif at the same size. Swedish text is laid out glyph by glyph, without
// HarfBuzz's shaping (text in a script that needs shaping is still shaped):
// that spares the start the font's shaping plan, the largest cost of the
// window's first text.
QFont WindowFont() {
    QFont font;
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        font = QFont(QStringLiteral("Tahoma"));
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    }
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Person 0, opened as the window opens on it, with its store and room for
// its saved state.
struct FirstPerson {
    DataFolder folder;
    std::unique_ptr<PersonStore> store;
    SlotOpening opening;
    std::unique_ptr<TPerson> saved;
};

FirstPerson OpenFirstPerson() {
    // Reading the file into the record and copying it are the first writes
    // to some 250 fresh pages. Mapped by the kernel in one call for each
    // block, they cost this thread about half the processor time, which the
    // window's thread and the display server need meanwhile.
    auto saved = std::make_unique_for_overwrite<TPerson>();
    MapPagesNow(static_cast<TSaldek*>(&Saldek), sizeof(TSaldek));
    MapPagesNow(static_cast<TSaldek*>(saved.get()), sizeof(TSaldek));
    FirstPerson first{DataFolder::Locate(DataFolder::Use::Window), nullptr, {}, std::move(saved)};
    first.store = std::make_unique<PersonStore>(first.folder, 0);
    first.opening = first.store->Open(Saldek);
    // Copied here only so that the copy's first writes happen on this
    // thread rather than the window's; rememberSavedState fills it with the
    // state to compare with.
    *first.saved = Saldek;
    return first;
}

// Paths are bytes; they are shown decoded the way the system names files.
QString ShownPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Where a PDF of the time report is offered: the user's documents folder,
// else the home folder.
QDir PdfFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

int Clamp(std::uint32_t value, int low, int high) {
    return static_cast<int>(std::clamp<std::uint32_t>(value, low, high));
}

// What is wrong with a rate typed into a box, empty when nothing is: a text
// that is no number, or a rate too large to pay.
QString RateProblem(const QString& text) {
    const std::optional<double> rate = ReadRateText(text.toStdString());
    if (!rate) return QStringLiteral("Inget tal: skriv t.ex. 145,50 eller 145.50.");
    if (!(std::fabs(*rate) <= MaxRate)) {
        return QStringLiteral("För stort belopp: högst %1 kr i timmen.")
            .arg(static_cast<qlonglong>(MaxRate));
    }
    return {};
}

// A rate box whose text is no rate gets a red frame and a tooltip saying why.
void MarkRateText(LabeledEdit* rate) {
    const QString problem = RateProblem(rate->text());
    rate->setStyleSheet(problem.isEmpty() ? QString()
                                          : QStringLiteral("QLineEdit { border: 2px solid red; }"));
    rate->setToolTip(problem);
}

// A rate as the person's settings keep it: "26.10" or "55.00 %".
QString RateFigure(const Rate& rate) {
    const QString figure = QString::fromStdString(KronorStr(rate.value));
    return rate.kind == Rate::Kind::Percent ? figure + QStringLiteral(" %") : figure;
}

// The person's own rate typed into a rule set's rate box: kronor per hour
// ("26.10", "26,10") or a percent of the hourly wage ("55 %"), at most two
// decimals, as the settings file keeps it. An empty text is none: the rule
// set's rate. What is wrong with any other text goes to `problem`.
std::optional<RateOverride> ReadOwnRate(const QString& typed, QString* problem) {
    QString text = typed.trimmed();
    RateOverride rate;
    rate.percent = text.endsWith(u'%');
    if (rate.percent) text = text.chopped(1).trimmed();
    const std::optional<double> number = ReadRateText(text.toStdString());
    const double hundredths = number ? *number * 100 : 0;
    if (!number || !std::isfinite(hundredths)) {
        *problem = QStringLiteral(
            "Inget tal: skriv kronor i timmen som 26.10 eller en procent "
            "av timlönen som 55 %.");
    } else if (hundredths < 0) {
        *problem = QStringLiteral("Satsen kan inte vara negativ.");
    } else if (*number > MaxRate) {
        *problem = QStringLiteral("För stor sats: högst %1.").arg(static_cast<qlonglong>(MaxRate));
    } else if (std::fabs(hundredths - std::round(hundredths)) > 1e-6) {
        *problem = QStringLiteral("Högst två decimaler.");
    } else {
        rate.value = std::llround(hundredths);
        return rate;
    }
    return std::nullopt;
}

// The tooltip of a rule set's rate box: what the person may type, and the
// rule set's own figure when the person pays another.
QString OwnRateTip(const std::optional<Rate>& paid, const std::optional<Rate>& ruleSets) {
    QString tip = QStringLiteral(
        "Kronor i timmen, t.ex. 26.10, eller en procent av timlönen, t.ex. 55 %. "
        "En procent visas i kronor från timlönen.");
    if (paid != ruleSets) {
        tip += QStringLiteral("\nPersonens egen sats; avtalets är %1. Töm rutan för avtalets.")
                   .arg(ruleSets ? RateFigure(*ruleSets) : QStringLiteral("ingen"));
    } else if (!ruleSets) {
        tip += QStringLiteral("\nAvtalet har ingen sats; fyll i personens egen.");
    }
    return tip;
}

// The holiday-pay box under the built-in rules, which raise the wage by
// their own factor.
constexpr char BuiltInHolidayPayCaption[] = "inkl. semesterlön 12%";

// A percent in hundredths as the window's texts say it: "12", "12,5", "12,72".
QString PercentText(std::int64_t hundredths) {
    QString text = QString::number(hundredths / 100);
    if (const std::int64_t rest = hundredths % 100) {
        text += QStringLiteral(",%1").arg(rest, 2, 10, QChar(u'0'));
        if (text.endsWith(u'0')) text.chop(1);
    }
    return text;
}

// The holiday-pay box says what it adds under the shown month's rules: the
// built-in rules as ever, any other rule set its percent, and in its tip
// what the percent is of and where it comes from. It is as wide as its
// caption.
void ShowHolidayPayChoice(QCheckBox* box, const RuleSet& rules) {
    const std::optional<HolidayPay> pay = HolidayPayUnder(rules);
    if (!pay) {
        box->setText(QString::fromUtf8(BuiltInHolidayPayCaption));
        box->setToolTip(QString());
        box->setAccessibleName(QStringLiteral("Inklusive semesterlön 12 %"));
        box->setAccessibleDescription(
            QStringLiteral("När rutan är ikryssad räknas lönen med 12 % semesterlön."));
    } else {
        const QString percent = PercentText(pay->percent);
        box->setText(QStringLiteral("inkl. semesterlön %1%").arg(percent));
        const QString of =
            pay->onSupplements
                ? QStringLiteral("%1 % av timlönen, ob-tilläggen och den betalda övertiden")
                : QStringLiteral("%1 % av timlönen; ob-tilläggen räknas inte med");
        const QString whose = rules.holidayPay ? QStringLiteral("Semesterlön enligt avtalet %1: ")
                                               : QStringLiteral(
                                                     "Avtalet %1 anger ingen semesterlön; "
                                                     "semesterlagens procentregel ger ");
        const QString tip = whose.arg(QString::fromStdString(rules.id)) + of.arg(percent) + u'.';
        box->setToolTip(tip);
        box->setAccessibleName(QStringLiteral("Inklusive semesterlön %1 %").arg(percent));
        box->setAccessibleDescription(tip);
    }
    QRect place = box->geometry();
    place.setWidth(std::max(129, box->sizeHint().width()));
    box->setGeometry(place);
}

// An amount of the sums as the window shows it; empty when it cannot be paid.
QString AmountText(std::optional<std::int64_t> ore) {
    return ore ? QString::fromStdString(KronorStr(*ore)) : QString();
}

// Hours of the sums as the window shows them.
QString HoursText(std::optional<std::int64_t> seconds) {
    return seconds ? QString::fromStdString(EHoursStr(*seconds, 0)) : QString();
}

// A new person opens on today's month when the supported years hold it,
// else on the nearest month they hold.
void OpenOnToday(TPerson& s) {
    const QDate today = TSaldekLonDlg::Today ? TSaldekLonDlg::Today() : QDate::currentDate();
    if (today.year() < static_cast<int>(SupportedYearFirst)) {
        s.Year = SupportedYearFirst;
        s.Month = 1;
    } else if (today.year() > static_cast<int>(SupportedYearLast)) {
        s.Year = SupportedYearLast;
        s.Month = 12;
    } else {
        s.Year = static_cast<std::uint32_t>(today.year());
        s.Month = static_cast<std::uint32_t>(today.month());
    }
}

QString Local(const std::string& text) {
    return QString::fromStdString(text);
}

// Who holds a person, as the lock file tells it.
QString HolderText(const SlotHolder& holder) {
    if (holder.pid == 0) return QStringLiteral("ett program vars lås inte kan läsas");
    return QStringLiteral("användaren %1 på datorn %2 (process %3)")
        .arg(holder.user.empty() ? QStringLiteral("?") : Local(holder.user),
             holder.host.empty() ? QStringLiteral("?") : Local(holder.host))
        .arg(holder.pid);
}

// The kinds of control the window is built from; an entry is a labelled
// box the user types into, a result one that shows what was worked out.
enum class Kind { Spin, MonthList, Button, Entry, Result, Check, Grid };

constexpr auto kChangedOnDisk = "Filen har ändrats av ett annat program sedan den lästes in.";

}  // namespace

TSaldekLonDlg::TSaldekLonDlg(QWidget* parent) : QWidget(parent) {
    // The data folder, person 0's lock and file are the window's disk work,
    // and reading the file fills half a megabyte. None of it needs a
    // control, so it runs on a second thread while the controls are made,
    // the slowest part of the start; the window waits for it only then.
    std::future<FirstPerson> first =
        std::async(std::launch::async | std::launch::deferred, OpenFirstPerson);
    setObjectName(QStringLiteral("SaldekLonDlg"));
    resize(ClientWidth, ClientHeight);
    setMinimumSize(400, GridTop + 100);
    // The native window is made before the controls, as show() would make
    // it, so that its picture's memory is readied while they are made.
    std::future<void> picture;
    if (isWindow()) {
        create();
        picture = ReadyWindowPicture(*this);
    }
    setFont(WindowFont());
    // The rule sets there are (the program's and the user's own files), for
    // the "avtal" box; the person's own choice comes with the person.
    catalog_ = std::make_shared<const RuleSetCatalog>(LoadRuleSets());
    settings_ = std::make_unique<PersonSettings>();
    savedSettings_ = std::make_unique<PersonSettings>();
    splitMemo_ = std::make_unique<DaySplitMemo>();
    buildControls();
    // Beside the holiday-pay box, above the grid: what the last save or
    // export wrote.
    StatusLine = new QLabel(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setGeometry(432, 228, 240, 17);
    StatusLine->setAccessibleName(QStringLiteral("Senast skrivet"));
    // Nothing above reads the record, the data folder or the lock.
    FirstPerson opened = first.get();
    if (picture.valid()) picture.get();
    savedState_ = std::move(opened.saved);
    dataFolder_ = std::move(opened.folder);
    store_ = std::move(opened.store);
    wireHandlers();
    setTabOrder_();
    DescribeControls(*this);

    confirmPrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    choosePdfFile = [this](const QString& suggestedPath) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Spara tidrapporten som pdf"),
                                            suggestedPath, QStringLiteral("Pdf-filer (*.pdf)"));
    };
    showWarning = [this](const QString& text) {
        QMessageBox::warning(this, QString::fromLatin1(ApplicationTitle), text);
    };

    FormCreate(opened.opening);
}

bool TSaldekLonDlg::AskTakeOver(const QString& text) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(ApplicationTitle), text,
                    QMessageBox::NoButton, this);
    QPushButton* take = box.addButton(QStringLiteral("Ta över"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Avbryt"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == take;
}

TSaldekLonDlg::ChangedChoice TSaldekLonDlg::AskChangedOnDisk(const QString& text,
                                                             const QString& paths) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(ApplicationTitle), text,
                    QMessageBox::NoButton, this);
    box.setInformativeText(paths);
    QPushButton* load =
        box.addButton(QStringLiteral("Läs in den andra versionen"), QMessageBox::AcceptRole);
    QPushButton* overwrite =
        box.addButton(QStringLiteral("Skriv över"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Avbryt"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == load) return ChangedChoice::LoadOther;
    if (box.clickedButton() == overwrite) return ChangedChoice::Overwrite;
    return ChangedChoice::Cancel;
}

TSaldekLonDlg::SaveChoice TSaldekLonDlg::AskSaveChanges() {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(ApplicationTitle),
                    QStringLiteral("Spara ändringar?"), QMessageBox::NoButton, this);
    QPushButton* save = box.addButton(QStringLiteral("Spara"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QStringLiteral("Spara inte"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Avbryt"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return SaveChoice::Save;
    if (box.clickedButton() == discard) return SaveChoice::Discard;
    return SaveChoice::Cancel;
}

TSaldekLonDlg::~TSaldekLonDlg() {
    // Hiding the controls while they are taken down moves the focus, which
    // would end an open cell edit; the handlers must not run any more.
    StringGrid1->setHandler(nullptr);
    for (SpinEdit* spin : {UpDown1, UpDown2, UpDown3}) spin->changing = nullptr;
    disconnect(ComboBox1, nullptr, this, nullptr);
    // A rate box with the focus ends its edit when it is taken down.
    for (const auto* rows : {&categoryRows_, &overtimeRows_}) {
        for (const CategoryFields& row : *rows) disconnect(row.rate, nullptr, this, nullptr);
    }
    store_.reset();  // lets the person's lock go
}

void TSaldekLonDlg::buildControls() {
    using W = TSaldekLonDlg;
    // The window's member that keeps a control; its type must fit the kind.
    using Keep = std::variant<SpinEdit * W::*, QComboBox * W::*, QPushButton * W::*,
                              LabeledEdit * W::*, QCheckBox * W::*, DayGrid * W::*>;
    // A spin's number box, bounds, step and first value.
    struct SpinPart {
        QLineEdit* W::*box = nullptr;
        const char* boxName = nullptr;
        int low = 0, high = 0, step = 1, value = 0;
    };
    struct Control {
        Kind kind;
        Keep keep;
        const char* name;     // object name
        const char* caption;  // UTF-8
        QRect place;
        SpinPart spin = {};
        QIcon (*icon)() = nullptr;
    };
    // In the order they are made. Each spin and its box are one control, as
    // wide as both together; the year's bounds are set at start, with its
    // position.
    // clang-format off
    const Control controls[] = {
        // kind          member             name             caption      place
        {Kind::Spin,      &W::UpDown2,       "UpDown2",       "",          {24, 8, 30 + 17, 21},
            {&W::MaskEdit2, "MaskEdit2", 0, PersonSlots - 1, 1, 0}},
        {Kind::Spin,      &W::UpDown1,       "UpDown1",       "",          {109, 8, 58 + 17, 21},
            {&W::MaskEdit1, "MaskEdit1", 0, 9999, 1, 0}},
        {Kind::MonthList, &W::ComboBox1,     "ComboBox1",     "",          {216, 6, 201, 21}},
        {Kind::Button,    &W::BitBtn1,       "BitBtn1",       "spara",     {582, 8, 75, 25},
            {}, SaveButtonIcon},
        {Kind::Button,    &W::BitBtn2,       "BitBtn2",       "avsluta",   {678, 8, 75, 25},
            {}, CloseButtonIcon},
        {Kind::Button,    &W::BitBtn3,       "BitBtn3",       "summera",   {678, 45, 75, 61}},
        {Kind::Button,    &W::BitBtn4,       "BitBtn4",       "utskrift",  {678, 125, 75, 61}},
        {Kind::Button,    &W::BitBtn5,       "BitBtn5",       "pdf",       {678, 208, 75, 34}},
        {Kind::Entry,     &W::LabeledEdit1,  "LabeledEdit1",  "timlön",    {24, 53, 74, 21}},
        {Kind::Entry,     &W::LabeledEdit2,  "LabeledEdit2",  "ob vardag", {24, 93, 74, 21}},
        {Kind::Entry,     &W::LabeledEdit3,  "LabeledEdit3",  "ob natt",   {24, 133, 74, 21}},
        {Kind::Entry,     &W::LabeledEdit4,  "LabeledEdit4",  "ob helg",   {24, 173, 74, 21}},
        {Kind::Entry,     &W::LabeledEdit18, "LabeledEdit18", "ob storhelg", {24, 213, 74, 21}},
        {Kind::Result,    &W::LabeledEdit5,  "LabeledEdit5",  "timmar",    {143, 53, 74, 21}},
        {Kind::Result,    &W::LabeledEdit6,  "LabeledEdit6",  "ob vardag", {143, 93, 74, 21}},
        {Kind::Result,    &W::LabeledEdit7,  "LabeledEdit7",  "ob natt",   {143, 133, 74, 21}},
        {Kind::Result,    &W::LabeledEdit8,  "LabeledEdit8",  "ob helg",   {143, 173, 74, 21}},
        {Kind::Result,    &W::LabeledEdit17, "LabeledEdit17", "ob storhelg", {143, 213, 74, 21}},
        {Kind::Result,    &W::LabeledEdit9,  "LabeledEdit9",  "månadslön", {295, 53, 74, 21}},
        {Kind::Result,    &W::LabeledEdit10, "LabeledEdit10", "ob vardag", {295, 93, 74, 21}},
        {Kind::Result,    &W::LabeledEdit11, "LabeledEdit11", "ob natt",   {295, 133, 74, 21}},
        {Kind::Result,    &W::LabeledEdit12, "LabeledEdit12", "ob helg",   {295, 173, 74, 21}},
        {Kind::Result,    &W::LabeledEdit19, "LabeledEdit19", "ob storhelg", {295, 213, 74, 21}},
        {Kind::Entry,     &W::LabeledEdit14, "LabeledEdit14", "personnummer", {432, 53, 192, 21}},
        {Kind::Entry,     &W::LabeledEdit15, "LabeledEdit15", "namn",      {432, 93, 192, 21}},
        {Kind::Entry,     &W::LabeledEdit16, "LabeledEdit16", "område",    {432, 133, 192, 21}},
        {Kind::Spin,      &W::UpDown3,       "UpDown3",       "",          {432, 181, 26 + 16, 21},
            {&W::MaskEdit3, "MaskEdit3", 0, TaxMax, 2, 30}},
        {Kind::Result,    &W::LabeledEdit13, "LabeledEdit13", "månadslön 30% skatt",
            {495, 181, 129, 21}},
        {Kind::Check,     &W::CheckBox1,     "CheckBox1",     BuiltInHolidayPayCaption,
            {495, 208, 129, 17}},
        {Kind::Grid,      &W::StringGrid1,   "StringGrid1",   "", {GridLeft, GridTop, 762, 429}},
    };
    // clang-format on

    for (const Control& c : controls) {
        const QString name = QString::fromLatin1(c.name);
        const QString caption = QString::fromUtf8(c.caption);
        QRect place = c.place;
        QWidget* made = nullptr;
        switch (c.kind) {
            case Kind::Spin: {
                auto* spin = new SpinEdit(this);
                spin->setRange(c.spin.low, c.spin.high);
                spin->setSingleStep(c.spin.step);
                spin->setValue(c.spin.value);
                auto* box = spin->findChild<QLineEdit*>();
                box->setObjectName(QString::fromLatin1(c.spin.boxName));
                this->*c.spin.box = box;
                made = this->*std::get<SpinEdit * W::*>(c.keep) = spin;
                break;
            }
            case Kind::MonthList: {
                made = this->*std::get<QComboBox * W::*>(c.keep) = new MonthBox(this);
                break;
            }
            case Kind::Button: {
                auto* button = new QPushButton(caption, this);
                if (c.icon) button->setIcon(c.icon());
                made = this->*std::get<QPushButton * W::*>(c.keep) = button;
                break;
            }
            case Kind::Entry:
            case Kind::Result: {
                // The edit places its label above itself.
                auto* edit = new LabeledEdit(caption, this);
                edit->setName(name);
                edit->place(place.left(), place.top(), place.width(), place.height());
                edit->setReadOnly(c.kind == Kind::Result);
                this->*std::get<LabeledEdit * W::*>(c.keep) = edit;
                continue;
            }
            case Kind::Check: {
                auto* check = new QCheckBox(caption, this);
                check->setChecked(false);
                // A sans serif wider than Tahoma still shows the whole caption.
                place.setWidth(std::max(place.width(), check->sizeHint().width()));
                made = this->*std::get<QCheckBox * W::*>(c.keep) = check;
                break;
            }
            case Kind::Grid:
                made = this->*std::get<DayGrid * W::*>(c.keep) = new DayGrid(this);
                break;
        }
        made->setObjectName(name);
        made->setGeometry(place);
    }

    // The agreement rule set, in the free space of the top row: the box and
    // the month its choice applies from.
    avtalBox = new QComboBox(this);
    avtalBox->setObjectName(QStringLiteral("avtal"));
    for (const RuleSetEntry& e : catalog_->entries) {
        const QString id = QString::fromStdString(e.rules.id);
        avtalBox->addItem(id, id);
        avtalBox->setItemData(avtalBox->count() - 1, QString::fromStdString(e.rules.name),
                              Qt::ToolTipRole);
    }
    avtalBox->setGeometry(432, 6, 88, 21);
    avtalFrom = new QLabel(this);
    avtalFrom->setObjectName(QStringLiteral("avtalFrom"));
    avtalFrom->setGeometry(524, 9, 56, 17);
}

void TSaldekLonDlg::wireHandlers() {
    UpDown1->changing = [this](int v) { return UpDown1ChangingEx(v); };
    UpDown2->changing = [this](int v) { return UpDown2ChangingEx(v); };
    UpDown3->changing = [this](int v) { return UpDown3ChangingEx(v); };
    // `activated` comes from the user's choice only, not from code setting
    // the selection.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(avtalBox, &QComboBox::activated, this,
            [this](int index) { avtalBoxChange(avtalBox->itemData(index).toString()); });
    // The sums follow the tax percent as soon as the box has a new one.
    connect(UpDown3, &QSpinBox::valueChanged, this, [this] {
        updateNetPayCaption();
        doSummera();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TSaldekLonDlg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TSaldekLonDlg::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TSaldekLonDlg::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TSaldekLonDlg::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TSaldekLonDlg::BitBtn5Click);
    for (LabeledEdit* rate : rateEdits()) {
        connect(rate, &QLineEdit::textChanged, this, [this, rate] {
            MarkRateText(rate);
            doSummera();
        });
    }
    exportMenus = new ExportMenus(*this);

    // The grid shows the record's month; every change of a day there, typed,
    // given up with Escape, undone or redone, shows in the sums at once.
    DayGridModel* days = StringGrid1->dayModel();
    days->setRecord(&Saldek);
    history_ = new EditHistory(this, days);
    connect(days, &DayGridModel::dayEdited, history_, &EditHistory::dayEdited);
    connect(days, &DayGridModel::daysEdited, history_, &EditHistory::daysEdited);
    connect(days, &DayGridModel::shownDaysChanged, this, &TSaldekLonDlg::doSummera);
    // Above the grid's right half: what a paste left out, until the next
    // edit of a range or of a cell.
    gridNotice = new QLabel(this);
    gridNotice->setObjectName(QStringLiteral("gridNotice"));
    gridNotice->setGeometry(432, 229, 238, 17);
    connect(StringGrid1, &DayGrid::notice, gridNotice, &QLabel::setText);
    connect(days, &DayGridModel::dayEdited, gridNotice, &QLabel::clear);
    for (LabeledEdit* box : {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit18,
                             LabeledEdit14, LabeledEdit15, LabeledEdit16}) {
        history_->watch(box);
    }
    // The person's texts as the file holds them.
    for (LabeledEdit* box : {LabeledEdit14, LabeledEdit15, LabeledEdit16}) {
        LimitToFileText(box, PersonTextChars);
    }

    // Shortcuts of the buttons, named in their tooltips.
    const struct {
        QPushButton* button;
        QKeySequence keys;
        void (TSaldekLonDlg::*run)();
    } shortcuts[] = {
        {BitBtn1, QKeySequence(Qt::CTRL | Qt::Key_S), &TSaldekLonDlg::BitBtn1Click},
        {BitBtn2, QKeySequence(Qt::CTRL | Qt::Key_Q), &TSaldekLonDlg::BitBtn2Click},
        {BitBtn3, QKeySequence(Qt::Key_F9), &TSaldekLonDlg::BitBtn3Click},
        {BitBtn4, QKeySequence(Qt::CTRL | Qt::Key_P), &TSaldekLonDlg::BitBtn4Click},
        {BitBtn5, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &TSaldekLonDlg::BitBtn5Click},
    };
    for (const auto& s : shortcuts) {
        auto* action = new QAction(this);
        action->setShortcut(s.keys);
        connect(action, &QAction::triggered, this, s.run);
        addAction(action);
        s.button->setToolTip(QStringLiteral("%1 (%2)").arg(
            s.button->text(), s.keys.toString(QKeySequence::NativeText)));
    }

    // "Översikt": every person's month beside this one.
    auto* overview = new QAction(this);
    overview->setShortcut(QKeySequence(Qt::Key_F8));
    connect(overview, &QAction::triggered, this, &TSaldekLonDlg::showOverview);
    addAction(overview);

    auto* undo = new QAction(this);
    undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    connect(undo, &QAction::triggered, this, &TSaldekLonDlg::Undo);
    auto* redo = new QAction(this);
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redo, &QAction::triggered, this, &TSaldekLonDlg::Redo);
    addActions({undo, redo});

    StringGrid1->setHandler(this);
    wireUsualWeek();
}

void TSaldekLonDlg::setTabOrder_() {
    const QList<QWidget*> order = {
        StringGrid1,   BitBtn1,       BitBtn2,       UpDown1,       ComboBox1,     BitBtn3,
        LabeledEdit1,  LabeledEdit2,  LabeledEdit3,  LabeledEdit4,  LabeledEdit5,  LabeledEdit6,
        LabeledEdit7,  LabeledEdit8,  LabeledEdit9,  LabeledEdit10, LabeledEdit11, LabeledEdit12,
        LabeledEdit13, LabeledEdit14, LabeledEdit15, LabeledEdit16, BitBtn4,       UpDown2,
        LabeledEdit17, LabeledEdit18, LabeledEdit19, BitBtn5,       CheckBox1,     UpDown3,
    };
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TSaldekLonDlg::FormCreate(const SlotOpening& first) {
    setWindowTitle(QString::fromUtf8(MakerCaption.data(), static_cast<int>(MakerCaption.size())));
    const QString notice = showOpened(0, first);
    SetData();
    topRowColScale();
    SetData();
    if (!HasValidMonth(Saldek)) showRecord();
    StringGrid1->setCurrentCell(DayColumn::Start, 1);
    StringGrid1->setFocus();
    rememberSavedState();
    updateNetPayCaption();
    if (!notice.isEmpty()) {
        // Said once the window is up, not before it appears.
        QMetaObject::invokeMethod(
            this, [this, notice] { warn(notice); }, Qt::QueuedConnection);
    }
}

void TSaldekLonDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    StringGrid1->setGeometry(GridLeft, gridTop(), std::max(0, width() - GridLeft - GridRightMargin),
                             std::max(0, height() - gridTop() - GridBottomMargin));
}

int TSaldekLonDlg::gridTop() const {
    // A rule set with more categories than the four rows above the grid has
    // a row of fields for each further one; the grid makes room below them.
    const int rows = static_cast<int>(categoryRows_.size() + overtimeRows_.size());
    return GridTop + RowStep * std::max(0, rows - 4);
}

QString TSaldekLonDlg::loadSettings() {
    *settings_ = store_->Settings();
    *savedSettings_ = *settings_;
    QStringList problems;
    if (!store_->SettingsProblem().empty()) problems << Local(store_->SettingsProblem());
    // Which months are not reckoned as the settings mean, and by what.
    for (const std::string& line : FallbackLines(ShownPersonRules()->Fallbacks()))
        problems << Local(line);
    if (problems.isEmpty()) return {};
    return problems.join(QStringLiteral("\n\n")) +
           QStringLiteral(
               "\n\nDatafilen påverkas inte. Inställningsfilen skrivs om först när personens "
               "avtal eller vanliga vecka ändras och sparas; en skadad fil sparas då först "
               "oförändrad bredvid den, med \u201dskadad\u201d och tiden i namnet.");
}

namespace {

// A change of the person's settings (a choice in the "avtal" box, an own
// rate typed, the usual week) as one step of the window's undo: the
// settings before and after it.
class SettingsChange : public QUndoCommand {
public:
    SettingsChange(TSaldekLonDlg& window, PersonSettings before, PersonSettings after)
        : window_(window), before_(std::move(before)), after_(std::move(after)) {}
    void undo() override { window_.applySettings(before_); }
    void redo() override { window_.applySettings(after_); }

private:
    TSaldekLonDlg& window_;
    PersonSettings before_, after_;
};

}  // namespace

void TSaldekLonDlg::avtalBoxChange(const QString& id) {
    if (!HasValidMonth(Saldek)) return;
    StringGrid1->finishEditing();
    const int year = static_cast<int>(Saldek.Year), month = static_cast<int>(Saldek.Month);
    if (settings_->RuleSetIdFor(year, month) == id.toStdString()) return;
    // From the shown month on; the months before keep theirs.
    PersonSettings after = *settings_;
    after.SetRuleSetFrom(year, month, id.toStdString());
    changeSettings(std::move(after));
}

void TSaldekLonDlg::changeSettings(PersonSettings after) {
    history_->takePending();
    history_->stack().push(new SettingsChange(*this, *settings_, std::move(after)));
}

void TSaldekLonDlg::fitFieldRows(std::vector<CategoryFields>& rows, int count, int first,
                                 const char* namePrefix) {
    while (static_cast<int>(rows.size()) > count) {
        const CategoryFields row = rows.back();
        rows.pop_back();
        for (LabeledEdit* e : {row.rate, row.hours, row.amount}) {
            delete e->EditLabel();
            delete e;
        }
    }
    while (static_cast<int>(rows.size()) < count) {
        const int i = static_cast<int>(rows.size());
        const int top = FirstCategoryRowTop + RowStep * (first + i);
        CategoryFields row{};
        const struct {
            LabeledEdit* CategoryFields::*field;
            int left;
            const char* kind;
        } places[] = {{&CategoryFields::rate, 24, "Sats"},
                      {&CategoryFields::hours, 143, "Timmar"},
                      {&CategoryFields::amount, 295, "Belopp"}};
        for (const auto& p : places) {
            auto* edit = new LabeledEdit(QString(), this);
            edit->setName(QString::fromLatin1(namePrefix).arg(QLatin1String(p.kind)).arg(i + 1));
            edit->place(p.left, top, 74, 21);
            // Only the rate is typed; hours and amounts are worked out.
            edit->setReadOnly(p.field != &CategoryFields::rate);
            edit->show();
            edit->EditLabel()->show();
            row.*p.field = edit;
        }
        // Return or leaving the box takes the rate.
        LabeledEdit* rate = row.rate;
        connect(rate, &QLineEdit::editingFinished, this, [this, rate] { takeOwnRate(rate); });
        rows.push_back(row);
    }
}

void TSaldekLonDlg::takeOwnRates() {
    // Copied first: taking a rate puts the rows in place again.
    std::vector<LabeledEdit*> typed;
    for (const auto* rows : {&categoryRows_, &overtimeRows_}) {
        for (const CategoryFields& row : *rows)
            if (row.rate->isModified()) typed.push_back(row.rate);
    }
    for (LabeledEdit* rate : typed) takeOwnRate(rate);
}

void TSaldekLonDlg::takeOwnRate(LabeledEdit* rateBox) {
    if (!rateBox->isModified() || !shownRules_) return;
    // Taken once: a message box that takes the focus ends the edit again.
    rateBox->setModified(false);
    std::string code;
    QString shown;
    for (std::size_t i = 0; i < categoryRows_.size(); ++i) {
        if (categoryRows_[i].rate != rateBox) continue;
        code = shownRules_->categories[i].code;
        shown = AmountText(categoryRows_[i].rateShown);
    }
    for (std::size_t k = 0; k < overtimeRows_.size(); ++k) {
        if (overtimeRows_[k].rate != rateBox) continue;
        code = OvertimeRateCodes[k];
        shown = AmountText(overtimeRows_[k].rateShown);
    }
    const RuleSetEntry* asShipped = catalog_->Find(QString::fromStdString(shownRules_->id));
    if (code.empty() || !asShipped) return;
    const QString text = rateBox->text().trimmed();
    // The figure the box showed, typed again, is no new rate: a percent
    // stays a percent of the wage.
    if (text == shown) {
        doSummera();
        return;
    }
    QString problem;
    const std::optional<RateOverride> rate = ReadOwnRate(text, &problem);
    if (!text.isEmpty() && !rate) {
        const QString caption = rateBox->EditLabel()->text();
        rateBox->setText(shown);
        warn(QStringLiteral("Fältet \"%1\" är ingen giltig sats: \"%2\".\n%3\n\n"
                            "Satsen är oförändrad.")
                 .arg(caption, text, problem));
        return;
    }
    PersonSettings after = *settings_;
    SetOwnRate(after,
               RuleSetForMonth(asShipped->rules, static_cast<int>(Saldek.Year),
                               static_cast<int>(Saldek.Month)),
               code, rate);
    if (after == *settings_) {
        doSummera();
        return;
    }
    changeSettings(std::move(after));
}

void TSaldekLonDlg::applySettings(const PersonSettings& settings) {
    *settings_ = settings;
    showRuleSet();
    doSummera();
}

std::shared_ptr<PersonRules> TSaldekLonDlg::ShownPersonRules() const {
    // The file's faults hold for the settings as read from it; settings
    // changed since are what the person means.
    const bool asRead = *settings_ == store_->Settings();
    return std::make_shared<PersonRules>(
        PersonRulesOf(*settings_, asRead ? store_->SettingsFaults() : std::vector<SettingsFault>{},
                      store_->SettingsFilePath(), catalog_));
}

void TSaldekLonDlg::showRuleSet() {
    DayGridModel* days = StringGrid1->dayModel();
    const bool shown = HasValidMonth(Saldek);
    const int year = static_cast<int>(Saldek.Year), month = static_cast<int>(Saldek.Month);
    shownRules_ = std::make_shared<const RuleSet>(
        shown ? ShownPersonRules()->For(year, month) : WithPersonRates(GrundRuleSet(), *settings_));
    const bool builtIn = shownRules_->IsBuiltIn();
    *splitMemo_ = DaySplitMemo{};
    days->setRuleSet(builtIn ? nullptr : shownRules_);

    // The box shows the id the settings name, also one that is not there.
    const QString id =
        QString::fromStdString(shown ? settings_->RuleSetIdFor(year, month) : std::string(GrundId));
    int index = avtalBox->findData(id);
    for (int i = avtalBox->count() - 1; i >= 0; --i) {
        if (avtalBox->itemData(i, Qt::UserRole + 1).toBool() && i != index) avtalBox->removeItem(i);
    }
    index = avtalBox->findData(id);
    if (index < 0) {
        avtalBox->addItem(id + QStringLiteral(" (saknas)"), id);
        index = avtalBox->count() - 1;
        avtalBox->setItemData(index, true, Qt::UserRole + 1);
        avtalBox->setItemData(index,
                              QStringLiteral("Avtalet finns inte; månaden räknas med grund."),
                              Qt::ToolTipRole);
    }
    avtalBox->setCurrentIndex(index);
    QString from;
    for (const RuleSetFrom& e : settings_->avtal) {
        if (std::pair(e.year, e.month) <= std::pair(year, month))
            from = QStringLiteral("från %1-%2").arg(e.year).arg(e.month, 2, 10, QChar(u'0'));
    }
    avtalFrom->setText(shown ? from : QString());
    // The rate level the month is paid at; the label has room for the
    // month alone, so its tip and the box's say the rest.
    const QString level = QString::fromStdString(
        RatesFromText(shownRules_->ratesFrom, shownRules_->ratesBeforeFirstLevel));
    QString about;
    if (shown && !from.isEmpty()) about = QStringLiteral("Avtalet gäller %1.").arg(from);
    if (!level.isEmpty()) {
        if (!about.isEmpty()) about += u'\n';
        about += QStringLiteral("Satser från %1.").arg(level);
        if (shownRules_->ratesBeforeFirstLevel)
            about +=
                QStringLiteral("\nMånaden ligger före avtalets första satser och räknas med dem.");
    }
    avtalFrom->setToolTip(about);
    avtalFrom->setAccessibleDescription(about);
    ShowHolidayPayChoice(CheckBox1, *shownRules_);
    avtalBox->setToolTip(
        QStringLiteral("%1\n%2").arg(QString::fromStdString(shownRules_->name),
                                     QString::fromStdString(shownRules_->source.agreement)) +
        (level.isEmpty() ? QString() : QStringLiteral("\nSatser från %1").arg(level)));

    // The built-in rules' rate and result fields, or a row of fields per
    // category of the rule set in the same places.
    const int count = builtIn ? 0 : static_cast<int>(shownRules_->categories.size());
    for (LabeledEdit* e : {LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit18, LabeledEdit6,
                           LabeledEdit7, LabeledEdit8, LabeledEdit17, LabeledEdit10, LabeledEdit11,
                           LabeledEdit12, LabeledEdit19}) {
        e->setVisible(builtIn);
        e->EditLabel()->setVisible(builtIn);
    }
    // The rule set as it comes, for what the person's own rates replace.
    const RuleSetEntry* entry = catalog_->Find(QString::fromStdString(shownRules_->id));
    const std::optional<RuleSet> asShipped =
        entry ? std::optional(RuleSetForMonth(entry->rules, year, month)) : std::nullopt;
    const auto ruleSetRate = [&asShipped](const std::string& code) {
        return asShipped ? RateOfCode(*asShipped, code) : std::nullopt;
    };
    fitFieldRows(categoryRows_, count, 0, "avtal%1%2");
    // The overtime amounts follow the categories: their rates are the
    // person's to fill in where the rule set leaves them empty.
    fitFieldRows(overtimeRows_, builtIn ? 0 : static_cast<int>(OvertimeCount), count,
                 "avtal%1Ot%2");
    // "ob 50 % (55.00 %)": a rate in percent is shown in kronor from the
    // hourly wage, its percent beside the caption.
    const auto rateCaption = [](const QString& caption, const std::optional<Rate>& rate) {
        if (!rate || rate->kind != Rate::Kind::Percent) return caption;
        return QStringLiteral("%1 (%2 %)")
            .arg(caption,
                 QString::fromStdString(RightRealStr(static_cast<double>(rate->value) / 100, 0)));
    };
    for (int i = 0; i < count; ++i) {
        const RuleCategory& c = shownRules_->categories[static_cast<std::size_t>(i)];
        const QString caption = QString::fromStdString(c.caption);
        const CategoryFields& row = categoryRows_[static_cast<std::size_t>(i)];
        row.rate->setCaption(rateCaption(caption, c.rate));
        row.hours->setCaption(caption);
        row.amount->setCaption(caption);
        row.rate->setAccessibleName(QStringLiteral("Sats %1").arg(caption));
        row.hours->setAccessibleName(QStringLiteral("Timmar %1").arg(caption));
        row.amount->setAccessibleName(QStringLiteral("Belopp %1").arg(caption));
        const QString code = QString::fromStdString(c.code);
        row.rate->setAccessibleDescription(
            QStringLiteral("Ob-tillägget %1 i kronor per timme.").arg(code));
        row.rate->setToolTip(OwnRateTip(c.rate, ruleSetRate(c.code)));
        row.hours->setAccessibleDescription(
            QStringLiteral("Månadens timmar med ob-tillägget %1.").arg(code));
        row.amount->setAccessibleDescription(
            QStringLiteral("Ob-tillägget %1 i kronor för månaden.").arg(code));
    }
    for (std::size_t k = 0; k < overtimeRows_.size(); ++k) {
        const QString caption = QString::fromUtf8(OvertimeRateCodes[k]);
        const std::optional<Rate>& rate = k == 0 ? shownRules_->otenkel : shownRules_->otkval;
        const CategoryFields& row = overtimeRows_[k];
        row.rate->setCaption(rateCaption(caption, rate));
        row.hours->setCaption(caption);
        row.amount->setCaption(caption);
        row.rate->setAccessibleName(QStringLiteral("Sats %1").arg(caption));
        row.hours->setAccessibleName(QStringLiteral("Timmar %1").arg(caption));
        row.amount->setAccessibleName(QStringLiteral("Belopp %1").arg(caption));
        row.rate->setAccessibleDescription(
            QStringLiteral("Övertiden %1 i kronor per timme.").arg(caption));
        row.rate->setToolTip(OwnRateTip(rate, ruleSetRate(OvertimeRateCodes[k])));
        row.hours->setAccessibleDescription(
            QStringLiteral("Månadens timmar med övertiden %1.").arg(caption));
        row.amount->setAccessibleDescription(
            QStringLiteral("Övertiden %1 i kronor för månaden.").arg(caption));
    }
    resizeEvent(nullptr);
    if (!builtIn) {
        // The columns beyond the note, as wide as their code or a sum.
        const QFontMetrics metrics(StringGrid1->font());
        for (int col = DayColumn::Count; col < days->columns(); ++col) {
            const QString header =
                days->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
            StringGrid1->setColWidth(
                col, metrics.horizontalAdvance(std::max(header, QStringLiteral("00.00"),
                                                        [&](const QString& a, const QString& b) {
                                                            return metrics.horizontalAdvance(a) <
                                                                   metrics.horizontalAdvance(b);
                                                        }) +
                                               QLatin1Char('X')));
        }
    }
}

void TSaldekLonDlg::showRecord() {
    if (HasValidMonth(Saldek)) {
        SetData();
        return;
    }
    // A damaged or foreign file: no month to show until one is chosen.
    StringGrid1->restartEditor();
    StringGrid1->dayModel()->reload();
    topRowCol();
    showRuleSet();
    rateTextsShown_ = {};
    for (LabeledEdit* e : {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit18,
                           LabeledEdit14, LabeledEdit15, LabeledEdit16}) {
        e->clear();
    }
    UpDown3->setValue(std::min<int>(Saldek.taxproc, TaxMax));
    doSummera();
}

void TSaldekLonDlg::selectMonthBox() {
    ComboBox1->setCurrentIndex(Clamp(Saldek.Month, 1, 12) - 1);
}

void TSaldekLonDlg::rememberSavedState() {
    // The window's texts are what a save would store, so the state to
    // compare with later is the record after one transfer from the window.
    GetData();
    *savedState_ = Saldek;
    *savedSettings_ = *settings_;
}

bool TSaldekLonDlg::HasUnsavedChanges() {
    GetData();
    if (*settings_ != *savedSettings_) return true;
    // Moving to another month is no change of the person's data.
    return !SameData(Saldek, *savedState_);
}

bool TSaldekLonDlg::saveRecord(const QString& failureTail) {
    FileResult saved = store_->Save(Saldek, *settings_);
    if (saved.status == FileResult::HeldElsewhere || saved.status == FileResult::ChangedOnDisk) {
        // A question follows: a spin held down stops repeating first.
        for (SpinEdit* spin : {UpDown1, UpDown2, UpDown3}) spin->stopAutoRepeat();
    }
    if (saved.status == FileResult::HeldElsewhere) {
        // The holder may have gone since; otherwise the user may take over.
        SlotHolder holder;
        if (!store_->TakeLock(false, &holder) && !holder.problem.empty()) {
            // The lock cannot be made at all (a read-only folder, a full
            // disk): there is no other window to take the person from.
            showReadOnlyState();
            warn(QStringLiteral("Uppgifterna kunde inte sparas i filen\n%1\n\n"
                                "Personen i plats %2 kunde inte låsas: %3.\n\n"
                                "Den visas skrivskyddad tills låset kan göras; inget annat "
                                "fönster har den.")
                     .arg(ShownPath(store_->DataFilePath()))
                     .arg(shownSlot_)
                     .arg(Local(holder.problem)) +
                 failureTail);
            return false;
        }
        if (!store_->HoldsLock()) {
            const QString text = QStringLiteral(
                                     "Personen i plats %1 är öppen i ett annat fönster hos %2.\n\n"
                                     "Vill du ta över personen? Det andra fönstret kan då inte "
                                     "längre spara den.")
                                     .arg(shownSlot_)
                                     .arg(HolderText(holder));
            if (!questions().AskTakeOver(text)) return false;
            store_->TakeLock(true);
        }
        showReadOnlyState();
        saved = store_->Save(Saldek, *settings_);
    }
    if (saved.status == FileResult::ChangedOnDisk) {
        QStringList paths;
        for (const std::string& path : saved.paths) paths << ShownPath(path);
        const ChangedChoice choice = questions().AskChangedOnDisk(QString::fromUtf8(kChangedOnDisk),
                                                                  paths.join(QLatin1Char('\n')));
        if (choice == ChangedChoice::Cancel) return false;
        if (choice == ChangedChoice::LoadOther) {
            // The window's unsaved changes are kept as a copy before the
            // other version replaces them on screen.
            std::vector<std::string> copies;
            const FileResult kept = store_->KeepUnsaved(Saldek, *settings_, &copies);
            if (!kept.ok()) {
                warn(QStringLiteral("De osparade ändringarna kunde inte sparas undan:\n%1\n\n"
                                    "Den andra versionen läses därför inte in; ändringarna "
                                    "finns kvar i fönstret.")
                         .arg(Local(kept.reason)));
                return false;
            }
            const QString notice = loadSlot(shownSlot_);
            showLoaded();
            QStringList shown;
            for (const std::string& copy : copies) shown << ShownPath(copy);
            QString text = QStringLiteral("Den andra versionen är inläst.");
            if (!shown.isEmpty()) {
                text += QStringLiteral(
                            "\n\nFönstrets ändringar som inte var sparade finns kvar som "
                            "kopia i samma format som filen de hör till:\n%1")
                            .arg(shown.join(QLatin1Char('\n')));
            }
            if (!notice.isEmpty()) text += QStringLiteral("\n\n") + notice;
            warn(text);
            return false;
        }
        saved = store_->Save(Saldek, *settings_, true);
    }
    if (!saved.ok()) {
        const std::string& path =
            saved.paths.empty() ? store_->DataFilePath() : saved.paths.front();
        warn(QStringLiteral("Uppgifterna kunde inte sparas i filen\n%1\n\n%2")
                 .arg(ShownPath(path), Local(saved.reason)) +
             failureTail);
        return false;
    }
    *savedState_ = Saldek;
    *savedSettings_ = *settings_;
    showReadOnlyState();
    showStatus(QStringLiteral("Sparat %1 – person %2")
                   .arg(QTime::currentTime().toString(QStringLiteral("HH:mm")))
                   .arg(shownSlot_));
    emit personSaved();
    return true;
}

void TSaldekLonDlg::showStatus(const QString& text, const QString& toolTip) {
    StatusLine->setText(text);
    StatusLine->setToolTip(toolTip.isEmpty() ? text : toolTip);
}

void TSaldekLonDlg::showExported(const QString& path) {
    showStatus(QStringLiteral("Exporterat till %1 %2")
                   .arg(QFileInfo(path).fileName(),
                        QTime::currentTime().toString(QStringLiteral("HH:mm"))),
               QDir::toNativeSeparators(path));
}

void TSaldekLonDlg::showReadOnlyState() {
    if (!store_) return;
    const bool readOnly = store_->ReadOnly();
    QString title = QString::fromUtf8(MakerCaption.data(), static_cast<int>(MakerCaption.size()));
    if (readOnly) {
        title += QStringLiteral(" \u2013 skrivskyddad (plats %1)").arg(shownSlot_);
    }
    if (windowTitle() != title) setWindowTitle(title);
    if (!readOnly && !saveLook_) saveLook_ = {BitBtn1->icon(), BitBtn1->toolTip()};
    const auto [icon, tip] = saveLook_.value_or(SaveLook{});
    // The button says the state itself: its picture gives way to the word.
    BitBtn1->setText(readOnly ? QStringLiteral("skrivskyddad") : QStringLiteral("spara"));
    BitBtn1->setIcon(readOnly ? QIcon() : icon);
    const QString why =
        store_->LockProblem().empty()
            ? QStringLiteral("ett annat fönster har den")
            : QStringLiteral("den kunde inte låsas: %1").arg(Local(store_->LockProblem()));
    BitBtn1->setToolTip(readOnly ? QStringLiteral("Personen är skrivskyddad här, %1. Att spara "
                                                  "försöker låsa den igen.")
                                       .arg(why)
                                 : tip);
    BitBtn1->setAccessibleName(readOnly ? QStringLiteral("Spara (skrivskyddad)")
                                        : QStringLiteral("Spara"));
}

void TSaldekLonDlg::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Another copy may have taken the person over meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) showReadOnlyState();
}

QString TSaldekLonDlg::loadSlot(int slot) {
    if (!store_ || store_->Slot() != slot) {
        store_.reset();
        store_ = std::make_unique<PersonStore>(dataFolder_, slot);
    }
    return showOpened(slot, store_->Open(Saldek));
}

QString TSaldekLonDlg::showOpened(int slot, const SlotOpening& opening) {
    const FileResult& loaded = opening.loaded;
    const SlotHolder& holder = opening.holder;
    const bool held = opening.held;
    if (loaded.status == FileResult::NewPerson) OpenOnToday(Saldek);
    // Steps of the person shown before cannot be undone on this one.
    if (history_) history_->clear();
    shownSlot_ = slot;
    QStringList notes;
    const QString dataFile = ShownPath(store_->DataFilePath());
    // A save cut off by a crash, finished or taken back just now.
    if (!loaded.note.empty()) notes << Local(loaded.note);
    if (!loaded.ok()) {
        const QString failed = loaded.paths.empty() ? dataFile : ShownPath(loaded.paths.front());
        if (failed == dataFile) {
            notes << QStringLiteral(
                         "Datafilen\n%1\nkunde inte läsas: %2\n\n"
                         "Personen visas med standardvärden, och filen skrivs inte över.")
                         .arg(failed, Local(loaded.reason));
        } else {
            notes << QStringLiteral(
                         "Datafilen\n%1\nkunde inte läsas: %2\n\n"
                         "Åren i den visas tomma, och personen sparas inte förrän "
                         "filen kan läsas.")
                         .arg(failed, Local(loaded.reason));
        }
    }
    for (const FileDamage& damaged : loaded.damaged) {
        notes << QStringLiteral(
                     "Datafilen\n%1\når skadad: %2.\n\n"
                     "Den visas så långt det går. Innan den skrivs över första gången "
                     "sparas originalet oförändrat bredvid den, som en kopia med "
                     "\u201dskadad\u201d och tiden i namnet.")
                     .arg(ShownPath(damaged.path), Local(damaged.what));
    }
    if (const QString settings = loadSettings(); !settings.isEmpty()) notes << settings;
    if (!held && !holder.problem.empty()) {
        notes << QStringLiteral(
                     "Personen i plats %1 kunde inte låsas: %2.\n\n"
                     "Här visas den skrivskyddad.")
                     .arg(slot)
                     .arg(QFile::decodeName(QByteArray::fromStdString(holder.problem)));
    } else if (!held) {
        notes << QStringLiteral(
                     "Personen i plats %1 är öppen i ett annat fönster hos %2.\n\n"
                     "Här visas den skrivskyddad: inget sparas i filen\n%3\n"
                     "så länge det andra fönstret har den.")
                     .arg(slot)
                     .arg(HolderText(holder), dataFile);
    }
    showReadOnlyState();
    return notes.join(QStringLiteral("\n\n"));
}

void TSaldekLonDlg::showLoaded() {
    UpDown1->setValue(Clamp(Saldek.Year, SupportedYearFirst, SupportedYearLast));
    selectMonthBox();
    showRecord();
    rememberSavedState();
    updateNetPayCaption();
}

void TSaldekLonDlg::warn(const QString& text) {
    for (SpinEdit* spin : {UpDown1, UpDown2, UpDown3}) spin->stopAutoRepeat();
    if (showWarning) showWarning(text);
}

void TSaldekLonDlg::updateNetPayCaption() {
    LabeledEdit13->setCaption(QStringLiteral("månadslön %1% skatt").arg(UpDown3->value()));
}

bool TSaldekLonDlg::UpDown1ChangingEx(int NewValue) {
    if (NewValue < UpDown1->minimum() || NewValue > UpDown1->maximum()) return false;
    GetData();
    Saldek.Year = static_cast<std::uint32_t>(NewValue);
    // A damaged record's month is taken from the month box, so the chosen
    // year brings the days back.
    if (Saldek.Month < 1 || Saldek.Month > 12) Saldek.Month = ComboBox1->currentIndex() + 1;
    SetData();
    return true;
}

void TSaldekLonDlg::ComboBox1Change() {
    if (ComboBox1->currentIndex() < 0) return;
    GetData();
    Saldek.Month = static_cast<std::uint32_t>(ComboBox1->currentIndex() + 1);
    if (Saldek.Year < SupportedYearFirst || Saldek.Year > SupportedYearLast) {
        Saldek.Year = static_cast<std::uint32_t>(UpDown1->value());
    }
    SetData();
}

bool TSaldekLonDlg::UpDown2ChangingEx(int NewValue) {
    if (NewValue < UpDown2->minimum() || NewValue > UpDown2->maximum()) return false;
    GetData();
    // A slot whose file could not be read is never saved over, nor one shown
    // read-only while nothing was changed in it; any other save must succeed
    // before the person changes, or typed data is lost.
    const bool readOnlyUnchanged = store_->ReadOnly() && !HasUnsavedChanges();
    if (!store_->SaveBlocked() && !readOnlyUnchanged &&
        !saveRecord(QStringLiteral("\n\nPersonen byts inte, så att inget går förlorat."))) {
        return false;
    }
    const QString notice = loadSlot(NewValue);
    if (openOn_) {
        Saldek.Year = static_cast<std::uint32_t>(openOn_->first);
        Saldek.Month = static_cast<std::uint32_t>(openOn_->second);
    }
    showLoaded();
    if (!notice.isEmpty()) warn(notice);
    return true;
}

void TSaldekLonDlg::ShowPersonOn(int slot, int year, int month) {
    if (slot == shownSlot_) return;
    openOn_ = std::pair(year, month);
    const auto done = qScopeGuard([this] { openOn_.reset(); });
    UpDown2->setPosition(slot);
}

bool TSaldekLonDlg::UpDown3ChangingEx(int NewValue) {
    if (NewValue < UpDown3->minimum() || NewValue > UpDown3->maximum()) return false;
    Saldek.taxproc = static_cast<std::uint8_t>(NewValue);
    updateNetPayCaption();
    return true;
}

void TSaldekLonDlg::CheckBox1Click() {
    doSummera();
}

void TSaldekLonDlg::BitBtn1Click() {
    if (GetData()) saveRecord();
}

void TSaldekLonDlg::BitBtn2Click() {
    close();
}

void TSaldekLonDlg::BitBtn3Click() {
    GetData();
    doSummera();
    // A rate that cannot be paid is said by name; its amount and the net
    // pay stay empty rather than summed with the rate it had before.
    for (LabeledEdit* rate : rateEdits()) {
        const QString problem = RateProblem(rate->text());
        if (!problem.isEmpty()) {
            warn(QStringLiteral("Fältet \"%1\" är inget giltigt belopp: \"%2\".\n%3\n\n"
                                "Rätta det och summera igen.")
                     .arg(rate->EditLabel()->text(), rate->text(), problem));
            rate->setFocus();
            return;
        }
    }
}

std::array<LabeledEdit*, 5> TSaldekLonDlg::rateEdits() const {
    return {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit18};
}

QPrinter& TSaldekLonDlg::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void TSaldekLonDlg::BitBtn4Click() {
    QPrinter& printer = Printer();
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!confirmPrinter || !confirmPrinter(printer)) return;
    // The printout shows what the window shows.
    GetData();
    QString error;
    if (!PrintReport(Saldek, ReadClockDate(), printer, &error, &store_->Folder(), *shownRules_)) {
        warn(QStringLiteral("Tidrapporten kunde inte skrivas ut.\n\n%1").arg(error));
    }
}

void TSaldekLonDlg::BitBtn5Click() {
    // The file name carries the name the window shows, so transfer first.
    GetData();
    const QString path =
        choosePdfFile ? choosePdfFile(PdfFolder().filePath(DefaultPdfFileName(Saldek))) : QString();
    if (path.isEmpty()) return;
    QString error;
    if (!WriteReportPdf(Saldek, ReadClockDate(), path, &error, &store_->Folder(), *shownRules_)) {
        warn(QStringLiteral("Pdf-filen kunde inte skrivas.\n\n%1").arg(error));
        return;
    }
    showExported(path);
}

void TSaldekLonDlg::doSummera() {
    // This runs at every keystroke in a day: each box is written only when
    // its figure changed (LabeledEdit::showFigure).
    const std::optional<MonthSummary> summary =
        SummarizeMonth(Saldek, Saldek.Year, Saldek.Month, shownTerms(),
                       shownRules_ ? *shownRules_ : BuiltInRules(), *splitMemo_, DayNotes::Left);
    if (!summary) {
        // No month on screen: no sums either.
        for (LabeledEdit* field :
             {LabeledEdit5, LabeledEdit6, LabeledEdit7, LabeledEdit8, LabeledEdit17, LabeledEdit9,
              LabeledEdit10, LabeledEdit11, LabeledEdit12, LabeledEdit19, LabeledEdit13}) {
            field->showFigure(std::nullopt, AmountText);
        }
        emit shownSumsChanged();
        return;
    }
    const MonthSummary& m = *summary;
    LabeledEdit5->showFigure(m.hours.net, HoursText);
    // A rate in kronor to the nearest öre; a box the user is typing into
    // keeps the typed text until it is taken.
    const auto showRate = [](CategoryFields& row, std::optional<MicroKronor> perHour) {
        const std::optional<std::int64_t> ore =
            perHour ? std::optional<std::int64_t>((*perHour + 5000) / 10000) : std::nullopt;
        row.rateShown = ore;
        if (!row.rate->isModified()) row.rate->showFigure(ore, AmountText);
    };
    // Each category in its row of boxes; where the window shows no rows
    // (the rules that keep the record's own fields), in the fixed boxes of
    // its field, whose rates are the person's typed fields.
    LabeledEdit* const fieldHours[CategoryCount] = {LabeledEdit6, LabeledEdit7, LabeledEdit8,
                                                    LabeledEdit17};
    LabeledEdit* const fieldAmounts[CategoryCount] = {LabeledEdit10, LabeledEdit11, LabeledEdit12,
                                                      LabeledEdit19};
    for (std::size_t i = 0; i < m.categories.size(); ++i) {
        const SummaryCategory& c = m.categories[i];
        if (i < categoryRows_.size()) {
            showRate(categoryRows_[i], c.perHour);
            categoryRows_[i].hours->showFigure(c.seconds, HoursText);
            categoryRows_[i].amount->showFigure(c.ore, AmountText);
        } else if (categoryRows_.empty() && c.field) {
            const auto at = static_cast<std::size_t>(
                std::find(Categories.begin(), Categories.end(), *c.field) - Categories.begin());
            fieldHours[at]->showFigure(c.seconds, HoursText);
            fieldAmounts[at]->showFigure(c.ore, AmountText);
        }
    }
    for (std::size_t k = 0; k < overtimeRows_.size() && k < OvertimeCount; ++k) {
        const SummaryOvertime& o = m.overtimePay[k];
        showRate(overtimeRows_[k], o.paid ? o.perHour : std::nullopt);
        overtimeRows_[k].hours->showFigure(m.hours.overtime[k], HoursText);
        overtimeRows_[k].amount->showFigure(o.ore, AmountText);
    }
    LabeledEdit9->showFigure(m.wage, AmountText);
    LabeledEdit13->showFigure(m.net, AmountText);
    emit shownSumsChanged();
}

PayTerms TSaldekLonDlg::shownTerms() const {
    // The rates as the boxes show them; one that is no number pays nothing.
    const auto rate = [this](std::size_t i) {
        return shownRate(i).value_or(std::numeric_limits<double>::quiet_NaN());
    };
    PayTerms terms;
    terms.timlon = rate(0);
    for (std::size_t i = 0; i < CategoryCount; ++i) terms.supplementRates[i] = rate(i + 1);
    terms.holidayPay = CheckBox1->isChecked();
    terms.taxPercent = UpDown3->value();
    return terms;
}

void TSaldekLonDlg::showOverview() {
    if (!overview_) overview_ = new OverviewDialog(*this);
    overview_->show();
    overview_->raise();
    overview_->activateWindow();
}

void TSaldekLonDlg::closeEvent(QCloseEvent* event) {
    if (!HasUnsavedChanges()) {
        event->accept();
        return;
    }
    switch (questions().AskSaveChanges()) {
        case SaveChoice::Save:
            if (saveRecord()) {
                event->accept();
            } else {
                event->ignore();
            }
            break;
        case SaveChoice::Discard:
            event->accept();
            break;
        case SaveChoice::Cancel:
            event->ignore();
            break;
    }
}
