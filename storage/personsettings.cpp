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
#include "ratetext.h"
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

// The largest own rate, in hundredths: the window's cap on a rate, for
// kronor and percent alike.
constexpr std::int64_t LargestRateHundredths = static_cast<std::int64_t>(MaxRate) * 100;

// "26.10" (kronor) or "55 %" / "55.5%" (percent) with at most two decimals,
// as hundredths: öre, or hundredths of a percent. What is wrong with any
// other text, in Swedish; empty when it is a rate.
QString ParseRate(const QString& raw, RateOverride& rate) {
    QString text = raw.trimmed();
    rate.percent = text.endsWith(u'%');
    if (rate.percent) text = text.chopped(1).trimmed();
    const qsizetype point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    const QString part = point < 0 ? QString() : text.mid(point + 1);
    bool digits = !whole.isEmpty() && whole.size() <= 9 && part.size() <= 2;
    for (const QChar c : whole + part) digits = digits && c >= u'0' && c <= u'9';
    if (!digits) {
        return QStringLiteral("ska vara kronor som \"26.10\" eller procent som \"55 %\"");
    }
    const std::int64_t hundredths =
        whole.toLongLong() * 100 + (part.isEmpty() ? 0 : part.leftJustified(2, u'0').toLongLong());
    if (hundredths > LargestRateHundredths) {
        return QStringLiteral("\"%1\" är mer än %2, den största sats som betalas")
            .arg(raw)
            .arg(static_cast<qlonglong>(MaxRate));
    }
    rate.value = hundredths;
    return {};
}

QString RateText(const RateOverride& rate) {
    QString text =
        QStringLiteral("%1.%2").arg(rate.value / 100).arg(rate.value % 100, 2, 10, QChar(u'0'));
    if (rate.percent) text += QStringLiteral(" %");
    return text;
}

// Collects the faults of each part, for one message.
struct Faults {
    std::vector<SettingsFault> items;
    void Add(const QString& key, const QString& what,
             SettingsFault::Reach reach = SettingsFault::Reach::AllMonths,
             const QString& ruleSetId = {}) {
        items.push_back({reach, S(ruleSetId), S(key), S(what)});
    }
    void AddFor(const QString& ruleSetId, const QString& key, const QString& what) {
        Add(key, what, SettingsFault::Reach::RuleSet, ruleSetId);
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
            faults.AddFor(set.key(), QStringLiteral("satser.%1").arg(set.key()),
                          QStringLiteral("ska vara ett objekt"));
            continue;
        }
        const QJsonObject codes = set.value().toObject();
        for (auto code = codes.begin(); code != codes.end(); ++code) {
            RateOverride rate;
            const QString why =
                code.value().isString()
                    ? ParseRate(code.value().toString(), rate)
                    : QStringLiteral("ska vara kronor som \"26.10\" eller procent som \"55 %\"");
            if (!why.isEmpty()) {
                faults.AddFor(set.key(), QStringLiteral("satser.%1.%2").arg(set.key(), code.key()),
                              why);
                continue;
            }
            settings.satser[S(set.key())][S(code.key())] = rate;
        }
    }
}

void ReadVecka(const QJsonValue& value, PersonSettings& settings, Faults& faults) {
    if (value.isUndefined()) return;
    if (!value.isObject()) {
        faults.Add(QStringLiteral("vecka"), QStringLiteral("ska vara ett objekt"),
                   SettingsFault::Reach::NoPay);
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
                       QStringLiteral("ska ha start, slut och rast som \"07:30\""),
                       SettingsFault::Reach::NoPay);
            continue;
        }
        settings.vecka[d] = usual;
    }
}

// An entry naming a rule set that is not there is kept, so that the
// months it covers come back when the rule set does; until then they are
// in doubt.
void AddUnknownRuleSets(const PersonSettings& settings, const std::vector<std::string>& knownIds,
                        Faults& faults) {
    for (const RuleSetFrom& e : settings.avtal) {
        if (std::find(knownIds.begin(), knownIds.end(), e.id) != knownIds.end()) continue;
        faults.AddFor(Q(e.id), QStringLiteral("avtal"),
                      QStringLiteral("avtalet \"%1\" finns inte (från %2)")
                          .arg(Q(e.id), MonthText(e.year, e.month)));
    }
}

std::string FaultMessage(const std::string& name, const std::vector<SettingsFault>& faults) {
    if (faults.empty()) return {};
    std::string items;
    for (const SettingsFault& f : faults) items += (items.empty() ? "" : "; ") + f.Text();
    return "Inställningsfilen " + name + " har fel: " + items + ".";
}

// A member at the top of a JSON object, as its text has it.
struct RawMember {
    std::string_view key;  // the key with its quotes and escapes
    std::string_view value;
};

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

