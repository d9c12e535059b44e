// Every entry of every menu of the window, chosen while a day cell is being
// edited, with each question it asks answered each way: the cell's own menu
// (Shift+F10 in the cell), the grid's menu (a right click beside the cell)
// and the menus of "pdf" and "utskrift". The menus are worked with real
// keys; the usual week and the question about holidays are the window's own
// modal dialogs, answered with real keys and clicks. After each entry the
// window goes on taking what is typed, and what was typed is saved.

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <memory>

#include "exportmenus.h"
#include "overviewdialog.h"
#include "personsettings.h"
#include "usualweekdialog.h"
#include "windowfixture.h"

namespace {

constexpr std::uint32_t H = 3600, M = 60;
// May 2018: Tuesday the 1st and Ascension Thursday the 10th are public
// holidays. Thursday the 3rd is the cell being edited, Wednesday the 16th a
// day typed before, Sunday the 20th the day typed after each entry.
constexpr int Year = 2018, Month = 5;
constexpr int EditedDay = 3, TypedDay = 16, LaterDay = 20;

// How long a menu or a dialog may take to show.
constexpr int ShowMs = 10000;

// Does `step` once `ready` holds, looking at every turn of the event loop,
// a menu's or a modal dialog's own loop included. If it does not hold
// before the deadline, the test fails and every menu and dialog is closed,
// so that the test ends.
void When(const char* what, std::function<bool()> ready, std::function<void()> step) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    const QDeadlineTimer deadline(ShowMs);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (ready()) {
            timer->stop();
            timer->deleteLater();
            step();
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << what << " did not show within " << ShowMs << " ms";
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        }
    });
    timer->start();
}

// Whether a window has appeared: the platform has shown it (and, where
// it gives showing windows the keyboard, done so first).
bool Appeared(const QWidget* window) {
    return window && window->windowHandle() && window->windowHandle()->isExposed();
}

// The menu on top.
QMenu* ShownMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// An entry's text as the user reads it.
QString EntryText(const QAction* action) {
    return action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
}

// The answers to a question, as the user gives them.
enum class Answer {
    None,     // the entry asks nothing
    Ok,       // OK, a file chosen, printing confirmed
    Cancel,   // Avbryt, Escape, no file chosen
    FillToo,  // "Fyll i dem också"
    Skip,     // "Hoppa över dem", the question's default
};

const char* AnswerName(Answer a) {
    switch (a) {
        case Answer::None:
            return "-";
        case Answer::Ok:
            return "OK";
        case Answer::Cancel:
            return "Avbryt";
        case Answer::FillToo:
            return "Fyll i dem också";
        case Answer::Skip:
            return "Hoppa över dem";
    }
    return "?";
}

// Monday to Friday 07:00 to 16:00 with half an hour's break.
UsualWeek OfficeWeek() {
    UsualWeek week{};
    for (std::size_t i = 0; i < 5; ++i) week[i] = UsualDay{7 * H, 16 * H, 30 * M};
    return week;
}

