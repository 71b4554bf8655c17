/*
 * Reads and writes a menu and its items in one fixed order: color, style, size, font name, three
 * style flags, then the item list, each item as four strings and a show-text flag; the read order
 * must match the write order value for value.
 */
#include "THtmlMenu.h"

#include "ProjectStream.h"
#include "RawBlock.h"
#include "settings/LittleEndian.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace html {

void THtmlMenuItem::ReadData(settings::ValueReader& reader)
{
    Text = CutToTextField(reader.ReadString());
    Hint = CutToTextField(reader.ReadString());
    Link = CutToTextField(reader.ReadString());
    Picture = CutToTextField(reader.ReadString());
    ShowText = ReadRawByte(reader) != 0;
}

void THtmlMenuItem::WriteData(settings::ValueWriter& writer) const
{
    writer.WriteString(CutToTextField(Text));
    writer.WriteString(CutToTextField(Hint));
    writer.WriteString(CutToTextField(Link));
    writer.WriteString(CutToTextField(Picture));
    WriteRawByte(writer, ShowText ? 1 : 0);
}

void THtmlMenu::ReadData(settings::ValueReader& reader)
{
    // Cleared first so reading into a menu that already had items does not append to them.
    Items.clear();
    // The color is four little-endian bytes, so the stored bytes do not depend on the host's byte
    // order.
    Color = settings::FromLittleEndian(reader.ReadRaw(4));
    Style = ReadRawByte(reader);
    Size = ReadRawByte(reader);
    FontName = CutToTextField(reader.ReadString());
    // Any nonzero byte reads as true; writing stores 1 or 0.
    Bold = ReadRawByte(reader) != 0;
    Italic = ReadRawByte(reader) != 0;
    Underline = ReadRawByte(reader) != 0;
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        THtmlMenuItem item;
        item.ReadData(reader);
        Items.append(item);
    }
    reader.ReadListEnd();
}

void THtmlMenu::WriteData(settings::ValueWriter& writer) const
{
    writer.WriteRaw(settings::ToLittleEndian(Color, 4));
    WriteRawByte(writer, Style);
    WriteRawByte(writer, Size);
    writer.WriteString(CutToTextField(FontName));
    WriteRawByte(writer, Bold ? 1 : 0);
    WriteRawByte(writer, Italic ? 1 : 0);
    WriteRawByte(writer, Underline ? 1 : 0);
    writer.WriteListBegin();
    for (const THtmlMenuItem& item : Items)
        item.WriteData(writer);
    writer.WriteListEnd();
}

} // namespace html
