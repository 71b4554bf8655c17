#include "THFData.h"

#include "ProjectStream.h"
#include "RawBlock.h"
#include "settings/ValueReader.h"

namespace html {

void THFData::ReadData(settings::ValueReader& reader)
{
    const RawBlock block = RawBlock::read(reader, BlockSize);
    Source = block.byte(0);
    HtmlFile = block.text(1);
    Title = block.text(257);
    TitleAttr = THtmlTextAttr::read(block, 516);
    Picture = block.text(782);
    PictureAlign = block.byte(1038);
    TextAttr = THtmlTextAttr::read(block, 1040);
    ReadStringList(reader, Lines);
}

void THFData::WriteData(settings::ValueWriter& writer) const
{
    RawBlock block(BlockSize);
    block.setByte(0, Source);
    block.setText(1, HtmlFile);
    block.setText(257, Title);
    TitleAttr.write(block, 516);
    block.setText(782, Picture);
    block.setByte(1038, PictureAlign);
    TextAttr.write(block, 1040);
    block.write(writer);
    WriteStringList(writer, Lines);
}

} // namespace html
