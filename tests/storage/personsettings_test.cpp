#include "personsettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> Known = {"grund", "kommunal-ab", "handels", "hrf"};

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

PersonSettings Sample() {
    PersonSettings s;
    s.avtal = {{2018, 1, "grund"}, {2025, 3, "kommunal-ab"}, {2026, 1, "handels"}};
    s.satser["kommunal-ab"]["D"] = {false, 2610};
    s.satser["handels"]["ob50"] = {true, 5550};
    s.vecka[0] = UsualDay{7 * 3600, 16 * 3600, 1800};
    s.vecka[4] = UsualDay{22 * 3600, 6 * 3600, 0};
    return s;
}

TEST(PersonSettings, FileNameIsBesideTheDataFile) {
    EXPECT_EQ(PersonSettingsFileName(0), "saldek_lon0.json");
    EXPECT_EQ(PersonSettingsFileName(9), "saldek_lon9.json");
}

TEST(PersonSettings, BytesReadBackAsWritten) {
    const PersonSettings s = Sample();
    const PersonSettingsRead read = ParsePersonSettings(PersonSettingsBytes(s), "x.json", &Known);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings, s);
    // Hand-written forms a clerk may type read the same way.
    const PersonSettingsRead typed = ParsePersonSettings(
        R"({"avtal":[{"från":"2025-03","id":"kommunal-ab"}],
            "satser":{"handels":{"ob50":"55.5%","ob70":"80"}},
            "vecka":{"tisdag":{"start":"08:00","slut":"24:00"}},
            "okänd":{"behålls":"inte"}})",
        "x.json", &Known);
    EXPECT_EQ(typed.problem, "");
    EXPECT_EQ(typed.settings.avtal, (std::vector<RuleSetFrom>{{2025, 3, "kommunal-ab"}}));
    EXPECT_EQ(typed.settings.satser.at("handels").at("ob50"), (RateOverride{true, 5550}));
    EXPECT_EQ(typed.settings.satser.at("handels").at("ob70"), (RateOverride{false, 8000}));
    EXPECT_EQ(typed.settings.vecka[1], (UsualDay{8 * 3600, 24 * 3600, 0}));
}

TEST(PersonSettings, RuleSetHistoryKeepsEarlierMonths) {
    PersonSettings s;
    EXPECT_EQ(s.RuleSetIdFor(2025, 2), "grund");
    s.SetRuleSetFrom(2025, 3, "kommunal-ab");
    EXPECT_EQ(s.RuleSetIdFor(2025, 2), "grund");
    EXPECT_EQ(s.RuleSetIdFor(2025, 3), "kommunal-ab");
    EXPECT_EQ(s.RuleSetIdFor(2030, 12), "kommunal-ab");
    // A change shown in June leaves March to May as they were.
    s.SetRuleSetFrom(2025, 6, "hrf");
    EXPECT_EQ(s.RuleSetIdFor(2025, 5), "kommunal-ab");
    EXPECT_EQ(s.RuleSetIdFor(2025, 6), "hrf");
    // Choosing in an earlier month does not overwrite the later entry.
    s.SetRuleSetFrom(2025, 4, "handels");
    EXPECT_EQ(s.RuleSetIdFor(2025, 3), "kommunal-ab");
    EXPECT_EQ(s.RuleSetIdFor(2025, 5), "handels");
    EXPECT_EQ(s.RuleSetIdFor(2025, 7), "hrf");
    // Going back to what was in force before drops the entry.
    s.SetRuleSetFrom(2025, 4, "kommunal-ab");
    EXPECT_EQ(s.avtal, (std::vector<RuleSetFrom>{{2025, 3, "kommunal-ab"}, {2025, 6, "hrf"}}));
    s.SetRuleSetFrom(2025, 3, "grund");
    EXPECT_EQ(s.avtal, (std::vector<RuleSetFrom>{{2025, 6, "hrf"}}));
}

