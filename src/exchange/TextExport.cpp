/*
 * Writes the records of a scope to a delimited text file or a CSV file. ExportText checks the
 * layout and that every column is a field a text file can carry, then opens a QSaveFile so nothing
 * replaces the target before commit. A LineWriter turns each record into one line: it reads each
 * value as table bytes, escapes it for the chosen format, and converts it to the file's encoding.
 * Lines collect in one buffer that is written out whenever it reaches 1 MiB; a failure, a stop or
 * a value that would not read back discards the whole file.
 */
#include "TextExport.h"

#include "dbase/Codepage.h"
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "ExchangeFields.h"
#include "Progress.h"
#include "RecordWalk.h"
#include "store/ColumnValues.h"
#include "TextCodec.h"
#include "ValueText.h"

#include <QSaveFile>

namespace exchange {

namespace {

// Opens and closes a memo in delimited text; a marker inside the memo is doubled.
constexpr char memoMarker = '\x03';
// 1 << 20 bytes is 1 MiB.
constexpr std::size_t flushSize = 1 << 20;

bool holdsLineBreak(std::string_view value)
{
    return value.find_first_of("\r\n") != std::string_view::npos;
}

// Appends value with every byte of doubled written twice.
void appendDoubling(std::string& out, std::string_view value, char doubled, char alsoDoubled = '\0')
{
    // Example: ab"c with doubled '"' gives ab""c. A zero alsoDoubled stands for none, so callers
    // may pass a delimiter of 0.
    for (const char c : value) {
        out += c;
        if (c == doubled || (alsoDoubled != '\0' && c == alsoDoubled))
            out += c;
    }
}

class LineWriter
{
public:
    LineWriter(const ExchangeFields& fields, const TextExportRequest& request)
        : m_fields(fields), m_layout(request.layout), m_csv(request.csv),
          m_separator(m_layout.separatorByte()), m_delimiter(m_layout.delimiterByte())
    {}

    // The line of the record in the file's encoding; false, with the reason in problem, when a value
    // would not read back as it is.
    bool appendRecord(const dbase::Table& table, std::string& out)
    {
        // Columns follow the layout's order, with the separator only between values: three columns
        // give two separators.
        for (int i = 0; i < m_layout.columns.size(); ++i) {
            if (i > 0)
                out += m_separator;
            const ExchangeField* field = m_fields.ofColumn(m_layout.columns.at(i));
            if (!field)
                continue;
            readValue(table, *field);
            m_escaped.clear();
            // m_escaped holds table bytes; appendFromTable converts them only after escaping, so
            // separator and delimiter are matched as table bytes.
            if (!(m_csv ? escapeCsv(*field) : escapeText(table, *field)))
                return false;
            codec::appendFromTable(out, m_escaped, m_layout.encoding);
        }
        // Every line, the last included, ends with CR LF.
        out += "\r\n";
        return true;
    }

    QString problem;
    QStringList unreadable;

private:
    void readValue(const dbase::Table& table, const ExchangeField& field)
    {
        // Memos go through memoText, dates are formatted per field or as ISO dates in CSV, and
        // other kinds are read as the column's string.
        const auto column = static_cast<std::size_t>(field.column);
        try {
            switch (field.kind) {
            case ValueKind::Memo:
                m_value = value::memoText(table.asString(column));
                break;
            case ValueKind::Date:
                m_value = m_csv ? value::isoDateText(table.asDate(column))
                                : value::dateText(table.asDate(column), field.dateFormat);
                break;
            default:
                m_value = table.asString(column);
                break;
            }
        } catch (const dbase::EngineError& error) {
            // An unreadable value is written empty so the export goes on; the note names the
            // record by the number in column 0, and the list stops at MaxListed.
            m_value.clear();
            if (unreadable.size() < ImportReport::MaxListed)
                unreadable << QStringLiteral("Record #%1, \"%2\": %3 (written empty)")
                                  .arg(QString::number(table.asNumber(0)), field.caption,
                                       QString::fromUtf8(error.what()));
        }
    }

    bool escapeText(const dbase::Table& table, const ExchangeField& field)
    {
        if (m_delimiter)
            m_escaped += m_delimiter;
        // Example with delimiter '"': the memo x"y becomes a quote, the marker, x""y, the marker
        // and a quote, both marker and delimiter being doubled inside.
        if (field.kind == ValueKind::Memo) {
            m_escaped += memoMarker;
            appendDoubling(m_escaped, m_value, memoMarker, m_delimiter);
            m_escaped += memoMarker;
        } else if (m_delimiter) {
            appendDoubling(m_escaped, m_value, m_delimiter);
        } else {
            // Without a delimiter nothing can enclose a separator or a line break, so such a value
            // stops the export rather than writing a line that would split differently on import.
            if (m_value.find(m_separator) != std::string::npos || holdsLineBreak(m_value)) {
                problem = QStringLiteral("Record #%1, field \"%2\": the value \"%3\" holds %4, so the file "
                                         "would not read back as it is. Choose a field delimiter (or another "
                                         "separator) and export again.")
                              .arg(QString::number(table.asNumber(0)), field.caption,
                                   QString::fromStdString(dbase::cp1252ToUtf8(m_value)).simplified(),
                                   holdsLineBreak(m_value) ? QStringLiteral("a line break")
                                                           : QStringLiteral("the field separator"));
                return false;
            }
            m_escaped += m_value;
        }
        if (m_delimiter)
            m_escaped += m_delimiter;
        return true;
    }

