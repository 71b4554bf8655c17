#include "TLabelRec.h"

#include "ReportUnits.h"
#include "settings/LittleEndian.h"
#include "settings/StreamError.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace printing {

namespace {

// Entry values are stored 20 higher than they are.
constexpr qint32 storedOffset = 20;

qint32 readRaw32(settings::ValueReader& reader)
{
    return static_cast<qint32>(settings::FromLittleEndian(reader.ReadRaw(4)));
}

quint8 readRaw8(settings::ValueReader& reader)
{
    return static_cast<quint8>(settings::FromLittleEndian(reader.ReadRaw(1)));
}

void writeRaw(settings::ValueWriter& writer, quint32 value, int bytes)
{
    writer.WriteRaw(settings::ToLittleEndian(value, bytes));
}

// A default measurement, written with the locale's decimal separator as every measurement is.
QString defaultText(const char* text)
{
    return QString::fromLatin1(text).replace(QLatin1Char('.'), DecimalSeparator());
}

// Whether the tail group follows. A record of an earlier version ends before it, so what follows is the
// list's end marker or the next record's name: a length byte and a letter, or, for an empty name, the
// marker that begins its entries. The tail starts with the orientation, 0 or 1 in four bytes, whose
// upper three bytes are zero; a name's first letter or that marker never is.
bool tailFollows(const settings::ValueReader& reader)
{
    settings::ValueReader look = reader; // shares the bytes; moves on its own
    try {
        const QByteArray next = look.ReadRaw(4);
        return next.at(1) == 0 && next.at(2) == 0 && next.at(3) == 0;
    } catch (const settings::StreamError&) {
        return false; // less than an orientation is left: the list's end marker
    }
}

// Whether the entries' list ends here. Its end marker is a zero byte, and so is the low byte of an entry
// stored as a multiple of 256 (field 4 on line 10, say); the marker is followed by the label type, 0 to
// 2, such an entry by its second byte, 4 or more.
bool entriesEnd(const settings::ValueReader& reader)
{
    settings::ValueReader look = reader;
    const quint8 first = static_cast<quint8>(look.ReadRaw(1).at(0));
    if (first != 0)
        return false;
    try {
        return static_cast<quint8>(look.ReadRaw(1).at(0)) <= TLabelRec::CustomLabels;
    } catch (const settings::StreamError&) {
        return true;
    }
}

// A header/footer line is a short text in a list whose end marker is a zero byte, as the length of an
// empty text would be: an empty line is kept as a single blank.
const QString emptyLine = QStringLiteral(" ");

} // namespace

LabelEntry LabelEntry::fromValue(qint32 value)
{
    LabelEntry entry;
    entry.FieldIndex = value >= 0 ? value % LineFactor : 0;
    entry.LineNumber = value >= 0 ? value / LineFactor : 0;
    return entry;
}

TLabelRec::TLabelRec(const QString& name)
    : Name(name), BodyLeft(defaultText("0.5")), BodyTop(BodyLeft), HeaderFooterLeft(defaultText("0.2")),
      HeaderFooterTop(HeaderFooterLeft), LogoLeft(defaultText("2.0")), LogoTop(defaultText("0.2"))
{}