// A damaged file never crashes the reader: what is wrong is named with its
// key and the months it leaves in doubt, the part that is wrong is left out
// and the rest is read.
TEST(PersonSettings, BadFilesAreNamedAndFallBack) {
    using R = SettingsFault::Reach;
    struct Case {
        const char* text;
        const char* inProblem;       // what the message must name
        std::string ruleSetInMarch;  // 2025-03 after reading
        R reach;                     // of the one fault
        std::string reachId;         // for R::RuleSet
    };
    const Case cases[] = {
        {"", "ingen giltig JSON", "grund", R::AllMonths, ""},
        {"{\"avtal\": [", "ingen giltig JSON", "grund", R::AllMonths, ""},
        {"[1, 2]", "JSON-objekt", "grund", R::AllMonths, ""},
        {"{\"avtal\": \"kommunal-ab\"}", "avtal: ska vara en lista", "grund", R::AllMonths, ""},
        {R"({"avtal":[{"från":"2025-13","id":"hrf"}]})", "avtal[1].från", "grund", R::AllMonths,
         ""},
        {R"({"avtal":[{"från":"2017-12","id":"hrf"}]})", "avtal[1].från", "grund", R::AllMonths,
         ""},
        {R"({"avtal":[{"från":"2025-03"}]})", "avtal[1].id", "grund", R::AllMonths, ""},
        {R"({"avtal":[7,{"från":"2025-01","id":"hrf"}]})", "avtal[1].från", "hrf", R::AllMonths,
         ""},
        // An unknown rule set is named; the entry is kept for when it is back.
        {R"({"avtal":[{"från":"2025-01","id":"borta"}]})", "\"borta\" finns inte", "borta",
         R::RuleSet, "borta"},
        {R"({"satser":{"hrf":{"ob":"12,50"}}})", "satser.hrf.ob", "grund", R::RuleSet, "hrf"},
        {R"({"satser":{"hrf":{"ob":"-1"}}})", "satser.hrf.ob", "grund", R::RuleSet, "hrf"},
        {R"({"satser":{"hrf":[1]}})", "satser.hrf: ska vara ett objekt", "grund", R::RuleSet,
         "hrf"},
        // The window's cap on a rate holds for a rate in the file too.
        {R"({"satser":{"hrf":{"ob":"9999999.99"}}})",
         "satser.hrf.ob: \"9999999.99\" är mer än "
         "1000000",
         "grund", R::RuleSet, "hrf"},
        {R"({"satser":{"handels":{"ob50":"1000000.01 %"}}})", "satser.handels.ob50", "grund",
         R::RuleSet, "handels"},
        {R"({"satser":[1]})", "satser: ska vara ett objekt", "grund", R::AllMonths, ""},
        {R"({"vecka":{"måndag":{"start":"25:00","slut":"26:00"}}})", "vecka.måndag", "grund",
         R::NoPay, ""},
        {R"({"vecka":{"måndag":"07:00"}})", "vecka.måndag", "grund", R::NoPay, ""},
        {R"({"format":2,"avtal":[{"från":"2025-01","id":"hrf"}]})", "format", "hrf", R::AllMonths,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PersonSettingsRead read = ParsePersonSettings(c.text, "/d/saldek_lon2.json", &Known);
        EXPECT_NE(read.problem.find("/d/saldek_lon2.json"), std::string::npos) << read.problem;
        EXPECT_NE(read.problem.find(c.inProblem), std::string::npos) << read.problem;
        EXPECT_EQ(read.settings.RuleSetIdFor(2025, 3), c.ruleSetInMarch);
        ASSERT_EQ(read.faults.size(), 1u) << read.problem;
        EXPECT_EQ(read.faults[0].reach, c.reach);
        EXPECT_EQ(read.faults[0].ruleSetId, c.reachId);
    }
}

// The largest rate the window takes is taken from the file too, to the öre;
// an own rate above it is left out.
TEST(PersonSettings, RatesUpToTheCapAreTaken) {
    const PersonSettingsRead read = ParsePersonSettings(
        R"({"satser":{"hrf":{"ob":"1000000","natt":"1000000.01","ötenkel":"1000000.00 %"}}})",
        "x.json", &Known);
    EXPECT_EQ(read.settings.satser.at("hrf").at("ob"), (RateOverride{false, 100000000}));
    EXPECT_EQ(read.settings.satser.at("hrf").at("ötenkel"), (RateOverride{true, 100000000}));
    EXPECT_EQ(read.settings.satser.at("hrf").count("natt"), 0u);
    ASSERT_EQ(read.faults.size(), 1u);
    EXPECT_EQ(read.faults[0].key, "satser.hrf.natt");
}

// Keys the program does not know at the top of the file stay, each value
// byte for byte, when the file is written anew; the program's own keys are
// written from the settings.
TEST(PersonSettings, UnknownKeysAreKeptByteForByte) {
    const std::string previous =
        "{\n  \"kommentar\" : \"Anna \\u00e5ker till \\\"Gbg\\\"\",\n"
        "  \"format\": 1,\n"
        "  \"avtal\": [ { \"från\": \"2025-03\", \"id\": \"hrf\" } ],\n"
        "  \"lönekontor\": {\"kod\":  [1, 2.50e1,\n   null], \"ok\":true},\n"
        "  \"tal\": 1.000\n}\n";
    PersonSettings chosen = ParsePersonSettings(previous, "x.json").settings;
    chosen.SetRuleSetFrom(2025, 6, "handels");
    const std::string written = PersonSettingsBytes(chosen, previous);
    const PersonSettingsRead again = ParsePersonSettings(written, "x.json", &Known);
    EXPECT_EQ(again.problem, "");
    EXPECT_EQ(again.settings, chosen);
    for (const char* kept : {"\"kommentar\": \"Anna \\u00e5ker till \\\"Gbg\\\"\"",
                             "\"lönekontor\": {\"kod\":  [1, 2.50e1,\n   null], \"ok\":true}",
                             "\"tal\": 1.000\n}\n"}) {
        EXPECT_NE(written.find(kept), std::string::npos) << kept << "\nin\n" << written;
    }
    // Each once, and no text that is no JSON object keeps anything.
    EXPECT_EQ(written.find("kommentar"), written.rfind("kommentar"));
    EXPECT_EQ(PersonSettingsBytes(chosen, "{\"trasig\": "), PersonSettingsBytes(chosen));
}

class PersonSettingsFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    fs::path Path(const std::string& name) const {
        return fs::path(dir.path().toStdString()) / name;
    }
};

