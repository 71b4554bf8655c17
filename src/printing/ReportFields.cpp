/*
 * Describes a record table's fields for reports and formats their values. The constructor pairs
 * each caption with the column store::FirstFieldOffset places further on, stopping at the table's
 * last column. For each field it records the kind, the decimals and, for dates, a date format.
 * valueText, plainText, memoText and picture read one field of the table's current record through
 * the store helpers, turning it into printed text or an image. DateText and LocaleDateSeparator do
 * the date formatting.
 */
#include "ReportFields.h"

#include "dbase/Table.h"
#include "PageEngine.h"
#include "pictures/StoredPicture.h"
#include "store/ColumnValues.h"
#include "store/DatabaseFolder.h"

namespace printing {

FieldKind KindOf(const dbase::FieldDescriptor& field)
{
    // The first test that passes decides the kind, so a field matching several tests takes the
    // earliest in this order.
    if (field.isMemo())
        return FieldKind::Memo;
    if (field.isBinary())
        return FieldKind::Picture;
    if (field.isDate())
        return FieldKind::Date;
    if (field.isNumeric())
        return FieldKind::Numeric;
    return FieldKind::Text;
}

ReportFields::ReportFields(const dbase::Table& table, const QStringList& captions,
                           const QList<store::DateFormatEntry>& dateFormats)
    : m_captions(captions), m_dateSeparator(LocaleDateSeparator())
{
    // One locale writes thousands separators and the other omits them. For example, 1234.5 with
    // decimals prints as "1,234.50" against "1234.50" under a locale using commas.
    m_numbers.setNumberOptions(m_numbers.numberOptions() & ~QLocale::OmitGroupSeparator);
    m_plainNumbers.setNumberOptions(m_plainNumbers.numberOptions() | QLocale::OmitGroupSeparator);
    // Counts the date fields seen so far, so the third date field takes dateFormats[2] unless an
    // entry names its own index.
    int datePlace = 0;
    for (int i = 0; i < captions.size(); ++i) {
        const int column = i + store::FirstFieldOffset;
        // Captions beyond the table's columns are dropped, so count() can be smaller than
        // captions.size().
        if (column >= static_cast<int>(table.fieldCount()))
            break;
        const dbase::FieldDescriptor& descriptor = table.fieldDescriptor(static_cast<std::size_t>(column));
        ReportField field;
        field.fieldIndex = i;
        field.column = column;
        field.caption = captions.at(i);
        field.kind = KindOf(descriptor);
        field.decimals = descriptor.decimals;
        field.floating = field.kind == FieldKind::Numeric &&
                         (descriptor.type == dbase::FieldType::Float || descriptor.decimals > 0);
        if (field.kind == FieldKind::Date) {
            // The precedence runs as follows: the first entry, then the entry at this field's
            // place among the date fields, then any entry naming this field, where the last match
            // wins. An empty list gives format 0.
            int format = dateFormats.isEmpty() ? 0 : dateFormats.first().format;
            if (datePlace < dateFormats.size())
                format = dateFormats.at(datePlace).format;
            for (const store::DateFormatEntry& entry : dateFormats) {
                if (entry.fieldIndex == i)
                    format = entry.format;
            }
            field.dateFormat = format;
            ++datePlace;
        }
        m_fields.append(field);
    }
}

const ReportField* ReportFields::field(int fieldIndex) const
{
    // Fields are appended with fieldIndex equal to their position from 0, so the index addresses
    // m_fields directly.
    return fieldIndex >= 0 && fieldIndex < m_fields.size() ? &m_fields.at(fieldIndex) : nullptr;
}

bool ReportFields::hasFloatingField() const
{
    return std::any_of(m_fields.begin(), m_fields.end(), [](const ReportField& f) { return f.floating; });
}

QString ReportFields::numberText(double value, const ReportField& field) const
{
    // Any declared decimals print exactly two. Decimals 3 with 1.2345 gives "1.23", and decimals 0
    // with 1.6 gives "2".
    return m_numbers.toString(value, 'f', field.decimals > 0 ? 2 : 0);
}

QString ReportFields::valueText(const dbase::Table& table, const ReportField& field) const
{
    const auto column = static_cast<std::size_t>(field.column);
    switch (field.kind) {
    case FieldKind::Date:
        return DateText(store::columnDate(table, field.column), field.dateFormat, m_dateSeparator);
    case FieldKind::Numeric:
        // A null number prints as an empty string, not as "0".
        return table.isNull(column) ? QString() : numberText(table.asNumber(column), field);
    case FieldKind::Memo:
        return memoText(table, field);
    case FieldKind::Picture:
        // A picture has no text; picture() returns its image instead.
        return {};
    case FieldKind::Text:
        break;
    }
    return store::columnText(table, field.column);
}

QString ReportFields::plainText(const dbase::Table& table, const ReportField& field) const
{
    const auto column = static_cast<std::size_t>(field.column);
    if (field.kind == FieldKind::Numeric)
        return table.isNull(column)
                   ? QString()
                   : m_plainNumbers.toString(table.asNumber(column), 'f', field.decimals > 0 ? 2 : 0);
    // Blanks instead of memoText's line feeds keep the whole memo on one line.
    if (field.kind == FieldKind::Memo)
        return store::columnMemoLines(table, field.column).join(QLatin1Char(' '));
    return valueText(table, field);
}

QString ReportFields::memoText(const dbase::Table& table, const ReportField& field)
{
    return store::columnMemoLines(table, field.column).join(QLatin1Char('\n'));
}

Picture ReportFields::picture(const dbase::Table& table, const ReportField& field)
{
    Picture picture;
    picture.stored = store::columnBlob(table, field.column);
    // An empty blob returns a Picture whose image is null, without an error.
    if (picture.stored.isEmpty())
        return picture;
    picture.image = pictures::StoredPicture::decode(picture.stored);
    // Stored bytes that do not decode throw an error naming the field's caption and the text of
    // column 0 of the record.
    if (picture.image.isNull())
        throw ReportError(
            QStringLiteral("Bitmap image is not valid: the field \"%1\" of record %2 holds no picture.")
                .arg(field.caption, store::columnText(table, 0))
                .toStdString());
    return picture;
}

QString DateText(const QDate& date, int format, QChar separator)
{
    if (!date.isValid())
        return {};
    static const QString patterns[] = {QStringLiteral("MM/dd/yyyy"), QStringLiteral("dd/MM/yyyy"),
                                       QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyy")};
    // A format outside 0 to 3 falls back to 0. Format 1 with separator '.' gives dd.MM.yyyy, and
    // format 3 gives only the year, so no separator appears.
    const QString& pattern = patterns[format >= 0 && format < 4 ? format : 0];
    return date.toString(pattern).replace(QLatin1Char('/'), separator);
}

QChar LocaleDateSeparator()
{
    // A format that writes the month as a word ("d MMM yyyy") has no separator of numbers.
    for (const QChar c : QLocale().dateFormat(QLocale::ShortFormat)) {
        // "dd.MM.yyyy" yields '.', while "M/d/yy" yields '/'.
        if (!c.isLetter() && !c.isSpace())
            return c;
    }
    return QLatin1Char('/');
}

} // namespace printing