class MenusTest : public WindowTest {
protected:
    // Person 0 on May 2018 with a usual week; the window open on it, a day
    // typed and the next cell's editor open with "07" typed and selected.
    void start() {
        window.reset();
        QDir(folder).removeRecursively();
        writeSlot(0, [](TSaldek& s) {
            s.Year = Year;
            s.Month = Month;
            // PAXml asks for an identity number.
            SetShortText(s.personnummer, "19121212-1212");
        });
        PersonSettings settings;
        settings.vecka = OfficeWeek();
        QFile file(folder + QString::fromStdString(PersonSettingsFileName(0)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(PersonSettingsBytes(settings)));
        file.close();
        open();
        ASSERT_EQ(Saldek.Month, static_cast<std::uint32_t>(Month));
        exported = home.filePath(QStringLiteral("ut"));
        QFile::remove(exported);
        window->choosePdfFile = [this](const QString&) { return chosenPath(); };
        window->exportMenus->chooseFile = [this](const QString&, const QString&, const QString&) {
            return chosenPath();
        };
        window->confirmPrinter = [this](QPrinter& printer) {
            if (answer != Answer::Ok) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(exported);
            return true;
        };
        typeInto(DayColumn::Start, TypedDay, QStringLiteral("0800"));
        typeInto(DayColumn::End, TypedDay, QStringLiteral("1630"));
        QGuiApplication::clipboard()->setText(QStringLiteral("12:00"));
        typeInto(DayColumn::Start, EditedDay, QStringLiteral("07"));
        ASSERT_NE(grid()->editor(), nullptr);
        QTest::keyClick(grid()->editor(), Qt::Key_Home, Qt::ShiftModifier);
        ASSERT_EQ(grid()->editor()->selectedText(), QStringLiteral("07"));
    }

    QString chosenPath() const { return answer == Answer::Ok ? exported : QString(); }

    // Picks `path` in the menu on top with the arrow keys and Return (Right
    // into a submenu); answers the question the entry asks, if any.
    void pick(QStringList path) {
        When(
            "the menu", [] { return Appeared(ShownMenu()); },
            [this, path] {
                QMenu* menu = ShownMenu();
                QAction* wanted = nullptr;
                for (QAction* a : menu->actions())
                    if (!a->isSeparator() && EntryText(a) == path.front()) wanted = a;
                if (!wanted) {
                    ADD_FAILURE() << "no entry " << path.front().toStdString();
                    menu->close();
                    return;
                }
                QTest::keyClick(menu, Qt::Key_Home);
                for (int i = 0; i < menu->actions().size() && menu->activeAction() != wanted; ++i)
                    QTest::keyClick(menu, Qt::Key_Down);
                EXPECT_EQ(menu->activeAction(), wanted) << path.front().toStdString();
                if (path.size() > 1) {
                    QTest::keyClick(menu, Qt::Key_Right);
                    pick(path.mid(1));
                    return;
                }
                answerQuestion(path.front());
                QTest::keyClick(menu, Qt::Key_Return);
            });
    }

    // The entry's own modal dialog, answered as `answer` says.
    void answerQuestion(const QString& entry) {
        if (entry == QStringLiteral("Vanlig vecka…")) {
            When(
                "the usual week",
                [] {
                    return Appeared(
                        qobject_cast<UsualWeekDialog*>(QApplication::activeModalWidget()));
                },
                [this] {
                    auto* dialog =
                        qobject_cast<UsualWeekDialog*>(QApplication::activeModalWidget());
                    if (answer == Answer::Ok) {
                        // Saturday 10:00 to 14:00, then Return: OK.
                        QTest::keyClicks(dialog->box(5, 0), QStringLiteral("1000"));
                        QTest::keyClicks(dialog->box(5, 1), QStringLiteral("1400"));
                        QTest::keyClick(dialog->box(5, 1), Qt::Key_Return);
                    } else {
                        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog,
                                        Qt::Key_Escape);
                    }
                });
        } else if (entry == QStringLiteral("Fyll månaden")) {
            When(
                "the question about holidays",
                [] {
                    return Appeared(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
                },
                [this] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (answer == Answer::FillToo) {
                        for (QAbstractButton* b : box->buttons())
                            if (b->text() == QStringLiteral("Fyll i dem också"))
                                QTest::mouseClick(b, Qt::LeftButton);
                    } else {
                        QTest::keyClick(box,
                                        answer == Answer::Skip ? Qt::Key_Return : Qt::Key_Escape);
                    }
                });
        } else if (entry == QStringLiteral("Förhandsgranska…")) {
            When(
                "the print preview",
                [] {
                    return Appeared(
                        qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()));
                },
                [] {
                    QWidget* preview = QApplication::activeModalWidget();
                    QTest::keyClick(preview->focusWidget() ? preview->focusWidget() : preview,
                                    Qt::Key_Escape);
                });
        }
    }

    // The cell's menu from the open editor, as Shift+F10 opens it; the key
    // goes where the keyboard's keys go, to the widget with the focus.
    void openCellMenu() {
        ASSERT_NE(grid()->editor(), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), grid()->editor());
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_F10, Qt::ShiftModifier);
    }

    // The grid's menu, from a right click on the day's worked-out net time
    // beside the open editor.
    void openGridMenu() {
        ASSERT_NE(grid()->editor(), nullptr);
        QWidget* cells = grid()->viewport();
        const QPoint at = grid()->cellRect(DayColumn::Net, EditedDay).center() - cells->pos();
        QTest::mousePress(cells, Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, cells->mapToGlobal(at));
        QApplication::sendEvent(cells, &event);
        QTest::mouseRelease(cells, Qt::RightButton, {}, at);
    }

    // A menu of "pdf" or "utskrift", from a click on its arrow. The click
    // gives the arrow's button the focus, which ends the cell's edit as
    // leaving the cell does.
    void openExportMenu(QToolButton* arrow) {
        ASSERT_NE(grid()->editor(), nullptr);
        QTest::mouseClick(arrow, Qt::LeftButton);
    }

    // The entries of the menu that `open` shows, as the user reads them;
    // the menu is closed again with Escape.
    QStringList entries(const std::function<void()>& show) {
        auto texts = std::make_shared<QStringList>();
        auto read = std::make_shared<bool>(false);
        When(
            "the menu", [] { return Appeared(ShownMenu()); },
            [texts, read] {
                QMenu* menu = ShownMenu();
                for (QAction* a : menu->actions())
                    if (!a->isSeparator() && a->isEnabled() && a->isVisible())
                        *texts << EntryText(a);
                *read = true;
                QTest::keyClick(menu, Qt::Key_Escape);
            });
        show();
        EXPECT_TRUE(QTest::qWaitFor([read] { return *read && ShownMenu() == nullptr; }, ShowMs));
        return *texts;
    }

    // After an entry: nothing left open, the day typed before is kept, the
    // window takes a day typed now, and "spara" writes both.
    void expectTheWindowWorks() {
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return !ShownMenu() && !QApplication::activeModalWidget(); }, ShowMs))
            << "a menu or a dialog is still open";
        if (OverviewDialog* overview = window->overview()) overview->close();
        if (QApplication::activeWindow() != window.get()) window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); },
                                    ShowMs))
            << "the window is not the active window again";
        const TsaldeklonRec typed = day(Year, Month, TypedDay);
        EXPECT_EQ(typed.TimeFrom, 8 * H);
        EXPECT_EQ(typed.TimeTo, 16 * H + 30 * M);
        typeIntoCell(DayColumn::Start, LaterDay, QStringLiteral("0900"));
        typeIntoCell(DayColumn::End, LaterDay, QStringLiteral("1200"));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        EXPECT_EQ(day(Year, Month, LaterDay).TimeFrom, 9 * H);
        EXPECT_EQ(day(Year, Month, LaterDay).TimeTo, 12 * H);
        EXPECT_EQ(grid()->Cells(DayColumn::Net, LaterDay), QStringLiteral("03.00"));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(window->HasUnsavedChanges());
        const auto saved = readSlot(0);
        ASSERT_NE(saved, nullptr);
        for (int d : {EditedDay, TypedDay, LaterDay}) {
            EXPECT_EQ(std::memcmp(&DayRec(*saved, Year, Month, d), &day(Year, Month, d),
                                  sizeof(TsaldeklonRec)),
                      0)
                << "day " << d << " was not saved as the window shows it";
        }
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
        warnings.clear();
    }

    // Clicks a cell and types into its editor once it is open: after a
    // dialog the window may open it a turn of the event loop later.
    void typeIntoCell(int col, int row, const QString& keys) {
        clickCell(col, row);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return grid()->editor() && grid()->currentCol() == col &&
                       grid()->currentRow() == row;
            },
            ShowMs))
            << "no editor opened on the cell clicked";
        typeText(grid()->editor(), keys);
    }

    // What an entry with its answer did, where it is plain to see.
    void expectDone(const QString& entry) {
        const TsaldeklonRec& mayDay = day(Year, Month, 1);
        const TsaldeklonRec& friday = day(Year, Month, 4);
        if (entry == QStringLiteral("Vanlig vecka…")) {
            EXPECT_EQ(window->Settings().vecka[5].has_value(), answer == Answer::Ok);
        } else if (entry == QStringLiteral("Fyll månaden")) {
            EXPECT_EQ(friday.TimeFrom, answer == Answer::Cancel ? 0u : 7 * H);
            EXPECT_EQ(mayDay.TimeFrom, answer == Answer::FillToo ? 7 * H : 0u);
        } else if (entry == QStringLiteral("Översikt, alla personer…")) {
            ASSERT_NE(window->overview(), nullptr);
            EXPECT_TRUE(window->overview()->isVisible());
        } else if (answer == Answer::Ok || answer == Answer::Cancel) {
            // An export or a printout: a file where one was chosen, else none.
            EXPECT_EQ(QFileInfo(exported).size() > 0, answer == Answer::Ok)
                << exported.toStdString();
        }
    }

    // Tries each entry with each answer on a fresh window.
    void tryEveryEntry(const char* menuName, const std::function<void()>& show,
                       const QList<QStringList>& paths) {
        for (const QStringList& path : paths) {
            const QString entry = path.back();
            std::vector<Answer> answers{Answer::None};
            // Every entry that ends in "…" asks something: OK or Avbryt,
            // a file or none; the preview and the overview are only shown.
            if (entry == QStringLiteral("Fyll månaden")) {
                answers = {Answer::FillToo, Answer::Skip, Answer::Cancel};
            } else if (entry.endsWith(u'…') && entry != QStringLiteral("Förhandsgranska…") &&
                       entry != QStringLiteral("Översikt, alla personer…")) {
                answers = {Answer::Ok, Answer::Cancel};
            }
            for (const Answer a : answers) {
                SCOPED_TRACE(std::string(menuName) + ": " + path.join(u'/').toStdString() +
                             ", answered " + AnswerName(a));
                ASSERT_NO_FATAL_FAILURE(start());
                answer = a;
                pick(path);
                show();
                ASSERT_TRUE(QTest::qWaitFor(
                    [] { return !ShownMenu() && !QApplication::activeModalWidget(); }, ShowMs));
                expectDone(entry);
                expectTheWindowWorks();
                if (HasFatalFailure()) return;
            }
        }
    }

    QString exported;
    Answer answer = Answer::None;
};

