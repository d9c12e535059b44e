// A seeded random walk of user actions on the real window, against a small
// reference model of the ten persons' data.
//
// The model keeps, per person slot, what its data file must hold (or that
// there is none), and for the person on screen the record in memory and the
// texts the window holds: the rate and identity boxes, the tax percent, the
// year and person boxes, and the open cell editor. It follows each action as
// the window's rules say: a typed text is read as clock time or decimal
// hours against the day as its edit began, a negative one or one that is no
// time leaves that day, an end earlier than the start is the next morning, a
// start, end or break works the day out again, a cell left without typing
// stores nothing, Escape gives the day back as it was when the edit began, a
// number typed into a spin's box and confirmed moves the spin as a step,
// digits typed into the month box choose that month; every navigation takes
// the boxes into the record (a rate only when its text was changed),
// changes, and shows the record again; a person switch saves first.
// Undo and redo follow a stack of whole cell edits and box edits (a box edit
// ends when the box is left or Return is pressed in it); a person switch
// empties the stack, a save does not.
// The model reads texts with the time routines and works days out with the
// day split, which have tests of their own; what is under test here is the
// window: which text reaches which field, when, and what reaches the disk.
//
// After every action the record in memory must equal the model's byte for
// byte, and at every save, person switch, close and at the end each data
// file must equal the model's, or be absent where the model has none.
//
// The walk prints its seed; SALDEKLON_SEED (or SALDEKLON_WALK_SEED) replays
// it, and SALDEKLON_WALK_STEPS sets its length.

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QUndoStack>
#include <array>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <sstream>

#include "daysplit.h"
#include "edithistory.h"
#include "esmall.h"
#include "etider.h"
#include "monthsummary.h"
#include "textlimits.h"
#include "windowfixture.h"

namespace {

using Choice = PersonQuestions::SaveChoice;

constexpr int Slots = 10;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The number a rate text denotes when the whole text is one: blanks, a
// sign, digits with a point or comma, an exponent; a lone point is 0.
std::optional<double> RateOf(const QString& qtext) {
    static const std::regex number(R"(^ *[+-]?([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][+-]?[0-9]+)?$)");
    static const std::regex lonePoint(R"(^ *[+-]?[.,]$)");
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string text = qtext.toStdString();
    std::string pointed = text;
    for (char& ch : pointed) {
        if (ch == ',') ch = '.';
    }
    if (std::regex_match(text, lonePoint)) return 0.0;
    if (!std::regex_match(text, number)) return std::nullopt;
    errno = 0;
    const double value = strtod_l(pointed.c_str(), nullptr, c);
    if (errno == ERANGE) return std::nullopt;
    return value;
}

struct Model {
    std::array<std::unique_ptr<TSaldek>, Slots> disk;  // null: no file
    std::unique_ptr<TSaldek> rec = std::make_unique<TSaldek>();
    std::unique_ptr<TSaldek> saved = std::make_unique<TSaldek>();
    int slot = 0;

    // The window's texts and positions.
    std::array<QString, 5> rateText;
    std::array<QString, 5> rateShown;  // what the window last wrote into each rate box
    std::array<QString, 3> identText;  // personnummer, namn, område
    int tax = 30, yearBox = 2018, personBox = 0, monthIndex = 8;
    int curCol = DayColumn::Start, curRow = 1;
    bool editorOpen = false;
    int edCol = 0, edRow = 0;
    QString edText;
    bool edTyped = false;    // whether the open editor's text was changed by typing
    TsaldeklonRec edBase{};  // the day when the open edit began
    int refused = 0;         // texts that read negative or are no time
    int nightShifts = 0;     // ends moved into the next morning

    // The undo history: steps [0, done) are done, the rest can be redone.
    struct Step {
        bool isDay;  // a whole cell edit, else an edit of a box
        std::uint32_t year = 0, month = 0;
        int row = 0;
        TsaldeklonRec before{}, after{};
        int box = 0;  // 0-4 the rates, 5-7 the identity texts
        QString textBefore{}, textAfter{};
    };
    std::vector<Step> history;
    std::size_t done = 0;
    // The rate or identity box with the focus, and its text when it got the
    // focus or its edit was last recorded; -1 when no such box has it.
    int focusBox = -1;
    QString focusBoxBefore;

    QString& boxText(int box) { return box < 5 ? rateText[box] : identText[box - 5]; }

