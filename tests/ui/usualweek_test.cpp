// The person's usual week in the window: "Fyll månaden" over a month with
// public holidays, "Som förra veckan", each one undo step, and the week kept
// in the person's settings file. With real key events on the window.

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QUndoStack>

#include "edithistory.h"
#include "personsettings.h"
#include "usualweekdialog.h"
#include "windowfixture.h"

namespace {

// May 2018: Tuesday the 1st and Ascension Thursday the 10th are public
// holidays; Monday the 7th and 14th.
constexpr int Year = 2018, Month = 5;
constexpr std::uint32_t H = 3600, M = 60;

// Monday to Friday 07:00 to 16:00 with half an hour's break.
UsualWeek OfficeWeek() {
    UsualWeek week{};
    for (std::size_t i = 0; i < 5; ++i) week[i] = UsualDay{7 * H, 16 * H, 30 * M};
    return week;
}

}  // namespace

class UsualWeekTest : public WindowTest {
protected:
    static TsaldeklonRec& at(int d) { return day(Year, Month, d); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }
    std::string settingsPath() const {
        return (folder + QStringLiteral("saldek_lon0.json")).toStdString();
    }
    // Sets the usual week through the window's dialog, as a clerk does.
    void setWeek(TSaldekLonDlg& w, const UsualWeek& week) {
        w.editUsualWeek = [week](UsualWeek& shown) {
            shown = week;
            return true;
        };
        w.EditUsualWeek();
    }
    int filledDays() const {
        int n = 0;
        for (int d = 1; d <= 31; ++d) n += at(d).TimeFrom == 7 * H;
        return n;
    }
    TSaldekLonDlg::DaysOffChoice answerDaysOff = TSaldekLonDlg::DaysOffChoice::Skip;
    int daysOffQuestions = 0;
};

TEST_F(UsualWeekTest, FillTheMonthLeavesHolidaysUnlessAskedAndIsOneStep) {
    TSaldekLonDlg& w = open();
    w.askFillDaysOff = [this](const QString&) {
        ++daysOffQuestions;
        return answerDaysOff;
    };
    // Without a usual week the window says so and fills nothing.
    chooseMonth(Month);
    typeInto(DayColumn::Note, 2, QStringLiteral("sjuk"));
    typeInto(DayColumn::Start, 3, QStringLiteral("0900"));
    clickCell(DayColumn::Start, 4);
    press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.gridNotice->text(), QStringLiteral("Ingen vanlig vecka är inlagd (Vanlig vecka…)"));
    EXPECT_EQ(filledDays(), 0);

    setWeek(w, OfficeWeek());
    const int steps = w.History().stack().count();
    answerDaysOff = TSaldekLonDlg::DaysOffChoice::Cancel;
    press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(daysOffQuestions, 1);
    EXPECT_EQ(filledDays(), 0);
    EXPECT_EQ(w.History().stack().count(), steps);

    // 23 weekdays, less the two holidays, the sick day and the day typed.
    answerDaysOff = TSaldekLonDlg::DaysOffChoice::Skip;
    press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(filledDays(), 19);
    EXPECT_EQ(w.gridNotice->text(), QStringLiteral("19 dagar fylldes i"));
    EXPECT_EQ(at(1).TimeFrom, 0u);
    EXPECT_EQ(at(10).TimeFrom, 0u);
    EXPECT_EQ(at(2).TimeFrom, 0u);
    EXPECT_EQ(at(3).TimeFrom, 9 * H);
    EXPECT_EQ(at(5).TimeFrom, 0u);  // Saturday
    EXPECT_EQ(at(4).TimeTo, 16 * H);
    EXPECT_EQ(at(4).Break, 30 * M);
    EXPECT_EQ(grid()->Cells(DayColumn::Net, 4), QStringLiteral("08.50"));
    EXPECT_EQ(w.History().stack().count(), steps + 1);

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(filledDays(), 0);
    EXPECT_EQ(at(3).TimeFrom, 9 * H);
    answerDaysOff = TSaldekLonDlg::DaysOffChoice::Fill;
    press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(filledDays(), 21);
    EXPECT_EQ(at(10).TimeFrom, 7 * H);
    EXPECT_GT(at(10).Obhelg + at(10).Obstorhelg, 0u);  // split as the holiday it is

    // What is saved is what the window shows.
    press(Qt::Key_S, Qt::ControlModifier);
    const auto saved = readSlot(0);
    ASSERT_NE(saved, nullptr);
    for (int d = 1; d <= 31; ++d) {
        EXPECT_EQ(std::memcmp(&DayRec(*saved, Year, Month, d), &at(d), sizeof(TsaldeklonRec)), 0)
            << d;
    }
}

