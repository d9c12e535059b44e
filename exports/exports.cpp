#include "exports.h"

#include <unistd.h>
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>

#include "csvexport.h"
#include "datafolder.h"
#include "etider.h"
#include "filenames.h"
#include "monthfaults.h"
#include "outputfile.h"
#include "overview.h"
#include "paxml.h"
#include "person.h"
#include "personrules.h"
#include "personstore.h"
#include "reportpdf.h"
#include "rulesetcatalog.h"
#include "saldeklon_version.h"
#include "xlsxexport.h"

namespace {

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString MonthText(std::uint32_t year, std::uint32_t month) {
    return QString::fromStdString(GetMonthName(static_cast<std::int32_t>(month))).toLower() +
           QLatin1Char(' ') + QString::number(year);
}

// "januari 2018 och december 2099": the months an export can take.
QString SupportedMonths() {
    return QStringLiteral("januari %1 och december %2")
        .arg(SupportedYearFirst)
        .arg(SupportedYearLast);
}

// Refuses a path the exports may not write (one of the program's own files
// in the data folder `data`, a link, a folder, a device), before anything
// is computed for it.
bool Refused(const DataFolder& data, const OutputPath& path, QString* error) {
    const std::string why = OutputRefusal(data, path.bytes.toStdString());
    if (why.empty()) return false;
    SetError(error, QString::fromStdString(why));
    return true;
}

// The pages show the time they are made at.
bool WritePdf(const DataFolder& data, const std::vector<ReportSheet>& sheets,
              const OutputPath& path, QString* error) {
    QByteArray pdf;
    QString why;
    if (!RenderReportSheetsPdf(sheets, ReadClockDate(), pdf, &why)) {
        SetError(error, QStringLiteral("Kunde inte skriva %1: %2").arg(path.Shown(), why));
        return false;
    }
    return WriteFileAtomically(data, path, pdf, error);
}

// Why the bytes of a settings file are no text, naming the line; empty
// when they are UTF-8 text without control characters (tabs and line ends
// aside).
QString TextProblem(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        for (const char c : lines[n]) {
            const auto u = static_cast<unsigned char>(c);
            if ((u < 0x20 && u != '\t' && u != '\r') || u == 0x7f) {
                return QStringLiteral("rad %1 har byten 0x%2, och filen är alltså ingen text")
                    .arg(n + 1)
                    .arg(u, 2, 16, QLatin1Char('0'));
            }
        }
        // Decoding the line is what finds a byte that is no UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(lines[n]);
        if (utf8.hasError()) {
            return QStringLiteral("rad %1 är inte skriven i UTF-8").arg(n + 1);
        }
    }
    return {};
}

// A setting's value as one text; a value with commas comes as a list.
QString SettingText(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QStringLiteral(", ")).trimmed();
    }
    return value.toString().trimmed();
}

// The first character of text that an XML file cannot carry or a person
// cannot see (a control character), as U+XXXX; empty when there is none.
QString ControlCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.isNonCharacter() || c.isSurrogate()) {
            return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        }
    }
    return {};
}

// The groups and names of the settings file that are not used, each said
// once: a misspelling would otherwise leave a default in place unseen.
QStringList UnusedSettings(const QSettings& ini) {
    QStringList unused;
    QStringList unknownGroups;
    for (const QString& key : ini.allKeys()) {
        const qsizetype slash = key.indexOf(u'/');
        const QString group = slash < 0 ? QString() : key.left(slash);
        const QString name = key.mid(slash + 1);
        if (group.isEmpty()) {
            unused << QStringLiteral(
                          "namnet \"%1\" står utanför grupperna [tidkoder] och "
                          "[anstid] och används inte")
                          .arg(name);
        } else if (group == QLatin1String("tidkoder")) {
            bool known = false;
            for (const char* k : PaxmlCodeKeys) known = known || name == QLatin1String(k);
            if (!known) {
                unused << QStringLiteral(
                              "[tidkoder] har namnet \"%1\", som inte används (namnen "
                              "är arbetstid, otenkel, otkval, obvard, obvardnatt, "
                              "obhelg och obstorhelg)")
                              .arg(name);
            }
        } else if (group.startsWith(QLatin1String("tidkoder-"))) {
            // A rule set's categories, by their codes: checked as they are read.
        } else if (group == QLatin1String("anstid")) {
            static const QRegularExpression person(QStringLiteral("^person[0-9]$"));
            if (!person.match(name).hasMatch()) {
                unused << QStringLiteral(
                              "[anstid] har namnet \"%1\", som inte används (namnen "
                              "är person0 till person9)")
                              .arg(name);
            }
        } else if (!unknownGroups.contains(group)) {
            unknownGroups << group;
            unused << QStringLiteral(
                          "gruppen [%1] används inte (grupperna är [tidkoder] och "
                          "[anstid])")
                          .arg(group);
        }
    }
    return unused;
}

