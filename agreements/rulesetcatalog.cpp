#include "rulesetcatalog.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <map>
#include <stdexcept>

#include "plainfile.h"
#include "presetfiles.h"

namespace {

// A rule-set file is a page or two; anything much larger is no rule set.
constexpr std::size_t largestFile = 1 << 20;

struct Presets {
    std::vector<RuleSet> sets;  // in the order of PresetFiles()
};

// The presets, read once by the same reader as the user's files. They are
// part of the program, so one that does not read is a fault of the build,
// which the tests catch.
const Presets& ThePresets() {
    static const Presets presets = [] {
        Presets p;
        for (const PresetFile& f : PresetFiles()) {
            const ParsedRuleSet parsed =
                ParseRuleSet(QByteArray(f.text.data(), static_cast<qsizetype>(f.text.size())),
                             QString::fromUtf8(f.id.data(), static_cast<qsizetype>(f.id.size())) +
                                 QStringLiteral(".json"));
            if (parsed.error)
                throw std::logic_error("preset rule set: " + parsed.error->Text().toStdString());
            p.sets.push_back(parsed.rules);
        }
        return p;
    }();
    return presets;
}

RuleSetError FileError(const QString& file, const QString& message) {
    return RuleSetError{file, 0, 0, {}, message};
}

bool IsRuleSetId(const QString& id) {
    static const QRegularExpression form(QStringLiteral("^[a-z0-9-]{1,32}$"));
    return form.match(id).hasMatch();
}

// The id a file's name gives ("kommunal-ab" for kommunal-ab.json), or none
// when the name is no id.
std::string IdOfName(const QString& name) {
    const QString stem = name.chopped(5);  // ".json"
    return IsRuleSetId(stem) ? stem.toStdString() : std::string();
}

// The id a file that could not be used meant to give: its "id" where the
// file is JSON that has one; in a file that is no JSON, the first "id": "..."
// written in it; else the id of its name.
std::string ClaimedId(const QByteArray& text, const std::string& idOfName) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    QString id;
    if (error.error == QJsonParseError::NoError) {
        if (document.isObject()) id = document.object().value(u"id").toString();
    } else {
        static const QRegularExpression written(QStringLiteral("\"id\"\\s*:\\s*\"([^\"]*)\""));
        id = written.match(QString::fromUtf8(text)).captured(1);
    }
    return IsRuleSetId(id) ? id.toStdString() : idOfName;
}

}  // namespace

const RuleSetEntry* RuleSetCatalog::Find(const QString& id) const {
    const std::string wanted = id.toStdString();
    for (const RuleSetEntry& e : entries)
        if (e.rules.id == wanted) return &e;
    return nullptr;
}

const UnusableRuleSet* RuleSetCatalog::Unusable(const std::string& id) const {
    for (const UnusableRuleSet& u : unusable)
        if (u.id == id) return &u;
    return nullptr;
}

QString UserRuleSetFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/saldeklon/avtal");
}

RuleSetCatalog LoadRuleSets() {
    return LoadRuleSets(UserRuleSetFolder());
}

