#include "TLabelRec.h"

#include "ReportUnits.h"
#include "settings/FixedLayout.h"
#include "settings/StreamError.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace printing {

namespace {

// Entry values are stored 20 higher than they are.
constexpr qint32 storedOffset = 20;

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
        Entries.append(LabelEntry::fromValue(settings::ReadInt32(reader) - storedOffset));
    reader.ReadListEnd();
    LabelTypeOption = settings::ReadInt32(reader);
    ShapeOption = settings::ReadInt32(reader);
    for (QString* text : {&StockName, &LabelWidth, &LabelHeight, &SpacingWidth, &SpacingHeight, &SpacingLeft,
                          &SpacingTop, &Across, &Down, &StartLabel, &BodyLeft, &BodyTop, &BodyFontName})
        *text = reader.ReadShortString();
    BodyFontStyle = settings::ReadByte(reader);
    BodyFontSize = settings::ReadInt32(reader);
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
    HeaderFooterFontStyle = settings::ReadByte(reader);
    HeaderFooterFontSize = settings::ReadInt32(reader);
    LogoFile = reader.ReadShortString();
    LogoLeft = reader.ReadShortString();
    LogoTop = reader.ReadShortString();
    if (!tailFollows(reader))
        return;
    try {
        OrientationOption = settings::ReadInt32(reader);
        UnitsOption = settings::ReadByte(reader);
        HeaderFooterFontColor = settings::ReadInt32(reader);
        BodyFontColor = settings::ReadInt32(reader);
        PageWidth = reader.ReadShortString();
        PageHeight = reader.ReadShortString();
        PageSizeOption = settings::ReadInt32(reader);
        RecordsPerLabel = settings::ReadInt32(reader);
    } catch (const settings::StreamError&) {
        // The data end inside the tail: what was not read keeps its value, and the record counts.
    }
}

void TLabelRec::Write(settings::ValueWriter& writer) const
{
    writer.WriteShortString(Name);
    writer.WriteListBegin();
    for (const LabelEntry& entry : Entries)
        settings::WriteInt32(writer, entry.value() + storedOffset);
    writer.WriteListEnd();
    settings::WriteInt32(writer, LabelTypeOption);
    settings::WriteInt32(writer, ShapeOption);
    for (const QString& text : {StockName, LabelWidth, LabelHeight, SpacingWidth, SpacingHeight, SpacingLeft,
                                SpacingTop, Across, Down, StartLabel, BodyLeft, BodyTop, BodyFontName})
        writer.WriteShortString(text);
    settings::WriteByte(writer, BodyFontStyle);
    settings::WriteInt32(writer, BodyFontSize);
    writer.WriteListBegin();
    for (const QString& line : HeaderFooterLines)
        writer.WriteShortString(line.isEmpty() ? emptyLine : line);
    writer.WriteListEnd();
    writer.WriteShortString(HeaderFooterLeft);
    writer.WriteShortString(HeaderFooterTop);
    writer.WriteShortString(HeaderFooterFontName);
    settings::WriteByte(writer, HeaderFooterFontStyle);
    settings::WriteInt32(writer, HeaderFooterFontSize);
    writer.WriteShortString(LogoFile);
    writer.WriteShortString(LogoLeft);
    writer.WriteShortString(LogoTop);
    settings::WriteInt32(writer, OrientationOption);
    settings::WriteByte(writer, UnitsOption);
    settings::WriteInt32(writer, HeaderFooterFontColor);
    settings::WriteInt32(writer, BodyFontColor);
    writer.WriteShortString(PageWidth);
    writer.WriteShortString(PageHeight);
    settings::WriteInt32(writer, PageSizeOption);
    settings::WriteInt32(writer, RecordsPerLabel);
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
