// The rule-set file: what a valid file means, a table of faulty files and
// the place and reason each error gives, and the catalog of presets and a
// user's own files in a folder of the test's own.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "ruleset.h"
#include "rulesetcatalog.h"
#include "rulesetfile.h"

namespace {

// A small valid file; each faulty case changes one piece of it.
const char* const validFile = R"({
  "format": 1,
  "id": "prov",
  "namn": "Provavtal",
  "källa": {"avtal": "Provavtalet", "utgivare": "Ingen", "datum": "2024-04-01"},
  "beskrivning": ["Första stycket.", "Andra stycket."],
  "övertid": {"ötenkel": {"procent": 50}, "ötkval": null},
  "kategorier": [
    {"kod": "K", "rubrik": "kväll", "kronor": 20.50, "rang": 1,
     "fönster": [{"dagar": ["måndag", "vardag"], "utom": ["dagen före helgdag"], "från": "19:00", "till": "22:00"}]},
    {"kod": "N", "rubrik": "natt", "procent": 40, "rang": 2, "avrundning": "kvart", "inom": "K",
     "fönster": [{"dagar": ["Dagen  före Helgdag"], "från": "22:00", "till": "06:00"}]},
    {"kod": "X", "rubrik": "extra", "kronor": 5, "betalas": "ovanpå", "avrundning": "timme",
     "fönster": [{"dagar": ["fredag"], "från": "19:00", "till": "07:00", "slutdag": "första vardagen efter"}]}
  ]
})";

std::string Replaced(const std::string& from, const std::string& to) {
    std::string text = validFile;
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("not in the valid file: " + from);
    return text.replace(at, from.size(), to);
}

ParsedRuleSet Parse(const std::string& text) {
    return ParseRuleSet(QByteArray::fromStdString(text), QStringLiteral("prov.json"));
}

TEST(RuleSetFile, ReadsWhatItSays) {
    const ParsedRuleSet parsed = Parse(validFile);
    ASSERT_FALSE(parsed.error) << parsed.error->Text().toStdString();
    const RuleSet& r = parsed.rules;
    EXPECT_EQ(r.id, "prov");
    EXPECT_EQ(r.name, "Provavtal");
    EXPECT_EQ(r.source.agreement, "Provavtalet");
    EXPECT_EQ(r.source.publisher, "Ingen");
    EXPECT_EQ(r.source.date, "2024-04-01");
    EXPECT_EQ(r.description, "Första stycket.\nAndra stycket.");
    EXPECT_EQ(r.otenkel, (Rate{Rate::Kind::Percent, 5000}));
    EXPECT_FALSE(r.otkval);
    ASSERT_EQ(r.categories.size(), 3u);

    const RuleCategory& k = r.categories[0];
    EXPECT_EQ(k.code, "K");
    EXPECT_EQ(k.caption, "kväll");
    EXPECT_EQ(k.rate, (Rate{Rate::Kind::Kronor, 2050}));
    EXPECT_EQ(k.rank, 1);
    EXPECT_EQ(k.pay, CategoryPay::Instead);
    EXPECT_EQ(k.rounding, MonthRounding::None);
    EXPECT_EQ(k.within, -1);
    ASSERT_EQ(k.windows.size(), 1u);
    EXPECT_EQ(k.windows[0].days, TraitBit(DayTrait::Monday) | TraitBit(DayTrait::Weekday));
    EXPECT_EQ(k.windows[0].exceptBefore, TraitBit(DayTrait::PublicHoliday));
    EXPECT_EQ(k.windows[0].from, 19 * 3600);
    EXPECT_EQ(k.windows[0].to, 22 * 3600);
    EXPECT_EQ(k.windows[0].end, WindowEnd::SameDay);

    const RuleCategory& n = r.categories[1];
    EXPECT_EQ(n.rate, (Rate{Rate::Kind::Percent, 4000}));
    EXPECT_EQ(n.rounding, MonthRounding::QuarterHour);
    EXPECT_EQ(n.within, 0);
    EXPECT_EQ(n.windows[0].daysBefore, TraitBit(DayTrait::PublicHoliday));  // case and spaces
    EXPECT_EQ(n.windows[0].end, WindowEnd::NextDay);                        // "till" before "från"

    const RuleCategory& x = r.categories[2];
    EXPECT_EQ(x.pay, CategoryPay::OnTop);
    EXPECT_EQ(x.rounding, MonthRounding::Hour);
    EXPECT_EQ(x.windows[0].end, WindowEnd::FirstWeekdayAfter);
    EXPECT_FALSE(r.IsBuiltIn());

    // A day written in decomposed Unicode (a + combining ring) is the same day.
    const ParsedRuleSet decomposed =
        Parse(Replaced("\"måndag\", \"vardag\"", "\"ma\xcc\x8andag\""));
    ASSERT_FALSE(decomposed.error) << decomposed.error->Text().toStdString();
    EXPECT_EQ(decomposed.rules.categories[0].windows[0].days, TraitBit(DayTrait::Monday));
}

