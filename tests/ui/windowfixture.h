#pragma once
// A main window on a data folder of its own, with its dialogs and its
// questions about the person's files answered by the test, and helpers that
// drive it with real mouse and key events.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application.h"
#include "daycolumns.h"
#include "daygrid.h"
#include "filenames.h"
#include "labelededit.h"
#include "person.h"
#include "personquestions.h"
#include "personstore.h"
#include "saldeklon.h"
#include "spinedit.h"

class WindowTest : public ::testing::Test, public PersonQuestions {
public:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        if (const char* old = std::getenv("XDG_DATA_HOME")) savedXdg = old;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        folder = home.path() + QStringLiteral("/bolvenda64/");
        app()->reportError = [this](const QString& text) { errors << text; };
        // A new person opens on today's month: here always September 2018.
        TSaldekLonDlg::Today = [] { return QDate(2018, 9, 14); };
    }

    void TearDown() override {
        answer = SaveChoice::Discard;
        window.reset();
        if (savedXdg) {
            qputenv("XDG_DATA_HOME", QByteArray::fromStdString(*savedXdg));
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        app()->reportError = nullptr;
        TSaldekLonDlg::Today = [] { return QDate::currentDate(); };
    }

    static SaldekApplication* app() { return static_cast<SaldekApplication*>(qApp); }

    // Starts the window as the program does, on the test's data folder.
    TSaldekLonDlg& open() {
        window.reset();  // a window shown before lets its person go first
        window = std::make_unique<TSaldekLonDlg>();
        window->showWarning = [this](const QString& text) { warnings << text; };
        window->setQuestions(this);
        window->confirmPrinter = [](QPrinter&) { return false; };
        window->choosePdfFile = [](const QString&) { return QString(); };
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        return *window;
    }

    DayGrid* grid() const { return window->StringGrid1; }

    // Clicks a cell of the grid; gives the editor that opened on it, if any.
    QLineEdit* clickCell(int col, int row) {
        grid()->scrollTo(grid()->model()->index(row, col));
        const QRect cell = grid()->cellRect(col, row);
        EXPECT_TRUE(cell.isValid()) << "cell " << col << "," << row << " is not in view";
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          cell.center() - grid()->viewport()->pos());
        QCoreApplication::processEvents();
        return grid()->editor();
    }

    // Types text key by key, letters beyond ASCII as keys that carry them.
    static void typeText(QWidget* widget, const QString& text) {
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80) {
                QTest::keyClick(widget, static_cast<char>(ch.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
            }
        }
    }

    // Clicks a cell and types into its editor.
    void typeInto(int col, int row, const QString& keys) {
        QLineEdit* editor = clickCell(col, row);
        ASSERT_NE(editor, nullptr);
        typeText(editor, keys);
    }

    // Chooses a month in the month box with the keyboard.
    void chooseMonth(int month) {
        QComboBox* box = window->ComboBox1;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int m = 1; m < month; ++m) QTest::keyClick(box, Qt::Key_Down);
        QCoreApplication::processEvents();
    }

    // Steps a spin with the arrow keys.
    void stepSpin(SpinEdit* spin, int steps) {
        spin->setFocus();
        for (int i = 0; i < std::abs(steps); ++i) {
            QTest::keyClick(spin, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        }
        QCoreApplication::processEvents();
    }

    // Replaces a spin's number by typing; until it is confirmed (Return, or
    // leaving the box) it moves no handler.
    void typeIntoSpin(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Types a spin's number and confirms it with Return.
    void enterIntoSpin(QLineEdit* box, const QString& text) {
        typeIntoSpin(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    void click(QPushButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    QString slotPath(int n) const { return folder + QString::fromStdString(SlotFileName(n)); }

    // Writes a data file for slot n, made from the defaults and `change`.
    template <typename Change>
    void writeSlot(int n, Change change) {
        QDir().mkpath(folder);
        auto record = std::make_unique<TSaldek>();
        SetDefaults(*record, n);
        change(*record);
        std::vector<unsigned char> bytes(SaldekSize);
        RecordToBytes(*record, bytes.data());
        QFile file(slotPath(n));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }

    // The record stored in slot n's file.
    std::unique_ptr<TSaldek> readSlot(int n) const {
        QFile file(slotPath(n));
        if (!file.open(QIODevice::ReadOnly)) return nullptr;
        const QByteArray bytes = file.readAll();
        auto record = std::make_unique<TSaldek>();
        SetDefaults(*record, n);
        OverlayBytes(*record, reinterpret_cast<const unsigned char*>(bytes.constData()),
                     static_cast<std::size_t>(bytes.size()));
        return record;
    }

    static TsaldeklonRec& day(int year, int month, int d) { return DayRec(Saldek, year, month, d); }

    // The window's questions, answered as the test says and counted.
    SaveChoice AskSaveChanges() override {
        ++questions;
        return answer;
    }
    bool AskTakeOver(const QString& text) override {
        takeOverQuestions << text;
        return takeOver;
    }
    ChangedChoice AskChangedOnDisk(const QString& text, const QString& paths) override {
        changedQuestions << text + QLatin1Char('\n') + paths;
        return changedAnswer;
    }

    QTemporaryDir home;
    std::optional<std::string> savedXdg;
    QString folder;
    std::unique_ptr<TSaldekLonDlg> window;
    QStringList warnings;
    QStringList errors;
    int questions = 0;
    SaveChoice answer = SaveChoice::Discard;
    QStringList takeOverQuestions;
    QStringList changedQuestions;
    bool takeOver = false;
    ChangedChoice changedAnswer = ChangedChoice::Cancel;
};
