#include "codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CodeCase {
    const char* utf8;
    std::string ansi;
};

// Letters the program meets in Swedish names and notes, with their bytes in
// Windows-1252.
const CodeCase kLetters[] = {
    {"", ""},
    {"Anna", "Anna"},
    {"å", "\xE5"},
    {"ä", "\xE4"},
    {"ö", "\xF6"},
    {"Å", "\xC5"},
    {"Ä", "\xC4"},
    {"Ö", "\xD6"},
    {"é", "\xE9"},
    {"€", "\x80"},
    {"Šđ", "\x8A?"},  // S with caron lives in 8A; d with stroke does not exist
    {"Åsa Öberg, Västerås",
     "\xC5sa \xD6"
     "berg, V\xE4ster\xE5s"},
};

TEST(CodePage, LettersConvertBothWays) {
    for (const auto& c : kLetters) {
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
        if (c.ansi.find('?') == std::string::npos) {
            EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8) << c.utf8;
        }
    }
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
    const struct {
        std::string utf8;
        std::string ansi;
    } cases[] = {
        {"\xF0\x9F\x98\x80", "?"},  // emoji, four bytes
        {"a\xF0\x9F\x98\x80"
         "b",
         "a?b"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "??"},  // two CJK characters
        {"\xD0\x96", "?"},                   // Cyrillic Zhe
        {"\xC2\x80", "?"},                   // C1 control 80 is not the euro sign
        {"e\xCC\x81", "e?"},                 // combining accent after e
        // Malformed UTF-8: every bad byte is one character and one "?".
        {"\xFF", "?"},
        {"a\x80"
         "b",
         "a?b"},
        {"\xC3", "?"},                 // cut-off sequence
        {"\xC0\xAF", "??"},            // overlong "/"
        {"\xED\xA0\x80", "???"},       // surrogate
        {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
}

TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
    // A data file may hold any byte; reading it into the program's text and
    // storing it back must give the same bytes, the five bytes the code page
    // leaves undefined included.
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string utf8 = AnsiToUtf8(all);
    EXPECT_EQ(Utf8Length(utf8), all.size());
    EXPECT_EQ(Utf8ToAnsi(utf8), all);

    EXPECT_EQ(AnsiToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    EXPECT_EQ(AnsiToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(CodePage, CutCountsCharactersNotBytes) {
    const std::string name = "Åsa Öberg";  // 9 characters, 11 bytes
    EXPECT_EQ(Utf8ToAnsi(name, 5), "\xC5sa \xD6");
    EXPECT_EQ(Utf8ToAnsi(name, 0), "");
    EXPECT_EQ(Utf8ToAnsi(name, 100),
              "\xC5sa \xD6"
              "berg");

    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += "ö";
    EXPECT_EQ(Utf8ToAnsi(hundred, 79), std::string(79, '\xF6'));

    // An emoji is one character when cutting, too.
    EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x98\x80xyz", 2), "?x");
}

TEST(CodePage, LengthAndLeftCountCharacters) {
    const struct {
        std::string text;
        std::size_t length;
        std::size_t n;
        std::string left;
    } cases[] = {
        {"", 0, 3, ""},
        {"abc", 3, 2, "ab"},
        {"åäö", 3, 2, "åä"},
        {"€uro", 4, 1, "€"},
        {"\xF0\x9F\x98\x80!", 2, 1, "\xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         3, 2, "a\xFF"},             // a malformed byte is one character
        {"\xE2\x82", 2, 1, "\xE2"},  // so is each byte of a cut-off sequence
        {"Öl", 2, 5, "Öl"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8Length(c.text), c.length) << c.text;
        EXPECT_EQ(Utf8Left(c.text, c.n), c.left) << c.text;
    }
}

}  // namespace