// The keys for dated rates, the break, the new kinds of day, the rounding
// per shift, the PAXml code and the holiday pay.
const char* const datedFile = R"({
  "format": 1,
  "id": "datum",
  "namn": "Daterat",
  "källa": {"avtal": "Provavtalet", "utgivare": "Ingen"},
  "rast": "utan tillägg först",
  "semesterersättning": {"procent": 12.72, "på tillägg": true},
  "övertid": {"ötenkel": {"kronor": [{"från": "2025-04", "belopp": 40}, {"från": "2026-04-01", "belopp": 42.5}]}},
  "kategorier": [
    {"kod": "K", "rubrik": "kväll", "rang": 1, "paxml": "OB2",
     "kronor": [{"från": "2024-04", "belopp": 24.80}, {"från": "2025-04", "belopp": 25.60}],
     "avrundning per pass": "påbörjad halvtimme",
     "fönster": [{"dagar": ["vardagen närmast före första maj", "klämdag"], "från": "16:00", "till": "24:00"}]},
    {"kod": "P", "rubrik": "procent", "rang": 2, "paxml": "SKI",
     "procent": [{"från": "2025-01", "belopp": 50}],
     "fönster": [{"dagar": ["söndag"], "från": "00:00", "till": "24:00"}]}
  ]
})";

std::string DatedReplaced(const std::string& from, const std::string& to) {
    std::string text = datedFile;
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("not in the dated file: " + from);
    return text.replace(at, from.size(), to);
}

