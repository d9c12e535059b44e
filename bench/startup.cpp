// The program's start, step for step as the program itself starts, ending
// as soon as the window is shown: the first time its native window is
// exposed, once that expose has painted it and the X server has taken the
// picture. The process then ends at once, without tearing the window down,
// so that timed from outside as a whole process (see startup.sh) it gives the
// time from start to window shown.

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "application.h"
#include "etider.h"
#include "saldeklon.h"

namespace {

// Waits until the X server has handled every request sent so far, the
// window's picture among them: a round trip, whose answer comes after them.
void SyncWithXServer() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return;  // not on X (offscreen): nothing to wait for
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Ends the process once a native window is exposed. The end is queued, so
// the expose event is handled, and the window painted, first. Watching the
// whole application leaves the window's own start untouched.
class EndWhenExposed : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                SyncWithXServer();
                std::fflush(nullptr);
                std::_Exit(EXIT_SUCCESS);
            });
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
    EndWhenExposed endWhenExposed;
    app.installEventFilter(&endWhenExposed);
    window.show();
    const int result = app.exec();
    SaldekLonDlg = nullptr;
    return result;
}
