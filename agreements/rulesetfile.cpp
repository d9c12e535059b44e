#include "rulesetfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "paxmlcodes.h"

namespace {

// The first fault found; it unwinds the reader back to ParseRuleSet.
struct Fault {
    QString key;
    QString message;
};

// The only format version there is. A later program that changes the
// meaning of a key raises it, so that this one refuses such a file rather
// than misread it.
constexpr int formatVersion = 1;

// Limits that keep a mistyped figure from passing unnoticed.
constexpr double largestKronor = 100000;  // per hour
constexpr double largestPercent = 1000;
constexpr int largestRank = 1000;
constexpr qsizetype longestId = 32, longestCode = 16, longestCaption = 40, longestName = 80,
                    longestSourceText = 200, longestDescription = 10000;

QString Join(const QString& path, const QString& key) {
    return path.isEmpty() ? key : path + u'.' + key;
}

QString Item(const QString& path, qsizetype index) {
    return path + u'[' + QString::number(index + 1) + u']';
}

QString Quoted(const QString& s) {
    return u'"' + s + u'"';
}

// A word as the vocabulary holds it: composed, lower case, single spaces.
QString Normal(const QString& s) {
    return s.normalized(QString::NormalizationForm_C).simplified().toLower();
}

void CheckKeys(const QJsonObject& object, const QString& path,
               std::initializer_list<QStringView> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (QStringView k : known) found = found || it.key() == k;
        if (!found) throw Fault{Join(path, it.key()), QStringLiteral("okänd nyckel")};
    }
}

QJsonObject ObjectAt(const QJsonValue& value, const QString& key) {
    if (!value.isObject()) throw Fault{key, QStringLiteral("ska vara ett objekt { ... }")};
    return value.toObject();
}

QJsonArray ArrayAt(const QJsonValue& value, const QString& key) {
    if (!value.isArray()) throw Fault{key, QStringLiteral("ska vara en lista [ ... ]")};
    return value.toArray();
}

QString TextAt(const QJsonValue& value, const QString& key, qsizetype longest) {
    if (!value.isString()) throw Fault{key, QStringLiteral("ska vara en text inom citattecken")};
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) throw Fault{key, QStringLiteral("får inte vara tom")};
    if (text.size() > longest)
        throw Fault{key, QStringLiteral("får ha högst %1 tecken").arg(longest)};
    return text;
}

QString RequiredText(const QJsonObject& o, const QString& path, const QString& key,
                     qsizetype longest) {
    if (!o.contains(key)) throw Fault{Join(path, key), QStringLiteral("saknas")};
    return TextAt(o.value(key), Join(path, key), longest);
}

// An identifier: small letters a-z, digits and hyphens, as in "kommunal-ab".
QString Identifier(const QJsonObject& top) {
    const QString id = RequiredText(top, {}, QStringLiteral("id"), longestId);
    for (QChar c : id)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'))
            throw Fault{QStringLiteral("id"),
                        QStringLiteral("%1 får bara ha små bokstäver a–z, siffror och "
                                       "bindestreck")
                            .arg(Quoted(id))};
    return id;
}

