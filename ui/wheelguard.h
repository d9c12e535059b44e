#pragma once
// The mouse wheel and the program's choice boxes: no combo box or spin box,
// in the window or in any dialog, takes the focus from the wheel, and none
// turns under the wheel unless it has the focus already. The wheel then
// goes to the box's parent, so a wheel turned to scroll past a box (the
// "avtal" box, the month, a person's slot) scrolls what lies under it and
// changes no rule set, month or person.

#include <QObject>

class WheelGuard : public QObject {
    Q_OBJECT
public:
    explicit WheelGuard(QObject* parent = nullptr) : QObject(parent) {}

    // Whether a box (or a widget inside it) is where the window's keys go:
    // its window's focus widget, whether or not the window is the active
    // one, as on an X server without a window manager.
    static bool HoldsKeyboard(const QWidget& box);

protected:
    // Installed on the application: sees each widget as it is polished and
    // each wheel event before its widget does.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
