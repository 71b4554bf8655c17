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

} // namespace html