// A date YYYY-MM-DD that exists.
QString DateText(const QJsonValue& value, const QString& key) {
    const QString text = TextAt(value, key, 10);
    const auto bad = [&] {
        return Fault{key, QStringLiteral("%1 är inget datum ÅÅÅÅ-MM-DD").arg(Quoted(text))};
    };
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') throw bad();
    bool okY = false, okM = false, okD = false;
    const int y = text.left(4).toInt(&okY), m = text.mid(5, 2).toInt(&okM),
              d = text.mid(8, 2).toInt(&okD);
    if (!okY || !okM || !okD) throw bad();
    const std::chrono::year_month_day ymd{std::chrono::year{y},
                                          std::chrono::month{static_cast<unsigned>(m)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) throw bad();
    return text;
}

// A time of day "HH:MM" in seconds; "24:00" only where allowed (the end of
// a day).
std::int32_t ClockAt(const QJsonValue& value, const QString& key, bool mayBe24) {
    const QString text = value.isString() ? value.toString().trimmed() : QString();
    const QString range = mayBe24 ? QStringLiteral("00:00–24:00") : QStringLiteral("00:00–23:59");
    const Fault fault{key, value.isString()
                               ? QStringLiteral("%1 är ingen klocktid %2").arg(Quoted(text), range)
                               : QStringLiteral("ska vara en klocktid inom citattecken, som "
                                                "\"19:00\"")};
    const qsizetype colon = text.indexOf(u':');
    if (colon < 1 || colon > 2 || text.size() != colon + 3) throw fault;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (i != colon && !text[i].isDigit()) throw fault;
    const int hours = text.left(colon).toInt(), minutes = text.mid(colon + 1).toInt();
    if (minutes > 59 || hours > 24 || (hours == 24 && (!mayBe24 || minutes != 0))) throw fault;
    return (hours * 60 + minutes) * 60;
}

// A figure with at most two decimals, in hundredths.
std::int64_t Hundredths(const QJsonValue& value, const QString& key, double largest,
                        const QString& unit) {
    if (!value.isDouble())
        throw Fault{key, QStringLiteral("ska vara ett tal med punkt som decimaltecken, som 24.80")};
    const double v = value.toDouble();
    if (v < 0) throw Fault{key, QStringLiteral("får inte vara negativ")};
    if (v > largest)
        throw Fault{key, QStringLiteral("får vara högst %1 %2").arg(largest, 0, 'f', 0).arg(unit)};
    const double scaled = v * 100;
    const double whole = std::round(scaled);
    if (std::fabs(scaled - whole) > 1e-6)
        throw Fault{key, QStringLiteral("får ha högst två decimaler")};
    return static_cast<std::int64_t>(whole);
}

// A month a rate level begins: "ÅÅÅÅ-MM", or its first day "ÅÅÅÅ-MM-01".
YearMonth LevelMonthAt(const QJsonValue& value, const QString& key) {
    const QString text = TextAt(value, key, 10);
    const auto bad = [&] {
        return Fault{key, QStringLiteral("%1 är ingen månad ÅÅÅÅ-MM").arg(Quoted(text))};
    };
    if ((text.size() != 7 && text.size() != 10) || text[4] != u'-') throw bad();
    bool okY = false, okM = false;
    const int y = text.left(4).toInt(&okY), m = text.mid(5, 2).toInt(&okM);
    if (!okY || !okM || y < 1900 || m < 1 || m > 12) throw bad();
    if (text.size() == 10) {
        if (text[7] != u'-') throw bad();
        bool okD = false;
        const int d = text.mid(8, 2).toInt(&okD);
        const std::chrono::year_month_day ymd{std::chrono::year{y},
                                              std::chrono::month{static_cast<unsigned>(m)},
                                              std::chrono::day{static_cast<unsigned>(d)}};
        if (!okD || !ymd.ok()) throw bad();
        if (d != 1)
            throw Fault{key, QStringLiteral("%1: en nivå gäller från den första i en månad; "
                                            "skriv %2")
                                 .arg(Quoted(text), Quoted(text.left(7)))};
    }
    return {y, m};
}

// A rate and, when it changes with the date, its levels.
struct DatedRate {
    Rate rate;  // the first level when there are levels
    std::vector<RateLevel> levels;
};

// One figure of a rate: a number, or a list of levels
// [{"från": "2025-04", "belopp": 25.60}, ...] in month order.
DatedRate DatedRateAt(const QJsonValue& value, const QString& key, Rate::Kind kind, double largest,
                      const QString& unit) {
    if (!value.isArray()) return {Rate{kind, Hundredths(value, key, largest, unit)}, {}};
    const QJsonArray list = value.toArray();
    if (list.isEmpty()) throw Fault{key, QStringLiteral("får inte vara tom")};
    DatedRate dated;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString itemKey = Item(key, i);
        const QJsonObject o = ObjectAt(list.at(i), itemKey);
        CheckKeys(o, itemKey, {u"från", u"belopp"});
        for (const char16_t* k : {u"från", u"belopp"})
            if (!o.contains(QStringView(k)))
                throw Fault{Join(itemKey, QString::fromUtf16(k)), QStringLiteral("saknas")};
        const QString fromKey = Join(itemKey, QStringLiteral("från"));
        const YearMonth from = LevelMonthAt(o.value(u"från"), fromKey);
        if (!dated.levels.empty() && !(dated.levels.back().from < from)) {
            const YearMonth before = dated.levels.back().from;
            throw Fault{fromKey, QStringLiteral("%1 kommer inte efter nivån före (%2): nivåerna "
                                                "ska stå i månadsordning, en per månad")
                                     .arg(o.value(u"från").toString().trimmed())
                                     .arg(QStringLiteral("%1-%2")
                                              .arg(before.year)
                                              .arg(before.month, 2, 10, QChar(u'0')))};
        }
        dated.levels.push_back(
            {from, Rate{kind, Hundredths(o.value(u"belopp"),
                                         Join(itemKey, QStringLiteral("belopp")), largest, unit)}});
    }
    dated.rate = dated.levels.front().rate;
    return dated;
}

