#pragma once
// The menus beside the window's "pdf" and "utskrift" buttons: the exports
// for the payroll office and a print preview. A click on either button does
// what it always did; the small arrow at the button's right edge, a
// right-click on the button, or with the button focused the Menu key,
// Alt+Down, F4 or Shift+F10, opens its menu.

#include <QObject>
#include <QString>
#include <functional>

class QMenu;
class QPrintPreviewDialog;
class QToolButton;
class TSaldekLonDlg;
enum class ExportFormat;

class ExportMenus : public QObject {
    Q_OBJECT
public:
    // Adds the menus to the window's buttons; owned by the window.
    explicit ExportMenus(TSaldekLonDlg& window);

    // --- Seams for the dialogs (each shows the real one unless replaced) ---
    // Where to write an export: gets a caption, the suggested path and the
    // file filter; gives the chosen path or an empty text to cancel.
    std::function<QString(const QString& caption, const QString& suggestedPath,
                          const QString& filter)>
        chooseFile;
    // Shows the print preview, whose pages are drawn on its paintRequested.
    std::function<void(QPrintPreviewDialog& preview)> showPreview;

    QMenu* pdfMenu() const { return pdfMenu_; }
    QMenu* printMenu() const { return printMenu_; }
    QToolButton* pdfArrow() const { return pdfArrow_; }
    QToolButton* printArrow() const { return printArrow_; }

    // The menu entries.
    void allPersonsMonthPdf();  // "Alla personer, månaden…"
    void personYearPdf();       // "Personens år…"
    void daysCsv();             // "CSV…", one row per person and day
    void sumsCsv();             // "CSV…", the month's sums per person
    void paxml();               // "PAXml…"
    void workbook();            // "Kalkylblad (xlsx)…": overview and a sheet per person
    void preview();             // "Förhandsgranska…"

protected:
    // Keeps each arrow at its button's right edge when the button is resized.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString ask(const QString& caption, const QString& fileName, const QString& filter);
    void exportMonth(ExportFormat format, const QString& caption, const QString& fileName,
                     const QString& filter);
    void warn(const QString& text);

    TSaldekLonDlg& window_;
    QMenu* pdfMenu_;
    QMenu* printMenu_;
    QToolButton* pdfArrow_;
    QToolButton* printArrow_;
};
