/*
 * Converts between Windows-1252 bytes and UTF-8. Bytes below 0x80 and from 0xA0 up equal their
 * code points; only 0x80..0x9F go through highControls. Decoding maps each byte to one UTF-16 unit
 * and writes it as one to three UTF-8 bytes. Encoding parses UTF-8 by hand and maps each code
 * point back with byteOf, writing '?' for anything it cannot read or represent.
 */
#include "Codepage.h"

#include <cstdint>

namespace dbase {

namespace {

// Code points of 0x80..0x9F; zero marks the five bytes that Windows-1252 leaves undefined.
constexpr std::uint16_t highControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Handles code points below 0x10000 only, which covers everything cp1252Character returns.
// Example: 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char byteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    // A zero entry maps the control of its own value back to that byte, so the five undefined
    // bytes come back as themselves.
    for (int i = 0; i < 32; ++i)
        if (highControls[i] == cp || (highControls[i] == 0 && cp == static_cast<char32_t>(0x80 + i)))
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

char16_t cp1252Character(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0) {
        const std::uint16_t cp = highControls[byte - 0x80];
        return cp ? cp : byte;
    }
    return byte;
}

std::string cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        appendUtf8(out, cp1252Character(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte fixes the sequence length; a stray continuation byte, or any byte from
        // 0xF8 up, gives length 0.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        // A bad or cut-off sequence costs one '?' per byte: the loop moves on by one byte, and the
        // continuation bytes that follow each fail as leads on their own.
        if (length == 0 || i + length > text.size()) {
            out += '?';
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for four.
        // Example: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9, which byteOf writes unchanged.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        out += byteOf(cp);
        i += length;
    }
    return out;
}

} // namespace dbase
