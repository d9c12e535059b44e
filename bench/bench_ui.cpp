// Speed of the main window on Qt's offscreen platform: one keystroke in a
// start-time cell, and moving a whole month from the record into the window
// and back. A keystroke's work includes the month's sums in the result
// fields, which follow every edit.
//
// Each iteration is timed by hand around the work alone; the posted events
// (the grid's repaint among them) are handled between iterations, outside
// the timing, so painting is excluded while the window still lives as it
// does for a user, one event after the other.

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <chrono>
#include <cstdint>
#include <memory>

#include "application.h"
#include "daycolumns.h"
#include "daygrid.h"
#include "daygridmodel.h"
#include "edithistory.h"
#include "etider.h"
#include "person.h"
#include "personquestions.h"
#include "saldeklon.h"
#include "spinedit.h"

namespace {

using Clock = std::chrono::steady_clock;

// Closing never waits for an answer.
class DiscardChanges : public PersonQuestions {
public:
    SaveChoice AskSaveChanges() override { return SaveChoice::Discard; }
    bool AskTakeOver(const QString&) override { return false; }
    ChangedChoice AskChangedOnDisk(const QString&, const QString&) override {
        return ChangedChoice::Cancel;
    }
};

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// A window on a data folder of its own, showing December 2018 with every
// day worked: 31 days, weekends, Christmas and New Year's Eve among them.
class Window {
public:
    Window() {
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        // The new person opens on "today": a day in 2018.
        TSaldekLonDlg::Today = [] { return QDate(2018, 9, 1); };
        window_ = std::make_unique<TSaldekLonDlg>();
        window_->showWarning = [](const QString&) {};
        window_->setQuestions(&discard_);
        window_->show();
        (void)QTest::qWaitForWindowExposed(window_.get());
        window_->activateWindow();
        window_->ComboBox1->setCurrentIndex(11);
        window_->ComboBox1Change();
        for (std::uint32_t d = 1; d <= 31; ++d) {
            TsaldeklonRec& day = DayRec(Saldek, 2018, 12, d);
            day.TimeFrom = (d % 2 ? 8 : 14) * 3600;
            day.TimeTo = (d % 2 ? 16 : 23) * 3600 + 1800;
            day.Break = 1800;
            day.Otenkel = d % 5 == 0 ? 3600 : 0;
            SetShortText(day.info, d == 24 ? "julafton, kassa" : "kassa");
        }
        window_->SetData();
        QCoreApplication::processEvents();
    }

    TSaldekLonDlg& operator*() { return *window_; }
    TSaldekLonDlg* operator->() { return window_.get(); }

private:
    QTemporaryDir home_;
    DiscardChanges discard_;
    std::unique_ptr<TSaldekLonDlg> window_;
};

// Stops the benchmark when the day's net time cell does not show the split
// of a day from `start` to 23:30 with half an hour's break.
void CheckNetCell(benchmark::State& state, Window& window, int row, const QString& start) {
    const QString expected =
        start.startsWith(QLatin1Char('0')) ? QStringLiteral("15.00") : QStringLiteral("05.00");
    const QString shown = window->StringGrid1->Cells(DayColumn::Net, row);
    if (shown != expected) {
        state.SkipWithError(("net time " + shown.toStdString() + " after start " +
                             start.toStdString() + ", not " + expected.toStdString())
                                .c_str());
    }
}

// Texts that a start-time cell takes in turn; each one changes the day's
// split, so every iteration does the whole work.
const QString StartTexts[] = {QStringLiteral("08:00"), QStringLiteral("18:00")};

// Types a text into a cell of the day grid as its editor hands it over.
void Type(Window& window, int col, int row, const QString& text) {
    DayGridModel* days = window->StringGrid1->dayModel();
    days->setData(days->index(row, col), text, Qt::EditRole);
}

// A typed text as the grid's model takes it from the editor: the text is
// read, the day split again and stored, the changed cells are told to the
// view, and the window's sums follow. Argument: the day of December.
void BM_KeystrokeHandler(benchmark::State& state) {
    Window window;
    const int row = static_cast<int>(state.range(0));
    Type(window, DayColumn::End, row, QStringLiteral("23:30"));
    std::size_t i = 0;
    for (auto _ : state) {
        const QString& text = StartTexts[i++ % 2];
        const auto start = Clock::now();
        Type(window, DayColumn::Start, row, text);
        state.SetIterationTime(Seconds(start, Clock::now()));
        QCoreApplication::processEvents();
    }
    CheckNetCell(state, window, row, StartTexts[(i + 1) % 2]);
}
BENCHMARK(BM_KeystrokeHandler)
    ->Arg(12)  // a Wednesday: evening and night supplements
    ->Arg(24)  // Christmas Eve: a major holiday from noon
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One real key press into the open editor of a start-time cell: the digit
// typed over the first hour digit (selected) turns 0800 into 1800 and back.
// The key goes through the application, the editor and its validator, the
// delegate's commit and the grid's model, as above, to the sums.
void KeystrokeEvent(benchmark::State& state, const char* rules) {
    Window window;
    // Under a rule set of its own the grid's category columns and the sums
    // follow each key as well.
    if (rules) window->avtalBoxChange(QString::fromLatin1(rules));
    const int row = static_cast<int>(state.range(0));
    DayGrid* grid = window->StringGrid1;
    Type(window, DayColumn::End, row, QStringLiteral("23:30"));
    grid->setFocus();
    grid->setCurrentCell(DayColumn::Start, row);
    QCoreApplication::processEvents();
    QLineEdit* editor = grid->editor();
    if (!editor) {
        state.SkipWithError("no editor opened on the start-time cell");
        return;
    }
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("0800"));
    std::size_t i = 0;
    for (auto _ : state) {
        editor->setSelection(0, 1);
        const char key = i++ % 2 ? '0' : '1';
        const auto start = Clock::now();
        QTest::keyClick(editor, key);
        state.SetIterationTime(Seconds(start, Clock::now()));
        QCoreApplication::processEvents();
    }
    const QString typed = (i - 1) % 2 ? QStringLiteral("08:00") : QStringLiteral("18:00");
    if (grid->Cells(DayColumn::Start, row) != typed) state.SkipWithError("the key missed the cell");
    CheckNetCell(state, window, row, typed);
}
void BM_KeystrokeEvent(benchmark::State& state) {
    KeystrokeEvent(state, nullptr);
}
BENCHMARK(BM_KeystrokeEvent)->Arg(12)->Arg(24)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_KeystrokeEventKommunalAb(benchmark::State& state) {
    KeystrokeEvent(state, "kommunal-ab");
}
BENCHMARK(BM_KeystrokeEventKommunalAb)
    ->Arg(12)
    ->Arg(24)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// SetData then GetData of the whole month: 31 days of eleven cells, the
