/*
 * Reads and writes one page level's settings in a fixed order: two raw blocks whose fields sit at
 * set byte offsets, then four include bytes, the header, footer and both menus, the two text lists
 * and the template name. One field map per block serves both directions, so reading and writing
 * keep the same offsets.
 */
#include "TPageData.h"

#include "ProjectStream.h"
#include "RawBlock.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace html {

namespace {

// Block A's map, used for both directions: through BlockIn it fills data from the block, through
// BlockOut it stores data into it. Numbers take four bytes each (516, 520, 524, 528), and the gap
// after the flag at 532 puts the next number at 536.
template <typename Fields, typename Data>
void blockA(Fields& fields, Data& data)
{
    fields.flag(0, data.Prolog);
    fields.text(1, data.Title);
    fields.text(257, data.BgPicture);
    fields.number(516, data.BgColor);
    fields.number(520, data.LinkColor);
    fields.number(524, data.VLinkColor);
    fields.number(528, data.ALinkColor);
    fields.flag(532, data.EmbedInTable);
    fields.number(536, data.LeftMargin);
    fields.number(540, data.TopMargin);
    fields.byte(544, data.MenuKind);
    fields.number(548, data.LeftMarginColor);
    fields.number(552, data.TopMarginColor);
    fields.flag(556, data.UseLeftMarginColor);
    fields.flag(557, data.UseTopMarginColor);
}

// Block B's map: the text at 3 runs up to 259, and after the flags at 259 to 262 the colour starts
// at 264, so its four bytes end at 268, BlockBSize.
template <typename Fields, typename Data>
void blockB(Fields& fields, Data& data)
{
    fields.byte(0, data.IndexColumns);
    fields.byte(1, data.IndexStyle);
    fields.byte(2, data.IndexSize);
    fields.text(3, data.IndexFont);
    fields.flag(259, data.IndexBold);
    fields.flag(260, data.IndexItalic);
    fields.flag(261, data.IndexCentered);
    fields.flag(262, data.IndexTransparent);
    fields.number(264, data.IndexTableColor);
}

} // namespace

void TPageData::ReadData(settings::ValueReader& reader)
{
    const RawBlock a = RawBlock::read(reader, BlockASize);
    BlockIn aFields(a);
    blockA(aFields, *this);

    const RawBlock b = RawBlock::read(reader, BlockBSize);
    BlockIn bFields(b);
    blockB(bFields, *this);

    // Any nonzero byte reads as true; WriteData writes 1 or 0.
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

// Must write exactly what ReadData reads, in the same order, or every later field is read from the
// wrong place.
void TPageData::WriteData(settings::ValueWriter& writer) const
{
    RawBlock a(BlockASize);
    BlockOut aFields(a);
    blockA(aFields, *this);
    a.write(writer);

    RawBlock b(BlockBSize);
    BlockOut bFields(b);
    blockB(bFields, *this);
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