void TLabelRec::Read(settings::ValueReader& reader)
{
    Name = reader.ReadShortString();
    Entries.clear();
    reader.ReadListBegin();
    while (!entriesEnd(reader))
        Entries.append(LabelEntry::fromValue(readRaw32(reader) - storedOffset));
    reader.ReadListEnd();
    LabelTypeOption = readRaw32(reader);
    ShapeOption = readRaw32(reader);
    for (QString* text : {&StockName, &LabelWidth, &LabelHeight, &SpacingWidth, &SpacingHeight, &SpacingLeft,
                          &SpacingTop, &Across, &Down, &StartLabel, &BodyLeft, &BodyTop, &BodyFontName})
        *text = reader.ReadShortString();
    BodyFontStyle = readRaw8(reader);
    BodyFontSize = readRaw32(reader);
    HeaderFooterLines.clear();
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        const QString line = reader.ReadShortString();
        HeaderFooterLines.append(line == emptyLine ? QString() : line);
    }
    reader.ReadListEnd();
    HeaderFooterLeft = reader.ReadShortString();
    HeaderFooterTop = reader.ReadShortString();
    HeaderFooterFontName = reader.ReadShortString();
    HeaderFooterFontStyle = readRaw8(reader);
    HeaderFooterFontSize = readRaw32(reader);
    LogoFile = reader.ReadShortString();
    LogoLeft = reader.ReadShortString();
    LogoTop = reader.ReadShortString();
    if (!tailFollows(reader))
        return;
    try {
        OrientationOption = readRaw32(reader);
        UnitsOption = readRaw8(reader);
        HeaderFooterFontColor = readRaw32(reader);
        BodyFontColor = readRaw32(reader);
        PageWidth = reader.ReadShortString();
        PageHeight = reader.ReadShortString();
        PageSizeOption = readRaw32(reader);
        RecordsPerLabel = readRaw32(reader);
    } catch (const settings::StreamError&) {
        // The data end inside the tail: what was not read keeps its value, and the record counts.
    }
}

void TLabelRec::Write(settings::ValueWriter& writer) const
{
    writer.WriteShortString(Name);
    writer.WriteListBegin();
    for (const LabelEntry& entry : Entries)
        writeRaw(writer, static_cast<quint32>(entry.value() + storedOffset), 4);
    writer.WriteListEnd();
    writeRaw(writer, static_cast<quint32>(LabelTypeOption), 4);
    writeRaw(writer, static_cast<quint32>(ShapeOption), 4);
    for (const QString& text : {StockName, LabelWidth, LabelHeight, SpacingWidth, SpacingHeight, SpacingLeft,
                                SpacingTop, Across, Down, StartLabel, BodyLeft, BodyTop, BodyFontName})
        writer.WriteShortString(text);
    writeRaw(writer, BodyFontStyle, 1);
    writeRaw(writer, static_cast<quint32>(BodyFontSize), 4);
    writer.WriteListBegin();
    for (const QString& line : HeaderFooterLines)
        writer.WriteShortString(line.isEmpty() ? emptyLine : line);
    writer.WriteListEnd();
    writer.WriteShortString(HeaderFooterLeft);
    writer.WriteShortString(HeaderFooterTop);
    writer.WriteShortString(HeaderFooterFontName);
    writeRaw(writer, HeaderFooterFontStyle, 1);
    writeRaw(writer, static_cast<quint32>(HeaderFooterFontSize), 4);
    writer.WriteShortString(LogoFile);
    writer.WriteShortString(LogoLeft);
    writer.WriteShortString(LogoTop);
    writeRaw(writer, static_cast<quint32>(OrientationOption), 4);
    writeRaw(writer, UnitsOption, 1);
    writeRaw(writer, static_cast<quint32>(HeaderFooterFontColor), 4);
    writeRaw(writer, static_cast<quint32>(BodyFontColor), 4);
    writer.WriteShortString(PageWidth);
    writer.WriteShortString(PageHeight);
    writeRaw(writer, static_cast<quint32>(PageSizeOption), 4);
    writeRaw(writer, static_cast<quint32>(RecordsPerLabel), 4);
}

QList<TLabelRec::Line> TLabelRec::Lines() const
{
    QList<Line> lines;
    int previous = 0;
    for (const LabelEntry& entry : Entries) {
        lines.append({entry.FieldIndex, entry.LineNumber == previous});
        previous = entry.LineNumber;
    }
    return lines;
}

void TLabelRec::SetLines(const QList<Line>& lines)
{
    Entries.clear();
    int number = 0;
    for (const Line& line : lines) {
        if (!line.InLine || number == 0)
            ++number;
        Entries.append({line.FieldIndex, number});
    }
}

} // namespace printing
