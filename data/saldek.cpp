#include "saldek.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

const std::string_view personnamnConst[10] = {};
const std::string_view personnummerConst[10] = {};
const std::string_view personareaConst[10] = {};
const std::uint8_t taxprocConst[10] = {30, 30, 30, 30, 30, 30, 30, 30, 30, 30};

bool HasValidMonth(const TSaldek& s) {
    return s.Year >= TYearMin && s.Year <= TYearMax && s.Month >= 1 && s.Month <= 12;
}

namespace {

void CheckDay(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
    if (year < TYearMin || year > TYearMax || month < 1 || month > 12 || day < 1 || day > 31) {
        throw std::out_of_range("Range check error: day " + std::to_string(year) + "-" +
                                std::to_string(month) + "-" + std::to_string(day) +
                                " outside the day records");
    }
}

// Reverses the bytes of every multi-byte number of a record image in place:
// the five header numbers and the nine times of each day record. Texts and
// fill are single bytes and stay as they are.
void SwapHeadNumbers(unsigned char* image) {
    const auto swap = [image](std::size_t offset, std::size_t size) {
        std::reverse(image + offset, image + offset + size);
    };
    swap(offsetof(TSaldek, Year), 4);
    swap(offsetof(TSaldek, Month), 4);
    for (std::size_t offset = offsetof(TSaldek, timlon); offset <= offsetof(TSaldek, obstorhelglon);
         offset += 8) {
        swap(offset, 8);
    }
}

void SwapNumbers(unsigned char* image) {
    const auto swap = [image](std::size_t offset, std::size_t size) {
        std::reverse(image + offset, image + offset + size);
    };
    SwapHeadNumbers(image);
    for (std::size_t day = 0; day < TYearCount * 12 * 31; ++day) {
        const std::size_t record = offsetof(TSaldek, tt) + day * sizeof(TsaldeklonRec);
        for (std::size_t field = 0; field < 9; ++field) swap(record + field * 4, 4);
    }
}

}  // namespace

TsaldeklonRec& DayRec(TSaldek& s, std::uint32_t year, std::uint32_t month, std::uint32_t day) {
    CheckDay(year, month, day);
    return s.tt[year - TYearMin][month - 1][day - 1];
}

const TsaldeklonRec& DayRec(const TSaldek& s, std::uint32_t year, std::uint32_t month,
                            std::uint32_t day) {
    CheckDay(year, month, day);
    return s.tt[year - TYearMin][month - 1][day - 1];
}

void SetDefaults(TSaldek& s, int n) {
    if (n < 0 || n > 9) {
        throw std::out_of_range("Range check error: person slot " + std::to_string(n) +
                                " outside 0..9");
    }
    std::memset(&s, 0, sizeof s);
    s.Year = TYearMin;
    s.Month = 9;
    s.timlon = timlonConst;
    s.obvardlon = obvardlonConst;
    s.obnattlon = obnattlonConst;
    s.obhelglon = obhelglonConst;
    s.obstorhelglon = obstorhelglonConst;
    SetShortText(s.personnamn, personnamnConst[n]);
    SetShortText(s.personnummer, personnummerConst[n]);
    SetShortText(s.personarea, personareaConst[n]);
    s.taxproc = taxprocConst[n];
}

static_assert(std::is_trivially_copyable_v<TSaldek>);
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "the record needs a little- or big-endian host");

void RecordToBytes(const TSaldek& s, unsigned char* out) {
    std::memcpy(out, &s, SaldekSize);
    if constexpr (std::endian::native == std::endian::big) SwapNumbers(out);
}

void OverlayBytes(TSaldek& s, const unsigned char* in, std::size_t size) {
    const std::size_t n = std::min(size, SaldekSize);
    if (n == 0) return;  // an empty file; in may then be null
    if constexpr (std::endian::native == std::endian::big) {
        // A short file may end inside a number, so the overlay is done on the
        // file's byte order and the whole image turned back afterwards.
        auto image = std::make_unique<unsigned char[]>(SaldekSize);
        RecordToBytes(s, image.get());
        std::memcpy(image.get(), in, n);
        SwapNumbers(image.get());
        std::memcpy(&s, image.get(), SaldekSize);
    } else {
        std::memcpy(&s, in, n);
    }
}

void HeadToBytes(const TSaldek& s, std::uint32_t year, std::uint32_t month, unsigned char* out) {
    std::memcpy(out, &s, SaldekHeadSize);
    if constexpr (std::endian::native == std::endian::big) SwapHeadNumbers(out);
    for (int i = 0; i < 4; ++i) {
        out[offsetof(TSaldek, Year) + i] = static_cast<unsigned char>(year >> (8 * i));
        out[offsetof(TSaldek, Month) + i] = static_cast<unsigned char>(month >> (8 * i));
    }
}

void HeadFromBytes(TSaldek& s, const unsigned char* in) {
    unsigned char head[SaldekHeadSize];
    std::memcpy(head, in, SaldekHeadSize);
    if constexpr (std::endian::native == std::endian::big) SwapHeadNumbers(head);
    constexpr std::size_t from = offsetof(TSaldek, timlon);
    std::memcpy(reinterpret_cast<unsigned char*>(&s) + from, head + from, SaldekHeadSize - from);
}