    void push(const Step& step) {
        history.resize(done);
        history.push_back(step);
        ++done;
    }
    // The focused box's edit so far becomes a step of its own.
    void takeBoxEdit() {
        if (focusBox < 0 || boxText(focusBox) == focusBoxBefore) return;
        Step step{false};
        step.box = focusBox;
        step.textBefore = focusBoxBefore;
        step.textAfter = boxText(focusBox);
        push(step);
        focusBoxBefore = boxText(focusBox);
    }
    void leaveBox() {
        takeBoxEdit();
        focusBox = -1;
    }
    void enterBox(int box) {
        if (focusBox == box) return;  // a click into the box that has the focus
        leaveBox();
        focusBox = box;
        focusBoxBefore = boxText(box);
    }
    void put(const Step& step, bool after) {
        if (!step.isDay) {
            boxText(step.box) = after ? step.textAfter : step.textBefore;
            return;
        }
        DayRec(*rec, step.year, step.month, static_cast<std::uint32_t>(step.row)) =
            after ? step.after : step.before;
    }
    // Ctrl+Z or a redo key: an open cell edit and a box's edit so far are
    // taken as steps first; an editor that was open opens again.
    void undoOrRedo(bool redo) {
        const bool hadEditor = editorOpen;
        leaveEditor();
        takeBoxEdit();
        if (redo && done < history.size()) {
            put(history[done++], true);
        } else if (!redo && done > 0) {
            put(history[--done], false);
        }
        if (focusBox >= 0) focusBoxBefore = boxText(focusBox);
        if (hadEditor) openEditor(curCol, curRow);
    }
    void forgetHistory() {
        history.clear();
        done = 0;
        if (focusBox >= 0) focusBoxBefore = boxText(focusBox);
    }

    static double& Rate(TSaldek& s, int i) {
        double* rates[] = {&s.timlon, &s.obvardlon, &s.obnattlon, &s.obhelglon, &s.obstorhelglon};
        return *rates[i];
    }
    static ShortString<79>& Ident(TSaldek& s, int i) {
        ShortString<79>* texts[] = {&s.personnummer, &s.personnamn, &s.personarea};
        return *texts[i];
    }

    TsaldeklonRec& day(int d) { return DayRec(*rec, rec->Year, rec->Month, d); }
    int days() const { return GetDaysOfMonth(rec->Year, rec->Month); }

    static QString CellText(const TsaldeklonRec& day, int col) {
        if (col == DayColumn::Note) return Q(ShortText(day.info));
        const std::uint32_t v = day.*DayColumnField(col);
        const auto shown = static_cast<std::int32_t>(std::min<std::uint32_t>(v, INT32_MAX));
        return Q(IsClockColumn(col) ? EClockStr(shown) : EHoursStr(v));
    }

    static std::optional<std::int32_t> Reads(int col, const std::string& text) {
        return IsClockColumn(col) ? ReadClockText(text) : ReadHoursText(text);
    }

    // A text handed over by the open cell editor, read against the day as
    // the edit began: stored into the day, and a start, end or break works
    // the day out again.
    void storeCell(int col, int row, const QString& text) {
        TsaldeklonRec& d = day(row);
        d = edBase;
        if (col == DayColumn::Note) {
            SetShortText(d.info, text.toStdString());
            return;
        }
        const auto read = Reads(col, text.toStdString());
        if (!read) {
            ++refused;
            return;
        }
        auto value = static_cast<std::uint32_t>(*read);
        constexpr std::uint32_t oneDay = 86400;
        if (col == DayColumn::End && value != 0 && value < oneDay && value < d.TimeFrom) {
            value += oneDay;
            ++nightShifts;
        }
        if (col == DayColumn::Start && d.TimeTo != 0 && d.TimeTo < oneDay && value > d.TimeTo) {
            d.TimeTo += oneDay;
            ++nightShifts;
        }
        d.*DayColumnField(col) = value;
        if (!IsClockColumn(col) || row > days()) return;
        SplitDay(static_cast<int>(rec->Year), static_cast<int>(rec->Month), row, d);
    }

    void openEditor(int col, int row) {
        curCol = col;
        curRow = row;
        editorOpen = true;
        edCol = col;
        edRow = row;
        edText = CellText(day(row), col);
        edTyped = false;
        edBase = day(row);
    }
    // The editor leaves its cell: a text typed is handed over once more
    // (which changes nothing, being read against the same day); a text
    // never typed into is not read at all.
    void leaveEditor() {
        if (!editorOpen) return;
        if (edTyped) storeCell(edCol, edRow, edText);
        editorOpen = false;
        if (std::memcmp(&edBase, &day(edRow), sizeof edBase) != 0) {
            Step step{true, rec->Year, rec->Month, edRow, edBase, day(edRow)};
            push(step);
        }
    }

    void setData() {
        for (int i = 0; i < 5; ++i) rateText[i] = rateShown[i] = Q(RightRealStr(Rate(*rec, i), 0));
        for (int i = 0; i < 3; ++i) identText[i] = Q(ShortText(Ident(*rec, i)));
        tax = rec->taxproc;
        curRow = std::min(curRow, days());
    }

    // The days are in the record already; of the rates only those the user
    // changed are read.
    void getData() {
        leaveEditor();
        for (int i = 0; i < 5; ++i) {
            if (rateText[i] == rateShown[i]) continue;
            if (const auto v = RateOf(rateText[i])) Rate(*rec, i) = *v;
        }
        for (int i = 0; i < 3; ++i) SetShortText(Ident(*rec, i), identText[i].toStdString());
        rec->taxproc = static_cast<std::uint8_t>(tax);
    }

    void remember() { std::memcpy(static_cast<void*>(saved.get()), rec.get(), sizeof(TSaldek)); }

    void save() {
        if (!disk[slot]) disk[slot] = std::make_unique<TSaldek>();
        std::memcpy(static_cast<void*>(disk[slot].get()), rec.get(), sizeof(TSaldek));
        remember();
    }

