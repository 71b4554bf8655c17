#include "TDataField.h"

#include "RawBlock.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace html {

void TDataField::ReadData(settings::ValueReader& reader)
{
    const RawBlock block = RawBlock::read(reader, BlockSize);
    FieldName = block.text(0);
    DisplayName = block.text(256);
    WidthPx = static_cast<qint32>(block.number(512));
    LabelAttr = THtmlTextAttr::read(block, 516);
    DataAttr = THtmlTextAttr::read(block, 784);
    Decimals = block.byte(1050);
    CalcTotal = block.flag(1051);
    LabelCellColor = block.number(1052);
    DataCellColor = block.number(1056);
}

void TDataField::WriteData(settings::ValueWriter& writer) const
{
    RawBlock block(BlockSize);
    block.setText(0, FieldName);
    block.setText(256, DisplayName);
    block.setNumber(512, static_cast<quint32>(WidthPx));
    LabelAttr.write(block, 516);
    DataAttr.write(block, 784);
    block.setByte(1050, Decimals);
    block.setFlag(1051, CalcTotal);
    block.setNumber(1052, LabelCellColor);
    block.setNumber(1056, DataCellColor);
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