TEST(RuleSetFile, DatedRatesBreakDaysRoundingCodesAndHolidayPay) {
    const ParsedRuleSet parsed = Parse(datedFile);
    ASSERT_FALSE(parsed.error) << parsed.error->Text().toStdString();
    const RuleSet& r = parsed.rules;
    EXPECT_EQ(r.breakPlacement, BreakPlacement::LeastPaidFirst);
    EXPECT_EQ(r.holidayPay, (HolidayPay{1272, true}));
    const RuleCategory& k = r.categories[0];
    EXPECT_EQ(k.levels, (std::vector<RateLevel>{{{2024, 4}, {Rate::Kind::Kronor, 2480}},
                                                {{2025, 4}, {Rate::Kind::Kronor, 2560}}}));
    EXPECT_EQ(k.rate, (Rate{Rate::Kind::Kronor, 2480}));  // the first until a month is chosen
    EXPECT_EQ(k.shiftRounding, ShiftRounding::StartedHalfHour);
    EXPECT_EQ(k.paxml, "OB2");
    EXPECT_EQ(k.windows[0].weekdayBefore, HolidayTrait(Holiday::MayDay));
    EXPECT_EQ(k.windows[0].days, TraitBit(DayTrait::BridgeDay));
    EXPECT_EQ(k.windows[0].daysBefore, 0u);
    const RuleCategory& p = r.categories[1];
    EXPECT_EQ(p.levels, (std::vector<RateLevel>{{{2025, 1}, {Rate::Kind::Percent, 5000}}}));
    EXPECT_EQ(p.shiftRounding, ShiftRounding::None);
    EXPECT_EQ(p.paxml, "SKI");
    EXPECT_EQ(r.otenkel, (Rate{Rate::Kind::Kronor, 4000}));
    EXPECT_EQ(r.otenkelLevels, (std::vector<RateLevel>{{{2025, 4}, {Rate::Kind::Kronor, 4000}},
                                                       {{2026, 4}, {Rate::Kind::Kronor, 4250}}}));
    EXPECT_FALSE(r.otkval);

    // Without the keys: the break in the middle, no holiday pay, no code.
    const ParsedRuleSet plain = Parse(validFile);
    ASSERT_FALSE(plain.error);
    EXPECT_EQ(plain.rules.breakPlacement, BreakPlacement::Centred);
    EXPECT_FALSE(plain.rules.holidayPay);
    EXPECT_TRUE(plain.rules.categories[0].paxml.empty());
    EXPECT_TRUE(plain.rules.categories[0].levels.empty());
    const ParsedRuleSet centred = Parse(DatedReplaced("utan tillägg först", "mitt i passet"));
    ASSERT_FALSE(centred.error);
    EXPECT_EQ(centred.rules.breakPlacement, BreakPlacement::Centred);

    struct Case {
        const char* what;
        std::string text;
        const char* key;
        const char* message;
    } const cases[] = {
        {"levels out of order",
         DatedReplaced(R"("från": "2025-04", "belopp": 25.60)",
                       R"("från": "2024-03", "belopp": 25.60)"),
         "kategorier[1].kronor[2].från", "månadsordning"},
        {"a month twice",
         DatedReplaced(R"("från": "2025-04", "belopp": 25.60)",
                       R"("från": "2024-04", "belopp": 25.60)"),
         "kategorier[1].kronor[2].från", "månadsordning"},
        {"a level from the middle of a month",
         DatedReplaced("\"2025-04\", \"belopp\": 25.60", "\"2025-04-15\", \"belopp\": 25.60"),
         "kategorier[1].kronor[2].från", "den första i en månad"},
        {"a month that does not exist", DatedReplaced("\"2024-04\"", "\"2024-13\""),
         "kategorier[1].kronor[1].från", "ingen månad"},
        {"a level without its amount", DatedReplaced(R"(, "belopp": 24.80)", ""),
         "kategorier[1].kronor[1].belopp", "saknas"},
        {"a level with a key of its own",
         DatedReplaced(R"("belopp": 24.80)", R"("belopp": 24.80, "till": "2025-03")"),
         "kategorier[1].kronor[1].till", "okänd nyckel"},
        {"no levels",
         DatedReplaced(R"("procent": [{"från": "2025-01", "belopp": 50}])", R"("procent": [])"),
         "kategorier[2].procent", "får inte vara tom"},
        {"a level's amount with three decimals", DatedReplaced("25.60", "25.605"),
         "kategorier[1].kronor[2].belopp", "två decimaler"},
        {"an overtime level out of order", DatedReplaced("\"2026-04-01\"", "\"2025-01\""),
         "övertid.ötenkel.kronor[2].från", "månadsordning"},
        {"an unknown break", DatedReplaced("utan tillägg först", "i början"), "rast",
         "inget av \"mitt i passet\", \"utan tillägg först\""},
        {"a code that is no PAXml code", DatedReplaced("\"OB2\"", "\"ob2\""), "kategorier[1].paxml",
         "ingen av PAXml:s tidkoder"},
        {"two categories on one code", DatedReplaced("\"SKI\"", "\"OB2\""), "kategorier[2].paxml",
         "tidkoden OB2 har redan \"K\""},
        {"an unknown rounding per shift", DatedReplaced("påbörjad halvtimme", "påbörjad kvart"),
         "kategorier[1].avrundning per pass", "inget av"},
        {"the weekday nearest before in utom",
         DatedReplaced(R"("till": "24:00"}])",
                       R"("till": "24:00", "utom": ["vardagen närmast före fredag"]}])"),
         "kategorier[1].fönster[1].utom[1]", "kan inte stå här"},
        {"the weekday nearest before no day",
         DatedReplaced("vardagen närmast före första maj", "vardagen närmast före maj"),
         "kategorier[1].fönster[1].dagar[1]", "ingen dag"},
        {"holiday pay without its percent", DatedReplaced("\"procent\": 12.72, ", ""),
         "semesterersättning.procent", "saknas"},
        {"holiday pay of nothing", DatedReplaced("12.72", "0"), "semesterersättning.procent",
         "får inte vara 0"},
        {"holiday pay over a hundred percent", DatedReplaced("12.72", "120"),
         "semesterersättning.procent", "högst 100"},
        {"holiday pay on supplements as a word",
         DatedReplaced("\"på tillägg\": true", "\"på tillägg\": \"ja\""),
         "semesterersättning.på tillägg", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedRuleSet bad = Parse(c.text);
        ASSERT_TRUE(bad.error);
        EXPECT_EQ(bad.error->key.toStdString(), c.key);
        EXPECT_TRUE(bad.error->message.contains(QString::fromUtf8(c.message)))
            << bad.error->Text().toStdString();
    }
}

struct BadCase {
    const char* what;
    std::string text;
    const char* key;      // the key the error names ("" for none)
    const char* message;  // a piece of what it says
    int line = 0;         // for a file that is no JSON
};

TEST(RuleSetFile, FaultsNameTheirPlace) {
    std::string manyCategories = R"({"format": 1, "id": "m", "namn": "m",
      "källa": {"avtal": "a", "utgivare": "u"}, "kategorier": [)";
    for (int i = 0; i < 17; ++i)
        manyCategories +=
            std::string(i ? "," : "") + R"({"kod": "C)" + std::to_string(i) +
            R"(", "rubrik": "c", "kronor": 1, "rang": )" + std::to_string(i) +
            R"(, "fönster": [{"dagar": ["vardag"], "från": "19:00", "till": "20:00"}]})";
    manyCategories += "]}";
    std::string manyWindows;
    for (int i = 0; i < 9; ++i)
        manyWindows += std::string(i ? "," : "") +
                       R"({"dagar": ["fredag"], "från": "19:00", "till": "07:00"})";

    const BadCase cases[] = {
        {"no JSON", Replaced("\"namn\": \"Provavtal\",", "\"namn\": \"Provavtal\""), "",
         "ingen giltig JSON", 5},
        {"not an object", "[1, 2]", "", "ska vara ett objekt"},
        {"a later format", Replaced("\"format\": 1", "\"format\": 2"), "format", "ska vara 1"},
        {"no id", Replaced("\"id\": \"prov\",", ""), "id", "saknas"},
        {"id with capitals and space", Replaced("\"prov\"", "\"Mitt avtal\""), "id",
         "små bokstäver"},
        {"a misspelt key", Replaced("\"namn\"", "\"name\""), "name", "okänd nyckel"},
        {"no source",
         Replaced(
             R"("källa": {"avtal": "Provavtalet", "utgivare": "Ingen", "datum": "2024-04-01"},)",
             ""),
         "källa", "saknas"},
        {"a date that does not exist", Replaced("2024-04-01", "2024-02-30"), "källa.datum",
         "inget datum"},
        {"a publisher that is a number", Replaced("\"Ingen\"", "7"), "källa.utgivare",
         "ska vara en text"},
        {"the categories under a wrong key", Replaced("\"kategorier\"", "\"kategori\""), "kategori",
         "okänd nyckel"},
        {"a code twice", Replaced("\"kod\": \"N\"", "\"kod\": \"K\""), "kategorier[2].kod",
         "finns redan"},
        {"a code with a space", Replaced("\"kod\": \"N\"", "\"kod\": \"ob natt\""),
         "kategorier[2].kod", "bara ha bokstäver"},
        {"no caption", Replaced("\"rubrik\": \"kväll\", ", ""), "kategorier[1].rubrik", "saknas"},
        {"kronor and percent", Replaced("\"kronor\": 20.50", "\"kronor\": 20.50, \"procent\": 5"),
         "kategorier[1].procent", "inte båda"},
        {"no rate", Replaced("\"kronor\": 20.50, ", ""), "kategorier[1].kronor", "saknas"},
        {"three decimals", Replaced("20.50", "20.505"), "kategorier[1].kronor",
         "högst två decimaler"},
        {"a decimal comma", Replaced("20.50", "\"20,50\""), "kategorier[1].kronor",
         "ska vara ett tal"},
        {"a negative rate", Replaced("20.50", "-1"), "kategorier[1].kronor", "negativ"},
        {"an absurd percent", Replaced("\"procent\": 40", "\"procent\": 4000"),
         "kategorier[2].procent", "högst 1000"},
        {"no rank", Replaced("\"rang\": 1,", ""), "kategorier[1].rang", "saknas"},
        {"a rank twice", Replaced("\"rang\": 2", "\"rang\": 1"), "kategorier[2].rang",
         "olika rang"},
        {"a rank that is no whole number", Replaced("\"rang\": 2", "\"rang\": 1.5"),
         "kategorier[2].rang", "heltal"},
        {"paid neither way", Replaced("\"ovanpå\"", "\"extra\""), "kategorier[3].betalas",
         "inget av \"i stället\", \"ovanpå\""},
        {"an unknown rounding", Replaced("\"kvart\"", "\"minut\""), "kategorier[2].avrundning",
         "inget av"},
        {"within a category that is not there", Replaced("\"inom\": \"K\"", "\"inom\": \"Q\""),
         "kategorier[2].inom", "ingen kategori"},
        {"within itself", Replaced("\"inom\": \"K\"", "\"inom\": \"N\""), "kategorier[2].inom",
         "sig själv"},
        {"the windows under a wrong key",
         Replaced(", \"inom\": \"K\",\n     \"fönster\"", ", \"inom\": \"K\",\n     \"fonster\""),
         "kategorier[2].fonster", "okänd nyckel"},
        {"too many windows",
         Replaced(
             R"("fönster": [{"dagar": ["fredag"], "från": "19:00", "till": "07:00", "slutdag": "första vardagen efter"}])",
             "\"fönster\": [" + manyWindows + "]"),
         "kategorier[3].fönster", "högst 8"},
        {"an hour that does not exist", Replaced("\"från\": \"19:00\"", "\"från\": \"25:00\""),
         "kategorier[1].fönster[1].från", "ingen klocktid"},
        {"24:00 as a start", Replaced("\"från\": \"19:00\"", "\"från\": \"24:00\""),
         "kategorier[1].fönster[1].från", "00:00–23:59"},
        {"past 24:00 as an end", Replaced("\"till\": \"22:00\"", "\"till\": \"24:30\""),
         "kategorier[1].fönster[1].till", "00:00–24:00"},
        {"a time without colon", Replaced("\"till\": \"22:00\"", "\"till\": \"2200\""),
         "kategorier[1].fönster[1].till", "ingen klocktid"},
        {"a time as a number", Replaced("\"till\": \"22:00\"", "\"till\": 22"),
         "kategorier[1].fönster[1].till", "klocktid inom citattecken"},
        {"an unknown day", Replaced("\"vardag\"", "\"vardagar\""),
         "kategorier[1].fönster[1].dagar[2]", "ingen dag"},
        {"an unknown day before", Replaced("\"dagen före helgdag\"", "\"dagen före jul\""),
         "kategorier[1].fönster[1].utom[1]", "ingen dag"},
        {"days not as a list", Replaced("[\"fredag\"]", "\"fredag\""),
         "kategorier[3].fönster[1].dagar", "ska vara en lista"},
        {"no days", Replaced("[\"fredag\"]", "[]"), "kategorier[3].fönster[1].dagar",
         "får inte vara tom"},
        {"an unknown end day", Replaced("\"första vardagen efter\"", "\"i morgon\""),
         "kategorier[3].fönster[1].slutdag", "inget av"},
        {"the same day, ending before it begins",
         Replaced("\"första vardagen efter\"", "\"samma dag\""), "kategorier[3].fönster[1].till",
         "senare än"},
        {"an English key in a window", Replaced("\"från\": \"22:00\"", "\"from\": \"22:00\""),
         "kategorier[2].fönster[1].from", "okänd nyckel"},
        {"an overtime rate without kronor or percent", Replaced("{\"procent\": 50}", "{}"),
         "övertid.ötenkel", "ange"},
        {"an overtime rate as a bare number", Replaced("{\"procent\": 50}", "50"),
         "övertid.ötenkel", "ska vara ett objekt"},
        {"an unknown built-in field", Replaced("\"rang\": 1,", "\"inbyggd\": \"obnatt\","),
         "kategorier[1].inbyggd", "inget av de inbyggda"},
        {"a built-in category with windows",
         Replaced("\"kronor\": 20.50, \"rang\": 1,", "\"inbyggd\": \"obvard\","),
         "kategorier[1].fönster", "inga fönster"},
        {"too many categories", manyCategories, "kategorier", "högst 16"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedRuleSet parsed = Parse(c.text);
        ASSERT_TRUE(parsed.error);
        const RuleSetError& e = *parsed.error;
        EXPECT_EQ(e.file, QStringLiteral("prov.json"));
        EXPECT_EQ(e.key.toStdString(), c.key);
        EXPECT_TRUE(e.message.contains(QString::fromUtf8(c.message))) << e.Text().toStdString();
        EXPECT_EQ(e.line, c.line);
        EXPECT_TRUE(e.Text().startsWith(QStringLiteral("prov.json"))) << e.Text().toStdString();
    }
}

