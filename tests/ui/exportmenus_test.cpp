// The menus beside "pdf" and "utskrift": opened with a click on the arrow
// and chosen from with the keyboard, as a clerk does; the exports use what
// the window shows for its person and the saved files of the others.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <vector>

#include "daycolumns.h"
#include "etider.h"
#include "exportmenus.h"
#include "outputtargets.h"
#include "pdftools.h"
#include "saldek.h"
#include "saldeklon.h"
#include "windowfixture.h"

namespace {

class ExportMenusTest : public WindowTest {
protected:
    // Slot 1 saved with a day in September 2018; slot 2 saved without time.
    // The window then shows slot 0 with a typed name and a typed day.
    void openWithPersons() {
        writeSlot(1, [](TSaldek& s) {
            SetShortText(s.personnamn, "Bertil Berg");
            DayRec(s, 2018, 9, 12).TimeFrom = 9 * 3600;
            DayRec(s, 2018, 9, 12).TimeTo = 15 * 3600;
        });
        writeSlot(2, [](TSaldek& s) { SetShortText(s.personnamn, "Cecilia Utan Tid"); });
        open();
        menus = window->exportMenus;
        menus->chooseFile = [this](const QString& caption, const QString& suggested,
                                   const QString& filter) {
            offered << QFileInfo(suggested).fileName();
            (void)caption;
            (void)filter;
            return chosen;
        };
        LabeledEdit* name = window->LabeledEdit15;
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Anna Öberg"));
        typeInto(DayColumn::Start, 3, QStringLiteral("0800"));
        typeInto(DayColumn::End, 3, QStringLiteral("1630"));
        grid()->finishEditing();
    }

    // Opens the menu with a click on the arrow and picks the entries along
    // `path` with the arrow keys and Return (Right into a submenu).
    void choose(QToolButton* arrow, const QStringList& path) {
        bool done = false;
        std::function<void(int)> pick = [&](int level) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                QTimer::singleShot(20, [&, level] { pick(level); });
                return;
            }
            QAction* wanted = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == path[level]) wanted = a;
            if (!wanted) {
                ADD_FAILURE() << "no entry " << path[level].toStdString();
                menu->close();
                done = true;
                return;
            }
            // Down from the top until the entry is the active one.
            QTest::keyClick(menu, Qt::Key_Home);
            for (int i = 0; i < 10 && menu->activeAction() != wanted; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            if (level + 1 < path.size()) {
                QTest::keyClick(menu, Qt::Key_Right);
                QTimer::singleShot(20, [&, level] { pick(level + 1); });
            } else {
                QTest::keyClick(menu, Qt::Key_Return);
                done = true;
            }
        };
        QTimer::singleShot(20, [&] { pick(0); });
        QTest::mouseClick(arrow, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QCoreApplication::processEvents();
        // A desktop gives the activation back to the window when its menu
        // closes; the offscreen platform does not always (on a busy machine
        // the closed menu stays the active window), and the window's
        // shortcuts (Ctrl+S) then do not reach it. Do what the desktop does.
        if (QApplication::activeWindow() != window.get()) window->activateWindow();
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }, 5000))
            << "the window is not the active window again after its menu closed";
    }

    QString PageText(const QString& pdf, int page) {
        return RunTool(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                        QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")})
            .output;
    }

    ExportMenus* menus = nullptr;
    QStringList offered;
    QString chosen;
};

TEST_F(ExportMenusTest, ArrowsSitInsideTheButtonsThatKeepTheirPlace) {
    openWithPersons();
    EXPECT_EQ(window->BitBtn5->geometry(), QRect(678, 208, 75, 34));
    EXPECT_EQ(window->BitBtn4->geometry(), QRect(678, 125, 75, 61));
    for (QToolButton* arrow : {menus->pdfArrow(), menus->printArrow()}) {
        EXPECT_TRUE(arrow->isVisible());
        EXPECT_TRUE(arrow->parentWidget()->rect().contains(arrow->geometry()));
    }
    QStringList entries;
    for (QAction* a : menus->pdfMenu()->actions())
        if (!a->isSeparator()) entries << a->text();
    EXPECT_EQ(
        entries,
        (QStringList{QStringLiteral("Den här personen…"), QStringLiteral("Alla personer, månaden…"),
                     QStringLiteral("Personens år…"), QStringLiteral("Kalkylblad (xlsx)…"),
                     QStringLiteral("CSV…"), QStringLiteral("PAXml…")}));
}

