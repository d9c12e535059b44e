#pragma once
// The application: its title, its icon, Qt's own texts in Swedish, and the
// one place where an error that escapes an event handler is reported. The
// program keeps running after the report.

#include <QApplication>
#include <exception>
#include <functional>

// The application's title; its own dialogs carry it.
inline constexpr char ApplicationTitle[] = "Bolvenda64";

// The text that reports an escaped error: "Range check error" for an index or
// value out of range, "Integer overflow" for arithmetic that left 32 bits,
// the error's own text otherwise.
QString UnexpectedErrorText(std::exception_ptr error);

class SaldekApplication : public QApplication {
    Q_OBJECT
public:
    SaldekApplication(int& argc, char** argv);

    // Delivers the event; an error escaping the handler is reported and the
    // event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;

    // Without a usable home there is no place for the person's data: says
    // so through reportError and gives true, and the program ends. The
    // current folder is never used in its stead.
    bool RefuseWithoutHome();

    // Shows the report; by default a warning box titled with the
    // application's title. Tests replace it.
    std::function<void(const QString& text)> reportError;
};
