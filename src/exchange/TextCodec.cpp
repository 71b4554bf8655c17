/*
 * Converts text between the tables' Windows-1252 bytes and a file's bytes in either Windows-1252
 * or UTF-8. Windows-1252 and all-ASCII input are copied through unchanged; otherwise table bytes
 * are expanded through a table of the UTF-8 form of each byte, and file bytes are decoded sequence
 * by sequence and mapped back to single bytes. A character with no Windows-1252 byte becomes '?'
 * and is collected once, and firstInvalidUtf8 lets callers reject bad UTF-8 before converting
 * anything.
 */
#include "TextCodec.h"

#include "dbase/Codepage.h"

#include <array>
#include <cstdint>

namespace exchange::codec {

namespace {

bool isAscii(std::string_view bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The UTF-8 form of every Windows-1252 byte.
const std::array<std::string, 256>& utf8Forms()
{
    // Built on first use by converting each single byte through the codepage, then shared by every
    // later call.
    static const std::array<std::string, 256> forms = [] {
        std::array<std::string, 256> made;
        for (int byte = 0; byte < 256; ++byte)
            made[static_cast<std::size_t>(byte)] =
                dbase::cp1252ToUtf8(std::string(1, static_cast<char>(byte)));
        return made;
    }();
    return forms;
}

// The Windows-1252 byte of a character; -1 when there is none.
int tableByteOf(char32_t character)
{
    // Only 0x80 to 0x9F need a lookup: below 0x80 and from 0xA0 to 0xFF the check below takes the
    // byte to equal the code point.
    static const std::array<char32_t, 32> high = [] {
        std::array<char32_t, 32> made{};
        for (int i = 0; i < 32; ++i)
            made[static_cast<std::size_t>(i)] = dbase::cp1252Character(static_cast<unsigned char>(0x80 + i));
        return made;
    }();
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<int>(character);
    // A linear search of the 32 entries; a character found in none of them gives -1.
    for (int i = 0; i < 32; ++i) {
        if (high[static_cast<std::size_t>(i)] == character)
            return 0x80 + i;
    }
    return -1;
}

// The length of the well-formed UTF-8 sequence at bytes[at], 0 when there is none (overlong forms,
// surrogates and code points past U+10FFFF included).
std::size_t sequenceLength(std::string_view bytes, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t low = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        low = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80, so
    // the length 2 stands.
    char32_t character = lead & (0x7F >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        character = (character << 6) | (next & 0x3F);
    }
    // The lower bound per length rejects overlong forms, such as E0 80 80 for a character that
    // fits in fewer bytes.
    if (character < low || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
}

// Expects a length already checked by sequenceLength, since it reads the continuation bytes
// without checking them.
char32_t decodeAt(std::string_view bytes, std::size_t at, std::size_t length)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (length == 1)
        return lead;
    char32_t character = lead & (0x7F >> (length + 1));
    for (std::size_t k = 1; k < length; ++k)
        character = (character << 6) | (static_cast<unsigned char>(bytes[at + k]) & 0x3F);
    return character;
}

void noteUnstorable(QString& unstorable, char32_t character)
{
    // Each unstorable character is added only once, so a repeated one is named once in a report.
    const QString text = QString::fromUcs4(&character, 1);
    if (!unstorable.contains(text))
        unstorable += text;
}

} // namespace

void appendFromTable(std::string& out, std::string_view tableBytes, TextEncoding encoding)
{
    // ASCII bytes are the same in both encodings, so the byte-by-byte expansion is skipped for
    // them.
    if (encoding == TextEncoding::Windows1252 || isAscii(tableBytes)) {
        out.append(tableBytes);
        return;
    }
    const std::array<std::string, 256>& forms = utf8Forms();
    for (const char c : tableBytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            out += c;
        else
            out += forms[byte];
    }
}

std::string encodeCharacter(QChar character, TextEncoding encoding)
{
    // A lone UTF-16 half has no encoding of its own, so it gives an empty result in either
    // encoding.
    if (character.isSurrogate())
        return {};
    if (encoding == TextEncoding::Utf8)
        return QString(character).toStdString();
    const int byte = tableByteOf(character.unicode());
    return byte < 0 ? std::string() : std::string(1, static_cast<char>(byte));
}

void toTable(std::string_view fileBytes, TextEncoding encoding, std::string& out, QString& unstorable)
{
    if (encoding == TextEncoding::Windows1252 || isAscii(fileBytes)) {
        out.assign(fileBytes);
        return;
    }
    out.clear();
    out.reserve(fileBytes.size());
    for (std::size_t at = 0; at < fileBytes.size();) {
        std::size_t length = sequenceLength(fileBytes, at);
        if (length == 0) {
            // Checked before the run; a stray byte still never becomes a character silently.
            noteUnstorable(unstorable, 0xFFFD);
            // An invalid byte becomes one '?' and scanning resumes at the next byte, so one bad
            // sequence can give several marks.
            out += '?';
            ++at;
            continue;
        }
        const char32_t character = decodeAt(fileBytes, at, length);
        const int byte = tableByteOf(character);
        if (byte < 0) {
            noteUnstorable(unstorable, character);
            out += '?';
        } else {
            out += static_cast<char>(byte);
        }
        at += length;
    }
}

std::size_t firstInvalidUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = sequenceLength(bytes, at);
        if (length == 0)
            return at;
        at += length;
    }
    return std::string_view::npos;
}

} // namespace exchange::codec
