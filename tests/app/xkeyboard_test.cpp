// The program itself on a real X server, typed into with X key events as a
// clerk types: on a bare Xvfb, where no window manager gives any window the
// keyboard, and under openbox. The test starts the servers, waits until they
// answer, and fails with their output when they do not.

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <array>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "personsettings.h"
#include "saldek.h"

// Xlib's names (None, Bool, KeyPress...) would clash with Qt's: last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr std::uint32_t H = 3600;
// Thursday 1, Friday 2 and Saturday 3 February 2018: the window opens on the
// month the file holds, with the start of day 1 as the current cell.
constexpr std::uint32_t Year = 2018, Month = 2;

// Generous: the servers and the program may share the processor with a
// parallel build or the sanitizers.
constexpr int ServerMs = 30000;
constexpr int ProgramMs = 30000;

std::unique_ptr<QProcess> Launch(const QString& program, const QStringList& arguments,
                                 const QProcessEnvironment& env, bool merged) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    if (merged) process->setProcessChannelMode(QProcess::MergedChannels);
    // A helper goes with the test, even when the test dies.
    process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start(program, arguments);
    return process;
}

void End(std::unique_ptr<QProcess>& process) {
    if (!process) return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    process.reset();
}

std::string Said(QProcess* process) {
    if (!process) return {};
    if (process->processChannelMode() == QProcess::MergedChannels) {
        return process->readAll().toStdString();
    }
    return (process->readAllStandardOutput() + process->readAllStandardError()).toStdString();
}

