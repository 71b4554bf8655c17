#pragma once

#include "ReportUnits.h"
#include "store/Session.h"

#include <QList>
#include <QLocale>
#include <QStringList>

namespace dbase {
class Table;
struct FieldDescriptor;
} // namespace dbase

namespace printing {

struct Picture;

// What a report knows of a record field: its caption, column, kind and how its value prints.
struct ReportField
{
    int fieldIndex = 0; // into the captions
    int column = 0;     // of the record table
    QString caption;
    FieldKind kind = FieldKind::Text;
    bool floating = false; // a number with decimals, or a floating-point column
    int decimals = 0;
    int dateFormat = 0; // settings::DateFormat, for dates
};

FieldKind KindOf(const dbase::FieldDescriptor& field);

// The fields of a record table as reports offer them, in field order, named by the captions.
class ReportFields
{
public:
    // The date formats are the session's (date.dat, each matched to its field where the record window
    // found them); a date field without its own entry takes the entry of its place among the date
    // fields, and else the first entry.
    ReportFields(const dbase::Table& table, const QStringList& captions,
                 const QList<store::DateFormatEntry>& dateFormats);

    int count() const { return static_cast<int>(m_fields.size()); }
    // Nullptr for an index no caption or column has.
    const ReportField* field(int fieldIndex) const;
    const QList<ReportField>& all() const { return m_fields; }
    const QStringList& captions() const { return m_captions; }
    // Whether any field is a floating-point number: only then does a total make sense to offer.
    bool hasFloatingField() const;

    // A value as reports print it: a date in its field's format, a number with thousands separators and
    // two decimals (none when the column declares none), any other field's text without trailing blanks.
    // A blank number or date prints nothing.
    QString valueText(const dbase::Table& table, const ReportField& field) const;
    // A value as it stands, the way a label prints a field that shares a line: numbers without thousands
    // separators (two decimals when the column declares any), a memo's lines joined by blanks, anything else
    // as valueText.
    QString plainText(const dbase::Table& table, const ReportField& field) const;
    // A number as its field prints it.
    QString numberText(double value, const ReportField& field) const;
    // A memo's text, its lines joined by line feeds.
    static QString memoText(const dbase::Table& table, const ReportField& field);
    // The picture of a picture field; a null image for an empty field. Throws ReportError when the field
    // holds something that is no picture.
    static Picture picture(const dbase::Table& table, const ReportField& field);

private:
    QList<ReportField> m_fields;
    QStringList m_captions;
    QLocale m_numbers;
    QLocale m_plainNumbers;
    QChar m_dateSeparator;
};

// A date in one of the date formats (settings::DateFormat), with the date separator given.
QString DateText(const QDate& date, int format, QChar separator);
// The locale's date separator: the first character of its short date format that is neither a letter
// nor a blank; "/" when there is none.
QChar LocaleDateSeparator();

} // namespace printing