    bool escapeCsv(const ExchangeField& field)
    {
        // Memos are always quoted; other values only when they hold a comma, a quote, CR or LF, or
        // begin or end with a space, which quoting keeps intact.
        const bool quoted = field.kind == ValueKind::Memo ||
                            m_value.find_first_of(",\"\r\n") != std::string::npos ||
                            (!m_value.empty() && (m_value.front() == ' ' || m_value.back() == ' '));
        if (!quoted) {
            m_escaped += m_value;
            return true;
        }
        m_escaped += '"';
        // Inside quotes only the quote itself needs doubling; commas and line breaks stay as they
        // are.
        appendDoubling(m_escaped, m_value, '"');
        m_escaped += '"';
        return true;
    }

    const ExchangeFields& m_fields;
    const TextLayout& m_layout;
    const bool m_csv;
    const char m_separator;
    const char m_delimiter;
    std::string m_value;
    std::string m_escaped;
};

std::string csvHeader(const ExchangeFields& fields, const TextLayout& layout)
{
    std::string out;
    for (int i = 0; i < layout.columns.size(); ++i) {
        if (i > 0)
            out += ',';
        const ExchangeField* field = fields.ofColumn(layout.columns.at(i));
        const QString caption = field ? field->caption : QString();
        // Captions start as QString, so they are encoded here directly, UTF-8 as it is and
        // Windows-1252 through toTableText, instead of through appendFromTable like the values.
        const std::string text = layout.encoding == TextEncoding::Utf8
                                     ? caption.toStdString()
                                     : store::toTableText(caption).toStdString();
        // Quoted on the same characters as values, leading or trailing spaces excepted.
        if (text.find_first_of(",\"\r\n") == std::string::npos) {
            out += text;
        } else {
            out += '"';
            appendDoubling(out, text, '"');
            out += '"';
        }
    }
    out += "\r\n";
    return out;
}

} // namespace

ExportResult ExportText(dbase::Table& table, const RecordScope& scope, const ExchangeFields& fields,
                        const TextExportRequest& request, Progress& progress)
{
    ExportResult result;
    result.path = request.path;
    // A layout problem fails before any file is opened, so an earlier file stays untouched.
    if (const QString problem = request.layout.problem(); !problem.isEmpty()) {
        result.failure = problem;
        return result;
    }
    for (const int column : request.layout.columns) {
        const ExchangeField* field = fields.ofColumn(column);
        // A picture field cannot be written as text, and this check runs before the file is
        // created.
        if (!field || field->kind == ValueKind::Picture) {
            result.failure = QStringLiteral("Column %1 is no field a text file can carry.").arg(column);
            return result;
        }
    }
    QSaveFile file(request.path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.failure =
            QStringLiteral("Could not create the file %1: %2").arg(request.path, file.errorString());
        return result;
    }
    std::string out;
    // The extra 64 KiB leaves room for the line that pushes the buffer past flushSize.
    out.reserve(flushSize + (1 << 16));
    // The mark lets an import (ours, or a spreadsheet's) tell UTF-8 from Windows-1252.
    if (request.layout.encoding == TextEncoding::Utf8)
        out += codec::utf8ByteOrderMark;
    if (request.csv)
        out += csvHeader(fields, request.layout);
    LineWriter writer(fields, request);
    bool written = true;
    // A failed or short write sets written to false for the rest of the run, and the buffer is
    // cleared either way; the false return stops the walk.
    const auto flush = [&] {
        if (file.write(out.data(), static_cast<qint64>(out.size())) != static_cast<qint64>(out.size()))
            written = false;
        out.clear();
        return written;
    };
    bool completed = false;
    try {
        completed = WalkRecords(table, scope, ExportingCaption, progress, [&](dbase::Table& record) {
            if (!writer.appendRecord(record, out))
                return false;
            ++result.exported;
            // flush runs only once the buffer has reached flushSize, and its result decides
            // whether the walk goes on.
            return out.size() < flushSize || flush();
        });
    } catch (const std::runtime_error& error) {
        result.failure =
            QStringLiteral("The records could not be read: %1").arg(QString::fromUtf8(error.what()));
    }
    result.notes = writer.unreadable;
    // Failures are ranked: a read error first, then the writer's problem, then a write error; a
    // stop counts only when none of them occurred.
    if (result.failure.isEmpty() && !writer.problem.isEmpty())
        result.failure = writer.problem;
    const QString writeFailure = QStringLiteral("Could not write the file %1: %2");
    if (result.failure.isEmpty() && !written)
        result.failure = writeFailure.arg(request.path, file.errorString());
    if (result.failure.isEmpty() && !completed)
        result.stopped = true;
    // The final flush writes what is left of the buffer, and only commit puts the file in place.
    if (result.failure.isEmpty() && !result.stopped && (!flush() || !file.commit()))
        result.failure = writeFailure.arg(request.path, file.errorString());
    if (!result.failure.isEmpty() || result.stopped) {
        // cancelWriting drops the unfinished file, and exported is reset so a discarded file
        // reports no records.
        file.cancelWriting();
        result.exported = 0;
    }
    return result;
}

} // namespace exchange
