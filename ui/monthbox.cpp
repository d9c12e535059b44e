#include "monthbox.h"

#include <QApplication>
#include <QKeyEvent>

#include "etider.h"

MonthBox::MonthBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);  // a fixed list: the month is always one of the twelve
    for (int m = 1; m <= 12; ++m) addItem(QString::fromStdString(GetMonthName(m)));
}

void MonthBox::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool digit = text.size() == 1 && text[0] >= u'0' && text[0] <= u'9' &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!digit) {
        typed_.clear();
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    // Digits further apart than the keyboard search's interval start anew.
    if (!since_.isValid() || since_.elapsed() > QApplication::keyboardInputInterval()) {
        typed_.clear();
    }
    since_.restart();
    typed_ += text;
    const int month = typed_.toInt();
    if (month < 1 || month > count()) return;  // no month: the box keeps its own
    setCurrentIndex(month - 1);
    emit activated(month - 1);
    emit textActivated(itemText(month - 1));
}

void MonthBox::focusOutEvent(QFocusEvent* event) {
    typed_.clear();
    QComboBox::focusOutEvent(event);
}
