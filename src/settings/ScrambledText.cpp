/*
 * Turns settings texts into and out of their stored form: text becomes Windows-1252 bytes, each
 * byte is combined with the fixed key, and the result is written after a one-byte length.
 */
#include "ScrambledText.h"

#include "FileAccess.h"
#include "FixedLayout.h"
#include "ScrambleKey.h"
#include "ValueReader.h"
#include "ValueWriter.h"

namespace settings {

namespace {

QByteArray scrambleBytes(QByteArray bytes)
{
    ScrambleBytes(bytes.data(), static_cast<std::size_t>(bytes.size()));
    return bytes;
}

} // namespace

QString ScrambleText(const QString& text)
{
    return FromCp1252(scrambleBytes(ToCp1252(text)));
}

QString ReadScrambledText(ValueReader& reader)
{
    // The length byte comes first, so at most 255 bytes are read; bytes from the first zero byte
    // on are dropped before unscrambling.
    QByteArray stored = reader.ReadRaw(ReadByte(reader));
    const qsizetype zero = stored.indexOf('\0');
    if (zero >= 0)
        stored.truncate(zero);
    return FromCp1252(scrambleBytes(stored));
}

void WriteScrambledText(ValueWriter& writer, const QString& text)
{
    // The Windows-1252 bytes are cut to 255 so their length fits the single length byte; a
    // 300-character text stores its first 255.
    const QByteArray bytes = ToCp1252(text).left(255);
    WriteByte(writer, static_cast<quint8>(bytes.size()));
    writer.WriteRaw(scrambleBytes(bytes));
}

} // namespace settings
