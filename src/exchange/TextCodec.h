#pragma once

#include <cstddef>
#include <QString>
#include <string>
#include <string_view>

namespace exchange {

// The encodings of text files. Tables hold Windows-1252; a file in Windows-1252 carries their bytes as
// they are.
enum class TextEncoding
{
    Windows1252 = 0,
    Utf8 = 1
};

// Conversions between the table's Windows-1252 bytes and a file's bytes, made for long runs: ASCII
// passes through untouched.
namespace codec {

inline constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// Appends the table bytes to out in the file's encoding.
void appendFromTable(std::string& out, std::string_view tableBytes, TextEncoding encoding);
// One character in the file's encoding; empty when the encoding cannot hold it.
std::string encodeCharacter(QChar character, TextEncoding encoding);

// Converts a file's bytes to table bytes. A character Windows-1252 cannot hold becomes '?' in out and is
// added to unstorable (each once). The bytes must be valid in the encoding (see firstInvalidUtf8).
void toTable(std::string_view fileBytes, TextEncoding encoding, std::string& out, QString& unstorable);

// The offset of the first byte that does not belong to well-formed UTF-8; npos when there is none.
std::size_t firstInvalidUtf8(std::string_view bytes);

} // namespace codec

} // namespace exchange
