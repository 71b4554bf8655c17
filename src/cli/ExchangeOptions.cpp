/*
 * Turns the exchange options of a command line into a target file and a text layout for export and
 * import. ExchangeTargetOf needs only the command line, so a command calls it before opening
 * anything and usage mistakes surface first. TextLayoutOf then needs the fields of the open table
 * to resolve captions into columns, and fills in the separator, delimiter and encoding defaults.
 * Both use the same word tables, so a value accepted by one is accepted by the other.
 */
#include "ExchangeOptions.h"

#include "Catalog.h"
#include "CommandLine.h"
#include "dbase/Table.h"
#include "exchange/ExchangeFields.h"

namespace cli {

namespace {

const QMap<QString, QChar> separatorWords = {{QStringLiteral("tab"), QLatin1Char('\t')},
                                             {QStringLiteral("comma"), QLatin1Char(',')}};
// A null QChar stands for no delimiter at all.
const QMap<QString, QChar> delimiterWords = {{QStringLiteral("none"), QChar()},
                                             {QStringLiteral("quote"), QLatin1Char('"')}};

QChar characterOf(const QString& option, const QString& value, const QMap<QString, QChar>& words)
{
    // A known word wins over the single-character rule: "comma" and "," both give ','. A value
    // like "ab" throws, listing the map's keys in their sorted order, e.g. "--separator takes
    // comma|tab or a single character".
    if (words.contains(value))
        return words.value(value);
    if (value.size() != 1)
        throw UsageError{QStringLiteral("--%1 takes %2 or a single character")
                             .arg(option, QStringList(words.keys()).join(QLatin1Char('|')))};
    return value.front();
}

} // namespace

ExchangeTarget ExchangeTargetOf(const CommandLine& line)
{
    const QList<std::pair<QString, exchange::FileKind>> kinds = {
        {QStringLiteral("dbf"), exchange::FileKind::Dbf},
        {QStringLiteral("text"), exchange::FileKind::Text},
        {QStringLiteral("csv"), exchange::FileKind::Csv}};
    ExchangeTarget target;
    // Counts each of the three options present. The last one found fills the target, but any count
    // other than one is refused anyway.
    int given = 0;
    for (const auto& [option, kind] : kinds) {
        if (line.has(option)) {
            ++given;
            target = {kind, line.option(option)};
        }
    }
    if (given != 1)
        throw UsageError{QStringLiteral("%1 needs one of --dbf, --text and --csv").arg(line.command)};
    // An empty value, as from "--csv=", is refused here.
    if (target.name.isEmpty())
        throw UsageError{QStringLiteral("%1 needs a file name").arg(line.command)};
    if (target.kind == exchange::FileKind::Text && !line.has(QStringLiteral("fields")))
        throw UsageError{QStringLiteral("%1 --text needs --fields").arg(line.command)};
    // The values are only checked here and the results discarded; TextLayoutOf converts them again
    // later.
    for (const auto& [option, words] : {std::pair{QStringLiteral("separator"), separatorWords},
                                        std::pair{QStringLiteral("delimiter"), delimiterWords}}) {
        if (line.has(option))
            characterOf(option, line.option(option), words);
    }
    return target;
}

exchange::TextLayout TextLayoutOf(const CommandLine& line, const exchange::ExchangeFields& fields, bool csv)
{
    QList<int> columns;
    if (line.has(QStringLiteral("fields"))) {
        // Each caption is trimmed, so "Title, Artist" names two fields. The columns keep the order
        // in which they were given.
        for (const QString& caption : line.option(QStringLiteral("fields")).split(QLatin1Char(','))) {
            const exchange::ExchangeField* field = fields.ofCaption(caption.trimmed());
            if (!field)
                throw JobError{QStringLiteral("no field has the caption \"%1\"").arg(caption.trimmed())};
            if (field->kind == exchange::ValueKind::Picture)
                throw JobError{QStringLiteral("the picture field \"%1\" cannot go into a text file")
                                   .arg(field->caption)};
            columns.append(field->column);
        }
    } else {
        // Without --fields, the columns the fields report as fit for text are used.
        columns = fields.textColumns();
    }
    // UTF-8 is used when it is asked for by name, or for CSV when no encoding is given. Every
    // other case gives Windows-1252, including an explicit "windows-1252" for CSV.
    const exchange::TextEncoding encoding =
        line.option(QStringLiteral("encoding")) == QLatin1String("utf-8") ||
                (csv && !line.has(QStringLiteral("encoding")))
            ? exchange::TextEncoding::Utf8
            : exchange::TextEncoding::Windows1252;
    // Starts from the CSV layout. For CSV the separator and delimiter stay as that layout sets
    // them, and --separator and --delimiter are never read.
    exchange::TextLayout layout = exchange::TextLayout::csv(columns, encoding);
    if (!csv) {
        const QString separator = line.option(QStringLiteral("separator"));
        const QString delimiter = line.option(QStringLiteral("delimiter"));
        // Missing values give TAB and no delimiter.
        layout.separator = separator.isEmpty()
                               ? QLatin1Char('\t')
                               : characterOf(QStringLiteral("separator"), separator, separatorWords);
        layout.delimiter = delimiter.isEmpty()
                               ? QChar()
                               : characterOf(QStringLiteral("delimiter"), delimiter, delimiterWords);
    }
    // The layout reports its own problem; a non-empty text aborts the command with that text.
    if (const QString problem = layout.problem(); !problem.isEmpty())
        throw JobError{problem};
    return layout;
}

QStringList ExchangeOptionNames()
{
    return {QStringLiteral("dbf"),     QStringLiteral("text"),      QStringLiteral("csv"),
            QStringLiteral("fields"),  QStringLiteral("separator"), QStringLiteral("delimiter"),
            QStringLiteral("encoding")};
}

QMap<QString, QStringList> ExchangeChoices()
{
    return {{QStringLiteral("encoding"), {QStringLiteral("windows-1252"), QStringLiteral("utf-8")}}};
}

} // namespace cli
