// The program: the application, the main window and the event loop until
// the window closes.

#include "application.h"
#include "commandline.h"
#include "keyboardfocus.h"
#include "saldeklon.h"

int main(int argc, char** argv) {
    if (IsCommandLineRun(argc, argv)) return RunCommandLine(argc, argv);
    SaldekApplication app(argc, argv);
    // No window without a place for the data: the current folder is no such
    // place.
    if (app.RefuseWithoutHome()) return 1;
    TSaldekLonDlg window;
    SaldekLonDlg = &window;
    window.show();
    KeepKeyboardWithoutWindowManager(window);
    const int result = app.exec();
    SaldekLonDlg = nullptr;
    return result;
}
