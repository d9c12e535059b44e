#include "spinedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <climits>

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent) {
    // Plain numbers: no thousands separators, whatever the locale.
    setGroupSeparatorShown(false);
    setLocale(QLocale::c());
    setAccelerated(false);
}

void SpinEdit::setPosition(int value) {
    if (value == this->value()) return;
    if (changing && !changing(value)) return;
    setValue(value);
}

void SpinEdit::stepBy(int steps) {
    // A number typed into the box is the position the step starts from.
    interpretText();
    const long long proposed =
        static_cast<long long>(value()) + static_cast<long long>(steps) * singleStep();
    const int newValue = static_cast<int>(std::clamp<long long>(proposed, INT_MIN, INT_MAX));
    if (changing && !changing(newValue)) return;
    setValue(newValue);
    selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    if (isReadOnly()) return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

void SpinEdit::stopAutoRepeat() {
    QMouseEvent mouseRelease(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton,
                             Qt::NoButton, Qt::NoModifier);
    QAbstractSpinBox::mouseReleaseEvent(&mouseRelease);
    QKeyEvent keyRelease(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QAbstractSpinBox::keyReleaseEvent(&keyRelease);
}
