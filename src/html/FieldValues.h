#pragma once

#include "store/DatabaseFolder.h"
#include "store/Session.h"

#include <QImage>
#include <QList>
#include <QLocale>
#include <QStringList>

namespace dbase {
class Table;
struct FieldDescriptor;
} // namespace dbase

namespace html {

// How the page writer treats a table field.
enum class FieldKind
{
    Character,
    Numeric,
    Date,
    Memo,
    Picture,
    Other // logical and the rest: only its caption is written
};

FieldKind KindOf(const dbase::FieldDescriptor& field);

// The record fields as the HTML pages see them: found by their labels in the field label list, read as
// the texts the pages show.
class FieldValues
{
public:
    // The date formats are the session's; a date field without its own entry takes the entry of its place
    // among the date fields, else the first one.
    FieldValues(const dbase::Table& table, const QStringList& captions,
                const QList<store::DateFormatEntry>& dateFormats);

    // The label's 0-based position in the label list; -1 when no field has it or it has no column.
    int labelPosition(const QString& label) const;
    static int columnOf(int labelPosition) { return labelPosition + store::FirstFieldOffset; }
    FieldKind kind(int labelPosition) const;

    // "NONE", then the character, numeric and date fields in label order: the wizard's group-by lists.
    QStringList groupByChoices() const;
    // The label position of a group-by choice; -1 for "NONE" and for a position beyond the list.
    int groupByField(int choice) const;

    // The text of a character, numeric or date field: a number with thousands separators and the given
    // decimals (the column's own when -1), a date in its field's format. Throws what the table throws for
    // a damaged record.
    QString text(const dbase::Table& table, int labelPosition, int decimals = -1) const;
    QString numberText(double value, int decimals) const;
    QStringList memoLines(const dbase::Table& table, int labelPosition) const;
    // A null image for an empty picture field.
    QImage picture(const dbase::Table& table, int labelPosition) const;

    // A date in a date format (0 mm/dd/yyyy, 1 dd/mm/yyyy, 2 yyyy/mm/dd, 3 yyyy) with the separator.
    static QString DateText(const QDate& date, int format, QChar separator);

private:
    struct Field
    {
        int column = 0;
        FieldKind kind = FieldKind::Other;
        int decimals = 0;
        int dateFormat = 0;
    };

    QStringList m_labels;
    QList<Field> m_fields; // by label position
    QLocale m_locale;
    QChar m_dateSeparator;
};

} // namespace html
