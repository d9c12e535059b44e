// Any text through the time reader and the clipboard's tab-separated text,
// any value through the time and number writers. The writers may refuse
// only the one value whose magnitude has no 32-bit form; every text they
// give stays within its stated length.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "codepage.h"
#include "esmall.h"
#include "etider.h"
#include "tabtext.h"

namespace {

template <typename T>
T Take(const std::uint8_t*& data, std::size_t& size) {
    T value{};
    const std::size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A clipboard text's cells, written again, read back the same.
    const CellTexts rows = ReadTabText(text);
    Check(ReadTabText(WriteTabText(rows)) == rows);
    for (int code = 0; code < maxtimers; ++code) {
        try {
            nTime(static_cast<TidCode>(code), text);
        } catch (const std::overflow_error&) {
            // A group too large for 32 bits is refused, never wrapped.
        }
    }

    const auto seconds = Take<std::int32_t>(data, size);
    const auto width = Take<std::int8_t>(data, size);
    const auto amount = Take<double>(data, size);
    const bool hasMagnitude = seconds != INT32_MIN;
    for (int code = 0; code < maxtimers; ++code) {
        try {
            Check(Utf8Length(nTid(static_cast<TidCode>(code), seconds)) <= 10);
        } catch (const std::overflow_error&) {
            Check(!hasMagnitude);
        }
    }
    try {
        Check(NumbStr(seconds, width).size() <= 32);
        Check(RightNumbStr(seconds, width).size() <= 32);
    } catch (const std::overflow_error&) {
        Check(!hasMagnitude);
    }
    Check(RealStr(amount, width).size() <= 32);
    Check(RightRealStr(amount, width).size() <= 32);
    return 0;
}
