/*
 * Reads a delimited text file or a CSV file into the record table. Importer::run reads the whole
 * file, lets a UTF-8 byte-order mark override the requested encoding, rejects zero bytes and
 * invalid UTF-8, and builds m_places, the field for each position in a line: from the layout for
 * text files, from the caption line for CSV. TextParser then gives lines one at a time; prepare
 * turns each into a Record of typed values, and full chunks of records go to a RecordAppender,
 * which numbers and posts them. Refused lines and changed values are collected in the
 * ImportReport, and progress is checked after each chunk.
 */
#include "TextImport.h"

#include "dbase/Codepage.h"
#include "dbase/Table.h"
#include "ExchangeFields.h"
#include "Progress.h"
#include "RecordAppender.h"
#include "TextCodec.h"
#include "TextParser.h"
#include "ValueText.h"

#include <algorithm>
#include <QFile>

namespace exchange {

namespace {

// Lines gathered before each pass to the appender and each progress check.
constexpr int chunkSize = 1024;

// One value as it goes into its column.
struct Value
{
    const ExchangeField* field = nullptr;
    std::string text; // text fields in table bytes; memo fields as stored
    // Set only for number fields; empty when the text was no number, which leaves the column
    // unwritten.
    std::optional<double> number;
    // Used only for date fields; a default Date is written when the text was no date.
    dbase::Date date;
};

// The values of a line; only the first count of values are its own (the rest are kept for their buffers).
struct Record
{
    // The parser's line number, used in every message about the record.
    int line = 0;
    // Values past count are left from an earlier line and are kept only so their string buffers
    // are reused.
    std::size_t count = 0;
    std::vector<Value> values;
};

QString shown(std::string_view tableBytes)
{
    // Shown as UTF-8 with whitespace collapsed, and cut to 57 characters plus "..." when longer
    // than 60.
    QString text = QString::fromStdString(dbase::cp1252ToUtf8(tableBytes)).simplified();
    if (text.size() > 60)
        text = text.left(57) + QStringLiteral("...");
    return text;
}

class Importer
{
public:
    Importer(dbase::Table& table, const ExchangeFields& fields, const TextImportRequest& request,
             RecordNumbers& numbers, Progress& progress)
        : m_table(table), m_fields(fields), m_request(request), m_numbers(numbers), m_progress(progress)
    {}

    ImportReport run()
    {
        // The CSV separator and delimiter are fixed below, so only a delimited text layout is
        // checked.
        if (!m_request.csv) {
            if (const QString problem = m_request.layout.problem(); !problem.isEmpty())
                return failed(problem);
        }
        QFile file(m_request.path);
        if (!file.open(QIODevice::ReadOnly))
            return failed(
                QStringLiteral("Could not open the file %1: %2").arg(m_request.path, file.errorString()));
        // The whole file is held in memory and bytes views into it for the rest of the run, so
        // whole must outlive the parser.
        const QByteArray whole = file.readAll();
        std::string_view bytes(whole.constData(), static_cast<std::size_t>(whole.size()));
        m_encoding = m_request.layout.encoding;
        // A mark at the start overrides the requested encoding and is removed so it does not join
        // the first value.
        if (bytes.substr(0, codec::utf8ByteOrderMark.size()) == codec::utf8ByteOrderMark) {
            bytes.remove_prefix(codec::utf8ByteOrderMark.size());
            m_encoding = TextEncoding::Utf8;
        }
        if (const QString problem = checkBytes(bytes); !problem.isEmpty())
            return failed(problem);
        TextParser::Options options;
        if (m_request.csv) {
            // CSV always uses comma and quote and no memo markers, whatever the layout says.
            options.separator = ',';
            options.delimiter = '"';
            options.memoMarkers = false;
        } else {
            options.separator = m_request.layout.separatorByte();
            options.delimiter = m_request.layout.delimiterByte();
            // Text-file positions come from the layout's columns in order; memoAt tells the parser
            // which positions may hold memo markers.
            for (const int column : m_request.layout.columns) {
                const ExchangeField* field = m_fields.ofColumn(column);
                if (!field || field->kind == ValueKind::Picture)
                    return failed(QStringLiteral("Column %1 is no field a text file can carry.").arg(column));
                m_places.append(field);
                options.memoAt.push_back(field->kind == ValueKind::Memo);
            }
        }
        TextParser parser(bytes, options);
        if (m_request.csv) {
            // The first CSV line is the caption line; a file with no line at all fails as empty.
            if (!parser.next())
                return failed(emptyFile());
            if (const QString problem = readHeader(parser); !problem.isEmpty())
                return failed(problem);
        }
        importLines(parser);
        // A run that neither imported nor refused a line, such as a file of only blank lines,
        // counts as an empty file.
        if (m_report.failure.isEmpty() && !m_report.stopped && m_report.imported == 0 &&
            m_report.refusedCount == 0)
            m_report.failure = emptyFile();
        return m_report;
    }

private:
    ImportReport failed(const QString& why)
    {
        m_report.failure = why;
        return m_report;
    }

