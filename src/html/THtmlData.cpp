#include "THtmlData.h"

#include "ProjectFile.h"
#include "ProjectStream.h"
#include "RawBlock.h"
#include "settings/FileAccess.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace html {

void THtmlData::ReadData(settings::ValueReader& reader)
{
    Name = CutToTextField(reader.ReadString());
    ReportDir = CutToTextField(reader.ReadString());
    for (quint8* single : {&ImageFormat, &ImageFiles, &ImageLetter, &ReportType, &GroupBy1, &GroupBy2,
                           &Level2Letter, &Level3Letter})
        *single = ReadRawByte(reader);

    const RawBlock c = RawBlock::read(reader, BlockCSize);
    BodyFormat = c.byte(0);
    DataAttr = THtmlTextAttr::read(c, 4);
    BorderWidth = static_cast<qint32>(c.number(272));
    DataCellColor = c.number(276);
    ColumnHeaders = c.flag(280);
    TransparentTable = c.flag(281);
    TableCentered = c.flag(282);
    TableWidthMode = c.byte(283);
    TableWidthPercent = static_cast<qint32>(c.number(284));
    TableWidthPixels = static_cast<qint32>(c.number(288));
    LabelAttr = THtmlTextAttr::read(c, 292);
    LabelCellColor = c.number(560);
    FieldLabels = c.flag(564);
    SeparateRecords = c.flag(565);
    GroupHeaderAttr = THtmlTextAttr::read(c, 568);
    IndividualAttrs = c.flag(834);
    DisplayGroupHeader = c.flag(835);
    AlternateRows = c.flag(836);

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

    RawBlock c(BlockCSize);
    c.setByte(0, BodyFormat);
    DataAttr.write(c, 4);
    c.setNumber(272, static_cast<quint32>(BorderWidth));
    c.setNumber(276, DataCellColor);
    c.setFlag(280, ColumnHeaders);
    c.setFlag(281, TransparentTable);
    c.setFlag(282, TableCentered);
    c.setByte(283, TableWidthMode);
    c.setNumber(284, static_cast<quint32>(TableWidthPercent));
    c.setNumber(288, static_cast<quint32>(TableWidthPixels));
    LabelAttr.write(c, 292);
    c.setNumber(560, LabelCellColor);
    c.setFlag(564, FieldLabels);
    c.setFlag(565, SeparateRecords);
    GroupHeaderAttr.write(c, 568);
    c.setFlag(834, IndividualAttrs);
    c.setFlag(835, DisplayGroupHeader);
    c.setFlag(836, AlternateRows);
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
    const char byte = static_cast<char>(letter);
    return settings::FromCp1252(QByteArrayView(&byte, 1));
}

} // namespace html
