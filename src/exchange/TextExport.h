#pragma once

#include "RecordScope.h"
#include "RunReport.h"
#include "TextLayout.h"

#include <QString>

namespace exchange {

class ExchangeFields;
class Progress;

// The file a text export writes: a delimited text file, or comma-separated values with a first line of
// captions.
struct TextExportRequest
{
    QString path;
    TextLayout layout;
    bool csv = false;
};

// Writes one line per record of the scope, ended by CR LF. In a delimited text file every value is
// enclosed in the delimiter when there is one, with a delimiter inside doubled; a memo lies between two
// 0x03 markers, its lines joined by CR LF (a marker inside is doubled); a date is written in its field's
// format. A value that would read back differently (one holding the separator or a line break, with no
// delimiter to enclose it) makes the export fail, naming the record and the field. In comma-separated
// values a value is quoted when it holds a comma, a quote or a line break (memos always), dates are
// written "yyyy-mm-dd". A UTF-8 file begins with a byte-order mark.
//
// The file appears only when the export completes: a failure or a stop leaves an earlier file of that
// name as it was.
ExportResult ExportText(dbase::Table& table, const RecordScope& scope, const ExchangeFields& fields,
                        const TextExportRequest& request, Progress& progress);

// The caption of the progress window of exports.
inline const QString ExportingCaption = QStringLiteral("Exporting. Please Wait...");

} // namespace exchange
