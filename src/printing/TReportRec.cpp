#include "TReportRec.h"

#include "settings/LittleEndian.h"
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

qint32 readRaw32(settings::ValueReader& reader)
{
    return static_cast<qint32>(settings::FromLittleEndian(reader.ReadRaw(4)));
}

int readRaw16(settings::ValueReader& reader)
{
    return static_cast<int>(settings::FromLittleEndian(reader.ReadRaw(2)));
}

quint8 readRaw8(settings::ValueReader& reader)
{
    return static_cast<quint8>(settings::FromLittleEndian(reader.ReadRaw(1)));
}

void writeRaw(settings::ValueWriter& writer, quint32 value, int bytes)
{
    writer.WriteRaw(settings::ToLittleEndian(value, bytes));
}

// The defaults are numbers written the way the program writes every measurement: general format, three
// significant digits, the locale's decimal separator.
QString defaultNumberText(double value)
{
    return QLocale().toString(value, 'g', 3);
}

} // namespace

TReportRec::TReportRec(const QString& name)
    : Name(name), MarginLeft(defaultNumberText(1)), MarginRight(MarginLeft), MarginTop(MarginLeft),
      MarginBottom(MarginLeft), PageHeight(defaultNumberText(8.5)), PageWidth(defaultNumberText(11))
{}

void TReportRec::Read(settings::ValueReader& reader)
{
    Name = reader.ReadShortString();
    FieldNamesOption = readRaw32(reader);
    LayoutOption = readRaw32(reader);
    GridOption = readRaw32(reader);
    TotalsOption = readRaw32(reader);
    Reserved = reader.ReadShortString();
    FontName = reader.ReadShortString();
    FontStyle = readRaw8(reader);
    FontSize = readRaw32(reader);
    for (QString* text : {&MarginLeft, &MarginRight, &MarginTop, &MarginBottom, &PageHeight, &PageWidth})
        *text = reader.ReadShortString();
    PageSizeOption = readRaw32(reader);
    OrientationOption = readRaw32(reader);
    Title = reader.ReadShortString();
    TitleOption = readRaw32(reader);
    PageNumberOption = readRaw32(reader);
    UnitsOption = readRaw8(reader);
    FontColor = readRaw32(reader);
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        const int code = readRaw16(reader) - storedOffset;
        const int width = readRaw16(reader) - storedOffset;
        ReportEntry entry;
        entry.InLine = code >= inLineMark;
        entry.FieldIndex = entry.InLine ? code - inLineMark : code;
        entry.Width = static_cast<quint16>(std::max(0, width));
        Entries.append(entry);
    }
    reader.ReadListEnd();
}

void TReportRec::Write(settings::ValueWriter& writer) const
{
    writer.WriteShortString(Name);
    for (qint32 option : {FieldNamesOption, LayoutOption, GridOption, TotalsOption})
        writeRaw(writer, static_cast<quint32>(option), 4);
    writer.WriteShortString(Reserved);
    writer.WriteShortString(FontName);
    writeRaw(writer, FontStyle, 1);
    writeRaw(writer, static_cast<quint32>(FontSize), 4);
    for (const QString& text : {MarginLeft, MarginRight, MarginTop, MarginBottom, PageHeight, PageWidth})
        writer.WriteShortString(text);
    writeRaw(writer, static_cast<quint32>(PageSizeOption), 4);
    writeRaw(writer, static_cast<quint32>(OrientationOption), 4);
    writer.WriteShortString(Title);
    writeRaw(writer, static_cast<quint32>(TitleOption), 4);
    writeRaw(writer, static_cast<quint32>(PageNumberOption), 4);
    writeRaw(writer, UnitsOption, 1);
    writeRaw(writer, static_cast<quint32>(FontColor), 4);
    writer.WriteListBegin();
    for (const ReportEntry& entry : Entries) {
        const int code = entry.FieldIndex + (entry.InLine ? inLineMark : 0) + storedOffset;
        writeRaw(writer, static_cast<quint32>(code), 2);
        writeRaw(writer, static_cast<quint32>(entry.Width + storedOffset), 2);
    }
    writer.WriteListEnd();
}

void TReportRec::LoadCurrent(const QString& settingsFolder)
{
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
    Entries.append({fieldIndex, false, static_cast<quint16>(width)});
}

int TReportRec::FieldIndex(int i) const
{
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