TEST_F(MenusTest, EveryEntryOfTheCellsMenu) {
    ASSERT_NO_FATAL_FAILURE(start());
    const QStringList texts = entries([this] { openCellMenu(); });
    // The editor's own entries (their texts are Qt's), then the grid's.
    for (const char* text : {"Kopiera celler", "Klistra in celler", "Töm celler", "Fyll nedåt",
                             "Fyll månaden", "Som förra veckan", "Vanlig vecka…"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_GE(texts.size(), 7 + 5) << texts.join(u'|').toStdString();
    QList<QStringList> paths;
    for (const QString& t : texts) paths << QStringList{t};
    tryEveryEntry(
        "the cell's menu", [this] { openCellMenu(); }, paths);
}

TEST_F(MenusTest, EveryEntryOfTheGridsMenu) {
    ASSERT_NO_FATAL_FAILURE(start());
    const QStringList texts = entries([this] { openGridMenu(); });
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Kopiera celler"), QStringLiteral("Klistra in celler"),
                           QStringLiteral("Töm celler"), QStringLiteral("Fyll nedåt"),
                           QStringLiteral("Fyll månaden"), QStringLiteral("Som förra veckan"),
                           QStringLiteral("Vanlig vecka…")}));
    QList<QStringList> paths;
    for (const QString& t : texts) paths << QStringList{t};
    tryEveryEntry(
        "the grid's menu", [this] { openGridMenu(); }, paths);
}

