// Loaded into the installed program with LD_PRELOAD by the package checks
// (check_package.sh). Once the program's own main has built and shown its
// window and its event loop runs, it reports what the program shows: the
// window, its icon, a screen reader's name for a control, and the buttons
// of Qt's own dialogs as the program's application object translates them.
// Then it ends the process, as a user would close it, without saving.

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

void Say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
}

QString Buttons(const QList<QAbstractButton*>& buttons) {
    QStringList texts;
    for (QAbstractButton* b : buttons) texts << b->text();
    texts.sort();
    return texts.join(QStringLiteral(" | "));
}

void Report() {
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("SaldekLonDlg")) window = w;
    }
    Say(QStringLiteral("window: %1").arg(window && window->isVisible() ? "shown" : "missing"));
    if (window) {
        QStringList sizes;
        for (const QSize& s : window->windowIcon().availableSizes()) {
            sizes << QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
        }
        Say(QStringLiteral("icon: %1").arg(sizes.join(QLatin1Char(' '))));
        if (auto* edit = window->findChild<QWidget*>(QStringLiteral("LabeledEdit1"))) {
            Say(QStringLiteral("LabeledEdit1: %1")
                    .arg(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name)));
        }
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bolvenda64"),
                    QStringLiteral("Spara ändringar?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window);
    Say(QStringLiteral("message box: %1").arg(Buttons(box.buttons())));
    QPrinter printer;
    QPrintDialog dialog(&printer, window);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    Say(QStringLiteral("print dialog: %1: %2")
            .arg(dialog.windowTitle(), buttons ? Buttons(buttons->buttons()) : QString()));
    std::fflush(stdout);
    std::_Exit(EXIT_SUCCESS);
}

// Runs as the application object is made, before main goes on to the
// window; the report waits for the event loop.
void Start() {
    QTimer::singleShot(0, [] { Report(); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)
