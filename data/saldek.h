#pragma once
// The person record: the exact byte image of a data file, 503240 bytes,
// little-endian. Times in the day records are whole seconds, rates are
// kronor per hour. No toolkit types here, so the rules can use the record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codepage.h"

// The years the data file holds, 2018..2030: its layout depends on them.
inline constexpr std::uint32_t TYearMin = 2018;
inline constexpr std::uint32_t TYearMax = 2030;
inline constexpr int TYearCount = TYearMax - TYearMin + 1;

// The years the program supports, 2018..2099, the first the same as the
// data file's; the holiday calendar answers for every one of them.
inline constexpr std::uint32_t SupportedYearFirst = TYearMin;
inline constexpr std::uint32_t SupportedYearLast = 2099;
static_assert(SupportedYearLast >= TYearMax);

// A length byte followed by Capacity single-byte Windows-1252 characters.
// Only the first `length` characters belong to the text; the bytes behind
// may hold remnants of an earlier, longer text and are kept as they are.
template <std::size_t Capacity>
struct ShortString {
    std::uint8_t length;
    unsigned char chars[Capacity];
};

// One day: times and spans in seconds, and a note.
struct TsaldeklonRec {
    std::uint32_t TimeFrom;    // start of work, seconds since midnight
    std::uint32_t TimeTo;      // end of work, may pass 24:00
    std::uint32_t Break;       // length of the break
    std::uint32_t Otenkel;     // simple overtime
    std::uint32_t Otkval;      // qualified overtime
    std::uint32_t Obvard;      // supplement time, weekday evening
    std::uint32_t Obvardnatt;  // supplement time, weekday night
    std::uint32_t Obhelg;      // supplement time, weekend
    std::uint32_t Obstorhelg;  // supplement time, major holiday
    ShortString<64> info;      // free note
    std::uint8_t fill[3];
};

// Day records of 2018..2030, every month with 31 slots whatever its length.
using TSaldekLonRecArr = TsaldeklonRec[TYearCount][12][31];

struct TSaldek {
    // The month the window shows. The data file holds a year of its own
    // 2018..2030 here; a month after 2030 is remembered in the continuation
    // file that holds it (see person.h and the person store).
    std::uint32_t Year;
    std::uint32_t Month;   // 1..12
    double timlon;         // hourly wage
    double obvardlon;      // supplement rate, weekday evening
    double obnattlon;      // supplement rate, night
    double obhelglon;      // supplement rate, weekend
    double obstorhelglon;  // supplement rate, major holiday
    ShortString<79> personnamn;
    ShortString<79> personnummer;
    ShortString<79> personarea;
    std::uint8_t taxproc;  // tax percent, 0..99
    std::uint8_t fill1[3];
    TSaldekLonRecArr tt;
    std::uint8_t fill2[4];
};

inline constexpr std::size_t SaldekSize = 503240;
// The head before the day records: year, month, rates, texts, tax percent.
inline constexpr std::size_t SaldekHeadSize = 292;
static_assert(sizeof(TsaldeklonRec) == 104);
static_assert(offsetof(TsaldeklonRec, TimeFrom) == 0);
static_assert(offsetof(TsaldeklonRec, TimeTo) == 4);
static_assert(offsetof(TsaldeklonRec, Break) == 8);
static_assert(offsetof(TsaldeklonRec, Otenkel) == 12);
static_assert(offsetof(TsaldeklonRec, Otkval) == 16);
static_assert(offsetof(TsaldeklonRec, Obvard) == 20);
static_assert(offsetof(TsaldeklonRec, Obvardnatt) == 24);
static_assert(offsetof(TsaldeklonRec, Obhelg) == 28);
static_assert(offsetof(TsaldeklonRec, Obstorhelg) == 32);
static_assert(offsetof(TsaldeklonRec, info) == 36);
static_assert(offsetof(TsaldeklonRec, fill) == 101);
static_assert(sizeof(TSaldek) == SaldekSize);
static_assert(offsetof(TSaldek, Year) == 0);
static_assert(offsetof(TSaldek, Month) == 4);
static_assert(offsetof(TSaldek, timlon) == 8);
static_assert(offsetof(TSaldek, obvardlon) == 16);
static_assert(offsetof(TSaldek, obnattlon) == 24);
static_assert(offsetof(TSaldek, obhelglon) == 32);
static_assert(offsetof(TSaldek, obstorhelglon) == 40);
static_assert(offsetof(TSaldek, personnamn) == 48);
static_assert(offsetof(TSaldek, personnummer) == 128);
static_assert(offsetof(TSaldek, personarea) == 208);
static_assert(offsetof(TSaldek, taxproc) == 288);
static_assert(offsetof(TSaldek, fill1) == 289);
static_assert(offsetof(TSaldek, tt) == 292);
static_assert(sizeof(TSaldekLonRecArr) == 502944);
static_assert(offsetof(TSaldek, fill2) == 503236);

