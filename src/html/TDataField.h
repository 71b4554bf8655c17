#pragma once

#include "THtmlTextAttr.h"

#include <QList>
#include <QString>

namespace settings {
class ValueReader;
class ValueWriter;
} // namespace settings

namespace html {

// One field selected for an HTML report, with how its caption and value look. A raw block of 1060 bytes
// in the project files.
struct TDataField
{
    static constexpr int BlockSize = 1060;

    TDataField() = default;
    // Both names are the field's label.
    explicit TDataField(const QString& fieldName) : FieldName(fieldName), DisplayName(fieldName) {}

    QString FieldName;   // the field's label in the field label list: identifies the field
    QString DisplayName; // the caption written for the field
    qint32 WidthPx = 0;  // column width of tabular bodies; 0: the browser decides
    THtmlTextAttr LabelAttr;
    THtmlTextAttr DataAttr;
    quint8 Decimals = 2;
    bool CalcTotal = false;
    quint32 LabelCellColor = colors::Silver;
    quint32 DataCellColor = colors::Silver;

    bool operator==(const TDataField&) const = default;

    void ReadData(settings::ValueReader& reader);
    void WriteData(settings::ValueWriter& writer) const;
};

// The selected fields in report order.
using TDataFields = QList<TDataField>;

// The field list: list begin, one block per field, list end. Reading empties the list first and keeps
// the fields read whole.
void ReadDataFields(settings::ValueReader& reader, TDataFields& fields);
void WriteDataFields(settings::ValueWriter& writer, const TDataFields& fields);

} // namespace html
