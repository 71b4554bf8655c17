/*
 * Reads and writes a header or footer as a 1308-byte block followed by its free-text lines, with
 * one layout template giving the offsets in both directions.
 */
#include "THFData.h"

#include "ProjectStream.h"
#include "RawBlock.h"
#include "settings/ValueReader.h"

namespace html {

namespace {

template <typename Fields, typename Part>
void layout(Fields& fields, Part& part)
{
    fields.byte(0, part.Source);
    fields.text(1, part.HtmlFile);
    fields.text(257, part.Title);
    fields.part(516, part.TitleAttr);
    fields.text(782, part.Picture);
    fields.byte(1038, part.PictureAlign);
    fields.part(1040, part.TextAttr);
}

} // namespace

void THFData::ReadData(settings::ValueReader& reader)
{
    const RawBlock block = RawBlock::read(reader, BlockSize);
    BlockIn fields(block);
    layout(fields, *this);
    // The lines sit outside the block and are read straight after it, in the order WriteData
    // writes them.
    ReadStringList(reader, Lines);
}

void THFData::WriteData(settings::ValueWriter& writer) const
{
    RawBlock block(BlockSize);
    BlockOut fields(block);
    layout(fields, *this);
    block.write(writer);
    WriteStringList(writer, Lines);
}

} // namespace html
