#include "exportmenus.h"

#include "personrules.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <algorithm>

#include "clockstamp.h"
#include "exports.h"
#include "person.h"
#include "personstore.h"
#include "printer.h"
#include "saldeklon.h"
#include "spinedit.h"

namespace {

// Where an export is offered: the user's documents folder, else home.
QString ExportFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString MonthStamp() {
    return QStringLiteral("%1-%2")
        .arg(Saldek.Year, 4, 10, QLatin1Char('0'))
        .arg(Saldek.Month, 2, 10, QLatin1Char('0'));
}

const QString PdfFilter = QStringLiteral("Pdf-filer (*.pdf)");
const QString CsvFilter = QStringLiteral("CSV-filer (*.csv)");
const QString XmlFilter = QStringLiteral("PAXml-filer (*.xml)");
const QString XlsxFilter = QStringLiteral("Kalkylblad (*.xlsx)");

void PlaceArrow(QWidget* button, QWidget* arrow) {
    const int width = 14;
    arrow->setGeometry(button->width() - width - 2, 2, width, std::max(button->height() - 4, 1));
}

// A small arrow at the right edge of button that opens menu; the button
// keeps its place, size and click.
QToolButton* AddArrow(QPushButton* button, QMenu* menu, const QString& name) {
    auto* arrow = new QToolButton(button);
    arrow->setObjectName(name);
    arrow->setArrowType(Qt::DownArrow);
    arrow->setAutoRaise(true);
    arrow->setPopupMode(QToolButton::InstantPopup);
    arrow->setMenu(menu);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setToolTip(QStringLiteral("Fler val"));
    arrow->setAccessibleName(button->text() + QStringLiteral(", fler val"));
    arrow->setAccessibleDescription(
        QStringLiteral("Öppnar en meny med fler sätt att ta ut tidrapporten"));
    PlaceArrow(button, arrow);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(button, &QWidget::customContextMenuRequested, menu,
                     [button, menu](const QPoint& at) { menu->popup(button->mapToGlobal(at)); });
    return arrow;
}

}  // namespace

ExportMenus::ExportMenus(TSaldekLonDlg& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("ExportMenus"));
    pdfMenu_ = new QMenu(&window);
    pdfMenu_->setObjectName(QStringLiteral("PdfMenu"));
    pdfMenu_->addAction(QStringLiteral("Den här personen…"), &window, &TSaldekLonDlg::BitBtn5Click);
    pdfMenu_->addAction(QStringLiteral("Alla personer, månaden…"), this,
                        &ExportMenus::allPersonsMonthPdf);
    pdfMenu_->addAction(QStringLiteral("Personens år…"), this, &ExportMenus::personYearPdf);
    pdfMenu_->addSeparator();
    pdfMenu_->addAction(QStringLiteral("Kalkylblad (xlsx)…"), this, &ExportMenus::workbook);
    QMenu* csv = pdfMenu_->addMenu(QStringLiteral("CSV…"));
    csv->setObjectName(QStringLiteral("CsvMenu"));
    csv->addAction(QStringLiteral("En rad per person och dag…"), this, &ExportMenus::daysCsv);
    csv->addAction(QStringLiteral("Månadens summor per person…"), this, &ExportMenus::sumsCsv);
    pdfMenu_->addAction(QStringLiteral("PAXml…"), this, &ExportMenus::paxml);

    printMenu_ = new QMenu(&window);
    printMenu_->setObjectName(QStringLiteral("PrintMenu"));
    printMenu_->addAction(QStringLiteral("Skriv ut…"), &window, &TSaldekLonDlg::BitBtn4Click);
    printMenu_->addAction(QStringLiteral("Förhandsgranska…"), this, &ExportMenus::preview);
    printMenu_->addSeparator();
    // The key is the window's own (F8); shown here, not bound twice.
    printMenu_->addAction(QStringLiteral("Översikt, alla personer…\tF8"), &window,
                          &TSaldekLonDlg::showOverview);

    pdfArrow_ = AddArrow(window.BitBtn5, pdfMenu_, QStringLiteral("PdfMenuButton"));
    printArrow_ = AddArrow(window.BitBtn4, printMenu_, QStringLiteral("PrintMenuButton"));

    window.BitBtn5->installEventFilter(this);
    window.BitBtn4->installEventFilter(this);

    chooseFile = [this](const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(&window_, caption, suggested, filter);
    };
    showPreview = [](QPrintPreviewDialog& dialog) { dialog.exec(); };
}