// The rate an object carries: "kronor" per hour or "procent" of the hourly
// wage, each a number or a list of dated levels. None when it has neither.
std::optional<DatedRate> RateIn(const QJsonObject& o, const QString& path) {
    const bool kronor = o.contains(u"kronor"), percent = o.contains(u"procent");
    if (kronor && percent)
        throw Fault{Join(path, QStringLiteral("procent")),
                    QStringLiteral("ange antingen \"kronor\" eller \"procent\", inte båda")};
    if (kronor)
        return DatedRateAt(o.value(u"kronor"), Join(path, QStringLiteral("kronor")),
                           Rate::Kind::Kronor, largestKronor, QStringLiteral("kronor"));
    if (percent)
        return DatedRateAt(o.value(u"procent"), Join(path, QStringLiteral("procent")),
                           Rate::Kind::Percent, largestPercent, QStringLiteral("procent"));
    return std::nullopt;
}

// One of a few words, as the value of `key` in `o`; only called when the key
// is there.
template <class Value>
struct Word {
    const char16_t* word;
    Value value;
};
template <class Value>
Value ChoiceAt(const QJsonObject& o, const QString& path, const char16_t* key,
               std::initializer_list<Word<Value>> words) {
    const QString at = Join(path, QString::fromUtf16(key));
    const QString text = Normal(TextAt(o.value(QStringView(key)), at, 40));
    QStringList names;
    for (const Word<Value>& w : words) {
        if (text == QStringView(w.word)) return w.value;
        names << Quoted(QString::fromUtf16(w.word));
    }
    throw Fault{at, QStringLiteral("%1 är inget av %2")
                        .arg(Quoted(o.value(QStringView(key)).toString()),
                             names.join(QStringLiteral(", ")))};
}

// The kinds of day a window names, from the holiday calendar.
struct DayWord {
    const char16_t* word;
    DayTraits traits;
};
constexpr DayWord dayWords[] = {
    {u"måndag", TraitBit(DayTrait::Monday)},
    {u"tisdag", TraitBit(DayTrait::Tuesday)},
    {u"onsdag", TraitBit(DayTrait::Wednesday)},
    {u"torsdag", TraitBit(DayTrait::Thursday)},
    {u"fredag", TraitBit(DayTrait::Friday)},
    {u"lördag", TraitBit(DayTrait::Saturday)},
    {u"söndag", TraitBit(DayTrait::Sunday)},
    {u"vardag", TraitBit(DayTrait::Weekday)},
    {u"helgdag", TraitBit(DayTrait::PublicHoliday)},
    {u"första vardagen efter helg", TraitBit(DayTrait::FirstWeekdayAfterHolidays)},
    {u"klämdag", TraitBit(DayTrait::BridgeDay)},
    {u"nyårsdagen", HolidayTrait(Holiday::NewYearsDay)},
    {u"trettondedag jul", HolidayTrait(Holiday::Epiphany)},
    {u"långfredagen", HolidayTrait(Holiday::GoodFriday)},
    {u"påskafton", HolidayTrait(Holiday::EasterEve)},
    {u"påskdagen", HolidayTrait(Holiday::EasterDay)},
    {u"annandag påsk", HolidayTrait(Holiday::EasterMonday)},
    {u"första maj", HolidayTrait(Holiday::MayDay)},
    {u"kristi himmelsfärdsdag", HolidayTrait(Holiday::AscensionDay)},
    {u"nationaldagen", HolidayTrait(Holiday::NationalDay)},
    {u"pingstdagen", HolidayTrait(Holiday::Whitsun)},
    {u"midsommarafton", HolidayTrait(Holiday::MidsummerEve)},
    {u"midsommardagen", HolidayTrait(Holiday::MidsummerDay)},
    {u"alla helgons dag", HolidayTrait(Holiday::AllSaintsDay)},
    {u"julafton", HolidayTrait(Holiday::ChristmasEve)},
    {u"juldagen", HolidayTrait(Holiday::ChristmasDay)},
    {u"annandag jul", HolidayTrait(Holiday::BoxingDay)},
    {u"nyårsafton", HolidayTrait(Holiday::NewYearsEve)},
};
constexpr QStringView dayBeforePrefix = u"dagen före ";
constexpr QStringView weekdayBeforePrefix = u"vardagen närmast före ";