// The [tidkoder-ID] groups of the PAXml settings against the rule sets
// there are: those of the persons' catalog, else the program's and the
// user's.
bool CheckPaxmlRuleCodesOf(const std::vector<ExportPerson>& persons, const PaxmlSettings& settings,
                           QString* error) {
    if (settings.ruleCodes.empty()) return true;
    std::shared_ptr<const RuleSetCatalog> catalog;
    for (const ExportPerson& p : persons)
        if (!catalog && p.rules && p.rules->catalog) catalog = p.rules->catalog;
    if (!catalog) catalog = std::make_shared<const RuleSetCatalog>(LoadRuleSets());
    std::vector<const RuleSet*> ruleSets;
    for (const RuleSetEntry& e : catalog->entries) ruleSets.push_back(&e.rules);
    std::string why;
    if (CheckPaxmlRuleCodes(settings, ruleSets, &why)) return true;
    SetError(error,
             QStringLiteral("Inställningsfilen %1: %2.")
                 .arg(QDir::toNativeSeparators(PaxmlSettingsPath()), QString::fromStdString(why)));
    return false;
}

std::vector<ReportSheet> Sheets(const std::vector<PersonMonth>& months) {
    std::vector<ReportSheet> sheets;
    sheets.reserve(months.size());
    for (const PersonMonth& pm : months) sheets.push_back({pm.person, pm.month});
    return sheets;
}

}  // namespace

OutputPath::OutputPath(const QString& name) : bytes(QFile::encodeName(name)) {}

QString OutputPath::Shown() const {
    return QDir::toNativeSeparators(QFile::decodeName(bytes));
}

bool WriteFileAtomically(const DataFolder& data, const OutputPath& path, const QByteArray& bytes,
                         QString* error) {
    const FileResult written = WriteOutputFile(data, path.bytes.toStdString(),
                                               std::string_view(bytes.constData(), bytes.size()));
    if (!written.ok()) {
        SetError(error, QString::fromStdString(written.reason));
        return false;
    }
    return true;
}

bool LoadSavedPersons(const DataFolder& folder, const std::vector<int>& slotNumbers,
                      std::vector<ExportPerson>& persons, QString* error,
                      std::shared_ptr<const RuleSetCatalog> catalog, QStringList* notes) {
    for (int slot : slotNumbers) {
        if (slot < 0 || slot > 9) continue;
        auto record = std::make_shared<TPerson>();
        const FileResult r = PersonStore(folder, slot).Load(*record);
        if (notes && !r.note.empty()) *notes << QString::fromStdString(r.note);
        if (r.status == FileResult::NewPerson) continue;
        if (!r.ok()) {
            const QString file =
                r.paths.empty() ? QString()
                                : QFile::decodeName(QByteArray::fromStdString(r.paths.front()));
            SetError(error,
                     QStringLiteral("Datafilen för person %1 (%2) kunde inte läsas: %3")
                         .arg(slot)
                         .arg(QDir::toNativeSeparators(file), QString::fromStdString(r.reason)));
            return false;
        }
        // A damaged file would go out as far as it goes, with hours missing.
        if (!r.damaged.empty()) {
            const FileDamage& damaged = r.damaged.front();
            SetError(error, QStringLiteral("Datafilen för person %1 (%2) är skadad: %3. Ingen fil "
                                           "skrevs; öppna personen i fönstret, se över tiderna "
                                           "och spara.")
                                .arg(slot)
                                .arg(QDir::toNativeSeparators(QFile::decodeName(
                                         QByteArray::fromStdString(damaged.path))),
                                     QString::fromStdString(damaged.what)));
            return false;
        }
        if (!catalog) catalog = std::make_shared<const RuleSetCatalog>(LoadRuleSets());
        auto rules =
            std::make_shared<const PersonRules>(ReadPersonRules(folder.Path(), slot, catalog));
        persons.push_back({slot, std::move(record), std::move(rules)});
    }
    return true;
}