// The built-in rules' file: every category a field of the day record.
TEST(RuleSetFile, BuiltInRulesAreAllOrNone) {
    const std::string builtIn = R"({"format": 1, "id": "grund", "namn": "g",
      "källa": {"avtal": "a", "utgivare": "u"}, "kategorier": [
        {"kod": "a", "rubrik": "a", "inbyggd": "obvard"},
        {"kod": "b", "rubrik": "b", "inbyggd": "obvardnatt"},
        {"kod": "c", "rubrik": "c", "inbyggd": "obhelg", "kronor": 50},
        {"kod": "d", "rubrik": "d", "inbyggd": "obstorhelg", "avrundning": "halvtimme"}]})";
    const ParsedRuleSet ok = Parse(builtIn);
    ASSERT_FALSE(ok.error) << ok.error->Text().toStdString();
    EXPECT_TRUE(ok.rules.IsBuiltIn());
    EXPECT_EQ(ok.rules.categories[0].rate.kind, Rate::Kind::PersonField);
    EXPECT_EQ(ok.rules.categories[2].rate, (Rate{Rate::Kind::Kronor, 5000}));
    EXPECT_EQ(ok.rules.categories[3].rounding, MonthRounding::HalfHour);

    struct Case {
        const char* what;
        std::string from, to;
        const char* key;
        const char* message;
    } const cases[] = {
        {"a field twice", "\"obvardnatt\"", "\"obvard\"", "kategorier[2].inbyggd", "finns redan"},
        {"three of the four", R"(,
        {"kod": "d", "rubrik": "d", "inbyggd": "obstorhelg", "avrundning": "halvtimme"})",
         "", "kategorier", "fyra kategorier"},
        {"one with windows among them", R"({"kod": "b", "rubrik": "b", "inbyggd": "obvardnatt"})",
         R"({"kod": "b", "rubrik": "b", "kronor": 1, "rang": 1, "fönster": [{"dagar": ["vardag"], "från": "22:00", "till": "06:00"}]})",
         "kategorier", "alla kategorier inbyggda eller ingen"},
        {"a rank on a built-in category", "\"inbyggd\": \"obhelg\"",
         "\"inbyggd\": \"obhelg\", \"rang\": 3", "kategorier[3].rang", "gäller inte"},
        {"a PAXml code on a built-in category", "\"inbyggd\": \"obhelg\"",
         "\"inbyggd\": \"obhelg\", \"paxml\": \"OB3\"", "kategorier[3].paxml", "[tidkoder]"},
        {"a rounding per shift on a built-in category", "\"inbyggd\": \"obhelg\"",
         "\"inbyggd\": \"obhelg\", \"avrundning per pass\": \"ingen\"",
         "kategorier[3].avrundning per pass", "gäller inte"},
        {"the break of the built-in rules", "\"kategorier\": [",
         "\"rast\": \"mitt i passet\", \"kategorier\": [", "rast",
         "gäller inte de inbyggda reglerna"},
        {"holiday pay of the built-in rules", "\"kategorier\": [",
         "\"semesterersättning\": {\"procent\": 12, \"på tillägg\": false}, \"kategorier\": [",
         "semesterersättning", "gäller inte de inbyggda reglerna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = builtIn;
        text.replace(text.find(c.from), c.from.size(), c.to);
        const ParsedRuleSet parsed = Parse(text);
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->key.toStdString(), c.key);
        EXPECT_TRUE(parsed.error->message.contains(QString::fromUtf8(c.message)))
            << parsed.error->Text().toStdString();
    }
}

