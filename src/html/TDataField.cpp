/*
 * Converts a report field to and from its fixed block. One layout template names every member's
 * offset; ReadData runs it with a BlockIn and WriteData with a BlockOut, so both directions share
 * the same offsets. The list functions put one block per field between list markers.
 */
#include "TDataField.h"

#include "RawBlock.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace html {

namespace {

template <typename Fields, typename Field>
void layout(Fields& fields, Field& field)
{
    // The offsets tile the block: the last number, at 1056, takes four bytes and ends at BlockSize
    // 1060.
    fields.text(0, field.FieldName);
    fields.text(256, field.DisplayName);
    fields.number(512, field.WidthPx);
    fields.part(516, field.LabelAttr);
    fields.part(784, field.DataAttr);
    fields.byte(1050, field.Decimals);
    fields.flag(1051, field.CalcTotal);
    fields.number(1052, field.LabelCellColor);
    fields.number(1056, field.DataCellColor);
}

} // namespace

void TDataField::ReadData(settings::ValueReader& reader)
{
    const RawBlock block = RawBlock::read(reader, BlockSize);
    BlockIn fields(block);
    layout(fields, *this);
}

void TDataField::WriteData(settings::ValueWriter& writer) const
{
    RawBlock block(BlockSize);
    BlockOut fields(block);
    layout(fields, *this);
    block.write(writer);
}

void ReadDataFields(settings::ValueReader& reader, TDataFields& fields)
{
    fields.clear();
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        TDataField field;
        field.ReadData(reader);
        fields.append(field);
    }
    reader.ReadListEnd();
}

void WriteDataFields(settings::ValueWriter& writer, const TDataFields& fields)
{
    writer.WriteListBegin();
    for (const TDataField& field : fields)
        field.WriteData(writer);
    writer.WriteListEnd();
}

} // namespace html