    void load(int n) {
        slot = n;
        if (disk[n]) {
            std::memcpy(static_cast<void*>(rec.get()), disk[n].get(), sizeof(TSaldek));
        } else {
            // A new person opens on today's month (the file's years hold it).
            SetDefaults(*rec, n);
            const QDate today = TSaldekLonDlg::Today();
            rec->Year =
                static_cast<std::uint32_t>(std::clamp<int>(today.year(), TYearMin, TYearMax));
            rec->Month = static_cast<std::uint32_t>(today.month());
        }
    }

    // Whether the person's data differs from what was last loaded or saved;
    // where the window stands (year and month) does not count.
    bool changed() {
        getData();
        constexpr std::size_t place = 8;
        return std::memcmp(reinterpret_cast<const char*>(rec.get()) + place,
                           reinterpret_cast<const char*>(saved.get()) + place,
                           sizeof(TSaldek) - place) != 0;
    }

    // A window opens: slot 0 is loaded and shown, the year spin is set to
    // the record's year (which, when it moves the spin, runs the year
    // handler), and what the window then holds counts as unchanged.
    void openWindow() {
        editorOpen = false;
        focusBox = -1;
        forgetHistory();
        load(0);
        setData();
        if (rec->Year != TYearMin) {
            getData();
            setData();
        }
        yearBox = static_cast<int>(rec->Year);
        monthIndex = static_cast<int>(rec->Month) - 1;
        setData();
        curCol = DayColumn::Start;
        curRow = 1;
        getData();
        remember();
        personBox = 0;
    }
};

// Texts for the masked cells: digits mostly, with blanks, signs, letters
// the mask refuses and backspaces.
QString MaskedKeys(std::mt19937& rng) {
    static const char keys[] = "01234567890123456789012345  -+x.:\b";
    const int n = std::uniform_int_distribution<int>(0, 6)(rng);
    QString s;
    for (int i = 0; i < n; ++i) {
        s += QLatin1Char(keys[std::uniform_int_distribution<int>(0, sizeof keys - 2)(rng)]);
    }
    return s;
}

QString FreeText(std::mt19937& rng, int maxLength) {
    static const QString letters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyz ÅÄÖåäöé€ł0123456789-.,");
    const int n = std::uniform_int_distribution<int>(0, maxLength)(rng);
    QString s;
    for (int i = 0; i < n; ++i) {
        s += letters[std::uniform_int_distribution<int>(0,
                                                        static_cast<int>(letters.size()) - 1)(rng)];
    }
    return s;
}

QString RateKeys(std::mt19937& rng) {
    static const QStringList fixed = {
        QStringLiteral("12.50"), QStringLiteral("12,50"), QStringLiteral(" 12.5"),
        QStringLiteral("12.5 "), QStringLiteral(""),      QStringLiteral("."),
        QStringLiteral("-."),    QStringLiteral("1e2"),   QStringLiteral("2.5E-1"),
        QStringLiteral("0.125"), QStringLiteral("inf"),   QStringLiteral("nan"),
        QStringLiteral("-3.75"), QStringLiteral("+7"),    QStringLiteral("1 000"),
        QStringLiteral("150"),   QStringLiteral("1e"),    QStringLiteral("kr"),
    };
    if (std::uniform_int_distribution<int>(0, 1)(rng)) {
        return fixed[std::uniform_int_distribution<int>(0,
                                                        static_cast<int>(fixed.size()) - 1)(rng)];
    }
    static const char chars[] = " 0123456789012345.,+-eE";
    const int n = std::uniform_int_distribution<int>(0, 7)(rng);
    QString s;
    for (int i = 0; i < n; ++i) {
        s += QLatin1Char(chars[std::uniform_int_distribution<int>(0, sizeof chars - 2)(rng)]);
    }
    return s;
}

// The offscreen platform says, each time the month list opens, that it
// cannot raise a window or grab the keyboard; the walk opens it often.
QtMessageHandler g_previousHandler = nullptr;
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (g_previousHandler) g_previousHandler(type, context, text);
}

}  // namespace

class ModelWalkTest : public WindowTest {
public:
    std::mt19937 rng;
    Model model;
    std::deque<std::string> recent;  // the last actions, for a failure report
    int step = 0;
    unsigned seed = 0;
    std::map<std::string, int> counts;  // what the walk did, for its report

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

    // The rate boxes (timlön first), then the identity boxes.
    std::array<LabeledEdit*, 8> boxes() const {
        return {window->LabeledEdit1,  window->LabeledEdit2,  window->LabeledEdit3,
                window->LabeledEdit4,  window->LabeledEdit18, window->LabeledEdit14,
                window->LabeledEdit15, window->LabeledEdit16};
    }

    // The focus is about to leave the grid's editor or the box it is in.
    void focusMoves() {
        model.leaveBox();
        model.leaveEditor();
    }

