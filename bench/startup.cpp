// The program's start, step for step as the program itself starts, ending
// as soon as the window is shown (see endwhenexposed.h).

#include "application.h"
#include "endwhenexposed.h"
#include "saldeklon.h"

int main(int argc, char** argv) {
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
