#include "tabtext.h"

#include <gtest/gtest.h>

TEST(TabText, ReadsWhatSpreadsheetsPutOnTheClipboard) {
    struct Case {
        const char* what;
        std::string text;
        CellTexts rows;
    };
    const Case cases[] = {
        {"nothing", "", {}},
        {"one cell with its line break", "08:00\n", {{"08:00"}}},
        {"one cell without", "08:00", {{"08:00"}}},
        {"a range, Windows line ends",
         "08:00\t16:00\r\n22:00\t06:00\r\n",
         {{"08:00", "16:00"}, {"22:00", "06:00"}}},
        {"old Mac line ends, no end", "1\r2", {{"1"}, {"2"}}},
        {"empty cells and an empty line", "\t8,00\n\n7\t\n", {{"", "8,00"}, {""}, {"7", ""}}},
        {"a quoted cell with a tab, a break and a quote",
         "\"a\tb\nc \"\"d\"\"\"\tx\n",
         {{"a\tb\nc \"d\"", "x"}}},
        {"a quote inside a cell is kept", "2\" rör\n", {{"2\" rör"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadTabText(c.text), c.rows);
    }
}

TEST(TabText, WrittenRowsReadBackTheSame) {
    const CellTexts rows = {{"08:00", "16:30", "", "08.00"},
                            {"22:00", "30:00", "00:30", "\"citat\""},
                            {"tab\there", "rad\nbrytning", "slut\r"}};
    const std::string text = WriteTabText(rows);
    EXPECT_EQ(text.substr(0, 24), "08:00\t16:30\t\t08.00\n22:00");
    EXPECT_EQ(ReadTabText(text), rows);
}

TEST(TabText, ARangeHasATabOrALineBreak) {
    EXPECT_FALSE(IsRangeText("08:00"));
    EXPECT_FALSE(IsRangeText("kurs i Lund"));
    EXPECT_TRUE(IsRangeText("08:00\n"));
    EXPECT_TRUE(IsRangeText("08:00\t16:00"));
    EXPECT_TRUE(IsRangeText("a\rb"));
}