QStringList RuleProblems(const std::vector<ExportPerson>& persons) {
    QStringList problems;
    for (const ExportPerson& p : persons) {
        if (p.rules && !p.rules->problem.empty())
            problems << QString::fromStdString(p.rules->problem);
    }
    return problems;
}

bool SlotHeldElsewhere(const DataFolder& folder, int n) {
    const QString path =
        QFile::decodeName(QByteArray::fromStdString(folder.FilePath(SlotFileName(n) + ".lock")));
    if (!QFileInfo::exists(path)) return false;
    qint64 pid = 0;
    QString host, program;
    // Read, not taken: the lock stays its holder's.
    if (!QLockFile(path).getLockInfo(&pid, &host, &program)) return false;
    if (host != QSysInfo::machineHostName()) return true;
    if (pid == ::getpid()) return false;
    // A process that is gone leaves a stale lock, which holds nothing.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

std::vector<SavedSlot> ReadSavedSlots(const DataFolder& folder, int skipSlot,
                                      std::shared_ptr<const RuleSetCatalog> catalog) {
    std::vector<SavedSlot> saved;
    for (int slot = 0; slot <= 9; ++slot) {
        if (slot == skipSlot) continue;
        auto record = std::make_shared<TPerson>();
        const FileResult r = PersonStore(folder, slot).Load(*record);
        SavedSlot s{slot, record, {}, SlotHeldElsewhere(folder, slot), nullptr};
        if (!r.ok()) {
            // The person's figures are unknown, not zero.
            s.record = nullptr;
            s.problem = "kunde inte läsas: " + r.reason;
        } else if (!r.damaged.empty()) {
            s.problem = "skadad fil: " + r.damaged.front().what;
        }
        if (s.record && r.status != FileResult::NewPerson) {
            if (!catalog) catalog = std::make_shared<const RuleSetCatalog>(LoadRuleSets());
            s.rules =
                std::make_shared<const PersonRules>(ReadPersonRules(folder.Path(), slot, catalog));
        }
        saved.push_back(std::move(s));
    }
    return saved;
}

std::vector<OverviewRow> OverviewOf(const std::vector<SavedSlot>& saved, const PersonMonth* shown,
                                    std::uint32_t year, std::uint32_t month, bool holidayPay) {
    std::vector<ExportPerson> persons;
    for (const SavedSlot& s : saved) {
        if (s.record) persons.push_back({s.slot, s.record, s.rules});
    }
    std::vector<PersonMonth> months = SummarizePersons(persons, year, month, holidayPay, false);
    ForgetGuessedPay(months, persons);
    // A slot that could not be read still has its line, empty but for why.
    for (const SavedSlot& s : saved) {
        if (!s.record) months.push_back(PersonMonth{s.slot, {}, {}});
    }
    if (shown) months.push_back(*shown);
    std::stable_sort(months.begin(), months.end(),
                     [](const PersonMonth& a, const PersonMonth& b) { return a.slot < b.slot; });
    std::vector<OverviewRow> rows = OverviewRows(months);
    for (OverviewRow& row : rows) {
        if (shown && row.slot == shown->slot) row.onScreen = true;
        for (const SavedSlot& s : saved) {
            if (s.slot != row.slot) continue;
            row.heldElsewhere = s.heldElsewhere;
            row.problem = s.problem;
        }
    }
    RemarkRulesFaults(rows, persons, year, month);
    return rows;
}

bool PersonsBesideCurrent(const DataFolder& folder, int currentSlot, const TPerson& current,
                          std::vector<ExportPerson>& persons, QString* error,
                          std::shared_ptr<const PersonRules> currentRules) {
    const auto catalog = std::make_shared<const RuleSetCatalog>(LoadRuleSets());
    for (int slot = 0; slot <= 9; ++slot) {
        if (slot == currentSlot) {
            if (!currentRules) {
                currentRules = std::make_shared<const PersonRules>(
                    ReadPersonRules(folder.Path(), slot, catalog));
            }
            persons.push_back({slot, std::make_shared<TPerson>(current), currentRules});
        } else if (!LoadSavedPersons(folder, {slot}, persons, error, catalog)) {
            return false;
        }
    }
    return true;
}

bool ExportMonth(const DataFolder& folder, ExportFormat format,
                 const std::vector<ExportPerson>& persons, bool everyone, std::uint32_t year,
                 std::uint32_t month, bool holidayPay, const OutputPath& path, QString* error,
                 QStringList* warnings) {
    const QString shownPath = path.Shown();
    if (Refused(folder, path, error)) return false;
    if (year < SupportedYearFirst || year > SupportedYearLast || month < 1 || month > 12) {
        SetError(error, QStringLiteral("Kunde inte skriva %1: månaden ska ligga mellan %2.")
                            .arg(shownPath, SupportedMonths()));
        return false;
    }
    const std::vector<PersonMonth> months =
        SummarizePersons(persons, year, month, holidayPay, everyone);
    if (const QString stop = RulesStop(persons, months); !stop.isEmpty()) {
        SetError(error, stop);
        return false;
    }
    if (months.empty() && (everyone || format == ExportFormat::Pdf)) {
        SetError(error, QStringLiteral("Ingen fil skrevs: ingen person har någon tid i %1.")
                            .arg(MonthText(year, month)));
        return false;
    }
    std::string text;
    switch (format) {
        case ExportFormat::Pdf:
            return WritePdf(folder, Sheets(months), path, error);
        case ExportFormat::Csv:
            text = DaysCsv(months);
            break;
        case ExportFormat::CsvSums:
            text = SumsCsv(months);
            break;
        case ExportFormat::Xlsx: {
            // The overview has every person given, with time or without.
            std::vector<OverviewRow> overview =
                OverviewRows(SummarizePersons(persons, year, month, holidayPay, false));
            RemarkRulesFaults(overview, persons, year, month);
            QByteArray workbook;
            QString why;
            if (!XlsxWorkbook(overview, months, year, month, workbook, &why)) {
                SetError(error, QStringLiteral("Kunde inte skriva %1: %2").arg(shownPath, why));
                return false;
            }
            return WriteFileAtomically(folder, path, workbook, error);
        }
        case ExportFormat::Paxml: {
            PaxmlSettings settings;
            if (!ReadPaxmlSettings(settings, error, warnings)) return false;
            if (!CheckPaxmlRuleCodesOf(persons, settings, error)) return false;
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
    return WriteFileAtomically(folder, path, QByteArray::fromStdString(text), error);
}

bool ExportYearPdf(const DataFolder& folder, const ExportPerson& person, std::uint32_t year,
                   const OutputPath& path, QString* error) {
    if (Refused(folder, path, error)) return false;
    if (year < SupportedYearFirst || year > SupportedYearLast) {
        SetError(error, QStringLiteral("Kunde inte skriva %1: året ska ligga mellan %2 och %3.")
                            .arg(path.Shown())
                            .arg(SupportedYearFirst)
                            .arg(SupportedYearLast));
        return false;
    }
    const std::vector<PersonMonth> months = SummarizePersonYear(person, year);
    if (const QString stop = RulesStop({person}, months); !stop.isEmpty()) {
        SetError(error, stop);
        return false;
    }
    if (months.empty()) {
        SetError(error, QStringLiteral("Ingen fil skrevs: person %1 har ingen tid under %2.")
                            .arg(person.slot)
                            .arg(year));
        return false;
    }
    return WritePdf(folder, Sheets(months), path, error);
}

QString PaxmlSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/saldeklon/paxml.ini");
}

bool ReadPaxmlSettings(PaxmlSettings& settings, QString* error, QStringList* warnings) {
    const QString path = PaxmlSettingsPath();
    const QFileInfo info(path);
    if (!info.exists()) return true;
    const QString shown = QDir::toNativeSeparators(path);
    const auto unreadable = [&](const QString& why) {
        SetError(error, QStringLiteral("Inställningsfilen %1 kan inte läsas: %2.").arg(shown, why));
        return false;
    };
    const QString tooLarge = QStringLiteral(
                                 "den är större än %1 byte, och så stor är ingen "
                                 "inställningsfil")
                                 .arg(PaxmlSettingsMaxBytes);
    // A pipe or a folder would stall or confuse the reader; a huge file would
    // take the memory of the whole program.
    if (!info.isFile()) return unreadable(QStringLiteral("det är ingen vanlig fil"));
    if (info.size() > PaxmlSettingsMaxBytes) return unreadable(tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return unreadable(file.errorString());
    const QByteArray bytes = file.read(PaxmlSettingsMaxBytes + 1);
    if (file.error() != QFileDevice::NoError) return unreadable(file.errorString());
    if (bytes.size() > PaxmlSettingsMaxBytes) return unreadable(tooLarge);
    if (const QString why = TextProblem(bytes); !why.isEmpty()) return unreadable(why);

    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        return unreadable(QStringLiteral("den följer inte formatet [grupp] och namn=värde"));
    }
    const auto wrong = [&](const QString& why) {
        SetError(error, QStringLiteral("Inställningsfilen %1: %2.").arg(shown, why));
        return false;
    };
    for (const QString& what : UnusedSettings(ini)) {
        if (warnings) *warnings << QStringLiteral("Inställningsfilen %1: %2.").arg(shown, what);
    }
    for (int a = 0; a < PaxmlAmountCount; ++a) {
        const QString name = QLatin1String(PaxmlCodeKeys[a]);
        const QString key = QStringLiteral("tidkoder/") + name;
        if (!ini.contains(key)) continue;
        const QString code = SettingText(ini.value(key));
        if (code.isEmpty()) return wrong(QStringLiteral("tidkoden %1 är tom").arg(name));
        if (const QString bad = ControlCharacter(code); !bad.isEmpty()) {
            return wrong(QStringLiteral("tidkoden %1 har tecknet %2, som inte får stå i en "
                                        "PAXml-fil")
                             .arg(name, bad));
        }
        if (!IsPaxmlTimeCode(code.toStdString())) {
            return wrong(QStringLiteral("tidkoden %1=%2 är ingen av PAXml:s tidkoder (till "
                                        "exempel ARB, TID, ÖT1–ÖT5, OB1–OB5; stora bokstäver)")
                             .arg(name, code));
        }
        settings.codes[a] = code.toStdString();
    }
    for (const QString& group : ini.childGroups()) {
        if (!group.startsWith(QLatin1String("tidkoder-"))) continue;
        const std::string id = group.mid(9).toStdString();
        for (const QString& key : ini.allKeys()) {
            if (!key.startsWith(group + u'/')) continue;
            const QString name = key.mid(group.size() + 1);
            const QString code = SettingText(ini.value(key));
            if (code.isEmpty() || !ControlCharacter(code).isEmpty() ||
                !IsPaxmlTimeCode(code.toStdString())) {
                return wrong(QStringLiteral("[%1] %2=%3 är ingen av PAXml:s tidkoder (till "
                                            "exempel ARB, TID, ÖT1–ÖT5, OB1–OB5; stora "
                                            "bokstäver)")
                                 .arg(group, name, code));
            }
            settings.ruleCodes[id][name.toStdString()] = code.toStdString();
        }
    }
    for (int slot = 0; slot < 10; ++slot) {
        const QString key = QStringLiteral("anstid/person%1").arg(slot);
        const QString number = SettingText(ini.value(key));
        if (const QString bad = ControlCharacter(number); !bad.isEmpty()) {
            return wrong(QStringLiteral("anstid för person%1 har tecknet %2, som inte får stå i en "
                                        "PAXml-fil")
                             .arg(slot)
                             .arg(bad));
        }
        settings.anstid[slot] = number.toStdString();
    }
    return true;
}
