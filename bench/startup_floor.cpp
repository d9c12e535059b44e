// What any Qt Widgets program takes to show a window on this machine, the
// floor under the program's own start: an application and an empty window,
// ending as bench_startup does, once the window is exposed.
//   bench_startup_floor            an empty window
//   bench_startup_floor printer    the same, plus a QPrinter made before it
//                                  is shown, as the main window makes one

#include <QApplication>
#include <QEvent>
#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <memory>

namespace {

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
    const bool withPrinter = argc > 1 && std::strcmp(argv[1], "printer") == 0;
    QApplication app(argc, argv);
    std::unique_ptr<QPrinter> printer;
    if (withPrinter) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QWidget window;
    window.resize(1000, 700);
    QuitWhenExposed quitWhenExposed;
    app.installEventFilter(&quitWhenExposed);
    window.show();
    return app.exec();
}
