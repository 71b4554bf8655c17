/*
 * Builds the list of fields that export and import work with from a record table and its form
 * captions, and finds fields in it by column or by caption. The constructor pairs caption i with
 * column i plus the first-field offset and keeps every field, pictures included, so a field's
 * place in the list and its column always differ by that offset, which ofColumn relies on. Caption
 * lookup, here and in CaptionIndex, ignores letter case and then also a trailing colon.
 */
#include "ExchangeFields.h"

#include "dbase/Table.h"
#include "store/DatabaseFolder.h"

namespace exchange {

namespace {

// The first flag that holds decides the kind, so binary is tested before memo, date and number.
ValueKind kindOf(const dbase::FieldDescriptor& field)
{
    if (field.isBinary())
        return ValueKind::Picture;
    if (field.isMemo())
        return ValueKind::Memo;
    if (field.isDate())
        return ValueKind::Date;
    if (field.isNumeric())
        return ValueKind::Number;
    return ValueKind::Text;
}

// Trims, drops one trailing colon, trims again: " City : " becomes "City".
QString withoutColon(QString caption)
{
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

} // namespace

ExchangeFields::ExchangeFields(const dbase::Table& table, const QStringList& captions,
                               const QList<store::DateFormatEntry>& dateFormats)
{
    int datePlace = 0;
    for (int i = 0; i < captions.size(); ++i) {
        const int column = i + store::FirstFieldOffset;
        // Captions beyond the table's last column are dropped, so the list may be shorter than
        // captions.
        if (column >= static_cast<int>(table.fieldCount()))
            break;
        const dbase::FieldDescriptor& descriptor = table.fieldDescriptor(static_cast<std::size_t>(column));
        ExchangeField field;
        field.column = column;
        field.caption = captions.at(i);
        field.kind = kindOf(descriptor);
        field.width = descriptor.length;
        // Each step overrides the one before. With dates at i=1 and i=3 and entries {fieldIndex 3,
        // A} and {fieldIndex 9, B}, field 1 keeps A (first entry, place 0), and field 3 takes B by
        // place 1 and then A by its own index.
        if (field.kind == ValueKind::Date) {
            field.dateFormat = dateFormats.isEmpty() ? 0 : dateFormats.first().format;
            if (datePlace < dateFormats.size())
                field.dateFormat = dateFormats.at(datePlace).format;
            // When several entries name this field, the last one wins.
            for (const store::DateFormatEntry& entry : dateFormats) {
                if (entry.fieldIndex == i)
                    field.dateFormat = entry.format;
            }
            ++datePlace;
        }
        m_fields.append(field);
    }
}

const ExchangeField* ExchangeFields::ofColumn(int column) const
{
    const int at = column - store::FirstFieldOffset;
    return at >= 0 && at < m_fields.size() ? &m_fields.at(at) : nullptr;
}

const ExchangeField* ExchangeFields::ofCaption(const QString& text) const
{
    QStringList captions;
    for (const ExchangeField& field : m_fields)
        captions.append(field.caption);
    const int at = CaptionIndex(captions, text);
    return at < 0 ? nullptr : &m_fields.at(at);
}

QList<int> ExchangeFields::textColumns() const
{
    QList<int> columns;
    for (const ExchangeField& field : m_fields) {
        if (field.kind != ValueKind::Picture)
            columns.append(field.column);
    }
    return columns;
}

// The exact pass runs over all captions first, so with "Name:" at 0 and "name" at 1 the text
// "Name" gives 1.
int CaptionIndex(const QStringList& captions, const QString& text)
{
    for (int i = 0; i < captions.size(); ++i) {
        if (captions.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    const QString bare = withoutColon(text);
    for (int i = 0; i < captions.size(); ++i) {
        if (withoutColon(captions.at(i)).compare(bare, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace exchange