    void note(const std::string& what) {
        // Counted by the words that name the action ("month typed", "undo
        // Ctrl+Z"), without its numbers and texts.
        std::istringstream words(what);
        std::string kind, word;
        words >> kind;
        const auto isWord = [](const std::string& w) {
            return std::all_of(w.begin(), w.end(), [](unsigned char c) {
                return std::isalpha(c) || c == '+' || c == ':';
            });
        };
        while (kind.back() != ',' && words >> word && isWord(word)) kind += " " + word;
        if (kind.back() == ',') kind.pop_back();
        counts[kind]++;
        recent.push_back(std::to_string(step) + ": " + what);
        if (recent.size() > 12) recent.pop_front();
    }
    std::string trail() const {
        std::ostringstream out;
        out << "seed " << seed << " (SALDEKLON_SEED=" << seed << " replays), last actions:\n";
        for (const auto& s : recent) out << "  " << s << "\n";
        return out.str();
    }

    // Registers the editor that opened, checking the text it starts with,
    // and follows every text it hands over.
    void followEditor() {
        QLineEdit* editor = grid()->editor();
        ASSERT_NE(editor, nullptr) << trail();
        ASSERT_TRUE(model.editorOpen) << trail();
        ASSERT_EQ(grid()->currentCol(), model.edCol) << trail();
        ASSERT_EQ(grid()->currentRow(), model.edRow) << trail();
        ASSERT_EQ(editor->displayText().toStdString(), model.edText.toStdString()) << trail();
        ASSERT_TRUE(editor->inputMask().isEmpty()) << trail();
        ASSERT_NE(editor->validator(), nullptr) << trail();
        QObject::connect(editor, &QLineEdit::textEdited, editor, [this, editor] {
            // A key that leaves the text as it was (a digit typed over the
            // same digit) is no change, and hands nothing over.
            if (editor->displayText() == model.edText) return;
            model.edText = editor->displayText();
            model.edTyped = true;
            model.storeCell(model.edCol, model.edRow, model.edText);
        });
    }

    void clickSpinArrow(SpinEdit* spin, bool up) {
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.subControls = QStyle::SC_All;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect arrow = spin->style()->subControlRect(
            QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin);
        QTest::mouseClick(spin, Qt::LeftButton, {}, arrow.center());
        QCoreApplication::processEvents();
    }