TEST_F(ExportMenusTest, MenusOpenFromTheKeyboardWithoutAMenuKey) {
    openWithPersons();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    } cases[] = {
        {Qt::Key_Down, Qt::AltModifier, "Alt+Down"},
        {Qt::Key_F4, Qt::NoModifier, "F4"},
        {Qt::Key_F10, Qt::ShiftModifier, "Shift+F10"},
    };
    for (QPushButton* button : {window->BitBtn5, window->BitBtn4}) {
        QMenu* menu = button == window->BitBtn5 ? menus->pdfMenu() : menus->printMenu();
        for (const Case& c : cases) {
            SCOPED_TRACE(button->text().toStdString() + " " + c.name);
            button->setFocus();
            QTest::keyClick(button, c.key, c.modifiers);
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), menu, 2000);
            // Below the button, and chosen from with the keys as ever.
            EXPECT_GE(menu->pos().y(), button->mapToGlobal(QPoint(0, 0)).y());
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 2000);
        }
        // A plain Down moves the focus on, as before; no menu opens.
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Down);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(ExportMenusTest, WorkbookFromTheMenuAndTheStatusLineSaysWhereAndWhen) {
    openWithPersons();
    chosen = home.filePath(QStringLiteral("timmar.xlsx"));
    const QTime before = QTime::currentTime();
    choose(menus->pdfArrow(), {QStringLiteral("Kalkylblad (xlsx)…")});
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(offered, QStringList{QStringLiteral("timmar-2018-09.xlsx")});
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4) == QByteArray("PK\x03\x04", 4));
    const QString status = window->StatusLine->text();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Exporterat till timmar.xlsx ")))
        << status.toStdString();
    const QTime shown = QTime::fromString(status.right(5), QStringLiteral("HH:mm"));
    ASSERT_TRUE(shown.isValid()) << status.toStdString();
    EXPECT_LE(std::abs(shown.secsTo(before)), 120);
    EXPECT_EQ(window->StatusLine->toolTip(), chosen);
    // Nothing was saved on the way.
    EXPECT_FALSE(QFileInfo::exists(slotPath(0)));

    // A save says so with the time and the person.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(slotPath(0)));
    EXPECT_TRUE(window->StatusLine->text().startsWith(QStringLiteral("Sparat ")));
    EXPECT_TRUE(window->StatusLine->text().endsWith(QStringLiteral(" – person 0")))
        << window->StatusLine->text().toStdString();
}

TEST_F(ExportMenusTest, AllPersonsMonthIsTheWindowsPersonAndTheSavedOthers) {
    openWithPersons();
    chosen = home.filePath(QStringLiteral("alla.pdf"));
    choose(menus->pdfArrow(), {QStringLiteral("Alla personer, månaden…")});
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(offered, QStringList{QStringLiteral("tidrapporter-2018-09.pdf")});
    const PdfFacts pdf = ReadPdf(chosen);
    ASSERT_TRUE(pdf.read) << pdf.why.toStdString();
    EXPECT_EQ(pdf.pages, 2);
    EXPECT_TRUE(PageText(chosen, 1).contains(QStringLiteral("Anna Öberg")));
    EXPECT_TRUE(PageText(chosen, 2).contains(QStringLiteral("Bertil Berg")));
    EXPECT_FALSE(pdf.text.contains(QStringLiteral("Cecilia")));
    // Nothing was saved on the way.
    EXPECT_FALSE(QFileInfo::exists(slotPath(0)));
}

TEST_F(ExportMenusTest, ThisPersonIsWhatThePdfButtonWrites) {
    openWithPersons();
    const QString path = home.filePath(QStringLiteral("en.pdf"));
    window->choosePdfFile = [&](const QString&) { return path; };
    choose(menus->pdfArrow(), {QStringLiteral("Den här personen…")});
    const PdfFacts pdf = ReadPdf(path);
    ASSERT_TRUE(pdf.read) << pdf.why.toStdString();
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("Anna Öberg")));
}

