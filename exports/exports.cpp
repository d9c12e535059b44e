#include "exports.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include "csvexport.h"
#include "datafolder.h"
#include "etider.h"
#include "paxml.h"
#include "person.h"
#include "personstore.h"
#include "qtreport.h"
#include "saldeklon_version.h"

namespace {

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString MonthText(std::uint32_t year, std::uint32_t month) {
    return QString::fromStdString(GetMonthName(static_cast<std::int32_t>(month))).toLower() +
           QLatin1Char(' ') + QString::number(year);
}

// An export never goes into the data folder, where it could take the place
// of a person's file, nor over any of the program's files elsewhere (a
// link to one, or a second name of it).
bool RefuseDataFolder(const DataFolder& dataFolder, const QString& path, QString* error) {
    if (dataFolder.Path().empty()) return false;
    const QString folder =
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(dataFolder.Path())))
            .canonicalFilePath();
    const QString target = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const bool inFolder = !folder.isEmpty() && target == folder;
    if (!inFolder && !dataFolder.HoldsOwnFile(QFile::encodeName(path).toStdString())) return false;
    SetError(error, QStringLiteral("Kunde inte skriva %1: exporter skrivs inte i datamappen %2.")
                        .arg(QDir::toNativeSeparators(path),
                             QDir::toNativeSeparators(QFile::decodeName(
                                 QByteArray::fromStdString(dataFolder.Folder())))));
    return true;
}

// "januari 2018 och december 2099": the months an export can take.
QString SupportedMonths() {
    return QStringLiteral("januari %1 och december %2")
        .arg(SupportedYearFirst)
        .arg(SupportedYearLast);
}

std::vector<ReportSheet> Sheets(const std::vector<PersonMonth>& months) {
    std::vector<ReportSheet> sheets;
    sheets.reserve(months.size());
    for (const PersonMonth& pm : months) sheets.push_back({pm.person, pm.month});
    return sheets;
}

}  // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        SetError(error, QStringLiteral("Kunde inte skriva %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

bool LoadSavedPersons(const DataFolder& folder, const std::vector<int>& slotNumbers,
                      std::vector<ExportPerson>& persons, QString* error) {
    for (int slot : slotNumbers) {
        if (slot < 0 || slot > 9) continue;
        auto record = std::make_shared<TPerson>();
        const FileResult r = PersonStore(folder, slot).Load(*record);
        if (r.status == FileResult::NewPerson) continue;
        if (!r.ok()) {
            const QString file =
                r.paths.empty() ? QString()
                                : QFile::decodeName(QByteArray::fromStdString(r.paths.front()));
            SetError(error,
                     QStringLiteral("Datafilen för person %1 kunde inte läsas: %2 (%3)")
                         .arg(slot)
                         .arg(QString::fromStdString(r.reason), QDir::toNativeSeparators(file)));
            return false;
        }
        persons.push_back({slot, std::move(record)});
    }
    return true;
}

bool PersonsBesideCurrent(const DataFolder& folder, int currentSlot, const TPerson& current,
                          std::vector<ExportPerson>& persons, QString* error) {
    for (int slot = 0; slot <= 9; ++slot) {
        if (slot == currentSlot) {
            persons.push_back({slot, std::make_shared<TPerson>(current)});
        } else if (!LoadSavedPersons(folder, {slot}, persons, error)) {
            return false;
        }
    }
    return true;
}

bool ExportMonth(const DataFolder& folder, ExportFormat format,
                 const std::vector<ExportPerson>& persons, bool everyone, std::uint32_t year,
                 std::uint32_t month, bool holidayPay, const QString& path, QString* error) {
    const QString shownPath = QDir::toNativeSeparators(path);
    if (RefuseDataFolder(folder, path, error)) return false;
    if (year < SupportedYearFirst || year > SupportedYearLast || month < 1 || month > 12) {
        SetError(error, QStringLiteral("Kunde inte skriva %1: månaden ska ligga mellan %2.")
                            .arg(shownPath, SupportedMonths()));
        return false;
    }
    const std::vector<PersonMonth> months =
        SummarizePersons(persons, year, month, holidayPay, everyone);
    if (months.empty() && (everyone || format == ExportFormat::Pdf)) {
        SetError(error, QStringLiteral("Ingen fil skrevs: ingen person har någon tid i %1.")
                            .arg(MonthText(year, month)));
        return false;
    }
    std::string text;
    switch (format) {
        case ExportFormat::Pdf:
            return WriteReportSheetsPdf(Sheets(months), path, error);
        case ExportFormat::Csv:
            text = DaysCsv(months);
            break;
        case ExportFormat::CsvSums:
            text = SumsCsv(months);
            break;
        case ExportFormat::Paxml: {
            PaxmlSettings settings;
            if (!ReadPaxmlSettings(settings, error)) return false;
            std::string why;
            const std::string now =
                QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
            if (!PaxmlDocument(months, settings, now, "saldeklon " SALDEKLON_VERSION, text, &why)) {
                SetError(error, QString::fromStdString(why));
                return false;
            }
            break;
        }
    }
    return WriteFileAtomically(path, QByteArray::fromStdString(text), error);
}

bool ExportYearPdf(const DataFolder& folder, const ExportPerson& person, std::uint32_t year,
                   const QString& path, QString* error) {
    if (RefuseDataFolder(folder, path, error)) return false;
    if (year < SupportedYearFirst || year > SupportedYearLast) {
        SetError(error, QStringLiteral("Kunde inte skriva %1: året ska ligga mellan %2 och %3.")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(SupportedYearFirst)
                            .arg(SupportedYearLast));
        return false;
    }
    const std::vector<PersonMonth> months = SummarizePersonYear(person, year);
    if (months.empty()) {
        SetError(error, QStringLiteral("Ingen fil skrevs: person %1 har ingen tid under %2.")
                            .arg(person.slot)
                            .arg(year));
        return false;
    }
    return WriteReportSheetsPdf(Sheets(months), path, error);
}

QString PaxmlSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/saldeklon/paxml.ini");
}

bool ReadPaxmlSettings(PaxmlSettings& settings, QString* error) {
    const QString path = PaxmlSettingsPath();
    if (!QFileInfo::exists(path)) return true;
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isReadable()) {
        SetError(error, QStringLiteral("Inställningsfilen %1 kan inte läsas.").arg(shown));
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        SetError(error, QStringLiteral("Inställningsfilen %1 kan inte läsas.").arg(shown));
        return false;
    }
    for (int a = 0; a < PaxmlAmountCount; ++a) {
        const QString key = QStringLiteral("tidkoder/") + QLatin1String(PaxmlCodeKeys[a]);
        if (!file.contains(key)) continue;
        const QString code = file.value(key).toString().trimmed();
        if (code.isEmpty()) {
            SetError(error, QStringLiteral("Inställningsfilen %1: tidkoden %2 är tom.")
                                .arg(shown, QLatin1String(PaxmlCodeKeys[a])));
            return false;
        }
        settings.codes[a] = code.toStdString();
    }
    for (int slot = 0; slot < 10; ++slot) {
        const QString key = QStringLiteral("anstid/person%1").arg(slot);
        settings.anstid[slot] = file.value(key).toString().trimmed().toStdString();
    }
    return true;
}
