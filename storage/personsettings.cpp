#include "personsettings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>
#include <algorithm>
#include <array>

#include "filenames.h"
#include "recordfile.h"
#include "saldek.h"

namespace {

constexpr int SettingsFormat = 1;
constexpr char DefaultRuleSet[] = "grund";

// Monday first, as UsualWeek counts.
constexpr std::array<const char*, 7> WeekdayKeys = {"måndag", "tisdag", "onsdag", "torsdag",
                                                    "fredag", "lördag", "söndag"};

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string S(const QString& text) {
    return text.toStdString();
}

// "2025-03" as year and month; false for anything else or a month outside
// the supported years.
bool ParseMonth(const QString& text, int& year, int& month) {
    if (text.size() != 7 || text[4] != u'-') return false;
    bool okYear = false, okMonth = false;
    year = text.left(4).toInt(&okYear);
    month = text.mid(5, 2).toInt(&okMonth);
    return okYear && okMonth && text[5].isDigit() && text[6].isDigit() && month >= 1 &&
           month <= 12 && year >= static_cast<int>(SupportedYearFirst) &&
           year <= static_cast<int>(SupportedYearLast);
}

QString MonthText(int year, int month) {
    return QStringLiteral("%1-%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
}

// "07:30" as seconds; a day's times lie within 00:00..24:00.
bool ParseClock(const QString& text, std::uint32_t& seconds) {
    if (text.size() != 5 || text[2] != u':') return false;
    for (int i : {0, 1, 3, 4})
        if (!text[i].isDigit()) return false;
    const int hours = text.left(2).toInt();
    const int minutes = text.mid(3, 2).toInt();
    if (minutes > 59 || hours > 24 || (hours == 24 && minutes != 0)) return false;
    seconds = static_cast<std::uint32_t>(hours * 3600 + minutes * 60);
    return true;
}

QString ClockText(std::uint32_t seconds) {
    const std::uint32_t minutes = seconds / 60;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QChar(u'0'))
        .arg(minutes % 60, 2, 10, QChar(u'0'));
}

// "26.10" (kronor) or "55 %" / "55.5%" (percent) with at most two decimals,
// as hundredths: öre, or hundredths of a percent.
bool ParseRate(const QString& raw, RateOverride& rate) {
    QString text = raw.trimmed();
    rate.percent = text.endsWith(u'%');
    if (rate.percent) text = text.chopped(1).trimmed();
    const qsizetype point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    const QString part = point < 0 ? QString() : text.mid(point + 1);
    if (whole.isEmpty() || whole.size() > 7 || part.size() > 2) return false;
    for (const QChar c : whole + part)
        if (c < u'0' || c > u'9') return false;
    const std::int64_t hundredths =
        whole.toLongLong() * 100 + (part.isEmpty() ? 0 : part.leftJustified(2, u'0').toLongLong());
    rate.value = hundredths;
    return true;
}

QString RateText(const RateOverride& rate) {
    QString text =
        QStringLiteral("%1.%2").arg(rate.value / 100).arg(rate.value % 100, 2, 10, QChar(u'0'));
    if (rate.percent) text += QStringLiteral(" %");
    return text;
}

// Collects the first fault of each part, for one message.
struct Faults {
    QStringList items;
    void Add(const QString& key, const QString& what) {
        items << QStringLiteral("%1: %2").arg(key, what);
    }
};

void ReadAvtal(const QJsonValue& value, PersonSettings& settings, Faults& faults) {
    if (value.isUndefined()) return;
    if (!value.isArray()) {
        faults.Add(QStringLiteral("avtal"), QStringLiteral("ska vara en lista"));
        return;
    }
    const QJsonArray list = value.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString key = QStringLiteral("avtal[%1]").arg(i + 1);
        const QJsonObject entry = list[i].toObject();
        RuleSetFrom from;
        if (!list[i].isObject() ||
            !ParseMonth(entry.value(u"från").toString(), from.year, from.month)) {
            faults.Add(key + QStringLiteral(".från"),
                       QStringLiteral("ska vara en månad som \"2025-03\" mellan %1 och %2")
                           .arg(SupportedYearFirst)
                           .arg(SupportedYearLast));
            continue;
        }
        const QString id = entry.value(u"id").toString();
        if (id.isEmpty()) {
            faults.Add(key + QStringLiteral(".id"), QStringLiteral("saknar avtalets id"));
            continue;
        }
        from.id = S(id);
        settings.avtal.push_back(std::move(from));
    }
    // One entry per month, in order; of two for one month the later counts.
    std::stable_sort(settings.avtal.begin(), settings.avtal.end(),
                     [](const RuleSetFrom& a, const RuleSetFrom& b) {
                         return std::pair(a.year, a.month) < std::pair(b.year, b.month);
                     });
    std::vector<RuleSetFrom> unique;
    for (RuleSetFrom& e : settings.avtal) {
        if (!unique.empty() && unique.back().year == e.year && unique.back().month == e.month) {
            unique.back() = std::move(e);
        } else {
            unique.push_back(std::move(e));
        }
    }
    settings.avtal = std::move(unique);
}