// The end of the JSON string starting at `at` (its opening quote), past its
// closing quote.
std::size_t StringEnd(std::string_view text, std::size_t at) {
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '"') {
            return at + 1;
        }
    }
    return text.size();
}

// The end of the JSON value starting at `at`.
std::size_t ValueEnd(std::string_view text, std::size_t at) {
    if (at >= text.size()) return at;
    if (text[at] == '"') return StringEnd(text, at);
    if (text[at] == '{' || text[at] == '[') {
        int depth = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '"') {
                at = StringEnd(text, at);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') --depth;
            ++at;
            if (depth == 0) return at;
        }
        return at;
    }
    // A number, true, false or null.
    while (at < text.size() && text[at] != ',' && text[at] != '}' && text[at] != ']' &&
           text[at] != ' ' && text[at] != '\t' && text[at] != '\n' && text[at] != '\r')
        ++at;
    return at;
}

// The members at the top of a text that is a JSON object; nothing for any
// other text.
std::vector<RawMember> TopMembers(std::string_view text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return {};
    std::vector<RawMember> members;
    std::size_t at = SkipBlanks(text, 0);
    if (at >= text.size() || text[at] != '{') return {};
    at = SkipBlanks(text, at + 1);
    while (at < text.size() && text[at] == '"') {
        const std::size_t keyEnd = StringEnd(text, at);
        RawMember m{text.substr(at, keyEnd - at), {}};
        at = SkipBlanks(text, keyEnd);
        if (at >= text.size() || text[at] != ':') return {};
        at = SkipBlanks(text, at + 1);
        const std::size_t valueEnd = ValueEnd(text, at);
        m.value = text.substr(at, valueEnd - at);
        members.push_back(m);
        at = SkipBlanks(text, valueEnd);
        if (at < text.size() && text[at] == ',') at = SkipBlanks(text, at + 1);
    }
    return members;
}

// The key of a member as text: its escapes read.
QString KeyText(std::string_view raw) {
    const QByteArray object =
        "{" + QByteArray(raw.data(), static_cast<qsizetype>(raw.size())) + ":0}";
    const QJsonObject read = QJsonDocument::fromJson(object).object();
    return read.isEmpty() ? QString() : read.begin().key();
}

}  // namespace

std::string SettingsFault::Text() const {
    return key.empty() ? what : key + ": " + what;
}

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
        read.faults.push_back(UnreadableSettingsFault(S(why)));
        read.problem = UnreadableSettingsProblem(name, S(why));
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
    read.faults = std::move(faults.items);
    read.problem = FaultMessage(name, read.faults);
    return read;
}

std::vector<SettingsFault> UnknownRuleSetFaults(const PersonSettings& settings,
                                                const std::vector<std::string>& knownIds) {
    Faults faults;
    AddUnknownRuleSets(settings, knownIds, faults);
    return std::move(faults.items);
}

std::string UnknownRuleSetProblem(const PersonSettings& settings,
                                  const std::vector<std::string>& knownIds,
                                  const std::string& name) {
    return FaultMessage(name, UnknownRuleSetFaults(settings, knownIds));
}

std::string UnreadableSettingsProblem(const std::string& path, const std::string& reason) {
    return "Inställningsfilen " + path + " kan inte läsas: " + reason + ".";
}

SettingsFault UnreadableSettingsFault(const std::string& reason) {
    return {SettingsFault::Reach::AllMonths, {}, {}, "filen kan inte läsas: " + reason};
}

std::string PersonSettingsBytes(const PersonSettings& settings, std::string_view previous) {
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
    std::string text = QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();

    // The keys this program does not know follow its own, as they were
    // written: their values may mean something to another program or a
    // later release. The object written above ends in "\n}\n".
    std::string kept;
    for (const RawMember& m : TopMembers(previous)) {
        const QString key = KeyText(m.key);
        if (key == u"format" || key == u"avtal" || key == u"satser" || key == u"vecka") continue;
        kept += ",\n    " + std::string(m.key) + ": " + std::string(m.value);
    }
    if (!kept.empty() && text.ends_with("\n}\n")) {
        text.resize(text.size() - 3);
        text += kept + "\n}\n";
    }
    return text;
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
    if (!bytes.result.ok() || bytes.size > PersonSettingsLargest) {
        const std::string why =
            bytes.result.ok() ? std::string("den är större än 1 MiB") : bytes.result.reason;
        read.problem = UnreadableSettingsProblem(path, why);
        read.faults.push_back(UnreadableSettingsFault(why));
    } else {
        read = ParsePersonSettings(
            {reinterpret_cast<const char*>(bytes.bytes.data()), bytes.bytes.size()}, path,
            knownIds);
    }
    return read;
}