// A user's folder of rule sets beside the presets.
class Catalog : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    QString Folder() const { return home.filePath(QStringLiteral("avtal")); }

    void Write(const QString& name, const QByteArray& text) {
        ASSERT_TRUE(QDir().mkpath(Folder()));
        QFile f(Folder() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
        ASSERT_EQ(f.write(text), text.size());
    }

    static QByteArray WithId(const char* id) {
        return QByteArray::fromStdString(
            Replaced("\"id\": \"prov\"", std::string("\"id\": \"") + id + '"'));
    }

    QTemporaryDir home;
};

TEST_F(Catalog, PresetsAloneWithoutAFolder) {
    const RuleSetCatalog c = LoadRuleSets(Folder());
    ASSERT_EQ(c.entries.size(), 4u);
    EXPECT_TRUE(c.errors.empty());
    const char* ids[] = {"grund", "kommunal-ab", "handels", "hrf"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(c.entries[i].rules.id, ids[i]);
        EXPECT_TRUE(c.entries[i].preset);
        EXPECT_TRUE(c.entries[i].file.isEmpty());
    }
    ASSERT_NE(c.Find(QStringLiteral("hrf")), nullptr);
    EXPECT_EQ(c.Find(QStringLiteral("okänd")), nullptr);
    EXPECT_EQ(&GrundRuleSet(), FindPreset(QStringLiteral("grund")));
}