void ReadSatser(const QJsonValue& value, PersonSettings& settings, Faults& faults) {
    if (value.isUndefined()) return;
    if (!value.isObject()) {
        faults.Add(QStringLiteral("satser"), QStringLiteral("ska vara ett objekt"));
        return;
    }
    const QJsonObject all = value.toObject();
    for (auto set = all.begin(); set != all.end(); ++set) {
        if (!set.value().isObject()) {
            faults.Add(QStringLiteral("satser.%1").arg(set.key()),
                       QStringLiteral("ska vara ett objekt"));
            continue;
        }
        const QJsonObject codes = set.value().toObject();
        for (auto code = codes.begin(); code != codes.end(); ++code) {
            RateOverride rate;
            if (!code.value().isString() || !ParseRate(code.value().toString(), rate)) {
                faults.Add(QStringLiteral("satser.%1.%2").arg(set.key(), code.key()),
                           QStringLiteral("ska vara kronor som \"26.10\" eller procent som "
                                          "\"55 %\""));
                continue;
            }
            settings.satser[S(set.key())][S(code.key())] = rate;
        }
    }
}

void ReadVecka(const QJsonValue& value, PersonSettings& settings, Faults& faults) {
    if (value.isUndefined()) return;
    if (!value.isObject()) {
        faults.Add(QStringLiteral("vecka"), QStringLiteral("ska vara ett objekt"));
        return;
    }
    const QJsonObject week = value.toObject();
    for (std::size_t d = 0; d < WeekdayKeys.size(); ++d) {
        const QString key = QString::fromUtf8(WeekdayKeys[d]);
        const QJsonValue dayValue = week.value(key);
        if (dayValue.isUndefined() || dayValue.isNull()) continue;
        const QJsonObject day = dayValue.toObject();
        UsualDay usual;
        const QString breakText = day.value(u"rast").toString(QStringLiteral("00:00"));
        if (!dayValue.isObject() || !ParseClock(day.value(u"start").toString(), usual.timeFrom) ||
            !ParseClock(day.value(u"slut").toString(), usual.timeTo) ||
            !ParseClock(breakText, usual.pause)) {
            faults.Add(QStringLiteral("vecka.%1").arg(key),
                       QStringLiteral("ska ha start, slut och rast som \"07:30\""));
            continue;
        }
        settings.vecka[d] = usual;
    }
}

// An entry naming a rule set that is not there is kept, so that the
// months it covers come back when the rule set does.
void AddUnknownRuleSets(const PersonSettings& settings, const std::vector<std::string>& knownIds,
                        Faults& faults) {
    for (const RuleSetFrom& e : settings.avtal) {
        if (std::find(knownIds.begin(), knownIds.end(), e.id) != knownIds.end()) continue;
        faults.Add(QStringLiteral("avtal"),
                   QStringLiteral("avtalet \"%1\" finns inte; månaderna från %2 räknas "
                                  "med grund tills det finns")
                       .arg(Q(e.id), MonthText(e.year, e.month)));
    }
}

std::string FaultMessage(const std::string& name, const Faults& faults) {
    if (faults.items.isEmpty()) return {};
    return "Inställningsfilen " + name + " har fel: " + S(faults.items.join(QStringLiteral("; "))) +
           ".";
}

}  // namespace

std::string PersonSettings::RuleSetIdFor(int year, int month) const {
    std::string id = DefaultRuleSet;
    for (const RuleSetFrom& e : avtal) {
        if (std::pair(e.year, e.month) > std::pair(year, month)) break;
        id = e.id;
    }
    return id;
}

void PersonSettings::SetRuleSetFrom(int year, int month, const std::string& id) {
    const auto at = std::find_if(avtal.begin(), avtal.end(), [&](const RuleSetFrom& e) {
        return std::pair(e.year, e.month) >= std::pair(year, month);
    });
    if (at != avtal.end() && at->year == year && at->month == month) {
        at->id = id;
    } else {
        avtal.insert(at, RuleSetFrom{year, month, id});
    }
    // An entry that repeats what was in force before it says nothing.
    std::vector<RuleSetFrom> kept;
    std::string before = DefaultRuleSet;
    for (RuleSetFrom& e : avtal) {
        if (e.id == before) continue;
        before = e.id;
        kept.push_back(std::move(e));
    }
    avtal = std::move(kept);
}