// Waits until `ready` holds, looking every 20 ms; whether it held in time.
bool WaitFor(int ms, const std::function<bool()>& ready) {
    const QDeadlineTimer deadline(ms);
    while (!ready()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

int IgnoreXErrors(Display*, XErrorEvent*) {
    // A window may go away between two questions about it.
    return 0;
}

struct Setting {
    const char* name;
    bool windowManager;
};

void PrintTo(const Setting& setting, std::ostream* out) {
    *out << setting.name;
}

// A private X server, openbox on it when asked, and a data folder with
// person 0 in it.
class XSession : public ::testing::Test {
protected:
    void Begin(bool withWindowManager) {
        ASSERT_TRUE(home.isValid());
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("run")));
        QFile::setPermissions(home.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        XSetErrorHandler(IgnoreXErrors);
        ASSERT_NO_FATAL_FAILURE(StartXServer());
        if (withWindowManager) {
            ASSERT_NO_FATAL_FAILURE(StartWindowManager());
        }
        ASSERT_NO_FATAL_FAILURE(WriteFirstPerson());
    }

    void TearDown() override {
        End(program);
        End(windowManager);
        if (display) XCloseDisplay(display);
        End(xServer);
    }

    // Xvfb on a display number of its own choosing, which it writes once
    // it takes connections.
    void StartXServer() {
        const auto started = QDeadlineTimer(ServerMs);
        xServer =
            Launch(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                   env, false);
        ASSERT_TRUE(xServer->waitForStarted(ServerMs))
            << "Xvfb could not be started: " << xServer->errorString().toStdString();
        QByteArray number;
        while (!number.contains('\n')) {
            ASSERT_TRUE(xServer->state() == QProcess::Running && !started.hasExpired())
                << "Xvfb did not take connections within " << ServerMs << " ms:\n"
                << Said(xServer.get());
            xServer->waitForReadyRead(200);
            number += xServer->readAllStandardOutput();
        }
        const QString name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        env.insert(QStringLiteral("DISPLAY"), name);
        display = XOpenDisplay(name.toLatin1().constData());
        ASSERT_NE(display, nullptr) << "cannot open display " << name.toStdString() << ":\n"
                                    << Said(xServer.get());
        root = DefaultRootWindow(display);
        const int width = DisplayWidth(display, DefaultScreen(display));
        const int height = DisplayHeight(display, DefaultScreen(display));
        // The pointer rests in a corner, away from the window: the keys must
        // reach the program through the keyboard focus, not the pointer.
        XTestFakeMotionEvent(display, DefaultScreen(display), width - 1, height - 1, CurrentTime);
        XSync(display, False);
    }

    // openbox; it runs once it owns the window manager's selection.
    void StartWindowManager() {
        windowManager =
            Launch(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}, env, true);
        ASSERT_TRUE(windowManager->waitForStarted(ServerMs))
            << "openbox could not be started: " << windowManager->errorString().toStdString();
        const Atom selection = XInternAtom(display, "WM_S0", False);
        const bool managing = WaitFor(ServerMs, [&] {
            return windowManager->state() == QProcess::Running &&
                   XGetSelectionOwner(display, selection) != 0;
        });
        ASSERT_TRUE(managing) << "openbox did not take over the display within " << ServerMs
                              << " ms:\n"
                              << Said(windowManager.get());
    }

    QString dataFile() const {
        return home.filePath(QStringLiteral("data/bolvenda64/saldek_lon0.dat"));
    }

    QString settingsFile() const {
        return home.filePath(QStringLiteral("data/bolvenda64/") +
                             QString::fromStdString(PersonSettingsFileName(0)));
    }

    // Person 0 on February 2018, no time typed yet.
    void WriteFirstPerson() {
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("data/bolvenda64"))));
        auto record = std::make_unique<TSaldek>();
        SetDefaults(*record, 0);
        record->Year = Year;
        record->Month = Month;
        auto bytes = std::make_unique<unsigned char[]>(SaldekSize);
        RecordToBytes(*record, bytes.get());
        QFile file(dataFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.get()), SaldekSize),
                  static_cast<qint64>(SaldekSize));
    }

    void StartProgram() {
        QProcessEnvironment programEnv = env;
        programEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program = Launch(QStringLiteral(SALDEKLON_PROGRAM), {}, programEnv, true);
        ASSERT_TRUE(program->waitForStarted(ProgramMs))
            << "the program could not be started: " << program->errorString().toStdString();
    }

    // The process that owns a window or one of its ancestors, or 0.
    qint64 OwnerOf(Window window) {
        const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        while (window != 0 && window != root) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                   &format, &count, &after, &data) == Success &&
                data) {
                const qint64 pid = count == 1 && format == 32
                                       ? static_cast<qint64>(*reinterpret_cast<long*>(data))
                                       : 0;
                XFree(data);
                if (pid) return pid;
            }
            Window parentRoot = 0, parent = 0, *children = nullptr;
            unsigned int n = 0;
            if (!XQueryTree(display, window, &parentRoot, &parent, &children, &n)) return 0;
            if (children) XFree(children);
            window = parent;
        }
        return 0;
    }

    // The window that holds the X keyboard focus, if it is the program's;
    // else 0.
    Window ProgramFocus() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        if (focus == None || focus == PointerRoot || focus == root) return 0;
        return OwnerOf(focus) == program->processId() ? focus : 0;
    }

    std::string FocusText() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        if (focus == None) return "none";
        if (focus == PointerRoot) return "PointerRoot (keys go to the window under the pointer)";
        if (focus == root) return "the root window";
        return "window " + std::to_string(focus) + " of process " + std::to_string(OwnerOf(focus));
    }

    // Waits until a window of the program holds the keyboard; which one.
    Window WaitForProgramFocus(const char* when, Window other = 0) {
        Window focused = 0;
        const bool got = WaitFor(ProgramMs, [&] {
            focused = ProgramFocus();
            return (focused != 0 && focused != other) || program->state() != QProcess::Running;
        });
        EXPECT_TRUE(got && program->state() == QProcess::Running)
            << when << ": no window of the program got the keyboard within " << ProgramMs
            << " ms; the X focus is on " << FocusText() << "\n"
            << Said(program.get());
        return got ? focused : 0;
    }

    // A key pressed and let go as the keyboard sends it, Ctrl held with it
    // when asked.
    void Key(KeySym symbol, bool control = false) {
        const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L);
        const KeyCode code = XKeysymToKeycode(display, symbol);
        ASSERT_NE(code, 0) << "no key for keysym " << symbol;
        if (control) XTestFakeKeyEvent(display, ctrl, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (control) XTestFakeKeyEvent(display, ctrl, False, CurrentTime);
        XSync(display, False);
        // A quick typist's pace.
        QThread::msleep(15);
    }

    // Shift+F10, which opens the menu of the control with the keyboard.
    void ShiftF10() {
        const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
        Key(XK_F10);
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
        XSync(display, False);
    }

    void Keys(KeySym symbol, int times) {
        for (int i = 0; i < times; ++i) Key(symbol);
    }

    void Type(const char* digits) {
        for (const char* c = digits; *c; ++c) Key(XK_0 + (*c - '0'));
    }

    // Thursday's start, end and break with Tab between them and Return to
    // Friday's break; the arrows back to Friday's start (the first Left
    // ends the selection of the cell's text, the second leaves the cell);
    // Friday's start and end.
    void TypeThursdayAndFridaysStartAndEnd() {
        Type("1600");
        Key(XK_Tab);
        Type("2330");
        Key(XK_Tab);
        Type("0030");
        Key(XK_Return);
        Keys(XK_Left, 4);
        Type("0800");
        Key(XK_Tab);
        Type("1630");
    }

    // Waits until the data file holds `want` for days 1 to 3; the days the
    // file held last.
    std::array<TsaldeklonRec, 3> WaitForSavedDays(const std::array<TsaldeklonRec, 3>& want) {
        std::array<TsaldeklonRec, 3> saved{};
        WaitFor(ProgramMs, [&] {
            QFile file(dataFile());
            if (!file.open(QIODevice::ReadOnly)) return false;
            const QByteArray bytes = file.readAll();
            if (bytes.size() != static_cast<qsizetype>(SaldekSize)) return false;
            std::memcpy(saved.data(), bytes.constData() + DayRecOffset(Year, Month, 1),
                        sizeof saved);
            return std::memcmp(saved.data(), want.data(), sizeof saved) == 0;
        });
        return saved;
    }

    QTemporaryDir home;
    QProcessEnvironment env;
    std::unique_ptr<QProcess> xServer, windowManager, program;
    Display* display = nullptr;
    Window root = 0;
};

