#include "saldek.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Image(const TSaldek& s) {
    std::vector<unsigned char> bytes(SaldekSize);
    RecordToBytes(s, bytes.data());
    return bytes;
}

std::string Bytes(const std::vector<unsigned char>& image, std::size_t offset, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(image.data()) + offset, n);
}

std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

class RecordTest : public ::testing::Test {
protected:
    // The record is half a megabyte: keep it off the stack.
    std::unique_ptr<TSaldek> record = std::make_unique<TSaldek>();
    TSaldek& s = *record;
};

TEST_F(RecordTest, DayRecordsLieWhereTheFileHasThem) {
    const struct {
        std::uint32_t year, month, day;
        std::size_t offset;
    } cases[] = {
        {2018, 1, 1, 292},      {2018, 1, 2, 396},    {2018, 2, 1, 3516},
        {2019, 1, 1, 38980},    {2019, 2, 30, 45220},  // a day February never has is still stored
        {2030, 12, 31, 503132},
    };
    const auto* base = reinterpret_cast<const unsigned char*>(&s);
    for (const auto& c : cases) {
        EXPECT_EQ(DayRecOffset(c.year, c.month, c.day), c.offset);
        const auto* rec =
            reinterpret_cast<const unsigned char*>(&DayRec(s, c.year, c.month, c.day));
        EXPECT_EQ(static_cast<std::size_t>(rec - base), c.offset)
            << c.year << "-" << c.month << "-" << c.day;
    }
    // The last record ends where the four fill bytes begin.
    EXPECT_EQ(DayRecOffset(2030, 12, 31) + sizeof(TsaldeklonRec), 503236u);
}

TEST_F(RecordTest, DayOutsideTheRecordsIsARangeError) {
    const struct {
        std::uint32_t year, month, day;
    } cases[] = {{2017, 12, 31}, {2031, 1, 1},  {2018, 0, 1}, {2018, 13, 1},
                 {2018, 1, 0},   {2018, 1, 32}, {0, 0, 0},    {4294967295u, 1, 1}};
    const TSaldek& constRecord = s;
    for (const auto& c : cases) {
        EXPECT_THROW(DayRec(s, c.year, c.month, c.day), std::out_of_range);
        EXPECT_THROW(DayRec(constRecord, c.year, c.month, c.day), std::out_of_range);
    }
}

TEST_F(RecordTest, ValidMonthBounds) {
    const struct {
        std::uint32_t year, month;
        bool valid;
    } cases[] = {{2018, 1, true},   {2030, 12, true}, {2024, 9, true},
                 {2017, 12, false}, {2031, 1, false}, {2018, 0, false},
                 {2018, 13, false}, {0, 0, false},    {4294967295u, 5, false}};
    for (const auto& c : cases) {
        s.Year = c.year;
        s.Month = c.month;
        EXPECT_EQ(HasValidMonth(s), c.valid) << c.year << "-" << c.month;
    }
}

TEST_F(RecordTest, DefaultsOfEverySlot) {
    for (int n = 0; n < 10; ++n) {
        std::memset(&s, 0xAB, sizeof s);  // leftovers of another person
        SetDefaults(s, n);
        EXPECT_EQ(s.Year, 2018u);
        EXPECT_EQ(s.Month, 9u);
        EXPECT_EQ(s.timlon, 135.23);
        EXPECT_EQ(s.obvardlon, 19.4);
        EXPECT_EQ(s.obnattlon, 39.5);
        EXPECT_EQ(s.obhelglon, 48.3);
        EXPECT_EQ(s.obstorhelglon, 124.24);
        EXPECT_EQ(ShortText(s.personnamn), "");
        EXPECT_EQ(ShortText(s.personnummer), "");
        EXPECT_EQ(ShortText(s.personarea), "");
        EXPECT_EQ(s.taxproc, 30);

        // Everything after the five numbers is zero but the tax percent.
        const auto image = Image(s);
        for (std::size_t i = 48; i < SaldekSize; ++i) {
            if (i == 288) continue;
            ASSERT_EQ(image[i], 0) << "slot " << n << " byte " << i;
        }
    }
}