// Whether Year and Month lie in the bounds of the day array. Every routine
// that indexes the day records tests this first and otherwise does nothing.
bool HasValidMonth(const TSaldek& s);

// The day record of (year, month, day); throws std::out_of_range outside
// 2018..2030, 1..12, 1..31.
TsaldeklonRec& DayRec(TSaldek& s, std::uint32_t year, std::uint32_t month, std::uint32_t day);
const TsaldeklonRec& DayRec(const TSaldek& s, std::uint32_t year, std::uint32_t month,
                            std::uint32_t day);

// Byte offset of a day record in the record and in the data file.
constexpr std::size_t DayRecOffset(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
    return 292 + ((year - TYearMin) * 12 + (month - 1)) * 3224 + (day - 1) * 104;
}

// The text of a short string as UTF-8. A length byte beyond the capacity
// (only a damaged file holds one) reads the whole field and no further.
template <std::size_t N>
std::string ShortText(const ShortString<N>& s) {
    const std::size_t n = s.length <= N ? s.length : N;
    return AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(s.chars), n));
}

// Stores a UTF-8 text, converted to Windows-1252 and cut to the first N
// characters. Bytes behind the new text keep what they held.
template <std::size_t N>
void SetShortText(ShortString<N>& s, std::string_view utf8) {
    const std::string ansi = Utf8ToAnsi(utf8, N);
    s.length = static_cast<std::uint8_t>(ansi.size());
    for (std::size_t i = 0; i < ansi.size(); ++i) s.chars[i] = static_cast<unsigned char>(ansi[i]);
}

// Defaults of a new person.
inline constexpr double timlonConst = 135.23;
inline constexpr double obvardlonConst = 19.4;
inline constexpr double obnattlonConst = 39.5;
inline constexpr double obhelglonConst = 48.3;
inline constexpr double obstorhelglonConst = 124.24;
extern const std::string_view personnamnConst[10];
extern const std::string_view personnummerConst[10];
extern const std::string_view personareaConst[10];
extern const std::uint8_t taxprocConst[10];

// Resets s to the defaults of person slot n (0..9): zeros everywhere, then
// September 2018, the default rates, texts and tax percent. Throws
// std::out_of_range for a slot outside 0..9.
void SetDefaults(TSaldek& s, int n);

// The record as the bytes of a data file (little-endian whatever the host),
// and the other way: the leading bytes of a file laid over the record, so a
// short file replaces only as many bytes as it holds.
void RecordToBytes(const TSaldek& s, unsigned char* out /* SaldekSize bytes */);
void OverlayBytes(TSaldek& s, const unsigned char* in, std::size_t size);

// The record's head as the first 292 bytes of a file, with the year and month
// given in place of its own (little-endian whatever the host).
void HeadToBytes(const TSaldek& s, std::uint32_t year, std::uint32_t month,
                 unsigned char* out /* SaldekHeadSize bytes */);
// The other way: the rates, texts, tax percent and their fill from the
// first 292 bytes of a file; Year, Month and the day records stay.
void HeadFromBytes(TSaldek& s, const unsigned char* in /* SaldekHeadSize bytes */);