// The kinds of day a list names: its own, those whose next day is of a
// kind ("dagen före"), and those that are the weekday nearest before a
// kind ("vardagen närmast före").
struct DayKinds {
    DayTraits own = 0, before = 0, weekdayBefore = 0;
};

// A list of kinds of day: each a word of the vocabulary, or "dagen före" or
// "vardagen närmast före" and a word. `weekdayBeforeAllowed` is false where
// the list cannot say the latter ("utom").
DayKinds DaysAt(const QJsonValue& value, const QString& key, bool weekdayBeforeAllowed) {
    const QJsonArray list = ArrayAt(value, key);
    if (list.isEmpty()) throw Fault{key, QStringLiteral("får inte vara tom")};
    DayKinds kinds;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString itemKey = Item(key, i);
        const QString word = Normal(TextAt(list.at(i), itemKey, 60));
        DayTraits* into = &kinds.own;
        QStringView kind = word;
        if (word.startsWith(dayBeforePrefix)) {
            into = &kinds.before;
            kind = kind.mid(dayBeforePrefix.size());
        } else if (word.startsWith(weekdayBeforePrefix)) {
            if (!weekdayBeforeAllowed)
                throw Fault{itemKey, QStringLiteral("\"vardagen närmast före\" kan inte stå här")};
            into = &kinds.weekdayBefore;
            kind = kind.mid(weekdayBeforePrefix.size());
        }
        DayTraits traits = 0;
        for (const DayWord& w : dayWords)
            if (kind == QStringView(w.word)) traits = w.traits;
        if (!traits)
            throw Fault{itemKey, QStringLiteral("%1 är ingen dag som kalendern känner")
                                     .arg(Quoted(list.at(i).toString()))};
        *into |= traits;
    }
    return kinds;
}

RuleWindow WindowAt(const QJsonValue& value, const QString& path) {
    const QJsonObject o = ObjectAt(value, path);
    CheckKeys(o, path, {u"dagar", u"utom", u"från", u"till", u"slutdag"});
    RuleWindow w;
    for (const char16_t* key : {u"dagar", u"från", u"till"})
        if (!o.contains(QStringView(key)))
            throw Fault{Join(path, QString::fromUtf16(key)), QStringLiteral("saknas")};
    const DayKinds days = DaysAt(o.value(u"dagar"), Join(path, QStringLiteral("dagar")), true);
    w.days = days.own;
    w.daysBefore = days.before;
    w.weekdayBefore = days.weekdayBefore;
    if (o.contains(u"utom")) {
        const DayKinds except = DaysAt(o.value(u"utom"), Join(path, QStringLiteral("utom")), false);
        w.exceptDays = except.own;
        w.exceptBefore = except.before;
    }
    w.from = ClockAt(o.value(u"från"), Join(path, QStringLiteral("från")), false);
    w.to = ClockAt(o.value(u"till"), Join(path, QStringLiteral("till")), true);
    w.end = w.to > w.from ? WindowEnd::SameDay : WindowEnd::NextDay;
    if (o.contains(u"slutdag")) {
        w.end = ChoiceAt<WindowEnd>(o, path, u"slutdag",
                                    {{u"samma dag", WindowEnd::SameDay},
                                     {u"nästa dag", WindowEnd::NextDay},
                                     {u"första vardagen efter", WindowEnd::FirstWeekdayAfter}});
        if (w.end == WindowEnd::SameDay && w.to <= w.from)
            throw Fault{Join(path, QStringLiteral("till")),
                        QStringLiteral("ska vara senare än \"från\" när fönstret slutar samma "
                                       "dag")};
    }
    return w;
}

