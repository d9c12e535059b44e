// What any Qt Widgets program takes to show a window on this machine, the
// floor under the program's own start: an application and an empty window,
// ending as bench_startup does, at once when the window is shown.
//   bench_startup_floor            an empty window
//   bench_startup_floor printer    the same, plus a QPrinter made before it
//                                  is shown, as the main window makes one

#include <xcb/xcb.h>

#include <QApplication>
#include <QEvent>
#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void SyncWithXServer() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return;
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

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
    const bool withPrinter = argc > 1 && std::strcmp(argv[1], "printer") == 0;
    QApplication app(argc, argv);
    std::unique_ptr<QPrinter> printer;
    if (withPrinter) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QWidget window;
    window.resize(1000, 700);
    EndWhenExposed endWhenExposed;
    app.installEventFilter(&endWhenExposed);
    window.show();
    return app.exec();
}