TEST_F(Catalog, UsersFilesOverrideAddAndFail) {
    // A copy of a preset with one figure changed takes the preset's place.
    QByteArray kommunal = PresetText(QStringLiteral("kommunal-ab"));
    kommunal.replace("\"belopp\": 24.80", "\"belopp\": 25.50");
    Write(QStringLiteral("mitt-kommunal.json"), kommunal);
    Write(QStringLiteral("egen.json"), WithId("egen"));
    Write(QStringLiteral("trasig.json"),
          "{\n  \"format\": 1,\n  \"id\": \"trasig\"\n  \"namn\": 1\n}");
    Write(QStringLiteral("dubbel-1.json"), WithId("dubbel"));
    Write(QStringLiteral("dubbel-2.json"), WithId("dubbel"));
    Write(QStringLiteral("stor.json"), QByteArray((1 << 20) + 1, ' '));
    Write(QStringLiteral("anteckning.txt"), "inte ett avtal");  // not a rule-set file
    // grund may get other captions or rates, but not other times.
    QByteArray grund = WithId("grund");
    Write(QStringLiteral("grund.json"), grund);

    const RuleSetCatalog c = LoadRuleSets(Folder());
    std::vector<std::string> ids;
    for (const RuleSetEntry& e : c.entries) ids.push_back(e.rules.id);
    // grund's file cannot be used, so grund cannot either.
    EXPECT_EQ(ids, (std::vector<std::string>{"kommunal-ab", "handels", "hrf", "egen"}));
    std::vector<std::string> unusable;
    for (const UnusableRuleSet& u : c.unusable) unusable.push_back(u.id);
    EXPECT_EQ(unusable, (std::vector<std::string>{"grund", "stor", "trasig", "dubbel"}));

    const RuleSetEntry* k = c.Find(QStringLiteral("kommunal-ab"));
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->preset);
    EXPECT_EQ(k->file, Folder() + QStringLiteral("/mitt-kommunal.json"));
    EXPECT_EQ(k->rules.categories[0].rate, (Rate{Rate::Kind::Kronor, 2550}));
    EXPECT_EQ(FindPreset(QStringLiteral("kommunal-ab"))->categories[0].rate,
              (Rate{Rate::Kind::Kronor, 2480}));  // the program's own stays
    EXPECT_EQ(c.Find(QStringLiteral("grund")), nullptr);
    EXPECT_FALSE(c.Find(QStringLiteral("egen"))->preset);
    EXPECT_EQ(c.Find(QStringLiteral("dubbel")), nullptr);
    EXPECT_EQ(c.Find(QStringLiteral("trasig")), nullptr);

    struct Expected {
        const char* file;
        int line;
        const char* key;
        const char* message;
    } const expected[] = {
        {"dubbel-1.json", 0, "id", "finns i flera filer"},
        {"dubbel-2.json", 0, "id", "finns i flera filer"},
        {"grund.json", 0, "kategorier", "inbyggda regler"},
        {"stor.json", 0, "", "för stor"},
        {"trasig.json", 4, "", "ingen giltig JSON"},
    };
    ASSERT_EQ(c.errors.size(), std::size(expected));
    for (const Expected& e : expected) {
        bool found = false;
        for (const RuleSetError& error : c.errors) {
            if (error.file != Folder() + u'/' + QString::fromUtf8(e.file)) continue;
            found = true;
            EXPECT_EQ(error.line, e.line) << e.file;
            EXPECT_EQ(error.key.toStdString(), e.key) << e.file;
            EXPECT_TRUE(error.message.contains(QString::fromUtf8(e.message)))
                << error.Text().toStdString();
        }
        EXPECT_TRUE(found) << e.file;
    }
}