    // Clicks into a box, selects all and types, as a user replaces its text.
    void retype(QLineEdit* box, QWidget* keysTo, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QTest::keyClick(keysTo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(keysTo, Qt::Key_Backspace);
        typeText(keysTo, text);
        QCoreApplication::processEvents();
    }

    void checkMemory() {
        ASSERT_EQ(Saldek.Year, model.rec->Year) << trail();
        ASSERT_EQ(Saldek.Month, model.rec->Month) << trail();
        for (int d = 1; d <= DayRows; ++d) {
            const TsaldeklonRec& got = DayRec(Saldek, Saldek.Year, Saldek.Month, d);
            const TsaldeklonRec& want = model.day(d);
            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                << "day " << d << ": from " << got.TimeFrom << "/" << want.TimeFrom << " to "
                << got.TimeTo << "/" << want.TimeTo << " break " << got.Break << "/" << want.Break
                << " ot " << got.Otenkel << "/" << want.Otenkel << " " << got.Otkval << "/"
                << want.Otkval << " ob " << got.Obvard << "/" << want.Obvard << " "
                << got.Obvardnatt << "/" << want.Obvardnatt << " " << got.Obhelg << "/"
                << want.Obhelg << " " << got.Obstorhelg << "/" << want.Obstorhelg << " info '"
                << ShortText(got.info) << "'/'" << ShortText(want.info) << "'\n"
                << trail();
        }
        ASSERT_EQ(std::memcmp(&Saldek, model.rec.get(), sizeof(TSaldek)), 0)
            << "rates " << Saldek.timlon << "/" << model.rec->timlon << " " << Saldek.obvardlon
            << "/" << model.rec->obvardlon << " tax " << int(Saldek.taxproc) << "/"
            << int(model.rec->taxproc) << " name '" << ShortText(Saldek.personnamn) << "'/'"
            << ShortText(model.rec->personnamn) << "'\n"
            << trail();
        // The month's hours on screen are those of the person and month shown,
        // and the caption names the tax percent in the box.
        std::int64_t worked = 0;
        for (int d = 1; d <= DayRows; ++d) {
            const TsaldeklonRec& r = model.day(d);
            const std::int64_t net = std::int64_t{r.TimeTo} - r.TimeFrom - r.Break;
            if (net > 0) worked += net;
        }
        ASSERT_EQ(window->LabeledEdit5->text().toStdString(), EHoursStr(worked, 0)) << trail();
        ASSERT_EQ(window->LabeledEdit13->EditLabel()->text().toStdString(),
                  QStringLiteral("månadslön %1% skatt").arg(model.tax).toStdString())
            << trail();
        ASSERT_EQ(window->UpDown1->value(), model.yearBox) << trail();
        ASSERT_EQ(window->UpDown2->value(), model.personBox) << trail();
        ASSERT_EQ(window->UpDown3->value(), model.tax) << trail();
        ASSERT_EQ(window->ComboBox1->currentIndex(), model.monthIndex) << trail();
        ASSERT_EQ(grid()->editor() != nullptr, model.editorOpen) << trail();
        for (int b = 0; b < 8; ++b) {
            ASSERT_EQ(boxes()[b]->text().toStdString(), model.boxText(b).toStdString())
                << "box " << b << "\n"
                << trail();
        }
        // The focus is where the model has it: in the box being edited.
        if (model.focusBox >= 0) {
            ASSERT_EQ(QApplication::focusWidget(), boxes()[model.focusBox]) << trail();
        } else {
            for (LabeledEdit* box : boxes()) ASSERT_NE(QApplication::focusWidget(), box) << trail();
        }
        const QUndoStack& stack = window->History().stack();
        ASSERT_EQ(stack.count(), static_cast<int>(model.history.size())) << trail();
        ASSERT_EQ(stack.index(), static_cast<int>(model.done)) << trail();
        if (model.editorOpen) {
            ASSERT_EQ(grid()->editor()->displayText().toStdString(), model.edText.toStdString())
                << trail();
        }
    }

    void checkFiles() {
        std::vector<unsigned char> want(SaldekSize);
        for (int n = 0; n < Slots; ++n) {
            QFile file(slotPath(n));
            if (!model.disk[n]) {
                ASSERT_FALSE(file.exists()) << "slot " << n << " has a file\n" << trail();
                continue;
            }
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "slot " << n << "\n" << trail();
            const QByteArray bytes = file.readAll();
            RecordToBytes(*model.disk[n], want.data());
            ASSERT_EQ(bytes.size(), static_cast<qsizetype>(SaldekSize)) << trail();
            ASSERT_EQ(std::memcmp(bytes.constData(), want.data(), SaldekSize), 0)
                << "slot " << n << " differs from the model\n"
                << trail();
        }
    }

    void openWindow() {
        open();
        model.openWindow();
        QCoreApplication::processEvents();
        // The grid has the focus, with its editor on the first start time.
        model.openEditor(DayColumn::Start, 1);
        followEditor();
    }

    // --- Actions --------------------------------------------------------------
    void typeIntoCell() {
        static constexpr int editable[] = {DayColumn::Start,
                                           DayColumn::End,
                                           DayColumn::Break,
                                           DayColumn::OvertimeSimple,
                                           DayColumn::OvertimeQualified,
                                           DayColumn::Note};
        const int col = editable[pick(0, 5)];
        const int row = pick(1, model.days());
        const QString keys =
            col == DayColumn::Note ? FreeText(rng, pick(0, 3) ? 12 : 70) : MaskedKeys(rng);
        note("cell " + std::to_string(col) + "," + std::to_string(row) + " '" + keys.toStdString() +
             "'");
        focusMoves();
        clickCell(col, row);
        model.openEditor(col, row);
        followEditor();
        if (HasFatalFailure()) return;
        if (pick(0, 3) == 0) QTest::keyClick(grid()->editor(), Qt::Key_Home);
        typeText(grid()->editor(), keys);
        QCoreApplication::processEvents();
    }

    // Tab, Backtab, Return or an arrow key in the open editor: the editor
    // may move to another cell, which must be one that can be current.
    void moveInGrid() {
        QLineEdit* editor = grid()->editor();
        if (!editor) return;
        static constexpr Qt::Key keys[] = {Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Return,
                                           Qt::Key_Up,   Qt::Key_Down,    Qt::Key_Left,
                                           Qt::Key_Right};
        const Qt::Key key = keys[pick(0, 6)];
        note("key " + std::to_string(key));
        QTest::keyClick(editor, key);
        QCoreApplication::processEvents();
        if (grid()->editor() == editor) return;  // the cursor moved within the text
        focusMoves();
        if (!grid()->editor()) return;  // the focus left the grid
        const int col = grid()->currentCol(), row = grid()->currentRow();
        ASSERT_FALSE(IsComputedColumn(col)) << trail();
        ASSERT_GE(col, DayColumn::Start) << trail();
        ASSERT_GE(row, 1) << trail();
        ASSERT_LE(row, model.days()) << trail();
        model.openEditor(col, row);
        followEditor();
    }

    // Types into a cell and gives the edit up with Escape: the day is back
    // as it was when the edit began, and the editor opens on it again.
    void escapeInCell() {
        static constexpr int editable[] = {DayColumn::Start, DayColumn::End, DayColumn::Break,
                                           DayColumn::OvertimeSimple, DayColumn::Note};
        const int col = editable[pick(0, 4)];
        const int row = pick(1, model.days());
        const QString keys = col == DayColumn::Note ? FreeText(rng, 8) : MaskedKeys(rng);
        note("escape " + std::to_string(col) + "," + std::to_string(row) + " '" +
             keys.toStdString() + "'");
        focusMoves();
        clickCell(col, row);
        model.openEditor(col, row);
        followEditor();
        if (HasFatalFailure()) return;
        typeText(grid()->editor(), keys);
        QTest::keyClick(grid()->editor(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        model.day(row) = model.edBase;
        model.openEditor(col, row);
        followEditor();
    }

    // A shift typed the natural way, now and then past midnight: start then
    // end, or end then start.
    void typeShift() {
        const int row = pick(1, model.days());
        const int startHour = pick(0, 23), endHour = pick(0, 23);
        const QString start = QString::asprintf("%02d%02d", startHour, pick(0, 1) * 30);
        const QString end = QString::asprintf("%d:%02d", endHour, pick(0, 3) * 15);
        const bool endFirst = pick(0, 1);
        note("shift " + std::to_string(row) + " " + start.toStdString() + "-" + end.toStdString() +
             (endFirst ? " end first" : ""));
        for (int i = 0; i < 2; ++i) {
            const bool endNow = (i == 0) == endFirst;
            const int col = endNow ? DayColumn::End : DayColumn::Start;
            focusMoves();
            clickCell(col, row);
            model.openEditor(col, row);
            followEditor();
            if (HasFatalFailure()) return;
            typeText(grid()->editor(), endNow ? end : start);
            QCoreApplication::processEvents();
        }
    }

    void clickWorkedOutCell() {
        static constexpr int computed[] = {DayColumn::Net, DayColumn::Evening, DayColumn::Night,
                                           DayColumn::Weekend, DayColumn::MajorHoliday};
        const int col = computed[pick(0, 4)];
        const int row = pick(1, model.days());
        note("click worked-out cell " + std::to_string(col) + "," + std::to_string(row));
        focusMoves();
        clickCell(col, row);
        // The current cell stays, and its editor opens again.
        model.openEditor(model.curCol, model.curRow);
        followEditor();
    }

    void typeRate() {
        const int i = pick(0, 4);
        LabeledEdit* edits[] = {window->LabeledEdit1, window->LabeledEdit2, window->LabeledEdit3,
                                window->LabeledEdit4, window->LabeledEdit18};
        const QString text = RateKeys(rng);
        note("rate " + std::to_string(i) + " '" + text.toStdString() + "'");
        model.leaveEditor();
        model.enterBox(i);
        retype(edits[i], edits[i], text);
        model.rateText[i] = text;
        ASSERT_EQ(edits[i]->text().toStdString(), text.toStdString()) << trail();
        confirmBoxNowAndThen(edits[i]);
    }

    void typeIdentity() {
        const int i = pick(0, 2);
        LabeledEdit* edits[] = {window->LabeledEdit14, window->LabeledEdit15,
                                window->LabeledEdit16};
        const QString text = FreeText(rng, pick(0, 4) ? 20 : 100);
        note("identity " + std::to_string(i) + " '" + text.toStdString() + "'");
        model.leaveEditor();
        model.enterBox(5 + i);
        retype(edits[i], edits[i], text);
        // The box refuses what the file cannot hold: characters beyond its
        // code page and beyond its 79.
        QString held;
        for (const QChar c : text) {
            if (FileCanHold(c) && held.size() < 79) held += c;
        }
        model.identText[i] = held;
        ASSERT_EQ(edits[i]->text().toStdString(), held.toStdString()) << trail();
        confirmBoxNowAndThen(edits[i]);
    }

    // Return in a rate or identity box ends its edit, which becomes a step.
    void confirmBoxNowAndThen(LabeledEdit* box) {
        if (pick(0, 2) != 0) return;
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        model.takeBoxEdit();
    }

    void stepTax() {
        const bool up = pick(0, 1);
        note(std::string("tax ") + (up ? "up" : "down"));
        focusMoves();
        clickSpinArrow(window->UpDown3, up);
        const int proposed = model.tax + (up ? 2 : -2);
        if (proposed >= 0 && proposed <= 99) {
            model.tax = proposed;
            model.rec->taxproc = static_cast<std::uint8_t>(proposed);
        }
    }

    // A number typed into a spin's box and confirmed with Return (or, now
    // and then, by leaving the box) moves the spin as a step would.
    void confirmTyped(QLineEdit* box, QWidget* keysTo, const QString& text) {
        retype(box, keysTo, text);
        if (pick(0, 3) == 0) {
            window->BitBtn3->setFocus();  // leaving the box
        } else {
            QTest::keyClick(keysTo, Qt::Key_Return);
        }
        QCoreApplication::processEvents();
    }

    void typeTax() {
        const int value = pick(0, 99);
        note("tax typed " + std::to_string(value));
        focusMoves();
        confirmTyped(window->MaskEdit3, window->UpDown3, QString::number(value));
        model.tax = value;
        model.rec->taxproc = static_cast<std::uint8_t>(value);
    }

    // The walk keeps to the data file's years, where the model is the data
    // file alone; the later years have tests of their own.
    void stepYear() {
        bool up = pick(0, 2) != 0;
        if (model.yearBox >= static_cast<int>(TYearMax)) up = false;
        note(std::string("year ") + (up ? "up" : "down"));
        focusMoves();
        clickSpinArrow(window->UpDown1, up);
        const int proposed = model.yearBox + (up ? 1 : -1);
        if (proposed < static_cast<int>(TYearMin) || proposed > static_cast<int>(TYearMax)) return;
        model.getData();
        model.rec->Year = static_cast<std::uint32_t>(proposed);
        model.setData();
        model.yearBox = proposed;
    }

    void typeYear() {
        // Now and then a year the program does not hold, which is refused.
        const int year = pick(0, 5)   ? pick(TYearMin, TYearMax)
                         : pick(0, 1) ? pick(2010, 2017)
                                      : pick(SupportedYearLast + 1, 2999);
        note("year typed " + std::to_string(year));
        focusMoves();
        confirmTyped(window->MaskEdit1, window->UpDown1, QString::number(year));
        if (year == model.yearBox || year < static_cast<int>(TYearMin) ||
            year > static_cast<int>(SupportedYearLast))
            return;
        model.getData();
        model.rec->Year = static_cast<std::uint32_t>(year);
        model.setData();
        model.yearBox = year;
    }

    void chooseMonthByKeys() {
        const int steps = pick(1, 3);
        const bool down = pick(0, 1);
        note("month " + std::string(down ? "down " : "up ") + std::to_string(steps));
        focusMoves();
        window->ComboBox1->setFocus();
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(window->ComboBox1, down ? Qt::Key_Down : Qt::Key_Up);
            const int next = model.monthIndex + (down ? 1 : -1);
            if (next < 0 || next > 11) continue;
            model.getData();
            model.monthIndex = next;
            model.rec->Month = static_cast<std::uint32_t>(next + 1);
            model.setData();
        }
        QCoreApplication::processEvents();
    }

    // Opens the month box's list with the mouse and picks a month in it with
    // the keys (a click right after the list opens counts as no choice).
    // Choosing the month already shown is a choice too: the window is taken
    // into the record and shown again.
    void chooseMonthInList() {
        const int target = pick(0, 11);
        note("month list " + std::to_string(target + 1));
        focusMoves();
        QComboBox* box = window->ComboBox1;
        QTest::mouseClick(box, Qt::LeftButton);
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window())) << trail();
        QTest::keyClick(list, Qt::Key_Home);
        for (int m = 0; m < target; ++m) QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_FALSE(list->isVisible()) << trail();
        model.getData();
        model.monthIndex = target;
        model.rec->Month = static_cast<std::uint32_t>(target + 1);
        model.setData();
    }

