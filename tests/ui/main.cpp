// Runs the widget tests inside the program's own application object, on the
// offscreen platform unless another one is asked for. Printing goes to a
// print server of the tests' own, which has no printers, so no test can
// reach the user's printers.

#include <gtest/gtest.h>

#include <QDir>

#include "application.h"
#include "etider.h"
#include "printserver.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!PrepareServerFolder()) return 1;
    int result = 0;
    {
        ReadClockDate();
        SaldekApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    QDir(serverDir).removeRecursively();
    return result;
}
