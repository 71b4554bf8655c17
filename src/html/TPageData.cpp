#include "TPageData.h"

#include "ProjectStream.h"
#include "RawBlock.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace html {

void TPageData::ReadData(settings::ValueReader& reader)
{
    const RawBlock a = RawBlock::read(reader, BlockASize);
    Prolog = a.flag(0);
    Title = a.text(1);
    BgPicture = a.text(257);
    BgColor = a.number(516);
    LinkColor = a.number(520);
    VLinkColor = a.number(524);
    ALinkColor = a.number(528);
    EmbedInTable = a.flag(532);
    LeftMargin = static_cast<qint32>(a.number(536));
    TopMargin = static_cast<qint32>(a.number(540));
    MenuKind = a.byte(544);
    LeftMarginColor = a.number(548);
    TopMarginColor = a.number(552);
    UseLeftMarginColor = a.flag(556);
    UseTopMarginColor = a.flag(557);

    const RawBlock b = RawBlock::read(reader, BlockBSize);
    IndexColumns = b.byte(0);
    IndexStyle = b.byte(1);
    IndexSize = b.byte(2);
    IndexFont = b.text(3);
    IndexBold = b.flag(259);
    IndexItalic = b.flag(260);
    IndexCentered = b.flag(261);
    IndexTransparent = b.flag(262);
    IndexTableColor = b.number(264);

    IncludeAttributes = ReadRawByte(reader) != 0;
    IncludeHeader = ReadRawByte(reader) != 0;
    IncludeBody = ReadRawByte(reader) != 0;
    IncludeFooter = ReadRawByte(reader) != 0;
    Header.ReadData(reader);
    Footer.ReadData(reader);
    VerticalMenu.ReadData(reader);
    HorizontalMenu.ReadData(reader);
    ReadStringList(reader, Keywords);
    ReadStringList(reader, Description);
    TemplateFile = reader.ReadString();
}

void TPageData::WriteData(settings::ValueWriter& writer) const
{
    RawBlock a(BlockASize);
    a.setFlag(0, Prolog);
    a.setText(1, Title);
    a.setText(257, BgPicture);
    a.setNumber(516, BgColor);
    a.setNumber(520, LinkColor);
    a.setNumber(524, VLinkColor);
    a.setNumber(528, ALinkColor);
    a.setFlag(532, EmbedInTable);
    a.setNumber(536, static_cast<quint32>(LeftMargin));
    a.setNumber(540, static_cast<quint32>(TopMargin));
    a.setByte(544, MenuKind);
    a.setNumber(548, LeftMarginColor);
    a.setNumber(552, TopMarginColor);
    a.setFlag(556, UseLeftMarginColor);
    a.setFlag(557, UseTopMarginColor);
    a.write(writer);

    RawBlock b(BlockBSize);
    b.setByte(0, IndexColumns);
    b.setByte(1, IndexStyle);
    b.setByte(2, IndexSize);
    b.setText(3, IndexFont);
    b.setFlag(259, IndexBold);
    b.setFlag(260, IndexItalic);
    b.setFlag(261, IndexCentered);
    b.setFlag(262, IndexTransparent);
    b.setNumber(264, IndexTableColor);
    b.write(writer);

    for (bool include : {IncludeAttributes, IncludeHeader, IncludeBody, IncludeFooter})
        WriteRawByte(writer, include ? 1 : 0);
    Header.WriteData(writer);
    Footer.WriteData(writer);
    VerticalMenu.WriteData(writer);
    HorizontalMenu.WriteData(writer);
    WriteStringList(writer, Keywords);
    WriteStringList(writer, Description);
    writer.WriteString(TemplateFile);
}

} // namespace html