    QString emptyFile() const { return QStringLiteral("The file %1 holds no records.").arg(m_request.path); }

    static int lineOf(std::string_view bytes, std::size_t at)
    {
        return static_cast<int>(
                   std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n')) +
               1;
    }

    QString checkBytes(std::string_view bytes) const
    {
        // Zero bytes are checked in either encoding, since UTF-16 text is full of them.
        if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos)
            return QStringLiteral(
                       "The file %1 is no text file: line %2 holds a zero byte. It may be binary, or "
                       "text in UTF-16; save it as UTF-8 or Windows-1252 text.")
                .arg(m_request.path)
                .arg(lineOf(bytes, zero));
        if (m_encoding == TextEncoding::Utf8) {
            if (const std::size_t bad = codec::firstInvalidUtf8(bytes); bad != std::string_view::npos)
                return QStringLiteral(
                           "The file %1 is not UTF-8 text: line %2 holds bytes UTF-8 does not allow. "
                           "If it was written in Windows-1252, import it as Windows-1252.")
                    .arg(m_request.path)
                    .arg(lineOf(bytes, bad));
        }
        return {};
    }

    QString readHeader(TextParser& parser)
    {
        QStringList ignored;
        for (const std::string& cell : parser.values()) {
            // Captions are matched as QString, so Windows-1252 cells are converted to UTF-8 first.
            std::string utf8 = m_encoding == TextEncoding::Utf8 ? cell : dbase::cp1252ToUtf8(cell);
            const QString caption = QString::fromStdString(utf8).trimmed();
            const ExchangeField* field = m_fields.ofCaption(caption);
            // A picture caption is treated as unknown, so its column is left out like any
            // unmatched one.
            if (field && field->kind == ValueKind::Picture)
                field = nullptr;
            if (field && m_places.contains(field))
                return QStringLiteral("The first line of %1 names the field \"%2\" twice.")
                    .arg(m_request.path, field->caption);
            if (!field && !caption.isEmpty())
                ignored << QStringLiteral("\"%1\"").arg(caption);
            // A null entry is kept for each unmatched caption so that later positions still line
            // up with their cells.
            m_places.append(field);
        }
        // A caption line that matches no field fails, since every line would then import nothing.
        if (std::none_of(m_places.begin(), m_places.end(),
                         [](const ExchangeField* f) { return f != nullptr; }))
            return QStringLiteral("The first line of %1 names none of the fields: a comma-separated file "
                                  "begins with a line of field captions.")
                .arg(m_request.path);
        if (!ignored.isEmpty())
            m_report.change(QStringLiteral("line 1: no field has the caption %1; the column was left out")
                                .arg(ignored.join(QStringLiteral(", "))));
        return {};
    }

    void importLines(TextParser& parser)
    {
        // The total is given as -1 because the number of lines is unknown before parsing.
        m_progress.begin(ImportingCaption, -1);
        // The chunk's records are reused from pass to pass, keeping their value buffers.
        std::vector<Record> chunk(chunkSize);
        try {
            RecordAppender appender(m_table, m_numbers);
            bool more = true;
            while (more) {
                int filled = 0;
                // more is assigned inside the condition, so it holds whether the parser had
                // another line when filling stopped; a refused or blank line takes no slot.
                while (filled < chunkSize && (more = parser.next())) {
                    if (prepare(parser, chunk[static_cast<std::size_t>(filled)]))
                        ++filled;
                }
                if (filled > 0)
                    store(appender, chunk, filled);
                if (!m_progress.reach(m_report.imported)) {
                    // Records already stored stay in the table; stopped is reported only while the
                    // parser still had lines.
                    m_report.stopped = more;
                    break;
                }
            }
        } catch (const std::runtime_error& error) {
            m_report.failure = QStringLiteral("The import ended after %1 record(s): %2")
                                   .arg(m_report.imported)
                                   .arg(QString::fromUtf8(error.what()));
        }
    }

    void store(RecordAppender& appender, std::vector<Record>& chunk, int count)
    {
        appender.beginChunk(count);
        QString why;
        for (int i = 0; i < count; ++i) {
            const Record& record = chunk[static_cast<std::size_t>(i)];
            // A record the appender refuses is reported with its line and reason, and the rest of
            // the chunk goes on.
            if (appender.append([&record](dbase::Table& table) { write(record, table); }, why))
                ++m_report.imported;
            else
                m_report.refuse(QStringLiteral("line %1: %2").arg(record.line).arg(why));
        }
        appender.endChunk();
    }

    static void write(const Record& record, dbase::Table& table)
    {
        // Only the first count values are written; empty and left-out values were never added, so
        // their columns keep the new record's blank.
        for (std::size_t i = 0; i < record.count; ++i) {
            const Value& value = record.values[i];
            const auto column = static_cast<std::size_t>(value.field->column);
            switch (value.field->kind) {
            case ValueKind::Number:
                // A number that did not parse leaves the column as the appender gave it.
                if (value.number)
                    table.setNumber(column, *value.number);
                break;
            case ValueKind::Date:
                table.setDate(column, value.date);
                break;
            default:
                table.setString(column, value.text);
                break;
            }
        }
    }