std::optional<Category> BuiltInField(const QString& name) {
    if (name == u"obvard") return Category::Obvard;
    if (name == u"obvardnatt") return Category::Obvardnatt;
    if (name == u"obhelg") return Category::Obhelg;
    if (name == u"obstorhelg") return Category::Obstorhelg;
    return std::nullopt;
}

// A category's code: letters, digits, "-" and "_", for column headings
// and pay codes.
QString CodeAt(const QJsonObject& o, const QString& path) {
    const QString code = RequiredText(o, path, QStringLiteral("kod"), longestCode);
    for (QChar c : code)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_'))
            throw Fault{
                Join(path, QStringLiteral("kod")),
                QStringLiteral("%1 får bara ha bokstäver, siffror, - och _").arg(Quoted(code))};
    return code;
}

struct CategoryDraft {
    RuleCategory category;
    QString within;  // the code named by "inom"
};

CategoryDraft CategoryAt(const QJsonValue& value, const QString& path) {
    const QJsonObject o = ObjectAt(value, path);
    CheckKeys(o, path,
              {u"kod", u"rubrik", u"kronor", u"procent", u"rang", u"betalas", u"avrundning",
               u"avrundning per pass", u"inom", u"inbyggd", u"fönster", u"paxml"});
    CategoryDraft draft;
    RuleCategory& c = draft.category;
    c.code = CodeAt(o, path).toStdString();
    c.caption = RequiredText(o, path, QStringLiteral("rubrik"), longestCaption).toStdString();

    if (o.contains(u"inbyggd")) {
        const QString key = Join(path, QStringLiteral("inbyggd"));
        const QString field = TextAt(o.value(u"inbyggd"), key, 20);
        c.builtIn = BuiltInField(field);
        if (!c.builtIn)
            throw Fault{key, QStringLiteral("%1 är inget av de inbyggda fälten obvard, "
                                            "obvardnatt, obhelg och obstorhelg")
                                 .arg(Quoted(field))};
        if (o.contains(u"fönster"))
            throw Fault{Join(path, QStringLiteral("fönster")),
                        QStringLiteral("en inbyggd kategori har de inbyggda reglernas tider och "
                                       "inga fönster")};
        for (const char16_t* key : {u"inom", u"rang", u"betalas", u"avrundning per pass"})
            if (o.contains(QStringView(key)))
                throw Fault{Join(path, QString::fromUtf16(key)),
                            QStringLiteral("gäller inte en inbyggd kategori")};
        if (o.contains(u"paxml"))
            throw Fault{Join(path, QStringLiteral("paxml")),
                        QStringLiteral("en inbyggd kategoris tidkod står i paxml.ini under "
                                       "[tidkoder]")};
    }

    if (const std::optional<DatedRate> rate = RateIn(o, path)) {
        c.rate = rate->rate;
        c.levels = rate->levels;
    } else if (!c.builtIn)
        throw Fault{Join(path, QStringLiteral("kronor")),
                    QStringLiteral("saknas: ange \"kronor\" i timmen eller \"procent\" av "
                                   "timlönen")};

    if (o.contains(u"betalas"))
        c.pay = ChoiceAt<CategoryPay>(
            o, path, u"betalas",
            {{u"i stället", CategoryPay::Instead}, {u"ovanpå", CategoryPay::OnTop}});
    if (o.contains(u"rang")) {
        const QString key = Join(path, QStringLiteral("rang"));
        const QJsonValue v = o.value(u"rang");
        const double r = v.toDouble();
        if (!v.isDouble() || r != std::floor(r) || std::fabs(r) > largestRank)
            throw Fault{key,
                        QStringLiteral("ska vara ett heltal från -%1 till %1").arg(largestRank)};
        c.rank = static_cast<int>(r);
    } else if (!c.builtIn && c.pay == CategoryPay::Instead) {
        throw Fault{Join(path, QStringLiteral("rang")),
                    QStringLiteral("saknas: en kategori som betalas i stället för andra behöver "
                                   "en rang")};
    }
    if (o.contains(u"avrundning"))
        c.rounding = ChoiceAt<MonthRounding>(o, path, u"avrundning",
                                             {{u"ingen", MonthRounding::None},
                                              {u"kvart", MonthRounding::QuarterHour},
                                              {u"halvtimme", MonthRounding::HalfHour},
                                              {u"timme", MonthRounding::Hour}});
    if (o.contains(u"avrundning per pass"))
        c.shiftRounding =
            ChoiceAt<ShiftRounding>(o, path, u"avrundning per pass",
                                    {{u"ingen", ShiftRounding::None},
                                     {u"påbörjad halvtimme", ShiftRounding::StartedHalfHour}});
    if (o.contains(u"inom"))
        draft.within = TextAt(o.value(u"inom"), Join(path, QStringLiteral("inom")), longestCode);
    if (o.contains(u"paxml")) {
        const QString key = Join(path, QStringLiteral("paxml"));
        const QString code = TextAt(o.value(u"paxml"), key, 3 * 4);
        if (!IsPaxmlTimeCode(code.toStdString()))
            throw Fault{key, QStringLiteral("%1 är ingen av PAXml:s tidkoder (till exempel "
                                            "OB1–OB5 eller SKI, med stora bokstäver)")
                                 .arg(Quoted(code))};
        c.paxml = code.toStdString();
    }

    if (!c.builtIn) {
        const QString key = Join(path, QStringLiteral("fönster"));
        if (!o.contains(u"fönster")) throw Fault{key, QStringLiteral("saknas")};
        const QJsonArray windows = ArrayAt(o.value(u"fönster"), key);
        if (windows.isEmpty()) throw Fault{key, QStringLiteral("får inte vara tom")};
        if (static_cast<std::size_t>(windows.size()) > MaxCategoryWindows)
            throw Fault{
                key, QStringLiteral("en kategori får ha högst %1 fönster").arg(MaxCategoryWindows)};
        for (qsizetype i = 0; i < windows.size(); ++i)
            c.windows.push_back(WindowAt(windows.at(i), Item(key, i)));
    }
    return draft;
}

