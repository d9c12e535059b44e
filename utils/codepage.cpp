#include "codepage.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace {

// One iconv descriptor per direction and thread, opened on first use. The
// gconv module is loaded once; later conversions only reset its state.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in, appending to out; false if iconv rejects any of it
    // (out then holds whatever was converted before the rejected byte).
    bool Convert(std::string_view in, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char buffer[256];
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
        }
        return true;
    }

private:
    iconv_t cd_;
};

Converter& ToUtf8() {
    thread_local Converter converter("UTF-8", "CP1252");
    return converter;
}

Converter& ToAnsi() {
    thread_local Converter converter("CP1252", "UTF-8");
    return converter;
}

// Windows-1252 leaves 81, 8D, 8F, 90 and 9D undefined and the C library
// refuses them; they stand for the C1 control characters of the same number,
// so that every byte of a data file survives a trip through the program.
bool IsUndefinedAnsi(unsigned cp) {
    return cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D;
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at text[pos], or 0 if the bytes
// there are not one (overlong forms, surrogates and code points above
// U+10FFFF included).
std::size_t SequenceLength(std::string_view text, std::size_t pos) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const std::size_t left = text.size() - pos;
    const unsigned char b0 = at(0);
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;  // allowed range of the second byte
    unsigned char high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (left < length) return 0;
    if (at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(at(i))) return 0;
    }
    return length;
}

// Bytes taken by the character at text[pos]; a malformed byte is a
// character of its own.
std::size_t CharacterBytes(std::string_view text, std::size_t pos) {
    const std::size_t length = SequenceLength(text, pos);
    return length == 0 ? 1 : length;
}

unsigned DecodeTwoByte(std::string_view text, std::size_t pos) {
    return ((static_cast<unsigned char>(text[pos]) & 0x1Fu) << 6) |
           (static_cast<unsigned char>(text[pos + 1]) & 0x3Fu);
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    std::size_t pos = 0;
    while (pos < ansi.size()) {
        const auto b = static_cast<unsigned char>(ansi[pos]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++pos;
        } else if (IsUndefinedAnsi(b)) {
            out.push_back(static_cast<char>(0xC2));
            out.push_back(static_cast<char>(b));
            ++pos;
        } else {
            // A run of defined non-ASCII bytes goes through iconv in one call.
            std::size_t end = pos;
            while (end < ansi.size()) {
                const auto c = static_cast<unsigned char>(ansi[end]);
                if (c < 0x80 || IsUndefinedAnsi(c)) break;
                ++end;
            }
            if (!ToUtf8().Convert(ansi.substr(pos, end - pos), out)) {
                throw std::runtime_error("iconv rejected a Windows-1252 byte");
            }
            pos = end;
        }
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8, std::size_t maxChars) {
    std::string out;
    std::size_t pos = 0;
    std::size_t chars = 0;
    // One character at a time, so that a character the code page lacks gives
    // exactly one "?" and the cut counts characters.
    while (pos < utf8.size() && chars < maxChars) {
        const std::size_t length = SequenceLength(utf8, pos);
        if (length == 0) {
            out.push_back('?');
            ++pos;
        } else if (length == 1) {
            out.push_back(utf8[pos]);
            ++pos;
        } else {
            if (length == 2 && IsUndefinedAnsi(DecodeTwoByte(utf8, pos))) {
                out.push_back(static_cast<char>(DecodeTwoByte(utf8, pos)));
            } else {
                std::string converted;
                if (ToAnsi().Convert(utf8.substr(pos, length), converted) &&
                    converted.size() == 1) {
                    out += converted;
                } else {
                    out.push_back('?');
                }
            }
            pos += length;
        }
        ++chars;
    }
    return out;
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < utf8.size(); pos += CharacterBytes(utf8, pos)) ++chars;
    return chars;
}

std::string Utf8Left(std::string_view utf8, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t chars = 0; chars < n && pos < utf8.size(); ++chars) {
        pos += CharacterBytes(utf8, pos);
    }
    return std::string(utf8.substr(0, pos));
}
