#include "esmall.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr double inf = std::numeric_limits<double>::infinity();

struct WholeCase {
    std::int32_t value;
    std::int32_t width;
    std::string expected;
};

TEST(NumbStr, ZeroFilledToWidth) {
    const WholeCase cases[] = {
        {7, 2, "07"},
        {123, 2, "123"},
        {0, 2, "00"},
        {0, 0, "0"},
        {-7, 0, "-7"},
        {2024, 4, "2024"},
        {5, 0, "5"},
        {5, -100, "5"},
        {5, int32Min, "5"},
        // The sign takes the leftmost place of the fill.
        {-5, 3, "-05"},
        {-5, 1, "-5"},
        {-123, 3, "-123"},
        {-5, 6, "-00005"},
        {int32Max, 0, "2147483647"},
        {int32Min + 1, 12, "-02147483647"},
        // Texts are cut to 32 characters, whatever the width.
        {1, 40, std::string(32, '0')},
        {-1, 40, "-" + std::string(31, '0')},
        {1, 255, std::string(32, '0')},
        {1, 256, std::string(32, '0')},
        {1, int32Max, std::string(32, '0')},
        {123, 33, std::string(30, '0') + "12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumbStr(c.value, c.width), c.expected) << c.value << " width " << c.width;
    }
}

TEST(RightNumbStr, BlankFilledToWidth) {
    const WholeCase cases[] = {
        {5, 2, " 5"},
        {12, 2, "12"},
        {123, 2, "123"},
        {0, 2, " 0"},
        {-5, 4, "-  5"},
        {-5, 2, "-5"},
        {-5, 0, "-5"},
        // The digits are lost behind 32 blanks.
        {7, 40, std::string(32, ' ')},
        {-7, 1000, "-" + std::string(31, ' ')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RightNumbStr(c.value, c.width), c.expected) << c.value << " width " << c.width;
    }
}

TEST(NumbStr, MostNegativeValueIsAnOverflow) {
    EXPECT_THROW(NumbStr(int32Min, 0), std::overflow_error);
    EXPECT_THROW(RightNumbStr(int32Min, 2), std::overflow_error);
}

struct AmountCase {
    double value;
    std::int32_t width;
    std::string expected;
};

TEST(RealStr, TwoDecimalsZeroFilled) {
    const AmountCase cases[] = {
        {22.0 / 3.0, 5, "07.33"},
        {0.0, 5, "00.00"},
        {0.5, 4, "0.50"},
        {-1.5, 5, "-1.50"},
        {123.5, 5, "123.50"},
        {7.5, 4, "7.50"},
        {10.25, 5, "10.25"},
        {-0.0, 5, "00.00"},
        {1.5, 40, std::string(32, '0')},
        {-1.5, 33, "-" + std::string(28, '0') + "1.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RealStr(c.value, c.width), c.expected) << c.value << " width " << c.width;
    }
}

TEST(RightRealStr, RoundsHalfUpOnEighteenDigits) {
    const AmountCase cases[] = {
        {1234.5, 0, "1234.50"},
        {-2.0, 0, "-2.00"},
        {-0.001, 0, "-0.00"},
        {0.005, 0, "0.01"},
        {0.004999, 0, "0.00"},
        {0.375, 0, "0.38"},
        {0.125, 0, "0.13"},
        {-0.125, 0, "-0.13"},
        // Just below the half in binary, so it rounds down.
        {2.675, 0, "2.67"},
        {1.005, 0, "1.00"},
        // Carries through every digit.
        {9.995000001, 0, "10.00"},
        {999.999, 0, "1000.00"},
        {0.999, 0, "1.00"},
        {21636.8, 0, "21636.80"},
        {15145.76, 0, "15145.76"},
        {17023.13, 0, "17023.13"},
        {851.16, 0, "851.16"},
        {1e15, 0, "1000000000000000.00"},
        {-1.5, 6, "- 1.50"},
        {1.5, 6, "  1.50"},
        // Below a hundredth and far below.
        {1e-300, 0, "0.00"},
        {-1e-300, 0, "-0.00"},
        {5e-324, 0, "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RightRealStr(c.value, c.width), c.expected) << c.value << " width " << c.width;
    }
}

TEST(RightRealStr, ValuesNoAmountReaches) {
    // Huge values give the leading digits of their 18-digit form, cut to
    // 32 characters like any long number text.
    EXPECT_EQ(RightRealStr(1e300, 0), "10000000000000000500000000000000");
    EXPECT_EQ(RightRealStr(-1e300, 0), "-1000000000000000050000000000000");
    EXPECT_EQ(RightRealStr(1.7976931348623157e308, 0), "17976931348623157100000000000000");
    EXPECT_EQ(RightRealStr(1e29, 0), "99999999999999991400000000000.00");
    EXPECT_EQ(RightRealStr(inf, 0), "INF");
    EXPECT_EQ(RightRealStr(-inf, 0), "-INF");
    EXPECT_EQ(RightRealStr(std::numeric_limits<double>::quiet_NaN(), 0), "NAN");
}

// Amounts in öre written as RightRealStr writes kronor at width 0.
TEST(KronorStr, OreAsKronorWithTwoDecimals) {
    struct Case {
        std::int64_t ore;
        const char* text;
    } const cases[] = {
        {0, "0.00"},           {1, "0.01"},
        {10, "0.10"},          {108184, "1081.84"},
        {-200, "-2.00"},       {-5, "-0.05"},
        {2163680, "21636.80"}, {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08"},
    };
    for (const Case& c : cases) EXPECT_EQ(KronorStr(c.ore), c.text) << c.ore;
}

TEST(RealStr, DecimalPointIgnoresTheLocale) {
    const char* const commaLocales[] = {"sv_SE.UTF-8", "de_DE.UTF-8", "sv_SE.utf8", "de_DE.utf8"};
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    std::filesystem::path built;
    for (const char* name : commaLocales) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) {
        // None is installed: build the Swedish one into a private folder.
        built = std::filesystem::temp_directory_path() /
                ("saldeklon-locale-" + std::to_string(getpid()));
        std::filesystem::create_directories(built);
        const std::string build =
            "localedef -i sv_SE -f UTF-8 " + (built / "sv_SE.UTF-8").string() + " >/dev/null 2>&1";
        if (std::system(build.c_str()) == 0) {
            setenv("LOCPATH", built.c_str(), 1);
            if (std::setlocale(LC_ALL, "sv_SE.UTF-8") != nullptr) chosen = "sv_SE.UTF-8";
        }
    }
    if (chosen == nullptr && !built.empty()) std::filesystem::remove_all(built);
    ASSERT_NE(chosen, nullptr) << "no locale with a decimal comma is installed, and localedef "
                                  "could not build sv_SE.UTF-8 (./test installs locales)";
    const std::string amount = RightRealStr(1234.5, 0);
    const std::string hours = RealStr(7.5, 5);
    std::setlocale(LC_ALL, previous.c_str());
    if (!built.empty()) std::filesystem::remove_all(built);
    EXPECT_EQ(amount, "1234.50") << chosen;
    EXPECT_EQ(hours, "07.50") << chosen;
}

class ExistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("saldeklon-esmall-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "folder");
        std::ofstream(dir_ / "file.dat") << "x";
        std::filesystem::create_symlink(dir_ / "file.dat", dir_ / "link-to-file");
        std::filesystem::create_directory_symlink(dir_ / "folder", dir_ / "link-to-folder");
        std::filesystem::create_symlink(dir_ / "missing", dir_ / "dangling");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string at(const char* name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

TEST_F(ExistenceTest, FilesAndFoldersThroughLinks) {
    const struct {
        const char* name;
        bool isFile, isFolder;
    } cases[] = {
        {"file.dat", true, false},         {"folder", false, true},
        {"link-to-file", true, false},     {"link-to-folder", false, true},
        {"dangling", false, false},        {"missing", false, false},
        {"file.dat/inside", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EExistFile(at(c.name)), c.isFile) << c.name;
        EXPECT_EQ(EExistPath(at(c.name)), c.isFolder) << c.name;
    }
    EXPECT_FALSE(EExistFile(""));
    EXPECT_FALSE(EExistPath(""));
}

// What reaches the error output when EBeep sounds: the terminal's bell on a
// terminal, nothing on anything else (a pipe, as under a desktop session).
TEST(EBeep, RingsTheBellOnlyOnATerminal) {
    const struct Case {
        const char* what;
        bool terminal;
        std::string heard;
    } cases[] = {{"a pipe", false, ""}, {"a terminal", true, "\a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The end EBeep writes to, and the end the test reads.
        int writeEnd = -1, readEnd = -1;
        if (c.terminal) {
            readEnd = posix_openpt(O_RDWR | O_NOCTTY);
            ASSERT_GE(readEnd, 0) << std::strerror(errno);
            ASSERT_EQ(grantpt(readEnd), 0) << std::strerror(errno);
            ASSERT_EQ(unlockpt(readEnd), 0) << std::strerror(errno);
            writeEnd = open(ptsname(readEnd), O_RDWR | O_NOCTTY);
            ASSERT_GE(writeEnd, 0) << std::strerror(errno);
            ASSERT_EQ(isatty(writeEnd), 1);
        } else {
            int ends[2];
            ASSERT_EQ(pipe(ends), 0) << std::strerror(errno);
            readEnd = ends[0];
            writeEnd = ends[1];
        }
        std::fflush(stderr);
        const int savedError = dup(STDERR_FILENO);
        ASSERT_GE(savedError, 0);
        ASSERT_EQ(dup2(writeEnd, STDERR_FILENO), STDERR_FILENO);
        EBeep();
        dup2(savedError, STDERR_FILENO);
        close(savedError);
        close(writeEnd);
        // Everything written is read before the end of the pipe, or before
        // the terminal's hang-up (EIO) once its other side is closed.
        std::string heard;
        char buffer[64];
        for (ssize_t n; (n = read(readEnd, buffer, sizeof buffer)) > 0;)
            heard.append(buffer, static_cast<std::size_t>(n));
        close(readEnd);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST(OEMtoAnsiStr, RepairsOnlyTextsWithMarkers) {
    const struct {
        std::string in, expected;
    } cases[] = {
        // No marker: unchanged, other letters too.
        {"Måndag  ", "Måndag  "},
        {"Söndag  ", "Söndag  "},
        {"café €5", "café €5"},
        {"", ""},
        // A marker: the whole text is taken back to its bytes and read as
        // code page 850.
        {"BJ™RN", "BJÖRN"},
        {"\u008F\u017D\u2122\u2020\u201E\u201D\u0090\u201A\u0161\u0081\u2019\u2018",
         "ÅÄÖåäöÉéÜüÆæ"},
        {"G\u201Dra", "Göra"},
        {"h\u201Er", "här"},
        // Other characters take the same way: é is byte E9, Ú in 850.
        {"\u2020é", "åÚ"},
        // The other bytes Windows-1252 leaves undefined.
        {"\u0081\u008D\u009D", "üìØ"},
        // Characters with no Windows-1252 byte, and malformed UTF-8.
        {"™漢", "Ö?"},
        {"\xff™", "?Ö"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OEMtoAnsiStr(c.in), c.expected) << c.in;
    }
}

TEST(OEMtoAnsiStr, RepairsAtMost1024Bytes) {
    const std::string repaired = OEMtoAnsiStr("™" + std::string(2000, 'a'));
    EXPECT_EQ(repaired, "Ö" + std::string(1023, 'a'));
    const std::string untouched = "ö" + std::string(2000, 'a');
    EXPECT_EQ(OEMtoAnsiStr(untouched), untouched);
}

}  // namespace
