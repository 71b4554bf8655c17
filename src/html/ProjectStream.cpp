/*
 * Reads and writes the string lists and single raw bytes that the project file layouts share, on
 * top of ValueReader and ValueWriter.
 */
#include "ProjectStream.h"

#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace html {

void ReadStringList(settings::ValueReader& reader, QStringList& lines)
{
    // Emptied first, so the result never mixes in earlier lines.
    lines.clear();
    reader.ReadListBegin();
    // The loop stops at the end marker, which ReadListEnd then consumes.
    while (!reader.EndOfList())
        lines.append(reader.ReadString());
    reader.ReadListEnd();
}

void WriteStringList(settings::ValueWriter& writer, const QStringList& lines)
{
    writer.WriteListBegin();
    for (const QString& line : lines)
        writer.WriteString(line);
    writer.WriteListEnd();
}

quint8 ReadRawByte(settings::ValueReader& reader)
{
    return static_cast<quint8>(reader.ReadRaw(1).at(0));
}

void WriteRawByte(settings::ValueWriter& writer, quint8 value)
{
    // The value goes out as the same bit pattern: 200 is stored as one byte 0xC8 even though char
    // may be signed.
    const char byte = static_cast<char>(value);
    writer.WriteRaw(QByteArrayView(&byte, 1));
}

} // namespace html
