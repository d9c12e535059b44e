// Any cell texts through the main window: the grid's model takes them as the
// editor hands them over, mixed with the window-to-record transfer
// (GetData), SetData, rate and identity texts, and changes of year and
// month, some of them to a month out of range. The window is real but never
// shown, on the offscreen platform and a data folder of its own.
//
// After every step the record must hold what the texts denote: a time or
// amount the value its text reads as, or its old value when the text reads
// negative or is no time; an end earlier than the start the next morning; a
// note its first 64 characters; a rate the number its text denotes when the
// whole text is one (with a decimal point or comma) and the user changed
// it, else its old value. The transfer leaves the days as they are. Every
// cell shows what the record holds. No error may escape: a number too large
// for 32 bits is refused like a negative text.

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QString>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>

#include "daycolumns.h"
#include "daygrid.h"
#include "daygridmodel.h"
#include "daysplit.h"
#include "esmall.h"
#include "etider.h"
#include "labelededit.h"
#include "person.h"
#include "saldeklon.h"
#include "spinedit.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return size_ == 0; }
    std::uint8_t byte() {
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }
    std::string bytes(std::size_t n) {
        n = n < size_ ? n : size_;
        std::string s(reinterpret_cast<const char*>(data_), n);
        data_ += n;
        size_ -= n;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

int g_argc = 1;
char g_arg0[] = "fuzz_cells";
char* g_argv[] = {g_arg0, nullptr};
QApplication* g_app = nullptr;
TSaldekLonDlg* g_window = nullptr;

// Closing never waits for an answer.
class DiscardChanges : public PersonQuestions {
public:
    SaveChoice AskSaveChanges() override { return SaveChoice::Discard; }
    bool AskTakeOver(const QString&) override { return false; }
    ChangedChoice AskChangedOnDisk(const QString&, const QString&) override {
        return ChangedChoice::Cancel;
    }
};

TSaldekLonDlg& W() {
    return *g_window;
}
DayGrid& Grid() {
    return *g_window->StringGrid1;
}
DayGridModel& Model() {
    return *g_window->StringGrid1->dayModel();
}
// What the window last wrote into each rate box.
std::array<QString, 5> g_rateShown;

constexpr int Editable[] = {DayColumn::Start,
                            DayColumn::End,
                            DayColumn::Break,
                            DayColumn::OvertimeSimple,
                            DayColumn::OvertimeQualified,
                            DayColumn::Note};

// What a time or amount text reads as, or nothing when it is refused.
std::optional<std::int32_t> Reads(int col, const QString& text) {
    const std::string utf8 = text.toStdString();
    return IsClockColumn(col) ? ReadClockText(utf8) : ReadHoursText(utf8);
}

constexpr std::uint32_t OneDay = 86400;

// A text as the cell editor of the column hands it over: for a masked
// column five positions of digits, blanks and signs around the fixed
// character; for the note any text at all.
QString CellText(Input& in, int col, bool free) {
    const std::size_t length = in.byte() % 72;
    if (free || col == DayColumn::Note) return QString::fromUtf8(in.bytes(length));
    static constexpr char alphabet[] = "0123456789 +-0123";
    QString text;
    for (int i = 0; i < 5; ++i) {
        if (i == 2) {
            text += IsClockColumn(col) ? QLatin1Char(':') : QLatin1Char('.');
        } else {
            text += QLatin1Char(alphabet[in.byte() % (sizeof alphabet - 1)]);
        }
    }
    return text;
}

// The number a rate text denotes when the whole text is one: blanks, a
// sign, digits with a point, an exponent; a lone point is 0. Read in the C
// locale, whatever the process's locale says about decimal points.
std::optional<double> RateOf(const std::string& text, bool& outOfRange) {
    static const std::regex number(R"(^ *[+-]?([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][+-]?[0-9]+)?$)");
    static const std::regex lonePoint(R"(^ *[+-]?[.,]$)");
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    outOfRange = false;
    if (std::regex_match(text, lonePoint)) return 0.0;
    if (!std::regex_match(text, number)) return std::nullopt;
    std::string pointed = text;
    for (char& ch : pointed) {
        if (ch == ',') ch = '.';
    }
    errno = 0;
    const double value = strtod_l(pointed.c_str(), nullptr, c);
    outOfRange = errno == ERANGE;
    return value;
}

TsaldeklonRec& Day(int row) {
    return DayRec(Saldek, Saldek.Year, Saldek.Month, static_cast<std::uint32_t>(row));
}

QString Shown(int col, const TsaldeklonRec& day) {
    const std::uint32_t v = day.*DayColumnField(col);
    const std::int32_t s = v > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(v);
    return QString::fromStdString(IsClockColumn(col) ? EClockStr(s) : EHoursStr(v));
}

// The record as it stood after the last step that was checked. A step
// touches at most the header and the month on screen, so only those are
// copied back after it; the whole record is compared only where a step must
// have left everything alone.
TPerson g_mirror;

void Sync(bool whole = false) {
    if (whole) {
        g_mirror = Saldek;
        return;
    }
    std::memcpy(static_cast<void*>(&g_mirror), &Saldek, offsetof(TSaldek, tt));
    if (!HasValidMonth(Saldek)) return;
    for (std::uint32_t d = 1; d <= 31; ++d) {
        DayRec(g_mirror, Saldek.Year, Saldek.Month, d) =
            DayRec(Saldek, Saldek.Year, Saldek.Month, d);
    }
}

// Whether the person is exactly as the mirror: every byte of the record,
// and the days of every later year.
bool Unchanged(const TPerson& before) {
    return std::memcmp(static_cast<const TSaldek*>(&before), static_cast<const TSaldek*>(&Saldek),
                       sizeof(TSaldek)) == 0 &&
           SameData(before, Saldek);
}

// The store path: the editor's text handed to the grid's model. Only the
// typed columns of the month's days take a text.
void CheckedStore(int col, int row, const QString& text) {
    const bool valid = HasValidMonth(Saldek);
    const bool dayRow = valid && row >= 1 &&
                        row <= GetDaysOfMonth(static_cast<std::uint16_t>(Saldek.Year),
                                              static_cast<std::uint16_t>(Saldek.Month));
    const bool editable = col == DayColumn::Note || (DayColumnField(col) && !IsComputedColumn(col));

    Model().setData(Model().index(row, col), text, Qt::EditRole);
    const TPerson* before = &g_mirror;

    if (!valid || !dayRow || !editable) {
        // Nothing to store: the record stays as it was.
        Check(Unchanged(*before));
        return;
    }
    TsaldeklonRec& day = Day(row);
    const TsaldeklonRec& old = DayRec(*before, Saldek.Year, Saldek.Month, row);
    Check(std::memcmp(static_cast<const TSaldek*>(before), static_cast<const TSaldek*>(&Saldek),
                      offsetof(TSaldek, tt)) == 0);

    if (col == DayColumn::Note) {
        TsaldeklonRec want = old;
        SetShortText(want.info, text.toStdString());
        Check(std::memcmp(&want, &day, sizeof day) == 0);
        return;
    }
    const std::optional<std::int32_t> value = Reads(col, text);
    if (!value || *value < 0) {
        // Refused: the day keeps every value, and the cell shows the stored one.
        Check(std::memcmp(&old, &day, sizeof day) == 0);
        Check(Grid().Cells(col, row) == Shown(col, day));
        return;
    }
    auto stored = static_cast<std::uint32_t>(*value);
    TsaldeklonRec want = old;
    if (col == DayColumn::End && stored != 0 && stored < OneDay && stored < old.TimeFrom) {
        stored += OneDay;  // the next morning
    }
    if (col == DayColumn::Start && old.TimeTo != 0 && old.TimeTo < OneDay && stored > old.TimeTo) {
        want.TimeTo = old.TimeTo + OneDay;
        Check(Grid().Cells(DayColumn::End, row) == Shown(DayColumn::End, want));
    }
    Check(day.*DayColumnField(col) == stored);
    want.*DayColumnField(col) = stored;
    if (IsClockColumn(col) && row <= GetDaysOfMonth(static_cast<std::uint16_t>(Saldek.Year),
                                                    static_cast<std::uint16_t>(Saldek.Month))) {
        const SplitResult split =
            SplitDay(static_cast<int>(Saldek.Year), static_cast<int>(Saldek.Month), row, want);
        const std::int64_t net = NetSeconds(want);
        Check(Grid().Cells(DayColumn::Net, row) ==
              (net > 0 ? QString::fromStdString(EHoursStr(net)) : QStringLiteral("0.00")));
        Check(split.net == NetTime(want));
        for (int i = 0; i < split.count; ++i) {
            const Category c = split.assigned[static_cast<std::size_t>(i)];
            const int column = c == Category::Obvard       ? DayColumn::Evening
                               : c == Category::Obvardnatt ? DayColumn::Night
                               : c == Category::Obhelg     ? DayColumn::Weekend
                                                           : DayColumn::MajorHoliday;
            Check(Grid().Cells(column, row) == Shown(column, want));
        }
    }
    Check(std::memcmp(&want, &day, sizeof day) == 0);
}

void StoreCell(int col, int row, const QString& text) {
    CheckedStore(col, row, text);
    Sync();
}

LabeledEdit* RateEdit(int i) {
    LabeledEdit* edits[] = {W().LabeledEdit1, W().LabeledEdit2, W().LabeledEdit3, W().LabeledEdit4,
                            W().LabeledEdit18};
    return edits[i % 5];
}
double& Rate(TSaldek& s, int i) {
    double* rates[] = {&s.timlon, &s.obvardlon, &s.obnattlon, &s.obhelglon, &s.obstorhelglon};
    return *rates[i % 5];
}

// The transfer: the rates the user changed, the identity texts and the tax
// percent go into the record; the days are there already.
void CheckedTransfer() {
    const bool valid = HasValidMonth(Saldek);
    TPerson* before = &g_mirror;
    Check(W().GetData());
    if (!valid) {
        Check(Unchanged(*before));
        return;
    }
    Check(std::memcmp(&before->tt, &Saldek.tt, sizeof Saldek.tt) == 0);
    for (int i = 0; i < 5; ++i) {
        bool outOfRange = false;
        const QString text = RateEdit(i)->text();
        const std::optional<double> rate = RateOf(text.toStdString(), outOfRange);
        const double now = Rate(Saldek, i), old = Rate(*before, i);
        if (text == g_rateShown[static_cast<std::size_t>(i)] || !rate) {
            Check(std::memcmp(&now, &old, sizeof now) == 0);
        } else if (outOfRange) {
            // Beyond the range of a double: kept, or taken as the nearest.
            Check(std::memcmp(&now, &old, sizeof now) == 0 || now == *rate);
        } else {
            Check(now == *rate);
        }
    }
    TSaldek* texts = before;
    SetShortText(texts->personnummer, W().LabeledEdit14->text().toStdString());
    SetShortText(texts->personnamn, W().LabeledEdit15->text().toStdString());
    SetShortText(texts->personarea, W().LabeledEdit16->text().toStdString());
    Check(std::memcmp(&texts->personnamn, &Saldek.personnamn, 3 * sizeof Saldek.personnamn) == 0);
    Check(Saldek.taxproc == W().UpDown3->value());
}

void Transfer() {
    CheckedTransfer();
    Sync();
}

// What the window wrote into its rate boxes when it last showed the record.
void RememberRates() {
    for (int i = 0; i < 5; ++i) g_rateShown[static_cast<std::size_t>(i)] = RateEdit(i)->text();
}

// Record to window: every day cell of the month shows its stored value.
void Show() {
    W().SetData();
    if (HasValidMonth(Saldek)) RememberRates();
    Check(std::memcmp(static_cast<const TSaldek*>(&g_mirror), static_cast<const TSaldek*>(&Saldek),
                      offsetof(TSaldek, tt)) == 0);
    if (!HasValidMonth(Saldek)) return;
    for (int d = 1; d <= DayRows; ++d) {
        for (int c : Editable) {
            if (c == DayColumn::Note) {
                Check(Grid().Cells(c, d) == QString::fromStdString(ShortText(Day(d).info)));
            } else {
                Check(Grid().Cells(c, d) == Shown(c, Day(d)));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/saldeklon-fuzz-cells-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    // The data folder goes when the fuzzer ends, found or not.
    static std::string made = folder;
    std::atexit([] { std::filesystem::remove_all(made); });
    setenv("XDG_DATA_HOME", folder, 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    g_app = new QApplication(g_argc, g_argv);
    g_window = new TSaldekLonDlg();
    g_window->showWarning = [](const QString&) {};
    static DiscardChanges discard;
    g_window->setQuestions(&discard);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input starts on the same new person in January 2018.
    SetDefaults(Saldek, 0);
    Saldek.Month = 1;
    W().ComboBox1->setCurrentIndex(0);
    W().UpDown1->setValue(2018);
    Sync(true);
    Show();

    // A few hundred steps are enough to reach any state; longer inputs
    // only slow the search down.
    Input in(data, size);
    for (int steps = 0; steps < 256 && !in.empty(); ++steps) {
        const std::uint8_t op = in.byte();
        switch (op % 16) {
            default: {  // a cell typed into, as the editor hands it over
                const int col = Editable[in.byte() % std::size(Editable)];
                const int row = 1 + in.byte() % DayRows;
                StoreCell(col, row, CellText(in, col, false));
                break;
            }
            case 8: {  // any text in any cell, rows and columns out of range too
                const int col = static_cast<int>(in.byte() % 14) - 1;
                const int row = static_cast<int>(in.byte() % 34) - 1;
                StoreCell(col, row, CellText(in, col, true));
                break;
            }
            case 9:
                Transfer();
                break;
            case 10:
                Show();
                break;
            case 11: {  // a rate or identity text typed into its box
                const std::uint8_t which = in.byte() % 8;
                const QString text = QString::fromUtf8(in.bytes(in.byte() % 100));
                LabeledEdit* edits[] = {W().LabeledEdit14, W().LabeledEdit15, W().LabeledEdit16};
                (which < 5 ? RateEdit(which) : edits[which - 5])->setText(text);
                break;
            }
            case 12: {  // a month chosen in the month box
                Transfer();
                W().ComboBox1->setCurrentIndex(in.byte() % 12);
                W().ComboBox1Change();
                Check(HasValidMonth(Saldek));
                RememberRates();
                Sync(true);
                break;
            }
            case 13: {  // the year spin asked to move, perhaps beyond its bounds
                const std::uint8_t b = in.byte();
                // Around the data file's last year, or around the last one.
                const int year = b & 1 ? 2016 + (b >> 1) % 32 : 2085 + (b >> 1) % 17;
                Transfer();
                const bool allowed = W().UpDown1ChangingEx(year);
                Check(allowed ==
                      (year >= int(SupportedYearFirst) && year <= int(SupportedYearLast)));
                if (allowed) {
                    Check(Saldek.Year == static_cast<std::uint32_t>(year));
                    RememberRates();
                }
                Sync(true);
                break;
            }
            case 14: {  // a damaged month or year in the record
                const std::uint8_t b = in.byte();
                if (b & 1) {
                    Saldek.Month = b & 2 ? 0u : 13u + (b >> 2);
                } else {
                    Saldek.Year = b & 2 ? 2017u : 2031u + (b >> 2);
                }
                Sync();
                break;
            }
            case 15: {  // the tax percent typed into its box
                W().UpDown3->setValue(in.byte() % 100);
                break;
            }
        }
    }
    Transfer();
    // The grid posts its editor's reopening to the event loop; without one
    // running, each input's posts must be delivered here or they pile up.
    QCoreApplication::processEvents();
    return 0;
}