TEST_F(RecordTest, SlotOutsideZeroToNineIsARangeError) {
    SetDefaults(s, 0);
    s.Year = 2025;
    for (int n : {-1, 10, 255}) EXPECT_THROW(SetDefaults(s, n), std::out_of_range);
    EXPECT_EQ(s.Year, 2025u);  // nothing was reset
}

TEST_F(RecordTest, NumbersAreLittleEndianInTheFile) {
    SetDefaults(s, 0);
    s.Year = 2019;
    s.Month = 11;
    DayRec(s, 2030, 12, 31).TimeFrom = 57600;  // 16:00
    DayRec(s, 2030, 12, 31).Obstorhelg = 0x01020304;
    const auto image = Image(s);
    EXPECT_EQ(Bytes(image, 0, 8), std::string("\xE3\x07\x00\x00\x0B\x00\x00\x00", 8));
    EXPECT_EQ(Bytes(image, 8, 8), "\x8F\xC2\xF5\x28\x5C\xE7\x60\x40");  // 135.23
    EXPECT_EQ(Bytes(image, 503132, 4), std::string("\x00\xE1\x00\x00", 4));
    EXPECT_EQ(Bytes(image, 503132 + 32, 4), "\x04\x03\x02\x01");
}

TEST_F(RecordTest, OverlayReplacesOnlyTheBytesGiven) {
    SetDefaults(s, 0);
    DayRec(s, 2018, 1, 1).TimeTo = 7;

    // Six bytes: Year whole, Month's two low bytes; Month's high bytes keep
    // the default's zeros.
    const unsigned char head[] = {0xE4, 0x07, 0x00, 0x00, 0x0C, 0x00};
    OverlayBytes(s, head, sizeof head);
    EXPECT_EQ(s.Year, 2020u);
    EXPECT_EQ(s.Month, 12u);
    EXPECT_EQ(s.timlon, 135.23);
    EXPECT_EQ(DayRec(s, 2018, 1, 1).TimeTo, 7u);

    // More than a record: only the first 503240 bytes count.
    std::vector<unsigned char> big(SaldekSize + 100, 0x11);
    OverlayBytes(s, big.data(), big.size());
    EXPECT_TRUE(Image(s) == std::vector<unsigned char>(SaldekSize, 0x11));

    OverlayBytes(s, nullptr, 0);
    EXPECT_TRUE(Image(s) == std::vector<unsigned char>(SaldekSize, 0x11));
}

TEST_F(RecordTest, TextsAreCutToTheirCapacityInCharacters) {
    SetDefaults(s, 0);
    SetShortText(s.personnamn, Repeat("ö", 100));
    EXPECT_EQ(s.personnamn.length, 79);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.personnamn.chars), 79),
              std::string(79, '\xF6'));
    EXPECT_EQ(ShortText(s.personnamn), Repeat("ö", 79));
    EXPECT_EQ(s.personnummer.length, 0);  // the next field is untouched

    auto& day = DayRec(s, 2019, 2, 30);
    SetShortText(day.info, Repeat("abcdefghij", 7));
    EXPECT_EQ(day.info.length, 64);
    EXPECT_EQ(ShortText(day.info), Repeat("abcdefghij", 7).substr(0, 64));
    EXPECT_EQ(day.fill[0], 0);

    SetShortText(s.personarea, "Kök 3 € ✓");
    EXPECT_EQ(ShortText(s.personarea), "Kök 3 € ?");
}

TEST_F(RecordTest, ShorterTextLeavesTheRemnantsBehindIt) {
    SetDefaults(s, 0);
    SetShortText(s.personnamn, "Andersson");
    SetShortText(s.personnamn, "Bo");
    EXPECT_EQ(ShortText(s.personnamn), "Bo");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.personnamn.chars), 9), "Bodersson");
}

TEST_F(RecordTest, DamagedLengthByteReadsNoFurtherThanItsField) {
    std::memset(&s, 'x', sizeof s);
    s.personnamn.length = 255;
    s.personnummer.length = 3;  // the byte behind the name's field
    EXPECT_EQ(ShortText(s.personnamn), std::string(79, 'x'));

    auto& day = DayRec(s, 2030, 12, 31);
    day.info.length = 65;
    day.fill[0] = 'F';
    EXPECT_EQ(ShortText(day.info), std::string(64, 'x'));
}

}  // namespace
