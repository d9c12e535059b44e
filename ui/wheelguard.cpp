#include "wheelguard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace {

// A combo box or a spin box, or nothing.
QWidget* ChoiceBox(QObject* object) {
    if (!object->isWidgetType()) return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(object)) return combo;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(object)) return spin;
    return nullptr;
}

}  // namespace

bool WheelGuard::HoldsKeyboard(const QWidget& box) {
    const QWidget* focus = box.window()->focusWidget();
    return focus && (focus == &box || box.isAncestorOf(focus));
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Polish:
            // Qt gives a combo box the focus when the wheel turns over it,
            // before the box sees the wheel; a box is polished before it is
            // first shown, so no wheel reaches it before this.
            if (QWidget* box = ChoiceBox(watched)) {
                if ((box->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                    box->setFocusPolicy(Qt::StrongFocus);
            }
            break;
        case QEvent::Wheel:
            if (QWidget* box = ChoiceBox(watched); box && !HoldsKeyboard(*box)) {
                // Not the box's: Qt offers an ignored wheel to the parent.
                event->ignore();
                return true;
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