// A user's file that cannot be used makes the id it meant to give unusable,
// a preset's included, rather than leave the preset (or nothing) in its
// place: the id the file gives where it can be read, else its name's. What
// is no ordinary file is named and read no further.
TEST_F(Catalog, AFileThatCannotBeUsedMakesItsIdUnusable) {
    QByteArray badRate = PresetText(QStringLiteral("kommunal-ab"));
    badRate.replace("\"belopp\": 24.80", "\"belopp\": \"24,80\"");
    const QByteArray notJson = "{\n  \"format\": 1,\n  \"id\": \"kommunal-ab\",\n}";
    const QByteArray newTimes = WithId("grund");
    struct File {
        const char* name;
        QByteArray text;  // or a kind of file
    };
    struct Case {
        const char* what;
        std::vector<File> files;
        const char* unusable;  // the id
        const char* file;      // the file the fault names
        const char* fault;     // a part of it
    };
    const Case cases[] = {
        {"a copy with a wrong figure",
         {{"kopia.json", badRate}},
         "kommunal-ab",
         "kopia.json",
         "kategorier["},
        {"a file that is no JSON, by its name",
         {{"kommunal-ab.json", "{ trasig"}},
         "kommunal-ab",
         "kommunal-ab.json",
         "ingen giltig JSON"},
        {"a file that is no JSON, by the id it gives",
         {{"kopia.json", notJson}},
         "kommunal-ab",
         "kopia.json",
         "ingen giltig JSON"},
        {"two files with one id",
         {{"a.json", PresetText(QStringLiteral("handels"))},
          {"b.json", PresetText(QStringLiteral("handels"))}},
         "handels",
         "a.json",
         "finns i flera filer"},
        {"grund with other times",
         {{"grund.json", newTimes}},
         "grund",
         "grund.json",
         "inbyggda regler"},
        {"a pipe", {{"hrf.json", "fifo"}}, "hrf", "hrf.json", "namngiven pipe (FIFO)"},
        {"a link to /dev/zero",
         {{"hrf.json", "link:/dev/zero"}},
         "hrf",
         "hrf.json",
         "symbolisk länk (till en enhetsfil)"},
        {"a folder", {{"hrf.json", "folder"}}, "hrf", "hrf.json", "en mapp"},
        {"too large",
         {{"handels.json", QByteArray((1 << 20) + 1, ' ')}},
         "handels",
         "handels.json",
         "för stor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Folder()));
        for (const File& f : c.files) {
            const QString path = Folder() + u'/' + QString::fromUtf8(f.name);
            const QByteArray local = QFile::encodeName(path);
            if (f.text == "fifo") {
                ASSERT_EQ(::mkfifo(local.constData(), 0600), 0);
            } else if (f.text.startsWith("link:")) {
                ASSERT_EQ(::symlink(f.text.mid(5).constData(), local.constData()), 0);
            } else if (f.text == "folder") {
                ASSERT_TRUE(QDir().mkpath(path));
            } else {
                Write(QString::fromUtf8(f.name), f.text);
            }
        }
        const RuleSetCatalog catalog = LoadRuleSets(Folder());
        EXPECT_EQ(catalog.Find(QString::fromUtf8(c.unusable)), nullptr);
        const UnusableRuleSet* u = catalog.Unusable(c.unusable);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->file, Folder() + u'/' + QString::fromUtf8(c.file));
        EXPECT_TRUE(u->fault.startsWith(u->file)) << u->fault.toStdString();
        EXPECT_TRUE(u->fault.contains(QString::fromUtf8(c.fault))) << u->fault.toStdString();
        // Every other preset is there as it comes.
        EXPECT_EQ(catalog.entries.size() + catalog.unusable.size(), 4u);
        for (const RuleSetEntry& e : catalog.entries) EXPECT_TRUE(e.file.isEmpty());
    }
}

