#pragma once
// A data folder of the test's own for the store tests: XDG_DATA_HOME points
// into a fresh temporary folder while the test runs, and the person's store
// works on bolvenda64 inside it, as the window's does.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "filenames.h"
#include "personfixture.h"

// Names in a folder that start with `prefix`, sorted.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder,
                                        const std::string& prefix) {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        if (n.rfind(prefix, 0) == 0) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class StoreFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char made[] = "/tmp/saldeklon-store-XXXXXX";
        ASSERT_NE(::mkdtemp(made), nullptr);
        root = made;
        if (const char* v = std::getenv("XDG_DATA_HOME")) savedXdg = v;
        ::setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
        driver.UseFolder(DataFolder::Locate(DataFolder::Use::Window));
        folder = root / "share" / "bolvenda64";
        backups = folder / "backup";
    }
    void TearDown() override {
        driver.UseFolder(DataFolder());
        if (savedXdg) {
            ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path Data(int slot = 0) const { return folder / SlotFileName(slot); }

    std::filesystem::path root, folder, backups;
    std::optional<std::string> savedXdg;
    StoreDriver driver{DataFolder()};
    TPerson& person = driver.person();
};