TEST_F(UsualWeekTest, SameAsLastWeekCopiesTheWeekBeforeAsOneStep) {
    TSaldekLonDlg& w = open();
    chooseMonth(Month);
    // The week of Monday 7 May: Monday a night shift, Tuesday a day.
    typeInto(DayColumn::Start, 7, QStringLiteral("2200"));
    typeInto(DayColumn::End, 7, QStringLiteral("0600"));
    typeInto(DayColumn::Start, 8, QStringLiteral("0800"));
    typeInto(DayColumn::End, 8, QStringLiteral("1200"));
    typeInto(DayColumn::OvertimeSimple, 8, QStringLiteral("1,5"));
    typeInto(DayColumn::Note, 8, QStringLiteral("kurs"));
    // Something on Thursday the 17th that the empty holiday before clears.
    typeInto(DayColumn::Start, 17, QStringLiteral("1000"));
    typeInto(DayColumn::End, 17, QStringLiteral("1100"));
    clickCell(DayColumn::Break, 16);  // Wednesday of the week after
    const int steps = w.History().stack().count();
    press(Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(at(14).TimeFrom, 22 * H);
    EXPECT_EQ(at(14).TimeTo, 30 * H);
    EXPECT_EQ(at(15).TimeTo, 12 * H);
    EXPECT_EQ(at(15).Otenkel, 90 * M);
    EXPECT_EQ(ShortText(at(15).info), "");  // notes stay with their days
    EXPECT_EQ(at(17).TimeFrom, 0u);         // Ascension Thursday the week before was empty
    EXPECT_EQ(w.History().stack().count(), steps + 1);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(at(14).TimeFrom, 0u);
    EXPECT_EQ(at(17).TimeFrom, 10 * H);
}

// The week is the person's data like the rule set: one undo step in the
// window, written by "spara" into the settings file beside the rule sets
// chosen before, and not written before that.
TEST_F(UsualWeekTest, TheWeekIsSavedWithThePersonBesideTheOtherSettings) {
    {
        QDir().mkpath(folder);
        PersonSettings settings;
        settings.SetRuleSetFrom(2018, 1, "kommunal-ab");
        settings.vecka = OfficeWeek();
        QFile file(QString::fromStdString(settingsPath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(PersonSettingsBytes(settings)));
    }
    TSaldekLonDlg& w = open();
    UsualWeek shown{};
    w.editUsualWeek = [&](UsualWeek& week) {
        shown = week;
        week[5] = UsualDay{22 * H, 6 * H, 0};
        return true;
    };
    w.EditUsualWeek();
    EXPECT_EQ(shown, OfficeWeek());
    EXPECT_TRUE(w.HasUnsavedChanges());
    EXPECT_EQ(ReadPersonSettings(settingsPath()).settings.vecka, OfficeWeek());

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.Settings().vecka, OfficeWeek());
    EXPECT_FALSE(w.HasUnsavedChanges());
    press(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(w.Settings().vecka[5]);

    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_FALSE(w.HasUnsavedChanges());
    const PersonSettingsRead read = ReadPersonSettings(settingsPath());
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings.RuleSetIdFor(2018, 5), "kommunal-ab");
    ASSERT_TRUE(read.settings.vecka[5]);
    EXPECT_EQ(read.settings.vecka[5]->timeTo, 6 * H);
    EXPECT_EQ(read.settings.vecka[0], OfficeWeek()[0]);
}

// A week set in the dialog survives a rule set chosen afterwards and saved
// with "spara", which writes the window's copy of the settings.
TEST_F(UsualWeekTest, TheWeekSurvivesARuleSetChosenAndSavedAfterIt) {
    TSaldekLonDlg& w = open();
    w.editUsualWeek = [&](UsualWeek& week) {
        week = OfficeWeek();
        return true;
    };
    w.EditUsualWeek();
    QComboBox* box = w.avtalBox;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < box->count() && box->currentData().toString() != "handels"; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentData().toString(), QStringLiteral("handels"));
    click(w.BitBtn1);
    const PersonSettingsRead read = ReadPersonSettings(settingsPath());
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings.RuleSetIdFor(2018, 9), "handels");
    EXPECT_EQ(read.settings.vecka, OfficeWeek());
}

TEST_F(UsualWeekTest, TheDialogReadsTheTimesTyped) {
    UsualWeekDialog dialog(OfficeWeek());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.box(0, 0)->text(), QStringLiteral("07:00"));
    EXPECT_EQ(dialog.box(5, 0)->text(), QString());
    // Saturday a night shift; Monday's times taken away.
    dialog.box(5, 0)->setFocus();
    QTest::keyClicks(dialog.box(5, 0), QStringLiteral("2200"));
    QTest::keyClicks(dialog.box(5, 1), QStringLiteral("6"));
    for (int p = 0; p < 3; ++p) {
        dialog.box(0, p)->selectAll();
        QTest::keyClick(dialog.box(0, p), Qt::Key_Delete);
    }
    QTest::keyClicks(dialog.box(6, 0), QStringLiteral("x9:3o0"));  // letters are refused
    const UsualWeek week = dialog.week();
    EXPECT_FALSE(week[0]);
    EXPECT_EQ(week[1], OfficeWeek()[1]);
    ASSERT_TRUE(week[5]);
    EXPECT_EQ(week[5]->timeFrom, 22 * H);
    EXPECT_EQ(week[5]->timeTo, 6 * H);
    ASSERT_TRUE(week[6]);
    EXPECT_EQ(week[6]->timeFrom, 9 * H + 30 * M);
    EXPECT_EQ(dialog.badDay(), -1);
}

TEST_F(UsualWeekTest, TheCellsMenuOffersTheRangeAndWeekEditsFromTheKeyboard) {
    open();
    clickCell(DayColumn::Start, 3);
    ASSERT_NE(grid()->editor(), nullptr);
    QStringList texts;
    // The menu is modal: it is read and closed once it shows.
    QTimer::singleShot(0, [&texts] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) texts << action->text().remove(QLatin1Char('&'));
            }
            menu->close();
        }
    });
    QTest::keyClick(grid()->editor(), Qt::Key_F10, Qt::ShiftModifier);
    for (const char* text : {"Kopiera celler", "Klistra in celler", "Töm celler", "Fyll nedåt",
                             "Fyll månaden", "Som förra veckan", "Vanlig vecka…"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text)))
            << text << " in " << texts.join(u'|').toStdString();
    }
}