    // The record of the parser's line, ready to store; false when it is refused or blank.
    bool prepare(TextParser& parser, Record& record)
    {
        std::vector<std::string>& values = parser.values();
        record.line = parser.line();
        // A line the parser could not split is refused whole.
        if (!parser.problem().isEmpty()) {
            m_report.refuse(QStringLiteral("line %1: %2").arg(record.line).arg(parser.problem()));
            return false;
        }
        // Fewer values than places is allowed and the missing ones stay blank; more values are
        // refused.
        if (values.size() > static_cast<std::size_t>(m_places.size())) {
            m_report.refuse(QStringLiteral("line %1: %2 values, but %3 field(s) were expected")
                                .arg(record.line)
                                .arg(values.size())
                                .arg(m_places.size()));
            return false;
        }
        // A line whose values are all empty is skipped without being counted as refused.
        if (std::all_of(values.begin(), values.end(), [](const std::string& v) { return v.empty(); }))
            return false;
        // The vector only grows, so buffers from longer earlier lines are kept.
        if (record.values.size() < values.size())
            record.values.resize(values.size());
        // count starts again at zero because the record may still hold values of an earlier line.
        record.count = 0;
        for (std::size_t place = 0; place < values.size(); ++place) {
            const ExchangeField* field = m_places.at(static_cast<int>(place));
            // A new record is blank: an empty value needs no writing.
            if (!field || values[place].empty())
                continue;
            Value& value = record.values[record.count++];
            value.field = field;
            // One value that cannot be stored refuses the whole line.
            if (!convert(values[place], record.line, value))
                return false;
        }
        return true;
    }

    bool convert(std::string& raw, int line, Value& value)
    {
        const ExchangeField& field = *value.field;
        value.text.clear();
        if (m_encoding == TextEncoding::Utf8) {
            QString unstorable;
            // Each value is converted on its own after the whole file passed the UTF-8 check; a
            // character Windows-1252 lacks refuses the line instead of storing '?'.
            codec::toTable(raw, TextEncoding::Utf8, value.text, unstorable);
            if (!unstorable.isEmpty()) {
                m_report.refuse(
                    QStringLiteral("line %1, \"%2\": the characters \"%3\" cannot be stored in the "
                                   "table (it holds Windows-1252 text)")
                        .arg(line)
                        .arg(field.caption, unstorable));
                return false;
            }
        } else {
            // A Windows-1252 value is already in table bytes, so it is swapped out of the parser's
            // buffer instead of copied.
            value.text.swap(raw);
        }
        switch (field.kind) {
        case ValueKind::Memo:
            value.text = value::storedMemo(value.text);
            break;
        case ValueKind::Number:
            value.number = value::parseNumber(value.text);
            // An empty number is not noted; only text that is no number is reported.
            if (!value.number && !value.text.empty())
                noteChange(
                    line, field,
                    QStringLiteral("\"%1\" is no number; the field was left empty").arg(shown(value.text)));
            break;
        case ValueKind::Date:
            if (const std::optional<dbase::Date> date = value::parseDate(value.text, field.dateFormat)) {
                value.date = *date;
            } else {
                // The date is reset so a date left in this reused Value from an earlier line is
                // not written.
                value.date = {};
                noteChange(
                    line, field,
                    QStringLiteral("\"%1\" is no date; the field was left empty").arg(shown(value.text)));
            }
            break;
        default:
            // Example: 14 characters for a field of width 10 are noted and cut to the first 10; in
            // table bytes each character is one byte.
            if (value.text.size() > static_cast<std::size_t>(field.width)) {
                noteChange(line, field,
                           QStringLiteral("%1 characters, cut to the %2 the field holds")
                               .arg(value.text.size())
                               .arg(field.width));
                value.text.resize(static_cast<std::size_t>(field.width));
            }
            break;
        }
        return true;
    }

    void noteChange(int line, const ExchangeField& field, const QString& what)
    {
        m_report.change(QStringLiteral("line %1, \"%2\": %3").arg(line).arg(field.caption, what));
    }

    dbase::Table& m_table;
    const ExchangeFields& m_fields;
    const TextImportRequest& m_request;
    RecordNumbers& m_numbers;
    Progress& m_progress;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    QList<const ExchangeField*> m_places; // by the value's place in the line; null: left out
    ImportReport m_report;
};

} // namespace

ImportReport ImportText(dbase::Table& table, const ExchangeFields& fields, const TextImportRequest& request,
                        RecordNumbers& numbers, Progress& progress)
{
    // Each call builds a fresh Importer, so its places and report start empty.
    return Importer(table, fields, request, numbers, progress).run();
}

} // namespace exchange
