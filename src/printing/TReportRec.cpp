/*
 * Holds one report definition and reads or writes it as a fixed sequence of values. Read and Write
 * must keep the same field order, ending in a list of entries. LoadCurrent and SaveCurrent use
 * this format for the single current definition in its own file. The entry accessors return 0 or
 * false for any index out of range.
 */
#include "TReportRec.h"

#include "settings/FixedLayout.h"
#include "settings/StreamError.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

#include <algorithm>
#include <QLocale>

namespace printing {

namespace {

// Both entry values are stored 20 higher than they are; an in-line entry's field code 100 higher still.
constexpr int storedOffset = 20;
constexpr int inLineMark = 100;

// The defaults are numbers written the way the program writes every measurement: general format, three
// significant digits, the locale's decimal separator.
QString defaultNumberText(double value)
{
    // For example, 8.5 gives "8.5" where the separator is a point and "8,5" where it is a comma.
    return QLocale().toString(value, 'g', 3);
}

} // namespace

// All margins start at 1, and the page starts 11 wide by 8.5 high, all held as text.
TReportRec::TReportRec(const QString& name)
    : Name(name), MarginLeft(defaultNumberText(1)), MarginRight(MarginLeft), MarginTop(MarginLeft),
      MarginBottom(MarginLeft), PageHeight(defaultNumberText(8.5)), PageWidth(defaultNumberText(11))
{}

void TReportRec::Read(settings::ValueReader& reader)
{
    Name = reader.ReadShortString();
    FieldNamesOption = settings::ReadInt32(reader);
    LayoutOption = settings::ReadInt32(reader);
    GridOption = settings::ReadInt32(reader);
    TotalsOption = settings::ReadInt32(reader);
    Reserved = reader.ReadShortString();
    FontName = reader.ReadShortString();
    FontStyle = settings::ReadByte(reader);
    FontSize = settings::ReadInt32(reader);
    // The margins come before the page height and width, with height first; Write keeps the same
    // order.
    for (QString* text : {&MarginLeft, &MarginRight, &MarginTop, &MarginBottom, &PageHeight, &PageWidth})
        *text = reader.ReadShortString();
    PageSizeOption = settings::ReadInt32(reader);
    OrientationOption = settings::ReadInt32(reader);
    Title = reader.ReadShortString();
    TitleOption = settings::ReadInt32(reader);
    PageNumberOption = settings::ReadInt32(reader);
    UnitsOption = settings::ReadByte(reader);
    FontColor = settings::ReadInt32(reader);
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        // For example, a stored code 125 gives 105, which is at least 100, so the entry is in-line
        // field 5. A stored width of 170 gives 150.
        const int code = settings::ReadWord(reader) - storedOffset;
        const int width = settings::ReadWord(reader) - storedOffset;
        ReportEntry entry;
        entry.InLine = code >= inLineMark;
        entry.FieldIndex = entry.InLine ? code - inLineMark : code;
        // A stored width below 20 becomes 0 instead of wrapping round in the 16-bit field.
        entry.Width = static_cast<quint16>(std::max(0, width));
        Entries.append(entry);
    }
    reader.ReadListEnd();
}

void TReportRec::Write(settings::ValueWriter& writer) const
{
    writer.WriteShortString(Name);
    for (qint32 option : {FieldNamesOption, LayoutOption, GridOption, TotalsOption})
        settings::WriteInt32(writer, option);
    writer.WriteShortString(Reserved);
    writer.WriteShortString(FontName);
    settings::WriteByte(writer, FontStyle);
    settings::WriteInt32(writer, FontSize);
    for (const QString& text : {MarginLeft, MarginRight, MarginTop, MarginBottom, PageHeight, PageWidth})
        writer.WriteShortString(text);
    settings::WriteInt32(writer, PageSizeOption);
    settings::WriteInt32(writer, OrientationOption);
    writer.WriteShortString(Title);
    settings::WriteInt32(writer, TitleOption);
    settings::WriteInt32(writer, PageNumberOption);
    settings::WriteByte(writer, UnitsOption);
    settings::WriteInt32(writer, FontColor);
    writer.WriteListBegin();
    for (const ReportEntry& entry : Entries) {
        // For example, in-line field 5 is written as 125, and its width of 150 as 170.
        const int code = entry.FieldIndex + (entry.InLine ? inLineMark : 0) + storedOffset;
        settings::WriteWord(writer, static_cast<quint16>(code));
        settings::WriteWord(writer, static_cast<quint16>(entry.Width + storedOffset));
    }
    writer.WriteListEnd();
}

void TReportRec::LoadCurrent(const QString& settingsFolder)
{
    // Entries are cleared first so a read cannot append to old entries; the other fields are
    // simply overwritten as they are read.
    ClearEntries();
    try {
        settings::ValueReader reader(settingsFolder + QLatin1Char('/') + FileName);
        Read(reader);
    } catch (const settings::StreamError&) {
        // What was read stays; the rest keeps its previous value.
    }
}

void TReportRec::SaveCurrent(const QString& settingsFolder) const
{
    settings::ValueWriter writer(settingsFolder + QLatin1Char('/') + FileName);
    Write(writer);
    writer.Commit();
}

void TReportRec::AddEntry(int fieldIndex, int width)
{
    // New entries always start out not in-line.
    Entries.append({fieldIndex, false, static_cast<quint16>(width)});
}

int TReportRec::FieldIndex(int i) const
{
    // An index out of range gives 0.
    return i >= 0 && i < EntryCount() ? Entries.at(i).FieldIndex : 0;
}

int TReportRec::Width(int i) const
{
    return i >= 0 && i < EntryCount() ? Entries.at(i).Width : 0;
}

bool TReportRec::IsInLine(int i) const
{
    return i >= 0 && i < EntryCount() && Entries.at(i).InLine;
}

void TReportRec::SetInLine(int i, bool inLine)
{
    if (i >= 0 && i < EntryCount())
        Entries[i].InLine = inLine;
}

} // namespace printing