bool ExportMenus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == window_.BitBtn5 || watched == window_.BitBtn4)) {
        // The keys that open a combo box's list or a context menu: many
        // laptops have no Menu key.
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods =
            key->modifiers() &
            (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool opens = (key->key() == Qt::Key_Down && mods == Qt::AltModifier) ||
                           (key->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
                           (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
        if (opens) {
            auto* button = static_cast<QWidget*>(watched);
            QMenu* menu = watched == window_.BitBtn5 ? pdfMenu_ : printMenu_;
            menu->popup(button->mapToGlobal(QPoint(0, button->height())));
            return true;
        }
    }
    if (event->type() == QEvent::Resize) {
        if (watched == window_.BitBtn5) PlaceArrow(window_.BitBtn5, pdfArrow_);
        if (watched == window_.BitBtn4) PlaceArrow(window_.BitBtn4, printArrow_);
    }
    return QObject::eventFilter(watched, event);
}

void ExportMenus::warn(const QString& text) {
    if (window_.showWarning) window_.showWarning(text);
}

QString ExportMenus::ask(const QString& caption, const QString& fileName, const QString& filter) {
    if (!chooseFile) return {};
    return chooseFile(caption, QDir(ExportFolder()).filePath(fileName), filter);
}

void ExportMenus::exportMonth(ExportFormat format, const QString& caption, const QString& fileName,
                              const QString& filter) {
    // What the window shows goes out; the other persons as they were saved.
    window_.GetData();
    if (!HasValidMonth(Saldek)) return;
    const QString path = ask(caption, fileName, filter);
    if (path.isEmpty()) return;
    std::vector<ExportPerson> persons;
    QString error;
    QStringList warnings;
    const DataFolder& folder = window_.Store().Folder();
    std::shared_ptr<PersonRules> rules = window_.ShownPersonRules();
    const bool written = PersonsBesideCurrent(folder, window_.UpDown2->value(), Saldek, persons,
                                              &error, std::move(rules)) &&
                         ExportMonth(folder, format, persons, true, Saldek.Year, Saldek.Month,
                                     window_.CheckBox1->isChecked(), path, &error, &warnings);
    // What the settings file holds unused is said either way.
    if (!written) {
        warn(QStringLiteral("Exporten kunde inte skrivas.\n\n%1")
                 .arg((QStringList{error} + warnings).join(QStringLiteral("\n\n"))));
        return;
    }
    window_.showExported(path);
    if (!warnings.isEmpty()) {
        warn(QStringLiteral("Exporten skrevs.\n\n%1").arg(warnings.join(QStringLiteral("\n\n"))));
    }
}

void ExportMenus::allPersonsMonthPdf() {
    exportMonth(ExportFormat::Pdf, QStringLiteral("Alla personer, månaden"),
                QStringLiteral("tidrapporter-%1.pdf").arg(MonthStamp()), PdfFilter);
}

void ExportMenus::daysCsv() {
    exportMonth(ExportFormat::Csv, QStringLiteral("CSV, en rad per dag"),
                QStringLiteral("timmar-%1.csv").arg(MonthStamp()), CsvFilter);
}

void ExportMenus::sumsCsv() {
    exportMonth(ExportFormat::CsvSums, QStringLiteral("CSV, månadens summor"),
                QStringLiteral("summor-%1.csv").arg(MonthStamp()), CsvFilter);
}

void ExportMenus::paxml() {
    exportMonth(ExportFormat::Paxml, QStringLiteral("PAXml"),
                QStringLiteral("paxml-%1.xml").arg(MonthStamp()), XmlFilter);
}

void ExportMenus::workbook() {
    exportMonth(ExportFormat::Xlsx, QStringLiteral("Kalkylblad"),
                QStringLiteral("timmar-%1.xlsx").arg(MonthStamp()), XlsxFilter);
}

void ExportMenus::personYearPdf() {
    window_.GetData();
    if (!HasValidMonth(Saldek)) return;
    const QString path = ask(
        QStringLiteral("Personens år"),
        QStringLiteral("tidrapport-%1-person%2.pdf").arg(Saldek.Year).arg(window_.UpDown2->value()),
        PdfFilter);
    if (path.isEmpty()) return;
    std::shared_ptr<PersonRules> rules = window_.ShownPersonRules();
    const ExportPerson person{window_.UpDown2->value(), std::make_shared<TPerson>(Saldek),
                              std::move(rules)};
    QString error;
    if (!ExportYearPdf(window_.Store().Folder(), person, Saldek.Year, path, &error)) {
        warn(QStringLiteral("Exporten kunde inte skrivas.\n\n%1").arg(error));
        return;
    }
    window_.showExported(path);
}

void ExportMenus::preview() {
    // The preview shows what the window shows, as printing does.
    window_.GetData();
    const std::optional<MonthSummary> month =
        SummarizeShownMonth(Saldek, false, window_.ShownRules());
    if (!month) return;
    const std::vector<ReportSheet> sheets{ReportSheet{ReportPersonOf(Saldek), *month}};
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog dialog(&printer, &window_);
    dialog.setWindowTitle(QStringLiteral("Förhandsgranska tidrapporten"));
    QString error;
    // Each drawing of the preview, and a print from it, shows the time it is made at.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [&sheets, &error](QPrinter* target) {
                PrintReportSheets(sheets, ReadClockDate(), *target, &error);
            });
    if (showPreview) showPreview(dialog);
    if (!error.isEmpty())
        warn(QStringLiteral("Förhandsgranskningen misslyckades.\n\n%1").arg(error));
}