TEST_F(MenusTest, EveryEntryOfTheMenusOfPdfAndUtskrift) {
    ASSERT_NO_FATAL_FAILURE(start());
    QStringList texts = entries([this] { openExportMenu(window->exportMenus->pdfArrow()); });
    ASSERT_NO_FATAL_FAILURE(start());
    texts += entries([this] { openExportMenu(window->exportMenus->printArrow()); });
    const QStringList pdf = {QStringLiteral("Den här personen…"),
                             QStringLiteral("Alla personer, månaden…"),
                             QStringLiteral("Personens år…"),
                             QStringLiteral("Kalkylblad (xlsx)…"),
                             QStringLiteral("CSV…"),
                             QStringLiteral("PAXml…")};
    const QStringList print = {QStringLiteral("Skriv ut…"), QStringLiteral("Förhandsgranska…"),
                               QStringLiteral("Översikt, alla personer…")};
    ASSERT_EQ(texts, pdf + print);
    QList<QStringList> pdfPaths;
    for (const QString& t : pdf) {
        if (t == QStringLiteral("CSV…")) {
            pdfPaths << QStringList{t, QStringLiteral("En rad per person och dag…")}
                     << QStringList{t, QStringLiteral("Månadens summor per person…")};
        } else {
            pdfPaths << QStringList{t};
        }
    }
    tryEveryEntry(
        "pdf", [this] { openExportMenu(window->exportMenus->pdfArrow()); }, pdfPaths);
    QList<QStringList> printPaths;
    for (const QString& t : print) printPaths << QStringList{t};
    tryEveryEntry(
        "utskrift", [this] { openExportMenu(window->exportMenus->printArrow()); }, printPaths);
}

}  // namespace