TEST_F(PersonSettingsFile, MissingIsGrundWithoutAWord) {
    const PersonSettingsRead read = ReadPersonSettings(Path("saldek_lon0.json"), &Known);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings, PersonSettings{});
}

// Exports and the command line read the file on their own: a link or a
// folder in its place is not read, and gives grund with a message.
TEST_F(PersonSettingsFile, OnlyAnOrdinaryFileIsRead) {
    WriteText(Path("saldek_lon4.json"), PersonSettingsBytes(Sample()));
    const PersonSettingsRead sound = ReadPersonSettings(Path("saldek_lon4.json"), &Known);
    EXPECT_EQ(sound.problem, "");
    EXPECT_EQ(sound.settings, Sample());

    fs::create_symlink(Path("saldek_lon4.json"), Path("saldek_lon1.json"));
    const PersonSettingsRead link = ReadPersonSettings(Path("saldek_lon1.json"), &Known);
    EXPECT_NE(link.problem.find("symbolisk länk"), std::string::npos) << link.problem;
    EXPECT_EQ(link.settings, PersonSettings{});

    fs::create_directory(Path("saldek_lon2.json"));
    const PersonSettingsRead folder = ReadPersonSettings(Path("saldek_lon2.json"));
    EXPECT_NE(folder.problem.find("ingen vanlig fil"), std::string::npos) << folder.problem;

    // A pipe and a link to a device are named at once, never waited on or
    // read, and leave every month in doubt.
    ASSERT_EQ(::mkfifo(Path("saldek_lon3.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Path("saldek_lon5.json"));
    for (const char* name : {"saldek_lon3.json", "saldek_lon5.json"}) {
        SCOPED_TRACE(name);
        const PersonSettingsRead read = ReadPersonSettings(Path(name), &Known);
        EXPECT_NE(read.problem.find(Path(name).string()), std::string::npos) << read.problem;
        ASSERT_EQ(read.faults.size(), 1u);
        EXPECT_EQ(read.faults[0].reach, SettingsFault::Reach::AllMonths);
    }
}

}  // namespace
