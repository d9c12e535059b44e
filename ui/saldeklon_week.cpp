// The person's usual week in the main window: "Vanlig vecka…" keeps it in
// the person's settings (saved with "spara" in the settings file beside the
// data file), "Fyll månaden" fills the shown month's empty days from it and
// "Som förra veckan" copies the week before onto the current week. Both fills change the days
// through the day grid, as one undo step each.

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "application.h"
#include "daygrid.h"
#include "daygridmodel.h"
#include "personsettings.h"
#include "saldeklon.h"
#include "usualweekdialog.h"
#include "usualweekfill.h"

namespace {

bool HasAnyDay(const UsualWeek& week) {
    for (const auto& day : week) {
        if (day) return true;
    }
    return false;
}

}  // namespace

void TSaldekLonDlg::wireUsualWeek() {
    editUsualWeek = [this](UsualWeek& week) {
        UsualWeekDialog dialog(week, this);
        if (dialog.exec() != QDialog::Accepted) return false;
        week = dialog.week();
        return true;
    };
    askFillDaysOff = [this](const QString& text) {
        QMessageBox box(QMessageBox::Question, QString::fromLatin1(ApplicationTitle), text,
                        QMessageBox::NoButton, this);
        QPushButton* fill = box.addButton(QStringLiteral("Fyll i dem också"), QMessageBox::YesRole);
        QPushButton* skip = box.addButton(QStringLiteral("Hoppa över dem"), QMessageBox::NoRole);
        QPushButton* cancel = box.addButton(QStringLiteral("Avbryt"), QMessageBox::RejectRole);
        box.setDefaultButton(skip);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == fill) return DaysOffChoice::Fill;
        if (box.clickedButton() == skip) return DaysOffChoice::Skip;
        return DaysOffChoice::Cancel;
    };

    // On the window (their keys work from any control) and on the grid's menu.
    const struct {
        const char* text;
        QKeySequence keys;
        void (TSaldekLonDlg::*run)();
    } actions[] = {
        {"Fyll månaden", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &TSaldekLonDlg::FillMonth},
        {"Som förra veckan", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W),
         &TSaldekLonDlg::SameAsLastWeek},
        {"Vanlig vecka…", QKeySequence(), &TSaldekLonDlg::EditUsualWeek},
    };
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    StringGrid1->addAction(separator);
    for (const auto& a : actions) {
        auto* action = new QAction(QString::fromUtf8(a.text), this);
        action->setShortcut(a.keys);
        connect(action, &QAction::triggered, this, a.run);
        addAction(action);
        StringGrid1->addAction(action);
    }
}

void TSaldekLonDlg::EditUsualWeek() {
    UsualWeek week = settings_->vecka;
    if (!editUsualWeek || !editUsualWeek(week) || week == settings_->vecka) return;
    // Like a choice of rule set, the week is the person's data: "spara"
    // writes it with the rest, and closing asks first.
    PersonSettings after = *settings_;
    after.vecka = week;
    changeSettings(std::move(after));
}

void TSaldekLonDlg::FillMonth() {
    const DayGridModel& days = *StringGrid1->dayModel();
    const int year = days.shownYear(), month = days.shownMonth();
    if (days.daysShown() == 0) return;
    const UsualWeek week = settings_->vecka;
    if (!HasAnyDay(week)) {
        gridNotice->setText(QStringLiteral("Ingen vanlig vecka är inlagd (Vanlig vecka…)"));
        return;
    }
    // Whether filling would reach a holiday: asked only then.
    MonthDays probe = days.monthDays();
    const int withDaysOff = FillFromUsualWeek(probe, year, month, week, true);
    probe = days.monthDays();
    const int without = FillFromUsualWeek(probe, year, month, week, false);
    bool daysOffToo = false;
    if (withDaysOff > without) {
        const DaysOffChoice choice =
            askFillDaysOff
                ? askFillDaysOff(QStringLiteral("Månaden har helgdagar bland de tomma dagarna. "
                                                "Ska de också fyllas i med den vanliga veckan?"))
                : DaysOffChoice::Skip;
        if (choice == DaysOffChoice::Cancel) return;
        daysOffToo = choice == DaysOffChoice::Fill;
    }
    int filled = 0;
    StringGrid1->changeDays([&](MonthDays& shown) {
        filled = FillFromUsualWeek(shown, year, month, week, daysOffToo);
    });
    gridNotice->setText(filled == 1 ? QStringLiteral("1 dag fylldes i")
                                    : QStringLiteral("%1 dagar fylldes i").arg(filled));
}

void TSaldekLonDlg::SameAsLastWeek() {
    const DayGridModel& days = *StringGrid1->dayModel();
    const int year = days.shownYear(), month = days.shownMonth();
    const int day = std::clamp(StringGrid1->currentRow(), 1, std::max(days.daysShown(), 1));
    if (days.daysShown() == 0) return;
    // The month before, for a week before that began in it; nothing before
    // the first year the file holds.
    MonthDays before{};
    const int beforeYear = month > 1 ? year : year - 1, beforeMonth = month > 1 ? month - 1 : 12;
    if (beforeYear >= static_cast<int>(SupportedYearFirst)) {
        for (int d = 1; d <= DayRows; ++d) {
            before[static_cast<std::size_t>(d - 1)] =
                DayRec(Saldek, static_cast<std::uint32_t>(beforeYear),
                       static_cast<std::uint32_t>(beforeMonth), static_cast<std::uint32_t>(d));
        }
    }
    StringGrid1->changeDays(
        [&](MonthDays& shown) { CopyWeekBefore(shown, year, month, day, before); });
    gridNotice->clear();
}
