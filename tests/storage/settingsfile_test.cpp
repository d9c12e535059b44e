// The person's settings file saldek_lonN.json in the person's store: saved
// with the data file, under the same lock, with ten kept versions, the same
// check for changes made by another program, no writes through a link, and
// a damaged file's original kept before the first write over it. The data
// file does not change when only the settings do.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backups.h"
#include "bytefiles.h"
#include "filenames.h"
#include "holder.h"
#include "personsettings.h"
#include "runprogram.h"
#include "storefolder.h"

namespace fs = std::filesystem;

namespace {

Bytes TextBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

PersonSettings Parsed(const Bytes& bytes) {
    return ParsePersonSettings({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, "x")
        .settings;
}

// Settings with a rule set from March 2025 and Monday's usual start at
// `minute` past seven.
PersonSettings Chosen(const std::string& id, int minute = 0) {
    PersonSettings s;
    s.SetRuleSetFrom(2025, 3, id);
    s.vecka[0] = UsualDay{static_cast<std::uint32_t>(7 * 3600 + minute * 60), 16 * 3600, 1800};
    return s;
}

class SettingsFileTest : public StoreFolderTest {
protected:
    fs::path Json() const { return folder / "saldek_lon0.json"; }
    std::vector<std::string> Kept(const std::string& name) const {
        return Backups(driver.folder()).Versions(name);
    }
    // Person 0 saved once with a name and no settings.
    void SaveFirst() {
        ASSERT_TRUE(driver.Load(0).ok());
        SetShortText(person.personnamn, "Anna");
        ASSERT_TRUE(driver.Save().ok());
    }
};

TEST_F(SettingsFileTest, SettingsAreSavedWithThePersonAndTheDataFileStaysByteForByte) {
    SaveFirst();
    EXPECT_EQ(driver.store().Settings(), PersonSettings{});
    // A person who chose nothing has no settings file.
    ASSERT_TRUE(driver.store().Save(person, PersonSettings{}).ok());
    EXPECT_FALSE(fs::exists(Json()));

    const Bytes data = ReadAll(Data());
    struct stat before {};
    ASSERT_EQ(::stat(Data().c_str(), &before), 0);
    const PersonSettings chosen = Chosen("kommunal-ab");
    ASSERT_TRUE(driver.store().Save(person, chosen).ok());
    ASSERT_TRUE(fs::exists(Json()));
    EXPECT_EQ(Mode(Json()), 0600u);
    // Only the settings changed: the data file was not written at all.
    struct stat after {};
    ASSERT_EQ(::stat(Data().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(ReadAll(Data()) == data);
    EXPECT_EQ(ReadAll(Data()).size(), SaldekSize);
    EXPECT_TRUE(Kept("saldek_lon0.dat").empty());

    // A save without settings keeps them; a fresh read finds them.
    SetShortText(person.personnamn, "Berit");
    ASSERT_TRUE(driver.Save().ok());
    StoreDriver fresh(driver.folder());
    ASSERT_EQ(fresh.Load(0).status, FileResult::Loaded);
    EXPECT_EQ(fresh.store().Settings(), chosen);
    EXPECT_EQ(fresh.store().SettingsProblem(), "");
    EXPECT_EQ(ShortText(fresh.person().personnamn), "Berit");
    // A person with only a settings file is new.
    fs::remove(Data());
    EXPECT_EQ(fresh.Load(0).status, FileResult::NewPerson);
    EXPECT_EQ(fresh.store().Settings(), chosen);
}

TEST_F(SettingsFileTest, TenVersionsOfTheSettingsAreKept) {
    SaveFirst();
    for (int i = 0; i < 13; ++i) {
        ASSERT_TRUE(driver.store().Save(person, Chosen("hrf", i)).ok()) << i;
    }
    const std::vector<std::string> kept = Kept("saldek_lon0.json");
    ASSERT_EQ(kept.size(), 10u);
    for (const std::string& name : kept) EXPECT_TRUE(name.ends_with("Z.json")) << name;
    // The newest kept is the one the last save replaced.
    EXPECT_EQ(Parsed(ReadAll(backups / kept.back())), Chosen("hrf", 11));
    EXPECT_EQ(Parsed(ReadAll(backups / kept.front())), Chosen("hrf", 2));
    // The data file's versions are counted apart: it never changed.
    EXPECT_TRUE(Kept("saldek_lon0.dat").empty());
}

// A second copy of the program, in a process of its own, puts another rule
// set into the file: this copy's save of its own choice asks first, and a
// save that leaves the settings alone keeps the other copy's.
TEST_F(SettingsFileTest, SettingsChangedByAnotherProcessAreAskedAbout) {
    SaveFirst();
    ASSERT_EQ(RunProgram({STORAGE_CHILD, "save", "0", "Anna", (root / "r").string(), "avtal",
                          "2025-03", "hrf"}),
              0);
    ASSERT_EQ(Parsed(ReadAll(Json())).RuleSetIdFor(2025, 3), "hrf");
    EXPECT_EQ(driver.store().ChangedOnDisk(), std::vector<std::string>{Json().string()});

    const PersonSettings mine = Chosen("handels");
    const FileResult asked = driver.store().Save(person, mine);
    EXPECT_EQ(asked.status, FileResult::ChangedOnDisk);
    EXPECT_EQ(asked.paths, std::vector<std::string>{Json().string()});
    EXPECT_EQ(Parsed(ReadAll(Json())).RuleSetIdFor(2025, 3), "hrf");

    // The window's version is kept as a copy before the other is read.
    std::vector<std::string> copies;
    ASSERT_TRUE(driver.store().KeepUnsaved(person, mine, &copies).ok());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0].find("backup/saldek_lon0-osparat-"), std::string::npos) << copies[0];
    EXPECT_TRUE(copies[0].ends_with(".json")) << copies[0];
    EXPECT_EQ(Parsed(ReadAll(copies[0])), mine);

    // Only the data changes: written without a question, the other copy's
    // settings stay.
    SetShortText(person.personnamn, "Cecilia");
    ASSERT_TRUE(driver.Save().ok());
    EXPECT_EQ(Parsed(ReadAll(Json())).RuleSetIdFor(2025, 3), "hrf");

    // With the user's word the window's choice goes over it, and the other
    // copy's version is kept.
    ASSERT_TRUE(driver.store().Save(person, mine, true).ok());
    EXPECT_EQ(Parsed(ReadAll(Json())), mine);
    const std::vector<std::string> kept = Kept("saldek_lon0.json");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Parsed(ReadAll(backups / kept[0])).RuleSetIdFor(2025, 3), "hrf");
}

TEST_F(SettingsFileTest, ThePersonsLockCoversTheSettings) {
    SaveFirst();
    driver.store().ReleaseLock();
    Holder other(0);
    ASSERT_EQ(other.Line(), "held");
    EXPECT_FALSE(driver.Open(0).held);
    EXPECT_EQ(driver.store().Save(person, Chosen("hrf")).status, FileResult::HeldElsewhere);
    EXPECT_FALSE(fs::exists(Json()));
}

// A damaged file gives the defaults (or what could be read) and says so. A
// save that leaves the settings as read leaves the file alone; the first
// that changes them keeps the original beside it, byte for byte.
TEST_F(SettingsFileTest, DamagedSettingsFileKeepsItsOriginal) {
    struct Case {
        const char* what;
        std::string text;
        const char* inProblem;
    };
    const Case cases[] = {
        {"no JSON", "{\"avtal\": [", "ingen giltig JSON"},
        {"a bad rate", R"({"avtal":[{"från":"2025-01","id":"hrf"}],"satser":{"hrf":{"ob":"x"}}})",
         "satser.hrf.ob"},
        {"too large", "{}" + std::string(PersonSettingsLargest, ' '), "större än 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        driver.UseFolder(DataFolder::Locate(DataFolder::Use::Window));
        SaveFirst();
        const Bytes damaged = TextBytes(c.text);
        WriteAll(Json(), damaged);
        const Bytes data = ReadAll(Data());

        ASSERT_EQ(driver.Load(0).status, FileResult::Loaded);
        EXPECT_NE(driver.store().SettingsProblem().find(c.inProblem), std::string::npos)
            << driver.store().SettingsProblem();
        EXPECT_NE(driver.store().SettingsProblem().find(Json().string()), std::string::npos);
        EXPECT_TRUE(ReadAll(Data()) == data);

        SetShortText(person.personnamn, "Berit");
        ASSERT_TRUE(driver.Save().ok());
        EXPECT_TRUE(ReadAll(Json()) == damaged);
        EXPECT_TRUE(NamesIn(folder, "saldek_lon0-skadad-").empty());

        ASSERT_TRUE(driver.store().Save(person, Chosen("handels")).ok());
        EXPECT_EQ(Parsed(ReadAll(Json())), Chosen("handels"));
        const std::vector<std::string> originals = NamesIn(folder, "saldek_lon0-skadad-");
        ASSERT_EQ(originals.size(), 1u);
        EXPECT_TRUE(originals[0].ends_with(".json")) << originals[0];
        EXPECT_TRUE(ReadAll(folder / originals[0]) == damaged);
        // Once: the next save finds a sound file.
        ASSERT_TRUE(driver.store().Save(person, Chosen("hrf")).ok());
        EXPECT_EQ(NamesIn(folder, "saldek_lon0-skadad-").size(), 1u);
    }
}

// The store writes a settings file anew only when the settings change, and
// then keeps the keys it does not know, each value byte for byte.
TEST_F(SettingsFileTest, UnknownKeysStayWhenTheSettingsAreWrittenAnew) {
    SaveFirst();
    const std::string value = "[ 1,2 , {\"a\":null} ]";
    const Bytes hand = TextBytes("{ \"lönekontor\" : " + value + ", \"avtal\": [ ] }");
    WriteAll(Json(), hand);
    ASSERT_EQ(driver.Load(0).status, FileResult::Loaded);
    EXPECT_EQ(driver.store().SettingsProblem(), "");
    SetShortText(person.personnamn, "Berit");
    ASSERT_TRUE(driver.Save().ok());
    EXPECT_TRUE(ReadAll(Json()) == hand) << "unchanged settings leave the file as it is";

    ASSERT_TRUE(driver.store().Save(person, Chosen("handels")).ok());
    const Bytes written = ReadAll(Json());
    const std::string text(written.begin(), written.end());
    EXPECT_NE(text.find("\"lönekontor\": " + value), std::string::npos) << text;
    EXPECT_EQ(Parsed(written), Chosen("handels"));
}

// A link in the settings file's place is neither read nor written through,
// whether it was there when the person was read or came later; the record's
// own saves go on.
TEST_F(SettingsFileTest, SymbolicLinkIsRefused) {
    SaveFirst();
    const fs::path target = root / "elsewhere.json";
    const Bytes theirs = TextBytes(R"({"avtal":[{"från":"2025-01","id":"hrf"}]})");
    WriteAll(target, theirs);
    fs::create_symlink(target, Json());

    ASSERT_EQ(driver.Load(0).status, FileResult::Loaded);
    EXPECT_NE(driver.store().SettingsProblem().find("symbolisk länk"), std::string::npos)
        << driver.store().SettingsProblem();
    EXPECT_EQ(driver.store().Settings(), PersonSettings{});
    EXPECT_FALSE(driver.store().SaveBlocked());
    SetShortText(person.personnamn, "Berit");
    ASSERT_TRUE(driver.Save().ok());
    const Bytes data = ReadAll(Data());

    SetShortText(person.personnamn, "Cecilia");
    const FileResult refused = driver.store().Save(person, Chosen("handels"));
    EXPECT_EQ(refused.status, FileResult::Failed);
    EXPECT_EQ(refused.paths, std::vector<std::string>{Json().string()});
    EXPECT_TRUE(ReadAll(Data()) == data) << "nothing is written when the settings cannot be";
    EXPECT_TRUE(fs::is_symlink(Json()));
    EXPECT_TRUE(ReadAll(target) == theirs);

    // A link put in place after the person was read.
    fs::remove(Json());
    ASSERT_TRUE(driver.Load(0).ok());
    ASSERT_TRUE(driver.store().Save(person, Chosen("hrf")).ok());
    fs::remove(Json());
    fs::create_symlink(target, Json());
    const FileResult later = driver.store().Save(person, Chosen("handels"), true);
    EXPECT_EQ(later.status, FileResult::Failed);
    EXPECT_NE(later.reason.find("symbolisk länk"), std::string::npos) << later.reason;
    EXPECT_TRUE(fs::is_symlink(Json()));
    EXPECT_TRUE(ReadAll(target) == theirs);
}

}  // namespace
