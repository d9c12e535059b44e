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
    // Not WheelFocus: a wheel turn over the box must not take the focus and
    // then move the spin (WheelGuard sees to every box; here too, for a
    // spin made outside the program's application).
    setFocusPolicy(Qt::StrongFocus);
}

QValidator::State SpinEdit::validate(QString& input, int& pos) const {
    const QValidator::State state = QSpinBox::validate(input, pos);
    // A number other than the position waits for confirmation.
    if (state == QValidator::Acceptable && valueFromText(input) != value()) {
        return QValidator::Intermediate;
    }
    return state;
}

void SpinEdit::confirmTyped() {
    bool ok = false;
    const int typed = cleanText().trimmed().toInt(&ok);
    if (ok && typed != value() && (!changing || changing(typed))) {
        setValue(typed);
        return;
    }
    lineEdit()->setText(textFromValue(value()));
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) confirmTyped();
    QSpinBox::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    confirmTyped();
    QSpinBox::focusOutEvent(event);
}

void SpinEdit::setPosition(int value) {
    if (value == this->value()) return;
    if (changing && !changing(value)) return;
    setValue(value);
}

void SpinEdit::stepBy(int steps) {
    // A typed number not yet confirmed gives way: the step starts from the
    // position.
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
