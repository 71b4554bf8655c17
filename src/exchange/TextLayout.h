#pragma once

#include "TextCodec.h"

#include <QChar>
#include <QList>
#include <QString>

namespace exchange {

// How a delimited text file lays out its records: the fields of each line in order, what separates and
// what encloses them, and the file's encoding.
struct TextLayout
{
    QList<int> columns;                  // record table columns, in the order of the line
    QChar separator = QLatin1Char('\t'); // null: none was given
    QChar delimiter = {};                // null: values are not enclosed
    TextEncoding encoding = TextEncoding::Windows1252;

    // Why a file cannot be written or read with this layout; empty when it can.
    QString problem() const;
    // The separator and the delimiter as the bytes of the file (0 for none); valid when problem() is empty.
    char separatorByte() const;
    char delimiterByte() const;

    // Comma-separated values as spreadsheets read them: commas, double quotes around the values that need
    // them, a first line of field captions.
    static TextLayout csv(QList<int> columns, TextEncoding encoding = TextEncoding::Utf8);
};

// The kinds of file the Export and Import commands offer, in the order of their choices.
enum class FileKind
{
    Text = 0,
    Dbf = 1,
    Csv = 2
};

// The program-wide export and import settings: what the options dialog set when it last closed.
struct ExchangeSettings
{
    FileKind kind = FileKind::Text;
    TextLayout layout;                          // of delimited text files
    TextLayout csvLayout = TextLayout::csv({}); // of comma-separated values

    static ExchangeSettings& program();
};

} // namespace exchange