TEST_F(ExportMenusTest, PersonsYearCsvAndPaxml) {
    openWithPersons();
    day(2018, 11, 6).TimeTo = 4 * 3600;
    chosen = home.filePath(QStringLiteral("ar.pdf"));
    choose(menus->pdfArrow(), {QStringLiteral("Personens år…")});
    EXPECT_EQ(ReadPdf(chosen).pages, 2);

    chosen = home.filePath(QStringLiteral("dagar.csv"));
    choose(menus->pdfArrow(),
           {QStringLiteral("CSV…"), QStringLiteral("En rad per person och dag…")});
    QFile days(chosen);
    ASSERT_TRUE(days.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(days.readAll());
    EXPECT_TRUE(csv.contains(QStringLiteral("0;Anna Öberg;"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral(";2018-09-03;08:00;16:30;00:00;8,50;")));
    EXPECT_TRUE(csv.contains(QStringLiteral("1;Bertil Berg;")));

    chosen = home.filePath(QStringLiteral("summor.csv"));
    choose(menus->pdfArrow(),
           {QStringLiteral("CSV…"), QStringLiteral("Månadens summor per person…")});
    EXPECT_TRUE(QFileInfo::exists(chosen));

    // Slot 0's default identity number is no real one: the file is refused.
    chosen = home.filePath(QStringLiteral("lon.xml"));
    choose(menus->pdfArrow(), {QStringLiteral("PAXml…")});
    if (!QFileInfo::exists(chosen)) {
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("personnummer")))
            << warnings[0].toStdString();
        warnings.clear();
    }
    EXPECT_EQ(offered.size(), 4);
}

TEST_F(ExportMenusTest, PreviewDrawsThePageThePdfButtonWrites) {
    openWithPersons();
    const QString shown = home.filePath(QStringLiteral("forhand.pdf"));
    bool previewed = false;
    menus->showPreview = [&](QPrintPreviewDialog& dialog) {
        // The pages the dialog would show, drawn into a file instead.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(shown);
        printer.setPageSize(QPageSize(QPageSize::A4));
        emit dialog.paintRequested(&printer);
        previewed = true;
    };
    choose(menus->printArrow(), {QStringLiteral("Förhandsgranska…")});
    ASSERT_TRUE(previewed);
    const QString written = home.filePath(QStringLiteral("pdf.pdf"));
    window->choosePdfFile = [&](const QString&) { return written; };
    click(window->BitBtn5);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    const PdfFacts a = ReadPdf(shown), b = ReadPdf(written);
    ASSERT_TRUE(a.read && b.read);
    EXPECT_EQ(a.pages, 1);
    EXPECT_TRUE(a.text.contains(QStringLiteral("Anna Öberg")));
    EXPECT_EQ(a.text, b.text);
}

class ExportTargetsTest : public ExportMenusTest {
protected:
    // Every way the window writes a file, each given `path` by its dialog.
    struct Dialog {
        const char* name;
        std::function<void(ExportTargetsTest&, const QString& path)> use;
    };

    void SetUp() override {
        ExportMenusTest::SetUp();
        // PAXml's settings from the test's home, not the user's.
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", savedConfig);
        ExportMenusTest::TearDown();
    }

    // Slot 0 saved, then the window on it as openWithPersons leaves it; the
    // persons with time have identity numbers PAXml takes.
    void openOnSavedPerson() {
        writeSlot(0, [](TSaldek& s) { SetShortText(s.personnamn, "Sparad"); });
        openWithPersons();
        const std::unique_ptr<TSaldek> bertil = readSlot(1);
        writeSlot(1, [&](TSaldek& s) {
            s = *bertil;
            SetShortText(s.personnummer, "19120101+1234");
        });
        LabeledEdit* number = window->LabeledEdit14;
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("800101-1231"));
    }

    // The menu's entry named `text` (in a submenu too), chosen.
    void trigger(const QString& text) {
        std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
            for (QAction* a : menu->actions()) {
                if (a->text() == text) return a;
                if (a->menu())
                    if (QAction* inner = find(a->menu())) return inner;
            }
            return nullptr;
        };
        QAction* action = find(menus->pdfMenu());
        ASSERT_NE(action, nullptr) << text.toStdString();
        action->trigger();
        QCoreApplication::processEvents();
    }

    std::vector<Dialog> Dialogs() {
        const auto entry = [](const char* text) {
            return [text](ExportTargetsTest& t, const QString& path) {
                t.chosen = path;
                t.trigger(QString::fromUtf8(text));
            };
        };
        return {
            {"pdf",
             [](ExportTargetsTest& t, const QString& path) {
                 t.window->choosePdfFile = [path](const QString&) { return path; };
                 t.click(t.window->BitBtn5);
             }},
            {"utskrift to a file",
             [](ExportTargetsTest& t, const QString& path) {
                 t.window->confirmPrinter = [path](QPrinter& printer) {
                     printer.setOutputFormat(QPrinter::PdfFormat);
                     printer.setOutputFileName(path);
                     return true;
                 };
                 t.click(t.window->BitBtn4);
             }},
            {"all persons", entry("Alla personer, månaden…")},
            {"year", entry("Personens år…")},
            {"csv days", entry("En rad per person och dag…")},
            {"csv sums", entry("Månadens summor per person…")},
            {"paxml", entry("PAXml…")},
            {"xlsx", entry("Kalkylblad (xlsx)…")},
        };
    }

    QByteArray savedConfig;
};

