#pragma once

#include "store/Session.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dbase {
class Table;
}

namespace exchange {

// How a field's value travels in a text file.
enum class ValueKind
{
    Text,
    Number,
    Date,
    Memo,
    Picture // never in a text file
};

// A record field as export and import see it: its caption, its column of the record table and how its
// value is written.
struct ExchangeField
{
    int column = 0; // of the record table; form field n lives in column n + 1
    QString caption;
    ValueKind kind = ValueKind::Text;
    int width = 0;      // the bytes a text column holds
    int dateFormat = 0; // settings::DateFormat, for dates
};

// The form fields of a record table (columns from the first-field offset on), named by the captions, in
// field order. Pictures are among them, marked, so that a caption naming one can be told apart from an
// unknown caption.
class ExchangeFields
{
public:
    // A date field takes the date-format entry made for it, else the entry of its place among the date
    // fields, else the first entry, else month/day/year.
    ExchangeFields(const dbase::Table& table, const QStringList& captions,
                   const QList<store::DateFormatEntry>& dateFormats);

    const QList<ExchangeField>& all() const { return m_fields; }
    // Nullptr for a column that is no form field.
    const ExchangeField* ofColumn(int column) const;
    // The field whose caption the text names: letter case and a trailing colon aside. Nullptr for none.
    const ExchangeField* ofCaption(const QString& text) const;
    // Every field a text file can carry (all but the pictures), in field order.
    QList<int> textColumns() const;

private:
    QList<ExchangeField> m_fields;
};

// The index of the caption the text names in captions: an exact match (without case) first, then one that
// differs only in a trailing colon and blanks. -1 when none does.
int CaptionIndex(const QStringList& captions, const QString& text);

} // namespace exchange