    void stepPerson() {
        const bool up = pick(0, 1);
        note(std::string("person ") + (up ? "up" : "down"));
        focusMoves();
        clickSpinArrow(window->UpDown2, up);
        const int proposed = model.personBox + (up ? 1 : -1);
        if (proposed < 0 || proposed >= Slots) return;
        switchPerson(proposed);
    }

    void switchPerson(int n) {
        model.getData();
        model.save();
        model.load(n);
        model.forgetHistory();
        model.personBox = n;
        model.yearBox = static_cast<int>(model.rec->Year);
        model.monthIndex = static_cast<int>(model.rec->Month) - 1;
        model.setData();
        model.getData();
        model.remember();
        checkFiles();
    }

    void typePerson() {
        const int n = pick(0, Slots - 1);
        note("person typed " + std::to_string(n));
        focusMoves();
        confirmTyped(window->MaskEdit2, window->UpDown2, QString::number(n));
        if (n == model.personBox) return;
        switchPerson(n);
    }

    // Digits typed into the month box: each number they make so far that is a
    // month chooses it, as the list does, and one that is none is refused.
    // Return or leaving the box then changes nothing.
    void typeMonthNumber() {
        static const char* const numbers[] = {"1", "2",  "3",  "4",  "5", "6",  "7",  "8",
                                              "9", "10", "11", "12", "0", "09", "13", "42"};
        const QString number = QString::fromLatin1(numbers[pick(0, 15)]);
        note("month typed " + number.toStdString());
        focusMoves();
        // Digits typed soon after others in the box would join them; the
        // box starts a number afresh once it is left.
        window->BitBtn3->setFocus();
        window->ComboBox1->setFocus();
        QString typed;
        for (const QChar digit : number) {
            QTest::keyClick(window->ComboBox1, digit.toLatin1());
            typed += digit;
            const int month = typed.toInt();
            if (month < 1 || month > 12) continue;
            model.getData();
            model.monthIndex = month - 1;
            model.rec->Month = static_cast<std::uint32_t>(month);
            model.setData();
        }
        if (pick(0, 1)) {
            QTest::keyClick(window->ComboBox1, Qt::Key_Return);
        } else {
            window->BitBtn3->setFocus();
        }
        QCoreApplication::processEvents();
    }