std::optional<DatedRate> OvertimeRate(const QJsonObject& overtime, const QString& path,
                                      const QString& key) {
    if (!overtime.contains(key) || overtime.value(key).isNull()) return std::nullopt;
    const QString itemPath = Join(path, key);
    const QJsonObject o = ObjectAt(overtime.value(key), itemPath);
    CheckKeys(o, itemPath, {u"kronor", u"procent"});
    const std::optional<DatedRate> rate = RateIn(o, itemPath);
    if (!rate)
        throw Fault{itemPath, QStringLiteral("ange \"kronor\" eller \"procent\", eller null för "
                                             "ingen sats")};
    return rate;
}

RuleSet Read(const QJsonObject& top) {
    CheckKeys(top, {},
              {u"format", u"id", u"namn", u"källa", u"beskrivning", u"övertid", u"rast",
               u"semesterersättning", u"kategorier"});
    if (!top.contains(u"format")) throw Fault{QStringLiteral("format"), QStringLiteral("saknas")};
    if (top.value(u"format").toDouble() != formatVersion)
        throw Fault{QStringLiteral("format"),
                    QStringLiteral("ska vara %1; filen är skriven för ett annat program eller en "
                                   "senare version")
                        .arg(formatVersion)};

    RuleSet rules;
    rules.id = Identifier(top).toStdString();
    rules.name = RequiredText(top, {}, QStringLiteral("namn"), longestName).toStdString();

    const QString sourceKey = QStringLiteral("källa");
    if (!top.contains(sourceKey)) throw Fault{sourceKey, QStringLiteral("saknas")};
    const QJsonObject source = ObjectAt(top.value(sourceKey), sourceKey);
    CheckKeys(source, sourceKey, {u"avtal", u"utgivare", u"datum"});
    rules.source.agreement =
        RequiredText(source, sourceKey, QStringLiteral("avtal"), longestSourceText).toStdString();
    rules.source.publisher =
        RequiredText(source, sourceKey, QStringLiteral("utgivare"), longestSourceText)
            .toStdString();
    if (source.contains(u"datum"))
        rules.source.date =
            DateText(source.value(u"datum"), Join(sourceKey, QStringLiteral("datum")))
                .toStdString();

    if (top.contains(u"beskrivning")) {
        const QString key = QStringLiteral("beskrivning");
        const QJsonValue v = top.value(key);
        QStringList paragraphs;
        if (v.isArray()) {
            const QJsonArray list = v.toArray();
            for (qsizetype i = 0; i < list.size(); ++i)
                paragraphs << TextAt(list.at(i), Item(key, i), longestDescription);
        } else {
            paragraphs << TextAt(v, key, longestDescription);
        }
        rules.description = paragraphs.join(u'\n').toStdString();
    }

    if (top.contains(u"övertid") && !top.value(u"övertid").isNull()) {
        const QString key = QStringLiteral("övertid");
        const QJsonObject overtime = ObjectAt(top.value(key), key);
        CheckKeys(overtime, key, {u"ötenkel", u"ötkval"});
        if (const auto rate = OvertimeRate(overtime, key, QStringLiteral("ötenkel"))) {
            rules.otenkel = rate->rate;
            rules.otenkelLevels = rate->levels;
        }
        if (const auto rate = OvertimeRate(overtime, key, QStringLiteral("ötkval"))) {
            rules.otkval = rate->rate;
            rules.otkvalLevels = rate->levels;
        }
    }

    if (top.contains(u"rast"))
        rules.breakPlacement =
            ChoiceAt<BreakPlacement>(top, {}, u"rast",
                                     {{u"mitt i passet", BreakPlacement::Centred},
                                      {u"utan tillägg först", BreakPlacement::LeastPaidFirst}});

    if (top.contains(u"semesterersättning")) {
        const QString key = QStringLiteral("semesterersättning");
        const QJsonObject o = ObjectAt(top.value(key), key);
        CheckKeys(o, key, {u"procent", u"på tillägg"});
        for (const char16_t* k : {u"procent", u"på tillägg"})
            if (!o.contains(QStringView(k)))
                throw Fault{Join(key, QString::fromUtf16(k)), QStringLiteral("saknas")};
        HolidayPay pay;
        const QString percentKey = Join(key, QStringLiteral("procent"));
        pay.percent = Hundredths(o.value(u"procent"), percentKey, 100, QStringLiteral("procent"));
        if (pay.percent == 0) throw Fault{percentKey, QStringLiteral("får inte vara 0")};
        if (!o.value(u"på tillägg").isBool())
            throw Fault{Join(key, QStringLiteral("på tillägg")),
                        QStringLiteral("ska vara true (tilläggen räknas med) eller false")};
        pay.onSupplements = o.value(u"på tillägg").toBool();
        rules.holidayPay = pay;
    }

    const QString listKey = QStringLiteral("kategorier");
    if (!top.contains(listKey)) throw Fault{listKey, QStringLiteral("saknas")};
    const QJsonArray list = ArrayAt(top.value(listKey), listKey);
    if (list.isEmpty()) throw Fault{listKey, QStringLiteral("får inte vara tom")};
    if (static_cast<std::size_t>(list.size()) > MaxRuleCategories)
        throw Fault{listKey,
                    QStringLiteral("ett avtal får ha högst %1 kategorier").arg(MaxRuleCategories)};
    std::vector<CategoryDraft> drafts;
    for (qsizetype i = 0; i < list.size(); ++i) {
        drafts.push_back(CategoryAt(list.at(i), Item(listKey, i)));
        rules.categories.push_back(drafts.back().category);
    }

    // What only the categories together can say.
    const auto key = [&](std::size_t i, const char16_t* name) {
        return Join(Item(listKey, static_cast<qsizetype>(i)), QString::fromUtf16(name));
    };
    std::size_t builtIn = 0;
    for (std::size_t i = 0; i < rules.categories.size(); ++i) {
        const RuleCategory& c = rules.categories[i];
        builtIn += c.builtIn ? 1 : 0;
        for (std::size_t j = 0; j < i; ++j) {
            const RuleCategory& other = rules.categories[j];
            if (other.code == c.code)
                throw Fault{key(i, u"kod"), QStringLiteral("koden %1 finns redan")
                                                .arg(Quoted(QString::fromStdString(c.code)))};
            if (c.builtIn && other.builtIn == c.builtIn)
                throw Fault{key(i, u"inbyggd"), QStringLiteral("fältet finns redan")};
            if (!c.paxml.empty() && other.paxml == c.paxml)
                throw Fault{key(i, u"paxml"),
                            QStringLiteral("tidkoden %1 har redan %2; två kategorier behöver var "
                                           "sin tidkod")
                                .arg(QString::fromStdString(c.paxml),
                                     Quoted(QString::fromStdString(other.code)))};
            if (!c.builtIn && c.pay == CategoryPay::Instead && !other.builtIn &&
                other.pay == CategoryPay::Instead && other.rank == c.rank)
                throw Fault{key(i, u"rang"),
                            QStringLiteral("rang %1 har redan %2; två kategorier som betalas i "
                                           "stället för varandra behöver olika rang")
                                .arg(c.rank)
                                .arg(Quoted(QString::fromStdString(other.code)))};
        }
    }
    if (builtIn != 0 && builtIn != rules.categories.size())
        throw Fault{listKey, QStringLiteral("antingen är alla kategorier inbyggda eller ingen")};
    if (builtIn != 0 && builtIn != 4)
        throw Fault{listKey, QStringLiteral("de inbyggda reglerna har fyra kategorier: obvard, "
                                            "obvardnatt, obhelg och obstorhelg")};
    // The built-in rules keep their own reading of the break and their own
    // holiday pay.
    if (builtIn != 0) {
        for (const char16_t* k : {u"rast", u"semesterersättning"})
            if (top.contains(QStringView(k)))
                throw Fault{QString::fromUtf16(k),
                            QStringLiteral("gäller inte de inbyggda reglerna")};
    }

    for (std::size_t i = 0; i < drafts.size(); ++i) {
        const QString& within = drafts[i].within;
        if (within.isEmpty()) continue;
        const int target = rules.IndexOf(within.toStdString());
        if (target < 0)
            throw Fault{key(i, u"inom"),
                        QStringLiteral("ingen kategori har koden %1").arg(Quoted(within))};
        if (target == static_cast<int>(i))
            throw Fault{key(i, u"inom"),
                        QStringLiteral("en kategori kan inte ligga inom sig själv")};
        if (!drafts[static_cast<std::size_t>(target)].within.isEmpty())
            throw Fault{
                key(i, u"inom"),
                QStringLiteral("%1 ligger själv inom en annan kategori").arg(Quoted(within))};
        rules.categories[i].within = target;
    }
    return rules;
}

