#pragma once

#include <QStringList>

namespace settings {
class ValueReader;
class ValueWriter;
} // namespace settings

namespace html {

// String lists of the project files: a list-begin marker, one string per line, a list-end marker. The
// list is emptied first and keeps the lines read whole when the stream fails part-way.
void ReadStringList(settings::ValueReader& reader, QStringList& lines);
void WriteStringList(settings::ValueWriter& writer, const QStringList& lines);

// One raw byte.
quint8 ReadRawByte(settings::ValueReader& reader);
void WriteRawByte(settings::ValueWriter& writer, quint8 value);

} // namespace html
