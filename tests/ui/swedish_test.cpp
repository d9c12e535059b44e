// Qt's own texts in Swedish whatever the language setting says: ctest runs
// this program once under LANG=C and once under an English locale.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "application.h"
#include "programicon.h"

namespace {

QStringList ButtonTexts(const QDialogButtonBox& box) {
    QStringList texts;
    for (QAbstractButton* b : box.buttons()) texts << b->text();
    texts.sort();
    return texts;
}

}  // namespace

TEST(SwedishQtTexts, MessageBoxStandardButtons) {
    struct Case {
        QMessageBox::StandardButton button;
        const char* text;
    };
    const Case cases[] = {
        {QMessageBox::Save, "Spara"},    {QMessageBox::Discard, "Spara inte"},
        {QMessageBox::Cancel, "Avbryt"}, {QMessageBox::Ok, "OK"},
        {QMessageBox::Yes, "&Ja"},       {QMessageBox::No, "&Nej"},
        {QMessageBox::Close, "Stäng"},   {QMessageBox::Apply, "Verkställ"},
        {QMessageBox::Help, "Hjälp"},    {QMessageBox::Retry, "Försök igen"},
    };
    for (const Case& c : cases) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Bolvenda64"),
                        QStringLiteral("Spara ändringar?"), c.button);
        ASSERT_NE(box.button(c.button), nullptr);
        EXPECT_EQ(box.button(c.button)->text(), QString::fromUtf8(c.text));
    }
}

TEST(SwedishQtTexts, PrintDialogButtonsAndTitle) {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    // The dialog's own buttons, and "Options" that opens the rest of it.
    EXPECT_EQ(ButtonTexts(*buttons),
              (QStringList{QStringLiteral("&Alternativ >>"), QStringLiteral("&Skriv ut"),
                           QStringLiteral("Avbryt")}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Skriv ut"));
}

TEST(SwedishQtTexts, EditBoxContextMenu) {
    QLineEdit edit(QStringLiteral("Timlön"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator()) texts << a->text().section(QLatin1Char('\t'), 0, 0);
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Ångra"), QStringLiteral("&Gör om"),
                                  QStringLiteral("Klipp &ut"), QStringLiteral("&Kopiera"),
                                  QStringLiteral("Klistra &in"), QStringLiteral("Ta bort"),
                                  QStringLiteral("Markera allt")}));
}

TEST(SwedishQtTexts, NumberFormatsFollowTheLocaleNotTheTexts) {
    // Only Qt's texts turn Swedish; the locale stays the user's.
    EXPECT_NE(QLocale().language(), QLocale::Swedish);
}

TEST(ProgramIcon, EveryWindowCarriesTheProgramsIcon) {
    const QIcon icon = QApplication::windowIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(48, 48), QSize(128, 128)}));
    EXPECT_FALSE(icon.pixmap(48).isNull());
    QWidget window;
    EXPECT_EQ(window.windowIcon().cacheKey(), icon.cacheKey());
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("se.saldeklon.Saldeklon"));
    // The picture is the drawn one, not an empty square: its corner is
    // clear and its middle is not.
    const QImage picture = icon.pixmap(128).toImage();
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(64, 64)), 255);
}

TEST(ProgramIcon, ButtonPicturesAreCompiledIn) {
    for (const QIcon& icon : {SaveButtonIcon(), CloseButtonIcon()}) {
        EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        EXPECT_EQ(qAlpha(icon.pixmap(16).toImage().pixel(8, 8)), 255);
    }
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No print server: the print dialog offers the PDF file only and never
    // reaches the user's printers.
    QTemporaryDir noServer;
    qputenv("CUPS_SERVER", (noServer.path() + QStringLiteral("/none.sock")).toLocal8Bit());
    SaldekApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
