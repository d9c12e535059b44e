#include "rulesetcatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <map>
#include <stdexcept>

#include "presetfiles.h"

namespace {

// A rule-set file is a page or two; anything much larger is no rule set.
constexpr qint64 largestFile = 1 << 20;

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

}  // namespace

const RuleSetEntry* RuleSetCatalog::Find(const QString& id) const {
    const std::string wanted = id.toStdString();
    for (const RuleSetEntry& e : entries)
        if (e.rules.id == wanted) return &e;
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
    const QDir folder(userFolder);
    const QFileInfoList files = folder.exists()
                                    ? folder.entryInfoList({QStringLiteral("*.json")},
                                                           QDir::Files | QDir::Hidden, QDir::Name)
                                    : QFileInfoList();
    std::vector<std::string> order;
    for (const QFileInfo& info : files) {
        const QString path = info.filePath();
        if (info.size() > largestFile) {
            catalog.errors.push_back(
                FileError(path, QStringLiteral("filen är för stor för ett avtal "
                                               "(högst 1 MB)")));
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            catalog.errors.push_back(
                FileError(path, QStringLiteral("kan inte läsas: %1").arg(file.errorString())));
            continue;
        }
        const QByteArray text = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            catalog.errors.push_back(
                FileError(path, QStringLiteral("kan inte läsas: %1").arg(file.errorString())));
            continue;
        }
        ParsedRuleSet parsed = ParseRuleSet(text, path);
        if (parsed.error) {
            catalog.errors.push_back(*parsed.error);
            continue;
        }
        if (parsed.rules.id == GrundId && !parsed.rules.IsBuiltIn()) {
            catalog.errors.push_back(RuleSetError{
                path, 0, 0, QStringLiteral("kategorier"),
                QStringLiteral("\"grund\" är de inbyggda reglerna och behåller dem: varje kategori "
                               "ska vara \"inbyggd\"; ge ett eget avtal ett eget id")});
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
                catalog.errors.push_back(RuleSetError{
                    f.file, 0, 0, QStringLiteral("id"),
                    QStringLiteral("\"%1\" finns i flera filer (%2); ingen av dem används")
                        .arg(QString::fromStdString(id), names.join(QStringLiteral(", ")))});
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