TEST_F(ExportTargetsTest, EveryDialogRefusesTheProgramsOwnFilesAndWhatIsNoOrdinaryFile) {
    openOnSavedPerson();
    ScratchMount readOnly;
    const std::vector<OutputTarget> targets =
        MakeOutputTargets(folder.chopped(1), home.filePath(QStringLiteral("ut")), readOnly);
    for (const Dialog& d : Dialogs()) {
        for (const OutputTarget& t : targets) {
            SCOPED_TRACE(std::string(d.name) + ": " + t.what.toStdString());
            warnings.clear();
            d.use(*this, t.path);
            ASSERT_EQ(warnings.size(), 1);
            EXPECT_TRUE(warnings[0].contains(t.said)) << warnings[0].toStdString();
            EXPECT_TRUE(warnings[0].contains(t.path)) << warnings[0].toStdString();
            const QString wrong = t.Check();
            EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
        }
    }
    warnings.clear();
}

TEST_F(ExportTargetsTest, FullDiskIsSaidByEveryDialogAndKeepsThePreviousFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "Mounting a small tmpfs needs root.";
    openOnSavedPerson();
    ScratchMount disk;
    const QString full = home.filePath(QStringLiteral("full"));
    QString why;
    ASSERT_TRUE(disk.Mount(full, "size=256k", &why)) << why.toStdString();
    const std::vector<Dialog> dialogs = Dialogs();
    for (const Dialog& d : dialogs)
        ASSERT_TRUE(WriteBytes(full + u'/' + QLatin1String(d.name), "förra månaden"));
    disk.Fill();
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        const QString path = full + u'/' + QLatin1String(d.name);
        warnings.clear();
        d.use(*this, path);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(path)) << warnings[0].toStdString();
        EXPECT_EQ(BytesOf(path), QByteArray("förra månaden"));
        EXPECT_TRUE(QDir(full).entryList({QStringLiteral("*.tmp-*")}, QDir::Files).isEmpty());
    }
    warnings.clear();
}

// The other persons go out as saved: a damaged file of one of them stops
// the export, naming it; what the settings file holds unused is said.
TEST_F(ExportTargetsTest, DamagedFileOfAnotherPersonAndUnusedSettingsAreSaid) {
    openOnSavedPerson();
    QByteArray damaged = BytesOf(slotPath(1));
    damaged.truncate(292);
    ASSERT_TRUE(WriteBytes(slotPath(1), damaged));
    chosen = home.filePath(QStringLiteral("alla.csv"));
    warnings.clear();
    trigger(QStringLiteral("En rad per person och dag…"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(slotPath(1))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("292 byte"))) << warnings[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(chosen));
    QFile::remove(slotPath(1));

    const QString ini = home.filePath(QStringLiteral("config/saldeklon/paxml.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).path()));
    ASSERT_TRUE(WriteBytes(ini, "[tidkoder]\narbetstid=TID\n[tidkodr]\nobvard=OB1\n"));
    chosen = home.filePath(QStringLiteral("lon.xml"));
    warnings.clear();
    trigger(QStringLiteral("PAXml…"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Exporten skrevs.")))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("[tidkodr]"))) << warnings[0].toStdString();
    EXPECT_TRUE(BytesOf(chosen).contains("<tidkod>TID</tidkod>"));
    warnings.clear();
}

}  // namespace
