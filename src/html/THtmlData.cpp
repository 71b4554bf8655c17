/*
 * Reads and writes one HTML project as a fixed sequence of values: two strings, eight single
 * bytes, the fixed-size block C, the three page records, the data fields and three string lists.
 * The template blockC lists each block C field with its byte offset once, so reading and writing
 * share one layout. LoadFromFile and SaveToFile hand ReadData and WriteData to ProjectFile, which
 * works on the named file in the database folder.
 */
#include "THtmlData.h"

#include "ProjectFile.h"
#include "ProjectStream.h"
#include "RawBlock.h"
#include "settings/FileAccess.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace html {

namespace {

// Called with BlockIn on read and BlockOut on write, so an offset changed here changes both
// directions together; the numbers are byte positions inside the BlockCSize block.
template <typename Fields, typename Data>
void blockC(Fields& fields, Data& data)
{
    fields.byte(0, data.BodyFormat);
    fields.part(4, data.DataAttr);
    fields.number(272, data.BorderWidth);
    fields.number(276, data.DataCellColor);
    fields.flag(280, data.ColumnHeaders);
    fields.flag(281, data.TransparentTable);
    fields.flag(282, data.TableCentered);
    fields.byte(283, data.TableWidthMode);
    fields.number(284, data.TableWidthPercent);
    fields.number(288, data.TableWidthPixels);
    fields.part(292, data.LabelAttr);
    fields.number(560, data.LabelCellColor);
    fields.flag(564, data.FieldLabels);
    fields.flag(565, data.SeparateRecords);
    fields.part(568, data.GroupHeaderAttr);
    fields.flag(834, data.IndividualAttrs);
    fields.flag(835, data.DisplayGroupHeader);
    fields.flag(836, data.AlternateRows);
}

} // namespace

void THtmlData::ReadData(settings::ValueReader& reader)
{
    Name = CutToTextField(reader.ReadString());
    ReportDir = CutToTextField(reader.ReadString());
    // The eight bytes are read in the same order WriteData writes them; swapping two entries in
    // only one of the two lists would shift every later value.
    for (quint8* single : {&ImageFormat, &ImageFiles, &ImageLetter, &ReportType, &GroupBy1, &GroupBy2,
                           &Level2Letter, &Level3Letter})
        *single = ReadRawByte(reader);

    // The whole block is read first, then each field is taken out at its offset.
    const RawBlock c = RawBlock::read(reader, BlockCSize);
    BlockIn cFields(c);
    blockC(cFields, *this);

    MainPage.ReadData(reader);
    Level2Page.ReadData(reader);
    Level3Page.ReadData(reader);
    ReadDataFields(reader, Fields);
    ReadStringList(reader, LinkFields);
    ReadStringList(reader, TargetFields);
    ReadStringList(reader, Description);
}

void THtmlData::WriteData(settings::ValueWriter& writer) const
{
    writer.WriteString(CutToTextField(Name));
    writer.WriteString(CutToTextField(ReportDir));
    for (quint8 single :
         {ImageFormat, ImageFiles, ImageLetter, ReportType, GroupBy1, GroupBy2, Level2Letter, Level3Letter})
        WriteRawByte(writer, single);

    // The block is sized to BlockCSize before filling, so bytes no field covers are still written
    // and the block keeps its fixed length.
    RawBlock c(BlockCSize);
    BlockOut cFields(c);
    blockC(cFields, *this);
    c.write(writer);

    MainPage.WriteData(writer);
    Level2Page.WriteData(writer);
    Level3Page.WriteData(writer);
    WriteDataFields(writer, Fields);
    WriteStringList(writer, LinkFields);
    WriteStringList(writer, TargetFields);
    WriteStringList(writer, Description);
}

bool THtmlData::LoadFromFile(const QString& databaseFolder, const QString& fileName)
{
    return ProjectFile::Load(ProjectFile::PathIn(databaseFolder, fileName),
                             [this](settings::ValueReader& reader) { ReadData(reader); });
}

bool THtmlData::SaveToFile(const QString& databaseFolder, const QString& fileName) const
{
    return ProjectFile::Save(ProjectFile::PathIn(databaseFolder, fileName),
                             [this](settings::ValueWriter& writer) { WriteData(writer); });
}

QString LetterText(quint8 letter)
{
    if (letter == 0)
        return {};
    // A nonzero byte is decoded as one Windows-1252 character, so 'a' gives "a".
    const char byte = static_cast<char>(letter);
    return settings::FromCp1252(QByteArrayView(&byte, 1));
}

} // namespace html
