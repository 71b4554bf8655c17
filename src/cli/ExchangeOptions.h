#pragma once

#include "exchange/TextLayout.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace exchange {
class ExchangeFields;
}

namespace cli {

struct CommandLine;

// The file an export or import command names: exactly one of --dbf, --text and --csv.
struct ExchangeTarget
{
    exchange::FileKind kind = exchange::FileKind::Text;
    QString name; // the table name or the file path
};
// UsageError unless exactly one is given, for a delimited text file without --fields, and for a separator
// or delimiter that is neither one of its words nor a single character: all before any file is looked at.
ExchangeTarget ExchangeTargetOf(const CommandLine& line);

// The layout of --fields, --separator, --delimiter and --encoding: the fields by caption (all that a text
// file can carry when --fields is missing and allMissing is set), TAB, no delimiter and Windows-1252 when
// not given (comma-separated values: comma, quotes, UTF-8). Throws UsageError for a separator or delimiter
// of more than one character, JobError for a caption no field has or a picture field, or a layout that
// cannot be written.
exchange::TextLayout TextLayoutOf(const CommandLine& line, const exchange::ExchangeFields& fields, bool csv);

// The options both commands take, and the words of those that take one of a few.
QStringList ExchangeOptionNames();
QMap<QString, QStringList> ExchangeChoices();

} // namespace cli