class XKeyboardTest : public XSession, public ::testing::WithParamInterface<Setting> {
protected:
    void SetUp() override { Begin(GetParam().windowManager); }
};

class BareXKeyboardTest : public XSession {
protected:
    void SetUp() override { Begin(false); }
};

TsaldeklonRec Day(std::uint32_t from, std::uint32_t to, std::uint32_t pause) {
    TsaldeklonRec day{};
    day.TimeFrom = from;
    day.TimeTo = to;
    day.Break = pause;
    return day;
}

// Thursday 1 February as typed: 18:00 to 22:00 is weekday evening, 22:00 to
// 23:30 night.
TsaldeklonRec Thursday() {
    TsaldeklonRec day = Day(16 * H, 23 * H + 1800, 1800);
    day.Obvard = 4 * H;
    day.Obvardnatt = H + 1800;
    return day;
}

void ExpectDays(const std::array<TsaldeklonRec, 3>& saved,
                const std::array<TsaldeklonRec, 3>& want) {
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE("day " + std::to_string(d + 1));
        const TsaldeklonRec& s = saved[d];
        const TsaldeklonRec& w = want[d];
        EXPECT_EQ(s.TimeFrom, w.TimeFrom);
        EXPECT_EQ(s.TimeTo, w.TimeTo);
        EXPECT_EQ(s.Break, w.Break);
        EXPECT_EQ(s.Obvard, w.Obvard);
        EXPECT_EQ(s.Obvardnatt, w.Obvardnatt);
        EXPECT_EQ(s.Obhelg, w.Obhelg);
        EXPECT_TRUE(std::memcmp(&s, &w, sizeof s) == 0) << "the rest of the day record differs";
    }
}