    // Ctrl+Z, or Ctrl+Shift+Z or Ctrl+Y to redo, in the grid's editor, in
    // the rate or identity box being edited, or on a button or the month box.
    // (A spin's number box keeps the keys for its own text, so from there the
    // walk clicks into the grid first.)
    void undoOrRedo() {
        const bool redo = pick(0, 4) < 2;
        const bool withY = pick(0, 1);
        note(redo ? (withY ? "redo Ctrl+Y" : "redo Ctrl+Shift+Z") : "undo Ctrl+Z");
        QWidget* focused = QApplication::focusWidget();
        const bool elsewhere = qobject_cast<QPushButton*>(focused) || focused == window->ComboBox1;
        if (!grid()->editor() && model.focusBox < 0 && !elsewhere) {
            focusMoves();
            clickCell(model.curCol, model.curRow);
            model.openEditor(model.curCol, model.curRow);
            followEditor();
            if (HasFatalFailure()) return;
        }
        QWidget* keysTo = QApplication::focusWidget();
        if (!redo) {
            QTest::keyClick(keysTo, Qt::Key_Z, Qt::ControlModifier);
        } else if (withY) {
            QTest::keyClick(keysTo, Qt::Key_Y, Qt::ControlModifier);
        } else {
            QTest::keyClick(keysTo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QCoreApplication::processEvents();
        model.undoOrRedo(redo);
        if (model.editorOpen) followEditor();
    }

    void spara() {
        note("spara");
        focusMoves();
        click(window->BitBtn1);
        model.getData();
        model.save();
        checkFiles();
    }

    void summera() {
        note("summera");
        focusMoves();
        click(window->BitBtn3);
        model.getData();
        // A rate that is no number, or too large to pay, is named, and gets
        // the focus.
        int notANumber = -1;
        for (int i = 4; i >= 0; --i) {
            const std::optional<double> rate = RateOf(model.rateText[i]);
            if (!rate || !(std::fabs(*rate) <= MaxRate)) notANumber = i;
        }
        ASSERT_EQ(warnings.size(), notANumber < 0 ? 0 : 1) << trail();
        warnings.clear();
        if (notANumber >= 0) {
            model.enterBox(notANumber);
            return;
        }
        ASSERT_EQ(window->LabeledEdit13->EditLabel()->text().toStdString(),
                  QStringLiteral("månadslön %1% skatt").arg(model.tax).toStdString())
            << trail();
    }

    void closeWindow() {
        const int which = pick(0, 4);
        answer = which < 2 ? Choice::Save : which < 4 ? Choice::Discard : Choice::Cancel;
        note(std::string("avsluta, ") + (answer == Choice::Save      ? "Spara"
                                         : answer == Choice::Discard ? "Spara inte"
                                                                     : "Avbryt"));
        focusMoves();
        const int asked = questions;
        click(window->BitBtn2);
        const bool changed = model.changed();
        ASSERT_EQ(questions - asked, changed ? 1 : 0) << trail();
        if (changed && answer == Choice::Cancel) {
            ASSERT_TRUE(window->isVisible()) << trail();
            return;
        }
        ASSERT_FALSE(window->isVisible()) << trail();
        if (changed && answer == Choice::Save) model.save();
        checkFiles();
        if (HasFatalFailure()) return;
        window.reset();
        openWindow();
    }
};

TEST_F(ModelWalkTest, RandomUserActionsKeepMemoryAndFilesEqualToTheModel) {
    const char* given = std::getenv("SALDEKLON_SEED");
    if (!given) given = std::getenv("SALDEKLON_WALK_SEED");
    if (given) {
        seed = static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    } else {
        seed = std::random_device{}();
    }
    int steps = 2000;
    if (const char* s = std::getenv("SALDEKLON_WALK_STEPS")) steps = std::atoi(s);
    std::cout << "[ walk     ] seed " << seed << " (SALDEKLON_SEED=" << seed << " replays), "
              << steps << " actions" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    rng.seed(seed);
    g_previousHandler = qInstallMessageHandler(QuietOffscreenNotes);
    struct Restore {
        ~Restore() { qInstallMessageHandler(g_previousHandler); }
    } restore;

    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(checkMemory());
    struct Action {
        int weight;
        void (ModelWalkTest::*run)();
    };
    const Action actions[] = {
        {40, &ModelWalkTest::typeIntoCell},     {3, &ModelWalkTest::clickWorkedOutCell},
        {4, &ModelWalkTest::escapeInCell},      {6, &ModelWalkTest::typeShift},
        {6, &ModelWalkTest::moveInGrid},        {6, &ModelWalkTest::typeRate},
        {5, &ModelWalkTest::typeIdentity},      {4, &ModelWalkTest::stepTax},
        {2, &ModelWalkTest::typeTax},           {6, &ModelWalkTest::stepYear},
        {2, &ModelWalkTest::typeYear},          {5, &ModelWalkTest::chooseMonthByKeys},
        {3, &ModelWalkTest::chooseMonthInList}, {8, &ModelWalkTest::stepPerson},
        {2, &ModelWalkTest::typePerson},        {5, &ModelWalkTest::spara},
        {4, &ModelWalkTest::summera},           {3, &ModelWalkTest::closeWindow},
        {3, &ModelWalkTest::typeMonthNumber},   {8, &ModelWalkTest::undoOrRedo},
    };
    int total = 0;
    for (const Action& a : actions) total += a.weight;
    for (step = 1; step <= steps; ++step) {
        int r = pick(0, total - 1);
        for (const Action& a : actions) {
            if (r < a.weight) {
                (this->*a.run)();
                break;
            }
            r -= a.weight;
        }
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(checkMemory());
    }
    note("end: spara");
    ++step;
    spara();
    ASSERT_NO_FATAL_FAILURE(checkMemory());
    checkFiles();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    std::cout << "[ walk     ]";
    for (const auto& [what, n] : counts) std::cout << " " << what << " " << n << ",";
    std::cout << " texts refused " << model.refused << ", night shifts " << model.nightShifts
              << std::endl;
}
