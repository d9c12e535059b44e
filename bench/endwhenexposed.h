#pragma once
// Ends a start-up timing program the moment its window is shown: the first
// time a native window is exposed, once that expose has painted it and the
// X server has taken the picture. The process then ends at once, without
// tearing the window down, so that timed from outside as a whole process
// (see startup.sh) it gives the time from start to window shown.

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

// Waits until the X server has handled every request sent so far, the
// window's picture among them: a round trip, whose answer comes after them.
inline void SyncWithXServer() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return;  // not on X (offscreen): nothing to wait for
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Installed on the whole application, so the window's own start is left
// untouched. The end is queued, so the expose event is handled, and the
// window painted, first.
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
