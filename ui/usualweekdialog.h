#pragma once
// "Vanlig vecka": a person's usual start, end and break for each weekday,
// Monday to Sunday. A weekday whose start and end are both empty has no
// usual day.

#include <QDialog>
#include <array>

#include "usualweek.h"

class QLineEdit;

class UsualWeekDialog : public QDialog {
    Q_OBJECT
public:
    UsualWeekDialog(const UsualWeek& week, QWidget* parent = nullptr);

    // The week as the boxes read, or the first weekday (0 Monday) whose text
    // is no time.
    UsualWeek week() const;
    int badDay() const;

    // The boxes of a weekday: start, end, break.
    QLineEdit* box(int weekday, int part) const { return boxes_[weekday][part]; }

    void accept() override;

private:
    std::array<std::array<QLineEdit*, 3>, 7> boxes_{};
};
