// What any Qt Widgets program takes to show a window on this machine, the
// floor under the program's own start: an application and an empty window,
// ending as bench_startup does, at once when the window is shown.
//   bench_startup_floor            an empty window
//   bench_startup_floor printer    the same, plus a QPrinter made before it
//                                  is shown, as the main window makes one

#include <QApplication>
#include <QPrinter>
#include <QWidget>
#include <cstring>
#include <memory>

#include "endwhenexposed.h"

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