TEST_P(XKeyboardTest, TypedDaysAreSavedWithTheKeyboardAlone) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const Window window = WaitForProgramFocus("after the start");
    ASSERT_NE(window, 0u);

    TypeThursdayAndFridaysStartAndEnd();
    // Friday's break, left downwards for Saturday's break.
    Key(XK_Tab);
    Type("0030");
    Key(XK_Down);
    Key(XK_s, true);
    std::array<TsaldeklonRec, 3> want = {Thursday(), Day(8 * H, 16 * H + 1800, 1800), Day(0, 0, 0)};
    ExpectDays(WaitForSavedDays(want), want);

    // Saturday's start, then "avsluta" with it unsaved: the question takes
    // the keyboard, Escape answers "Avbryt", and the window must have the
    // keyboard back for the end.
    Keys(XK_Left, 4);
    Type("0700");
    Key(XK_q, true);
    const Window question = WaitForProgramFocus("after Ctrl+Q", window);
    ASSERT_NE(question, 0u);
    Key(XK_Escape);
    ASSERT_EQ(WaitForProgramFocus("after the question was answered", question), window);
    Key(XK_Tab);
    Type("1200");
    Key(XK_s, true);
    want[2] = Day(7 * H, 12 * H, 0);
    want[2].Obhelg = 5 * H;
    ExpectDays(WaitForSavedDays(want), want);

    // Everything is saved, so "avsluta" closes the window at once.
    Key(XK_q, true);
    ASSERT_TRUE(program->waitForFinished(ProgramMs))
        << "the program did not end on Ctrl+Q; the X focus is on " << FocusText() << "\n"
        << Said(program.get());
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0) << Said(program.get());
}

// Keys that reach the window while it is not the active one: on a bare server
// the keyboard follows the pointer when nobody holds it, for example after
// another program that held it has gone. They go to the window under the
// pointer, where Qt hands them to the window's focus widget; every one of
// them must still land in its cell.
TEST_F(BareXKeyboardTest, KeysThatFollowThePointerAreKept) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const Window window = WaitForProgramFocus("after the start");
    ASSERT_NE(window, 0u);
    XWindowAttributes place{};
    ASSERT_TRUE(XGetWindowAttributes(display, window, &place));
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root, place.width / 2, place.height / 2, &x, &y, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    // Qt counts the window as left only after a pause of its own (0.4 s), in
    // case the focus comes straight back.
    QThread::msleep(1500);

    TypeThursdayAndFridaysStartAndEnd();
    // A click on the window gives it the focus back; then it saves.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    Key(XK_s, true);
    const std::array<TsaldeklonRec, 3> want = {Thursday(), Day(8 * H, 16 * H + 1800, 0),
                                               Day(0, 0, 0)};
    ExpectDays(WaitForSavedDays(want), want);
}

// The wheel turned over each box of the window's top rows while a day cell
// is being edited, one notch up each, as a clerk scrolls past them: the
// person, the year, the month, the rule set and the tax percent stay, no
// box takes the keyboard, and the keys typed next land in the cell.
TEST_P(XKeyboardTest, WheelOverTheBoxesChangesNothing) {
    {
        PersonSettings settings;
        settings.SetRuleSetFrom(2018, 1, "kommunal-ab");
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = QByteArray::fromStdString(PersonSettingsBytes(settings));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const Window window = WaitForProgramFocus("after the start");
    ASSERT_NE(window, 0u);
    Type("1600");
    // The middles of the boxes, in the window's client area as the window
    // lays them out.
    const struct Box {
        const char* name;
        int x, y;
    } boxes[] = {
        {"person", 24 + 23, 8 + 10}, {"year", 109 + 37, 8 + 10},  {"month", 216 + 100, 6 + 10},
        {"avtal", 432 + 44, 6 + 10}, {"tax", 432 + 21, 181 + 10},
    };
    for (const Box& box : boxes) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, root, box.x, box.y, &x, &y, &child);
        XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
        XTestFakeButtonEvent(display, 4, True, CurrentTime);
        XTestFakeButtonEvent(display, 4, False, CurrentTime);
        XSync(display, False);
        QThread::msleep(15);
        EXPECT_EQ(ProgramFocus(), window) << "after the wheel over the " << box.name << " box";
    }
    Key(XK_Tab);
    Type("2000");
    Key(XK_s, true);

    // What was saved: the month typed in, on February, with the tax percent
    // and the rule set it had, and no other person.
    TsaldeklonRec want = Day(16 * H, 20 * H, 0);
    QByteArray bytes;
    const auto saved = [&](const QByteArray& b) {
        TsaldeklonRec first{};
        std::memcpy(&first, b.constData() + DayRecOffset(Year, Month, 1), sizeof first);
        return first;
    };
    WaitFor(ProgramMs, [&] {
        QFile file(dataFile());
        if (!file.open(QIODevice::ReadOnly)) return false;
        bytes = file.readAll();
        if (bytes.size() != static_cast<qsizetype>(SaldekSize)) return false;
        const TsaldeklonRec first = saved(bytes);
        return first.TimeFrom == want.TimeFrom && first.TimeTo == want.TimeTo;
    });
    ASSERT_EQ(bytes.size(), static_cast<qsizetype>(SaldekSize)) << Said(program.get());
    auto record = std::make_unique<TSaldek>();
    SetDefaults(*record, 0);
    OverlayBytes(*record, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<std::size_t>(bytes.size()));
    EXPECT_EQ(DayRec(*record, Year, Month, 1).TimeFrom, want.TimeFrom);
    EXPECT_EQ(DayRec(*record, Year, Month, 1).TimeTo, want.TimeTo);
    EXPECT_EQ(record->Year, Year);
    EXPECT_EQ(record->Month, Month);
    EXPECT_EQ(record->taxproc, 30u);
    EXPECT_EQ(ReadPersonSettings(settingsFile().toStdString()).settings.RuleSetIdFor(2018, 2),
              "kommunal-ab");
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("data/bolvenda64/saldek_lon1.dat"))));
}