std::string PersonSettingsFileName(int slot) {
    return std::string(SaldekFileName) + std::to_string(slot) + ".json";
}

PersonSettingsRead ParsePersonSettings(std::string_view bytes, const std::string& name,
                                       const std::vector<std::string>* knownIds) {
    PersonSettingsRead read;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        const QString why = error.error != QJsonParseError::NoError
                                ? QStringLiteral("ingen giltig JSON (%1, vid tecken %2)")
                                      .arg(error.errorString())
                                      .arg(error.offset + 1)
                                : QStringLiteral("ska vara ett JSON-objekt");
        read.problem =
            "Inställningsfilen " + name + " kan inte läsas: " + S(why) + ". Avtalet grund används.";
        return read;
    }
    const QJsonObject root = doc.object();
    Faults faults;
    const QJsonValue format = root.value(u"format");
    if (!format.isUndefined() && format.toInt(-1) != SettingsFormat) {
        faults.Add(QStringLiteral("format"), QStringLiteral("version %1 är okänd; bara %2 läses")
                                                 .arg(format.toVariant().toString())
                                                 .arg(SettingsFormat));
    }
    ReadAvtal(root.value(u"avtal"), read.settings, faults);
    ReadSatser(root.value(u"satser"), read.settings, faults);
    ReadVecka(root.value(u"vecka"), read.settings, faults);
    if (knownIds) AddUnknownRuleSets(read.settings, *knownIds, faults);
    read.problem = FaultMessage(name, faults);
    return read;
}

std::string UnknownRuleSetProblem(const PersonSettings& settings,
                                  const std::vector<std::string>& knownIds,
                                  const std::string& name) {
    Faults faults;
    AddUnknownRuleSets(settings, knownIds, faults);
    return FaultMessage(name, faults);
}

std::string UnreadableSettingsProblem(const std::string& path, const std::string& reason) {
    return "Inställningsfilen " + path + " kan inte läsas: " + reason + ". Avtalet grund används.";
}

std::string PersonSettingsBytes(const PersonSettings& settings) {
    QJsonObject root;
    root.insert(u"format", SettingsFormat);
    QJsonArray avtal;
    for (const RuleSetFrom& e : settings.avtal) {
        QJsonObject entry;
        entry.insert(u"från", MonthText(e.year, e.month));
        entry.insert(u"id", Q(e.id));
        avtal.append(entry);
    }
    root.insert(u"avtal", avtal);
    if (!settings.satser.empty()) {
        QJsonObject all;
        for (const auto& [id, codes] : settings.satser) {
            QJsonObject rates;
            for (const auto& [code, rate] : codes) rates.insert(Q(code), RateText(rate));
            all.insert(Q(id), rates);
        }
        root.insert(u"satser", all);
    }
    QJsonObject week;
    for (std::size_t d = 0; d < WeekdayKeys.size(); ++d) {
        if (!settings.vecka[d]) continue;
        QJsonObject day;
        day.insert(u"start", ClockText(settings.vecka[d]->timeFrom));
        day.insert(u"slut", ClockText(settings.vecka[d]->timeTo));
        day.insert(u"rast", ClockText(settings.vecka[d]->pause));
        week.insert(QString::fromUtf8(WeekdayKeys[d]), day);
    }
    if (!week.isEmpty()) root.insert(u"vecka", week);
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

PersonSettingsRead ReadPersonSettings(const std::string& path,
                                      const std::vector<std::string>* knownIds) {
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    RecordFile file(DataFolder(folder), path.substr(folder.size()));
    const RecordFile::ReadOutcome bytes = file.Read(PersonSettingsLargest + 1);
    PersonSettingsRead read;
    if (bytes.result.status == FileResult::NewPerson) return read;
    if (!bytes.result.ok()) {
        read.problem = UnreadableSettingsProblem(path, bytes.result.reason);
    } else if (bytes.size > PersonSettingsLargest) {
        read.problem = UnreadableSettingsProblem(path, "den är större än 1 MiB");
    } else {
        read = ParsePersonSettings(
            {reinterpret_cast<const char*>(bytes.bytes.data()), bytes.bytes.size()}, path,
            knownIds);
    }
    return read;
}