RuleSetCatalog LoadRuleSets(const QString& userFolder) {
    RuleSetCatalog catalog;
    for (const RuleSet& preset : ThePresets().sets) catalog.entries.push_back({preset, {}, true});

    // The user's files by id; an id two files claim is used by neither.
    struct UserFile {
        RuleSet rules;
        QString file;
    };
    std::map<std::string, std::vector<UserFile>> byId;
    std::vector<std::string> order;
    // The ids whose files cannot be used, in the order met, each with the
    // first fault.
    std::vector<UnusableRuleSet> broken;
    const auto unusable = [&broken](const std::string& id, const RuleSetError& error) {
        if (id.empty()) return;
        for (const UnusableRuleSet& u : broken)
            if (u.id == id) return;
        broken.push_back({id, error.file, error.Text()});
    };
    const auto refuse = [&](const RuleSetError& error, const std::string& id) {
        catalog.errors.push_back(error);
        unusable(id, error);
    };

    // Every name ending in ".json", whatever it is: what is no ordinary
    // file is said rather than passed over.
    const QDir folder(userFolder);
    const QStringList names =
        folder.exists()
            ? folder.entryList(
                  {QStringLiteral("*.json")},
                  QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
            : QStringList();
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        const std::string named = IdOfName(name);
        const PlainFile read = ReadPlainFile(QFile::encodeName(path).toStdString(), largestFile);
        if (read.status == PlainFile::Status::Missing) continue;  // gone since it was listed
        if (read.status != PlainFile::Status::Read) {
            const QString why =
                read.status == PlainFile::Status::TooLarge
                    ? QStringLiteral("filen är för stor för ett avtal (högst 1 MiB)")
                    : QStringLiteral("läses inte: ") + QString::fromStdString(read.Reason());
            refuse(FileError(path, why), named);
            continue;
        }
        const QByteArray text(read.bytes.data(), static_cast<qsizetype>(read.bytes.size()));
        ParsedRuleSet parsed = ParseRuleSet(text, path);
        if (parsed.error) {
            refuse(*parsed.error, ClaimedId(text, named));
            continue;
        }
        if (parsed.rules.id == GrundId && !parsed.rules.IsBuiltIn()) {
            refuse(RuleSetError{path, 0, 0, QStringLiteral("kategorier"),
                                QStringLiteral("\"grund\" är de inbyggda reglerna och behåller "
                                               "dem: varje kategori ska vara \"inbyggd\"; ge ett "
                                               "eget avtal ett eget id")},
                   GrundId);
            continue;
        }
        const std::string id = parsed.rules.id;
        if (byId[id].empty()) order.push_back(id);
        byId[id].push_back({std::move(parsed.rules), path});
    }

    for (const std::string& id : order) {
        const std::vector<UserFile>& claims = byId[id];
        if (claims.size() > 1) {
            QStringList names;
            for (const UserFile& f : claims) names << f.file;
            for (const UserFile& f : claims)
                refuse(
                    RuleSetError{
                        f.file, 0, 0, QStringLiteral("id"),
                        QStringLiteral("\"%1\" finns i flera filer (%2); ingen av dem används")
                            .arg(QString::fromStdString(id), names.join(QStringLiteral(", ")))},
                    id);
            continue;
        }
        const UserFile& f = claims.front();
        bool replaced = false;
        for (RuleSetEntry& e : catalog.entries)
            if (e.preset && e.rules.id == id) {
                e.rules = f.rules;
                e.file = f.file;
                replaced = true;
            }
        if (!replaced) catalog.entries.push_back({f.rules, f.file, false});
    }

    // An id with a file that cannot be used is used in no form: neither
    // the preset nor another file stands in for what the user meant.
    for (const RuleSetEntry& e : catalog.entries)
        for (const UnusableRuleSet& u : broken)
            if (u.id == e.rules.id) catalog.unusable.push_back(u);
    for (const UnusableRuleSet& u : broken)
        if (!catalog.Unusable(u.id)) catalog.unusable.push_back(u);
    std::erase_if(catalog.entries,
                  [&catalog](const RuleSetEntry& e) { return catalog.Unusable(e.rules.id); });
    return catalog;
}

QStringList PresetIds() {
    QStringList ids;
    for (const PresetFile& f : PresetFiles())
        ids << QString::fromUtf8(f.id.data(), static_cast<qsizetype>(f.id.size()));
    return ids;
}

const RuleSet* FindPreset(const QString& id) {
    const std::string wanted = id.toStdString();
    for (const RuleSet& r : ThePresets().sets)
        if (r.id == wanted) return &r;
    return nullptr;
}

QByteArray PresetText(const QString& id) {
    for (const PresetFile& f : PresetFiles())
        if (QString::fromUtf8(f.id.data(), static_cast<qsizetype>(f.id.size())) == id)
            return QByteArray(f.text.data(), static_cast<qsizetype>(f.text.size()));
    return {};
}

const RuleSet& GrundRuleSet() {
    return *FindPreset(QString::fromLatin1(GrundId));
}
