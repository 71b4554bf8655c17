#include "THtmlTextAttr.h"

#include "RawBlock.h"

namespace html {

THtmlTextAttr THtmlTextAttr::read(const RawBlock& block, int offset)
{
    THtmlTextAttr attr;
    attr.Color = block.number(offset);
    attr.Style = block.byte(offset + 4);
    attr.Size = block.byte(offset + 5);
    attr.FontName = block.text(offset + 6);
    attr.Bold = block.flag(offset + 262);
    attr.Italic = block.flag(offset + 263);
    attr.Underline = block.flag(offset + 264);
    attr.Centered = block.flag(offset + 265);
    return attr;
}

void THtmlTextAttr::write(RawBlock& block, int offset) const
{
    block.setNumber(offset, Color);
    block.setByte(offset + 4, Style);
    block.setByte(offset + 5, Size);
    block.setText(offset + 6, FontName);
    block.setFlag(offset + 262, Bold);
    block.setFlag(offset + 263, Italic);
    block.setFlag(offset + 264, Underline);
    block.setFlag(offset + 265, Centered);
}

} // namespace html