// rates, identity texts and tax percent, into the window and back.
void BM_SetGetData(benchmark::State& state) {
    Window window;
    for (auto _ : state) {
        const auto start = Clock::now();
        window->SetData();
        benchmark::DoNotOptimize(window->GetData());
        state.SetIterationTime(Seconds(start, Clock::now()));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SetGetData)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Ctrl+V of a whole month from a spreadsheet: 31 days of start, end and break
// (a night shift every third day) pasted from the first start cell. Each
// iteration's paste is undone afterwards, outside the timing, so every paste
// changes all 31 days: each cell read as typed, the days split, the cells
// told, the sums once and one undo step.
void BM_PasteMonth(benchmark::State& state) {
    Window window;
    DayGrid* grid = window->StringGrid1;
    QString text;
    for (int d = 1; d <= 31; ++d) {
        text +=
            d % 3
                ? QStringLiteral("07:%1\t16,%1\t0:30\r\n").arg(d % 6 * 10, 2, 10, QLatin1Char('0'))
                : QStringLiteral("22:00\t06:00\t0:45\r\n");
    }
    QUndoStack& undo = window->History().stack();
    grid->setCurrentCell(DayColumn::Start, 1);
    for (auto _ : state) {
        const auto start = Clock::now();
        grid->pasteRange(text);
        state.SetIterationTime(Seconds(start, Clock::now()));
        QCoreApplication::processEvents();
        undo.undo();
        QCoreApplication::processEvents();
    }
    grid->pasteRange(text);
    if (DayRec(Saldek, 2018, 12, 30).TimeTo != 30 * 3600) state.SkipWithError("the paste missed");
}
BENCHMARK(BM_PasteMonth)->UseManualTime()->Unit(benchmark::kMillisecond);

// The year spin stepped up from 2030 to 2031 with a key press: the month
// shown goes back into the person, and December 2031 comes into the window
// from the person's later years. Looking at them makes no block of years;
// one typed into would be dropped again, untimed, after the step back down.
void BM_YearSwitchTo2031(benchmark::State& state) {
    Window window;
    SpinEdit* year = window->UpDown1;
    year->setFocus();
    window->MaskEdit1->setText(QStringLiteral("2030"));
    QTest::keyClick(window->MaskEdit1, Qt::Key_Return);
    QCoreApplication::processEvents();
    if (year->value() != 2030) {
        state.SkipWithError("the year box does not show 2030");
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        QTest::keyClick(year, Qt::Key_Up);
        state.SetIterationTime(Seconds(start, Clock::now()));
        if (Saldek.Year != 2031) state.SkipWithError("no step to 2031");
        QCoreApplication::processEvents();
        QTest::keyClick(year, Qt::Key_Down);
        Saldek.later[0].reset();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_YearSwitchTo2031)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    SaldekApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
