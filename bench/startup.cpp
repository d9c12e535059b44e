// The program's start, step for step as the program itself starts, ending
// as soon as the window is shown: the first time its native window is
// exposed, once that expose has painted it. Timed from outside as a whole
// process (see startup.sh), it gives the time from start to window shown.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include "application.h"
#include "etider.h"
#include "saldeklon.h"

namespace {

// Quits the event loop once a native window is exposed. The quit is queued,
// so the expose event is handled, and the window painted, first. Watching
// the whole application leaves the window's own start untouched.
class QuitWhenExposed : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    ReadClockDate();
    SaldekApplication app(argc, argv);
    TSaldekLonDlg window;
    SaldekLonDlg = &window;
    QuitWhenExposed quitWhenExposed;
    app.installEventFilter(&quitWhenExposed);
    window.show();
    const int result = app.exec();
    SaldekLonDlg = nullptr;
    return result;
}
