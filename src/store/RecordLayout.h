#pragma once

#include "dbase/Field.h"

#include <QString>
#include <string>
#include <vector>

namespace store {

// How a table's columns compare with the record layout, which the template "data.dbf" fixes.
struct LayoutComparison
{
    enum class Verdict
    {
        Matches,   // the same kinds of column, with the same names; widths may differ
        NamesLost, // the same kinds of column, but names differ: a damaged header of a record table
        Foreign    // another number or kind of column: a table of another program
    };
    Verdict verdict = Verdict::Matches;
    QString difference; // the first difference, in words, for the message; empty when it matches
};

LayoutComparison CompareWithRecordLayout(const std::vector<dbase::FieldDescriptor>& columns,
                                         const std::vector<dbase::FieldDescriptor>& layout);

// The column names of a layout, in column order.
std::vector<std::string> ColumnNames(const std::vector<dbase::FieldDescriptor>& layout);

} // namespace store
