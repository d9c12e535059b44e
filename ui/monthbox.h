#pragma once
// The month box: a fixed list of the twelve month names that also takes a
// month's number from the keyboard. Digits typed in quick succession, as
// Qt's own keyboard search gathers letters, choose that month ("9"
// september, "1" then "2" december) exactly as choosing it from the list
// does: the box emits `activated`. A number that is no month is refused and
// the box keeps the month it shows. The wheel turns the month only while the
// box has the focus, as it turns the spins (WheelGuard).

#include <QComboBox>
#include <QElapsedTimer>
#include <QString>

class MonthBox : public QComboBox {
    Q_OBJECT
public:
    explicit MonthBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString typed_;        // the digits gathered so far
    QElapsedTimer since_;  // since the last digit
};
