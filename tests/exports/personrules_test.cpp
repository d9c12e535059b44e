// Which months of a person are in doubt, and what the window reckons them by
// instead: a rule set whose user's file is broken, one that is not there,
// and faults of the settings file, each with the months it reaches.

#include "personrules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "rulesetcatalog.h"

namespace {

class PersonRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir().mkpath(Folder()));
        // A copy of kommunal-ab with a figure that is no number.
        QByteArray copy = PresetText(QStringLiteral("kommunal-ab"));
        copy.replace("\"belopp\": 24.80", "\"belopp\": \"24,80\"");
        QFile f(Folder() + QStringLiteral("/kommunal-ab.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(copy), copy.size());
        f.close();
        catalog = std::make_shared<const RuleSetCatalog>(LoadRuleSets(Folder()));
        ASSERT_NE(catalog->Unusable("kommunal-ab"), nullptr);
    }
    QString Folder() const { return home.filePath(QStringLiteral("avtal")); }
    std::string BrokenFile() const {
        return (Folder() + QStringLiteral("/kommunal-ab.json")).toStdString();
    }
    // The rules of a settings file with this text, as the exports read them.
    PersonRules Rules(const std::string& text) const {
        const std::vector<std::string> ids = RuleSetIds(*catalog);
        PersonSettingsRead read = ParsePersonSettings(text, "/d/saldek_lon4.json", &ids);
        return PersonRulesOf(read.settings, read.faults, "/d/saldek_lon4.json", catalog);
    }

    QTemporaryDir home;
    std::shared_ptr<const RuleSetCatalog> catalog;
};

struct Stretch {
    int fromYear, fromMonth, toYear, toMonth;
    std::string named, reckonedBy;
    std::vector<std::string> whyHas;  // parts of the reason
};

void ExpectStretches(const std::vector<RulesFallback>& got, const std::vector<Stretch>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("stretch " + std::to_string(i + 1) + ": " + got[i].why);
        const Stretch& w = want[i];
        EXPECT_EQ(got[i].fromYear, w.fromYear);
        EXPECT_EQ(got[i].fromMonth, w.fromMonth);
        EXPECT_EQ(got[i].toYear, w.toYear);
        EXPECT_EQ(got[i].toMonth, w.toMonth);
        EXPECT_EQ(got[i].named, w.named);
        EXPECT_EQ(got[i].reckonedBy, w.reckonedBy);
        for (const std::string& part : w.whyHas)
            EXPECT_NE(got[i].why.find(part), std::string::npos) << part;
    }
}

TEST_F(PersonRulesTest, EachStretchInDoubtSaysWhatItFallsBackToAndWhy) {
    const PersonRules rules = Rules(R"({"avtal":[{"från":"2025-03","id":"kommunal-ab"},
                                                 {"från":"2025-06","id":"hrf"},
                                                 {"från":"2026-01","id":"borta"}],
                                        "satser":{"hrf":{"ob":"9999999.99"}}})");
    ExpectStretches(
        rules.Fallbacks(),
        {
            // A broken copy: no sums at all, and no preset in its place.
            {2025,
             3,
             2025,
             5,
             "kommunal-ab",
             "",
             {"avtalet kommunal-ab kan inte användas: ", BrokenFile() + ", kategorier["}},
            // A rate over the cap: the rule set's own rate in the window.
            {2025,
             6,
             2025,
             12,
             "hrf",
             "hrf",
             {"inställningsfilen /d/saldek_lon4.json har fel: satser.hrf.ob: \"9999999.99\" är mer "
              "än 1000000"}},
            // A rule set that is not there: the built-in rules in the window.
            {2026, 1, 2099, 12, "borta", "grund", {"avtalet \"borta\" finns inte (från 2026-01)"}},
        });
    EXPECT_EQ(rules.FaultFor(2025, 2), std::nullopt);
    EXPECT_TRUE(rules.Reckonable(2025, 2));
    EXPECT_FALSE(rules.Reckonable(2025, 3));
    EXPECT_TRUE(rules.Reckonable(2025, 6));
    EXPECT_EQ(rules.For(2026, 1).id, "grund");
}

TEST_F(PersonRulesTest, AFaultOfTheWholeFileReachesEveryMonth) {
    const PersonRules rules =
        Rules(R"({"avtal":[{"från":"2025-13","id":"handels"},{"från":"2025-03","id":"hrf"}]})");
    ExpectStretches(rules.Fallbacks(), {
                                           {2018, 1, 2025, 2, "grund", "grund", {"avtal[1].från"}},
                                           {2025, 3, 2099, 12, "hrf", "hrf", {"avtal[1].från"}},
                                       });
    // A file that is no JSON: the built-in rules everywhere, all in doubt.
    ExpectStretches(Rules("{\"avtal\": [").Fallbacks(),
                    {{2018, 1, 2099, 12, "grund", "grund", {"ingen giltig JSON"}}});
    // The usual week pays nothing: no month is in doubt for it.
    EXPECT_TRUE(Rules(R"({"vecka":{"måndag":"07:00"}})").Fallbacks().empty());
    EXPECT_TRUE(Rules(R"({"avtal":[{"från":"2025-03","id":"hrf"}]})").Fallbacks().empty());
}

// One rule set for a whole export sets the file's choice of rule sets
// aside, but not an own rate of that rule set that cannot be read.
TEST_F(PersonRulesTest, OneRuleSetForTheExportSetsTheChoiceAsideButNotItsRates) {
    PersonRules badMonth = Rules(R"({"avtal":[{"från":"2025-13","id":"handels"}]})");
    badMonth.only = catalog->Find(QStringLiteral("hrf"))->rules;
    EXPECT_EQ(badMonth.FaultFor(2025, 3), std::nullopt);
    ASSERT_EQ(badMonth.OverriddenFaults().size(), 1u);
    EXPECT_NE(badMonth.OverriddenFaults()[0].find("avtal[1].från"), std::string::npos);

    PersonRules badRate = Rules(R"({"satser":{"hrf":{"ob":"x"},"handels":{"ob50":"y"}}})");
    badRate.only = catalog->Find(QStringLiteral("hrf"))->rules;
    ASSERT_TRUE(badRate.FaultFor(2025, 3));
    EXPECT_NE(badRate.FaultFor(2025, 3)->find("satser.hrf.ob"), std::string::npos);
    EXPECT_EQ(badRate.FaultFor(2025, 3)->find("handels"), std::string::npos);
    badRate.only = catalog->Find(QStringLiteral("grund"))->rules;
    EXPECT_EQ(badRate.FaultFor(2025, 3), std::nullopt);
}

// The window's settings changed since they were read carry no fault of the
// file, but a rule set that is not there still is one.
TEST_F(PersonRulesTest, SettingsChangedSinceAreCheckedAgainstTheCatalog) {
    PersonSettings chosen;
    chosen.SetRuleSetFrom(2025, 3, "borta");
    const PersonRules rules = PersonRulesOf(chosen, {}, "/d/saldek_lon4.json", catalog);
    ExpectStretches(rules.Fallbacks(),
                    {{2025, 3, 2099, 12, "borta", "grund", {"\"borta\" finns inte"}}});
}

}  // namespace
