/*
 * Reads and writes a THtmlTextAttr at an offset inside a RawBlock. One layout template gives each
 * field's byte offset, and read and write feed it a BlockIn or a BlockOut.
 */
#include "THtmlTextAttr.h"

#include "RawBlock.h"

namespace html {

namespace {

template <typename Fields, typename Attr>
void layout(Fields& fields, Attr& attr)
{
    fields.number(0, attr.Color);
    fields.byte(4, attr.Style);
    fields.byte(5, attr.Size);
    fields.text(6, attr.FontName);
    // The flags follow the font name, which spans bytes 6 to 261.
    fields.flag(262, attr.Bold);
    fields.flag(263, attr.Italic);
    fields.flag(264, attr.Underline);
    fields.flag(265, attr.Centered);
}

} // namespace

THtmlTextAttr THtmlTextAttr::read(const RawBlock& block, int offset)
{
    THtmlTextAttr attr;
    BlockIn fields(block, offset);
    layout(fields, attr);
    return attr;
}

void THtmlTextAttr::write(RawBlock& block, int offset) const
{
    BlockOut fields(block, offset);
    layout(fields, *this);
}

} // namespace html