// Line and column, from 1, of a byte offset into UTF-8 text.
std::pair<int, int> Position(const QByteArray& text, qsizetype offset) {
    offset = std::clamp<qsizetype>(offset, 0, text.size());
    const QByteArray before = text.left(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    return {static_cast<int>(before.count('\n')) + 1,
            static_cast<int>(QString::fromUtf8(before.mid(lineStart)).size()) + 1};
}

}  // namespace

namespace {

// The words of the vocabulary for the traits, each with `prefix`.
void AppendWords(QStringList& words, DayTraits traits, QStringView prefix) {
    for (const DayWord& w : dayWords)
        if (traits & w.traits) words << prefix.toString() + QString::fromUtf16(w.word);
}

}  // namespace

QStringList WindowDayWords(const RuleWindow& window) {
    QStringList words;
    AppendWords(words, window.days, {});
    AppendWords(words, window.daysBefore, dayBeforePrefix);
    AppendWords(words, window.weekdayBefore, weekdayBeforePrefix);
    return words;
}

QStringList WindowExceptWords(const RuleWindow& window) {
    QStringList words;
    AppendWords(words, window.exceptDays, {});
    AppendWords(words, window.exceptBefore, dayBeforePrefix);
    return words;
}

QString RuleSetError::Text() const {
    QString where = file;
    if (line > 0) where += QStringLiteral(", rad %1, kolumn %2").arg(line).arg(column);
    if (!key.isEmpty()) where += QStringLiteral(", ") + key;
    return where + QStringLiteral(": ") + message;
}

ParsedRuleSet ParseRuleSet(const QByteArray& text, const QString& file) {
    ParsedRuleSet parsed;
    QJsonParseError jsonError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &jsonError);
    if (jsonError.error != QJsonParseError::NoError) {
        RuleSetError e;
        e.file = file;
        std::tie(e.line, e.column) = Position(text, jsonError.offset);
        e.message = QStringLiteral("ingen giltig JSON (%1)").arg(jsonError.errorString());
        parsed.error = e;
        return parsed;
    }
    if (!document.isObject()) {
        parsed.error = RuleSetError{file, 0, 0, {}, QStringLiteral("ska vara ett objekt { ... }")};
        return parsed;
    }
    try {
        parsed.rules = Read(document.object());
    } catch (const Fault& fault) {
        parsed.error = RuleSetError{file, 0, 0, fault.key, fault.message};
    }
    return parsed;
}
