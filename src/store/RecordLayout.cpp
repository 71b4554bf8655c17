/*
 * Judges whether a table's columns have the stamp record layout, checking first the column count,
 * then each column's kind, then each column's name, and describing the first difference found in
 * words for a message.
 */
#include "RecordLayout.h"

#include <algorithm>

namespace store {

namespace {

// The kinds the program reads a column as; a float column is read as a number, a general one as binary.
enum class Kind
{
    // Column kinds as the record store reads them; two columns match when they fall in the same
    // kind, whatever their dBase type letter.
    Text,
    Number,
    Date,
    Logical,
    Memo,
    Binary
};

Kind kindOf(const dbase::FieldDescriptor& column)
{
    // The tests run in this order, and the first one that holds decides the kind; a column passing
    // none is text.
    if (column.isNumeric())
        return Kind::Number;
    if (column.isDate())
        return Kind::Date;
    if (column.isLogical())
        return Kind::Logical;
    if (column.isMemo())
        return Kind::Memo;
    if (column.isBinary())
        return Kind::Binary;
    return Kind::Text;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Number:
        return QStringLiteral("numbers");
    case Kind::Date:
        return QStringLiteral("dates");
    case Kind::Logical:
        return QStringLiteral("yes/no values");
    case Kind::Memo:
        return QStringLiteral("memo texts");
    case Kind::Binary:
        return QStringLiteral("pictures");
    case Kind::Text:
        break;
    }
    return QStringLiteral("text");
}

QString nameOf(const dbase::FieldDescriptor& column)
{
    // The name is read up to its first NUL as Latin-1.
    return QString::fromLatin1(column.name.c_str());
}

} // namespace

LayoutComparison CompareWithRecordLayout(const std::vector<dbase::FieldDescriptor>& columns,
                                         const std::vector<dbase::FieldDescriptor>& layout)
{
    // A count mismatch is reported before any column is looked at, so the kind loop below never
    // reads past either vector.
    if (columns.size() != layout.size())
        return {LayoutComparison::Verdict::Foreign,
                QStringLiteral("it has %1 columns where a stamp record has %2")
                    .arg(columns.size())
                    .arg(layout.size())};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Kind kind = kindOf(columns[i]);
        const Kind wanted = kindOf(layout[i]);
        if (kind != wanted)
            return {LayoutComparison::Verdict::Foreign,
                    QStringLiteral("its column %1 (%2) holds %3 where a stamp record has %4")
                        .arg(i + 1)
                        .arg(nameOf(columns[i]), kindName(kind), kindName(wanted))};
    }
    // Names are compared without regard to case, so "COUNTRY" equals "Country"; widths and
    // decimals are never compared.
    const auto differs = [](const dbase::FieldDescriptor& a, const dbase::FieldDescriptor& b) {
        return QString::compare(nameOf(a), nameOf(b), Qt::CaseInsensitive) != 0;
    };
    // The sizes are equal here, so mismatch may walk layout alongside columns; it stops at the
    // first pair whose names differ.
    const auto mismatch = std::mismatch(columns.begin(), columns.end(), layout.begin(),
                                        [&](const auto& a, const auto& b) { return !differs(a, b); });
    if (mismatch.first == columns.end())
        return {};
    return {LayoutComparison::Verdict::NamesLost,
            QStringLiteral("its column %1 is named \"%2\" where a stamp record has \"%3\"")
                .arg(mismatch.first - columns.begin() + 1)
                .arg(nameOf(*mismatch.first), nameOf(*mismatch.second))};
}

std::vector<std::string> ColumnNames(const std::vector<dbase::FieldDescriptor>& layout)
{
    std::vector<std::string> names;
    for (const dbase::FieldDescriptor& column : layout)
        names.push_back(column.name);
    return names;
}

} // namespace store
