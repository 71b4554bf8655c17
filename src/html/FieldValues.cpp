/*
 * Maps the caption list onto table columns and turns a record's values into the texts the HTML
 * pages show. The constructor fixes, once per label position, the column, kind, decimals and date
 * format; every later call takes a label position and reads the table's current record through
 * that fixed entry. A caption whose column lies beyond the table's fields gets column -1 and kind
 * Other, and labelPosition hides it. Dates use the separator found in the locale's short date
 * format.
 */
#include "FieldValues.h"

#include "dbase/Table.h"
#include "pictures/StoredPicture.h"
#include "store/ColumnValues.h"

namespace html {

namespace {

// The first character of the short date format that is neither a letter nor a space, so "dd.MM.yy"
// gives '.'; a format made only of letters and spaces falls back to '/'.
QChar localeDateSeparator()
{
    for (const QChar c : QLocale().dateFormat(QLocale::ShortFormat)) {
        if (!c.isLetter() && !c.isSpace())
            return c;
    }
    return QLatin1Char('/');
}

} // namespace

FieldKind KindOf(const dbase::FieldDescriptor& field)
{
    if (field.isText())
        return FieldKind::Character;
    if (field.isNumeric())
        return FieldKind::Numeric;
    if (field.isDate())
        return FieldKind::Date;
    if (field.isMemo())
        return FieldKind::Memo;
    if (field.isBinary())
        return FieldKind::Picture;
    return FieldKind::Other;
}

FieldValues::FieldValues(const dbase::Table& table, const QStringList& captions,
                         const QList<store::DateFormatEntry>& dateFormats)
    : m_labels(captions), m_dateSeparator(localeDateSeparator())
{
    // Counts only the date fields, so the third date field takes the third format entry whatever
    // its label position.
    int datePlace = 0;
    for (qsizetype position = 0; position < captions.size(); ++position) {
        Field field;
        field.column = columnOf(static_cast<int>(position));
        if (field.column < static_cast<int>(table.fieldCount())) {
            const dbase::FieldDescriptor& descriptor =
                table.fieldDescriptor(static_cast<std::size_t>(field.column));
            field.kind = KindOf(descriptor);
            field.decimals = descriptor.decimals;
        } else {
            // A column past the table's last field marks the label as absent; its kind stays
            // Other, so it never gets a date format.
            field.column = -1;
        }
        if (field.kind == FieldKind::Date) {
            // Three steps, each overriding the one before: the first entry (0 when there are
            // none), then the entry at this field's place among the date fields, then any entry
            // whose fieldIndex equals this label position. With two entries, the third date field
            // keeps the first entry's format unless an entry names its position.
            field.dateFormat = dateFormats.isEmpty() ? 0 : dateFormats.first().format;
            if (datePlace < dateFormats.size())
                field.dateFormat = dateFormats.at(datePlace).format;
            for (const store::DateFormatEntry& entry : dateFormats) {
                if (entry.fieldIndex == position)
                    field.dateFormat = entry.format;
            }
            ++datePlace;
        }
        m_fields.append(field);
    }
}

int FieldValues::labelPosition(const QString& label) const
{
    // indexOf finds the first match, so of two equal labels only the first can be reached.
    const qsizetype position = m_labels.indexOf(label);
    return position >= 0 && m_fields.at(position).column >= 0 ? static_cast<int>(position) : -1;
}

FieldKind FieldValues::kind(int labelPosition) const
{
    return labelPosition >= 0 && labelPosition < m_fields.size() ? m_fields.at(labelPosition).kind
                                                                 : FieldKind::Other;
}

QStringList FieldValues::groupByChoices() const
{
    QStringList choices = {QStringLiteral("NONE")};
    for (qsizetype position = 0; position < m_fields.size(); ++position) {
        const FieldKind kind = m_fields.at(position).kind;
        if (kind == FieldKind::Character || kind == FieldKind::Numeric || kind == FieldKind::Date)
            choices.append(m_labels.at(position));
    }
    return choices;
}

int FieldValues::groupByField(int choice) const
{
    if (choice <= 0)
        return -1;
    // Rebuilds the choice list and looks the chosen label up again, so a choice maps to the first
    // field carrying that label.
    return labelPosition(groupByChoices().value(choice));
}

QString FieldValues::text(const dbase::Table& table, int labelPosition, int decimals) const
{
    const Field& field = m_fields.at(labelPosition);
    switch (field.kind) {
    case FieldKind::Numeric:
        // A null numeric value gives empty text rather than zero.
        if (table.isNull(static_cast<std::size_t>(field.column)))
            return {};
        return numberText(table.asNumber(static_cast<std::size_t>(field.column)),
                          decimals < 0 ? field.decimals : decimals);
    case FieldKind::Date:
        return DateText(store::columnDate(table, field.column), field.dateFormat, m_dateSeparator);
    case FieldKind::Character:
        return store::columnText(table, field.column);
    default:
        return {};
    }
}

QString FieldValues::numberText(double value, int decimals) const
{
    // Decimals are clamped to 0..9, so 12 writes nine places and -1 writes none; the locale is the
    // default one at construction.
    return m_locale.toString(value, 'f', std::clamp(decimals, 0, 9));
}

QStringList FieldValues::memoLines(const dbase::Table& table, int labelPosition) const
{
    return store::columnMemoLines(table, m_fields.at(labelPosition).column);
}

QImage FieldValues::picture(const dbase::Table& table, int labelPosition) const
{
    return pictures::StoredPicture::decode(store::columnBlob(table, m_fields.at(labelPosition).column));
}

QString FieldValues::DateText(const QDate& date, int format, QChar separator)
{
    if (!date.isValid())
        return {};
    static const QString patterns[] = {QStringLiteral("MM/dd/yyyy"), QStringLiteral("dd/MM/yyyy"),
                                       QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyy")};
    // A format outside 0..3 uses pattern 0; the '/' in each pattern is then swapped for the
    // separator, so pattern 1 with '.' gives dd.MM.yyyy.
    const QString& pattern = patterns[format >= 0 && format <= 3 ? format : 0];
    return date.toString(pattern).replace(QLatin1Char('/'), separator);
}

} // namespace html
