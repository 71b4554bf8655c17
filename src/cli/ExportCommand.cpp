// "export": the records of the sort order and filter scope into a table of the exchange folder, a
// delimited text file or comma-separated values.
#include "Catalog.h"
#include "CommandLine.h"
#include "Commands.h"
#include "dbase/Table.h"
#include "exchange/ExchangeFields.h"
#include "exchange/Progress.h"
#include "exchange/TableExchange.h"
#include "exchange/TextExport.h"
#include "ExchangeOptions.h"
#include "search/SummaryGroups.h"

#include <cstdio>

namespace cli {

namespace {

namespace tablefile = exchange::tablefile;

// Writes NAME.dbf into the exchange folder under the settings folder, creating the folder if
// needed. TableFileName normalizes the typed name, and an empty result means it was no usable
// table name.
exchange::ExportResult exportTable(const CommandLine& line, Catalog& catalog, dbase::Table& table,
                                   const exchange::RecordScope& scope, const QString& typed)
{
    const store::Session& session = catalog.session();
    const QString fileName = tablefile::TableFileName(typed);
    if (fileName.isEmpty())
        throw UsageError{QStringLiteral("--dbf takes a table name, such as album")};
    const QString folder = tablefile::ExchangeFolder(session.folders.settings);
    if (!tablefile::MakeExchangeFolder(session.folders.settings))
        throw JobError{QStringLiteral("the exchange folder %1 cannot be made").arg(folder)};
    // Without --overwrite, an existing file stops the job before anything is written. With it, the
    // flag is passed on to ExportTable.
    const bool overwrite = line.has(QStringLiteral("overwrite"));
    if (!overwrite && tablefile::TableFileExists(folder, fileName))
        throw JobError{QStringLiteral("%1 %2/%3 exists already; --overwrite replaces it")
                           .arg(tablefile::CouldNotCreateMessage, folder, fileName)};
    exchange::NoProgress progress;
    return tablefile::ExportTable(table, scope, session.folders.program, folder, fileName, overwrite,
                                  progress);
}

void RunExportCommand(CommandContext& context)
{
    const CommandLine& line = context.line;
    // Checked first, so option mistakes are reported before the catalog looks for the database or
    // asks for a log-in.
    const ExchangeTarget target = ExchangeTargetOf(line);
    Catalog& catalog = context.catalog();
    const bool csv = target.kind == exchange::FileKind::Csv;
    // The records are exported in the order of this sorted table.
    std::unique_ptr<dbase::Table> table = catalog.openSorted();
    const store::Session& session = catalog.session();
    const exchange::ExchangeFields fields(*table, session.captions, session.dateFormats);
    // A dbf export needs no text layout; a default one is built only to fill the variable.
    const exchange::TextLayout layout =
        target.kind == exchange::FileKind::Dbf ? exchange::TextLayout() : TextLayoutOf(line, fields, csv);
    const store::FilterScope filterScope = FilterScopeOf(line);
    exchange::RecordScope scope;
    // With the all-records scope no include test is set, so every record goes out. Otherwise each
    // record is tested with InFilterScope as it is exported.
    if (filterScope != store::FilterScope::AllRecords)
        scope.include = [filterScope](const dbase::Table& t) {
            return search::InFilterScope(t, filterScope);
        };
    exchange::ExportResult result;
    if (target.kind == exchange::FileKind::Dbf) {
        result = exportTable(line, catalog, *table, scope, target.name);
    } else {
        exchange::NoProgress progress;
        result = exchange::ExportText(*table, scope, fields, {target.name, layout, csv}, progress);
    }
    // A failure throws before anything is printed. Notes go to standard error only after a
    // success, so standard output holds just the summary line, e.g. "12 record(s) exported to
    // out.csv".
    if (!result.failure.isEmpty())
        throw JobError{result.failure};
    for (const QString& note : result.notes)
        std::fprintf(stderr, "tessary-cli: %s\n", qPrintable(note));
    context.out << QStringLiteral("%1 record(s) exported to %2\n").arg(result.exported).arg(result.path);
}

// No option is marked required, because ExchangeTargetOf enforces its own one-of rule; --scope is
// added to the exchange options, and --overwrite is the only flag.
const CommandRegistration registration({
    QStringLiteral("export"),
    ExchangeOptionNames() << QStringLiteral("scope"),
    {},
    [] {
        QMap<QString, QStringList> choices = ExchangeChoices();
        choices.insert(QStringLiteral("scope"), ScopeChoices());
        return choices;
    }(),
    QStringLiteral(
        "  export --dbf NAME [--overwrite] [--scope all|normal|reversed]\n"
        "  export --text FILE --fields CAPTION,... [--separator tab|comma|CHAR] [--delimiter "
        "none|quote|CHAR]\n"
        "         [--encoding windows-1252|utf-8] [--scope all|normal|reversed]\n"
        "  export --csv FILE [--fields CAPTION,...] [--encoding utf-8|windows-1252] [--scope ...]\n"
        "      writes the records of the saved sort order in the filter scope (default all) into the table\n"
        "      NAME.dbf of the exchange folder EXPIMP, into a delimited text file (default: TAB, no "
        "delimiter,\n"
        "      Windows-1252), or into comma-separated values with a line of captions (default: every field\n"
        "      but the pictures, UTF-8); prints how many records it wrote, and where\n"),
    RunExportCommand,
    {QStringLiteral("overwrite")},
});

} // namespace

} // namespace cli