// The cell's menu from the keyboard (Shift+F10) while a day cell is being
// edited, its last entries chosen with the arrow keys: "Vanlig vecka…"
// answered with Escape and with Return, then "Fyll månaden". The program
// goes on, and what was typed, filled and typed after is saved.
TEST_P(XKeyboardTest, TheCellsMenuEndsNoEdit) {
    {
        // Monday to Friday 07:00 to 16:00 with half an hour's break.
        PersonSettings settings;
        for (std::size_t d = 0; d < 5; ++d) settings.vecka[d] = UsualDay{7 * H, 16 * H, 1800};
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = QByteArray::fromStdString(PersonSettingsBytes(settings));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const Window window = WaitForProgramFocus("after the start");
    ASSERT_NE(window, 0u);
    const auto alive = [&](const char* when) {
        if (program->state() == QProcess::Running) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the program ended " << when << ":\n"
                                             << Said(program.get());
    };
    Type("1600");
    // Up from no entry is the menu's last: "Vanlig vecka…"; its dialog takes
    // the keyboard, and the window has it back once the dialog is answered.
    for (const KeySym answer : {XK_Escape, XK_Return}) {
        ShiftF10();
        Key(XK_Up);
        Key(XK_Return);
        const Window dialog = WaitForProgramFocus("after \"Vanlig vecka…\"", window);
        ASSERT_NE(dialog, 0u);
        Key(answer);
        ASSERT_EQ(WaitForProgramFocus("after the usual week was answered", dialog), window);
        ASSERT_TRUE(alive("after the usual week was answered"));
    }
    // Three up is "Fyll månaden": February 2018 has no holiday to ask about.
    ShiftF10();
    Keys(XK_Up, 3);
    Key(XK_Return);
    Key(XK_Tab);
    Type("2330");
    Key(XK_s, true);
    // Thursday as typed, without a break; Friday filled; Saturday is no day
    // of the usual week.
    TsaldeklonRec thursday = Day(16 * H, 23 * H + 1800, 0);
    thursday.Obvard = 4 * H;
    thursday.Obvardnatt = H + 1800;
    const std::array<TsaldeklonRec, 3> want = {thursday, Day(7 * H, 16 * H, 1800), Day(0, 0, 0)};
    ExpectDays(WaitForSavedDays(want), want);
    EXPECT_TRUE(alive("after \"Fyll månaden\""));
}

INSTANTIATE_TEST_SUITE_P(OnX, XKeyboardTest,
                         ::testing::Values(Setting{"BareXvfb", false},
                                           Setting{"UnderOpenbox", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
