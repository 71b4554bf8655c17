/*
 * Reads and writes fields at fixed offsets of a byte block. Every access goes through holds, so an
 * offset out of range yields zero or an empty text, and a write there is dropped.
 */
#include "RawBlock.h"

#include "settings/FileAccess.h"
#include "settings/LittleEndian.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace html {

RawBlock RawBlock::read(settings::ValueReader& reader, int size)
{
    return RawBlock(reader.ReadRaw(size));
}

void RawBlock::write(settings::ValueWriter& writer) const
{
    writer.WriteRaw(m_bytes);
}

QString RawBlock::text(int offset) const
{
    // A text needs its full 256 bytes inside the block, whatever its length byte says. In a
    // 300-byte block, a text at offset 50 is refused because 50 + 256 > 300.
    if (!holds(offset, TextFieldSize))
        return {};
    // A length of at most 255 fits in the 255 bytes after the length byte, so the slice stays
    // within the checked field.
    const int length = static_cast<quint8>(m_bytes[offset]);
    return settings::FromCp1252(QByteArrayView(m_bytes).sliced(offset + 1, length));
}

void RawBlock::setText(int offset, const QString& text)
{
    if (!holds(offset, TextFieldSize))
        return;
    // Windows-1252 uses one byte per character, so cutting at 255 bytes keeps 255 characters.
    const QByteArray bytes = settings::ToCp1252(text).left(TextFieldLimit);
    m_bytes[offset] = static_cast<char>(bytes.size());
    m_bytes.replace(offset + 1, bytes.size(), bytes);
    // The rest is zeroed so that a shorter text leaves no bytes of an earlier, longer one.
    for (qsizetype i = offset + 1 + bytes.size(); i < offset + TextFieldSize; ++i)
        m_bytes[i] = '\0';
}

quint8 RawBlock::byte(int offset) const
{
    return holds(offset, 1) ? static_cast<quint8>(m_bytes[offset]) : 0;
}

void RawBlock::setByte(int offset, quint8 value)
{
    if (holds(offset, 1))
        m_bytes[offset] = static_cast<char>(value);
}

quint32 RawBlock::number(int offset) const
{
    return holds(offset, 4) ? settings::FromLittleEndian(QByteArrayView(m_bytes).sliced(offset, 4)) : 0;
}

void RawBlock::setNumber(int offset, quint32 value)
{
    if (holds(offset, 4))
        m_bytes.replace(offset, 4, settings::ToLittleEndian(value, 4));
}

QString CutToTextField(const QString& text)
{
    // This cuts by QString characters, the same count setText keeps.
    return text.left(RawBlock::TextFieldLimit);
}

} // namespace html
