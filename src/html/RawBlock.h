#pragma once

#include <QByteArray>
#include <QString>

namespace settings {
class ValueReader;
class ValueWriter;
} // namespace settings

namespace html {

// A fixed-size block of bytes of the project files, read and written at offsets: 256-byte text fields
// (a length byte, then Windows-1252 characters), one-byte flags and choices, 32-bit little-endian
// numbers. Reads outside the block give zero and writes outside it are dropped, so a caller's wrong offset
// can never reach past the block.
class RawBlock
{
public:
    static constexpr int TextFieldSize = 256;
    static constexpr int TextFieldLimit = 255;

    // A fresh block, all zero.
    explicit RawBlock(int size) : m_bytes(size, '\0') {}
    // Exactly size bytes from the stream; StreamError when the stream holds fewer.
    static RawBlock read(settings::ValueReader& reader, int size);
    void write(settings::ValueWriter& writer) const;

    QString text(int offset) const;
    // Cut to 255 characters; the bytes after the text are zero.
    void setText(int offset, const QString& text);
    quint8 byte(int offset) const;
    void setByte(int offset, quint8 value);
    bool flag(int offset) const { return byte(offset) != 0; }
    void setFlag(int offset, bool value) { setByte(offset, value ? 1 : 0); }
    quint32 number(int offset) const;
    void setNumber(int offset, quint32 value);

    const QByteArray& bytes() const { return m_bytes; }

private:
    explicit RawBlock(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    bool holds(int offset, int size) const
    {
        return offset >= 0 && size >= 0 && offset + size <= m_bytes.size();
    }

    QByteArray m_bytes;
};

// A text as the 255-character fields hold it.
QString CutToTextField(const QString& text);

// A block's layout is written once, as a function template that names each field with its offset,
// fields.flag(0, data.Prolog) and so on; run with BlockIn it reads the members from a block, with
// BlockOut (and the data const) it writes them into one. Offsets count from base. A part of its own
// (a text attribute) is read with Part::read(block, offset) and written with part.write(block, offset).
class BlockIn
{
public:
    explicit BlockIn(const RawBlock& block, int base = 0) : m_block(block), m_base(base) {}
    void text(int offset, QString& value) const { value = m_block.text(m_base + offset); }
    void byte(int offset, quint8& value) const { value = m_block.byte(m_base + offset); }
    void flag(int offset, bool& value) const { value = m_block.flag(m_base + offset); }
    void number(int offset, quint32& value) const { value = m_block.number(m_base + offset); }
    void number(int offset, qint32& value) const
    {
        value = static_cast<qint32>(m_block.number(m_base + offset));
    }
    template <typename Part>
    void part(int offset, Part& value) const
    {
        value = Part::read(m_block, m_base + offset);
    }

private:
    const RawBlock& m_block;
    int m_base;
};

class BlockOut
{
public:
    explicit BlockOut(RawBlock& block, int base = 0) : m_block(block), m_base(base) {}
    void text(int offset, const QString& value) { m_block.setText(m_base + offset, value); }
    void byte(int offset, quint8 value) { m_block.setByte(m_base + offset, value); }
    void flag(int offset, bool value) { m_block.setFlag(m_base + offset, value); }
    void number(int offset, quint32 value) { m_block.setNumber(m_base + offset, value); }
    void number(int offset, qint32 value) { m_block.setNumber(m_base + offset, static_cast<quint32>(value)); }
    template <typename Part>
    void part(int offset, const Part& value)
    {
        value.write(m_block, m_base + offset);
    }

private:
    RawBlock& m_block;
    int m_base;
};

} // namespace html
