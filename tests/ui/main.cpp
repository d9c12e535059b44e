// Runs the widget tests inside the program's own application object; the
// window's "utskrift" and "pdf" tests run with this main() too.

#include "application.h"
#include "printserver.h"

int main(int argc, char** argv) {
    return RunTestsWithPrintServer<SaldekApplication>(argc, argv);
}