TEST_F(Catalog, TheUsersFolderFollowsXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    EXPECT_EQ(UserRuleSetFolder(), home.path() + QStringLiteral("/saldeklon/avtal"));
    ASSERT_TRUE(QDir().mkpath(UserRuleSetFolder()));
    QFile f(UserRuleSetFolder() + QStringLiteral("/egen.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(WithId("egen"));
    f.close();
    EXPECT_NE(LoadRuleSets().Find(QStringLiteral("egen")), nullptr);
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace

namespace {

// The README's example of a user's own file is a valid rule set.
TEST(RuleSetFile, TheReadmeExampleReads) {
    QFile readme(QStringLiteral(README_FILE));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly)) << readme.errorString().toStdString();
    const QByteArray text = readme.readAll();
    const qsizetype id = text.indexOf("\"id\": \"min-butik\"");
    ASSERT_GE(id, 0);
    const qsizetype begin = text.lastIndexOf("```json\n", id) + 8;
    const qsizetype end = text.indexOf("```", id);
    const ParsedRuleSet parsed =
        ParseRuleSet(text.mid(begin, end - begin), QStringLiteral("README"));
    ASSERT_FALSE(parsed.error) << parsed.error->Text().toStdString();
    EXPECT_EQ(parsed.rules.categories.size(), 3u);
    EXPECT_EQ(parsed.rules.otkval, (Rate{Rate::Kind::Kronor, 9500}));
}

}  // namespace
