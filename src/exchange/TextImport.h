#pragma once

#include "RunReport.h"
#include "TextLayout.h"

#include <QString>

namespace dbase {
class Table;
}

namespace exchange {

class ExchangeFields;
class Progress;
class RecordNumbers;

// The file a text import reads.
struct TextImportRequest
{
    QString path;
    // The fields of each line in order, their separator and delimiter, and the encoding of a file without
    // a byte-order mark (a UTF-8 one is read as UTF-8 whatever is chosen). For comma-separated values the
    // columns are not used: the first line names the fields by their captions.
    TextLayout layout;
    bool csv = false;
};

// Appends a record to the table for every line of the file (see TextParser for how lines are read),
// numbered from numbers. A line with fewer values than fields leaves the others empty; blank lines are
// passed over. A record is refused, and the import goes on, when its line has more values than fields,
// when the file ends inside one of its values, when a value holds characters the table cannot hold, or
// when it cannot be posted. A text longer than its column is cut to it, and a number or date that cannot
// be read is left empty: the report lists both.
//
// Nothing is imported when the file cannot be read, is empty, holds zero bytes (no text file), is not
// UTF-8 when read as UTF-8, or (comma-separated values) names no field or one twice in its first line.
// Records are stored in batches; progress is told between them, and a stop keeps the records stored.
ImportReport ImportText(dbase::Table& table, const ExchangeFields& fields, const TextImportRequest& request,
                        RecordNumbers& numbers, Progress& progress);

// The caption of the progress window of imports.
inline const QString ImportingCaption = QStringLiteral("Importing. Please Wait...");

} // namespace exchange
