// The one report of an error that escapes an event handler.

#include "application.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <stdexcept>

namespace {

QStringList ReportsOf(const std::function<void()>& handler) {
    auto* app = static_cast<SaldekApplication*>(qApp);
    QStringList reports;
    app->reportError = [&](const QString& text) { reports << text; };
    bool ranAfter = false;
    QTimer::singleShot(0, handler);
    QTimer::singleShot(0, [&] { ranAfter = true; });
    for (int i = 0; i < 10 && !ranAfter; ++i) QCoreApplication::processEvents();
    app->reportError = nullptr;
    EXPECT_TRUE(ranAfter) << "the program stopped handling events";
    return reports;
}

}  // namespace

TEST(SaldekApplication, EscapedErrorIsReportedAndTheProgramGoesOn) {
    struct Case {
        std::function<void()> handler;
        const char* report;
    };
    const Case cases[] = {
        {[] { throw std::out_of_range("tt index"); }, "Range check error"},
        {[] { throw std::overflow_error("nTime"); }, "Integer overflow"},
        {[] { throw std::invalid_argument("Ogiltigt datum"); }, "Ogiltigt datum"},
        {[] { throw 42; }, "Okänt fel"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReportsOf(c.handler), QStringList{QString::fromUtf8(c.report)});
    }
    EXPECT_TRUE(ReportsOf([] {}).isEmpty());
}

TEST(SaldekApplication, CarriesTheProgramsTitle) {
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Bolvenda64"));
}
