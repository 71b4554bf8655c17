// "import": the records of a table of the exchange folder, a delimited text file or comma-separated values,
// appended to the database.
#include "Catalog.h"
#include "CommandLine.h"
#include "Commands.h"
#include "dbase/Table.h"
#include "exchange/ExchangeFields.h"
#include "exchange/Progress.h"
#include "exchange/RecordNumbers.h"
#include "exchange/TableExchange.h"
#include "exchange/TextImport.h"
#include "ExchangeOptions.h"
#include "search/TFilterList.h"
#include "store/DatabaseFolder.h"
#include "store/StandardErrorPrompts.h"

namespace cli {

namespace {

namespace tablefile = exchange::tablefile;

void RunImportCommand(CommandContext& context)
{
    const CommandLine& line = context.line;
    const ExchangeTarget target = ExchangeTargetOf(line);
    Catalog& catalog = context.catalog();
    // Refused before the database is opened when the session is read-only for the logged-in user.
    if (catalog.session().isReadOnlyMode())
        throw JobError{QStringLiteral("the database %1 is read-only for this user").arg(catalog.tablePath())};
    const bool csv = target.kind == exchange::FileKind::Csv;
    // Opened as the program opens it: a missing record table is made from the template.
    store::Session session = catalog.session();
    // The database folder's messages go to standard error under the program's name.
    store::StandardErrorPrompts prompts("tessary-cli");
    store::DatabaseFolder database(session, prompts);
    if (!database.OpenDatabase())
        throw JobError{QStringLiteral("cannot open the table %1").arg(catalog.tablePath())};
    // The new records get the filter mark the program gives them when it has just started: the stored
    // filter is loaded, and with no filter defined every record passes.
    search::TFilterList filters([&session] { return session.database.filterDateFormat; });
    filters.AttachTable(database.browseTable());
    // When OpenDatabase had to replace the record table, the saved filter is not loaded, so no
    // filter is defined and every new record passes.
    if (!database.recordTableReplaced())
        filters.LoadFromFile(session.folders.settings + QLatin1Char('/') + search::TFilterList::FileName);
    const exchange::ExchangeFields fields(database.browseTable(), session.captions, session.dateFormats);
    const exchange::TextLayout layout =
        target.kind == exchange::FileKind::Dbf ? exchange::TextLayout() : TextLayoutOf(line, fields, csv);
    // New record numbers are drawn from the opened database.
    exchange::TableListNumbers numbers(database);
    exchange::NoProgress progress;
    exchange::ImportReport report;
    if (target.kind == exchange::FileKind::Dbf) {
        const QString fileName = tablefile::TableFileName(target.name);
        if (fileName.isEmpty())
            throw UsageError{QStringLiteral("--dbf takes a table name, such as album")};
        report = tablefile::ImportTable(tablefile::ExchangeFolder(session.folders.settings), fileName,
                                        database.browseTable(), numbers, progress);
    } else {
        report = exchange::ImportText(database.browseTable(), fields, {target.name, layout, csv}, numbers,
                                      progress);
    }
    // Closed before the report is judged, so records already appended stay even when a failure
    // follows.
    database.CloseDatabase();
    // A failure with nothing imported throws at once. With records imported, e.g. imported at 40
    // and failure set, the summary is printed first and the failure then still fails the command.
    if (!report.failure.isEmpty() && report.imported == 0)
        throw JobError{report.failure};
    context.out << report.summary() << '\n';
    if (!report.failure.isEmpty())
        throw JobError{report.failure};
}

const CommandRegistration registration({
    QStringLiteral("import"),
    ExchangeOptionNames(),
    {},
    ExchangeChoices(),
    QStringLiteral(
        "  import --dbf NAME\n"
        "  import --text FILE --fields CAPTION,... [--separator tab|comma|CHAR] [--delimiter "
        "none|quote|CHAR]\n"
        "         [--encoding windows-1252|utf-8]\n"
        "  import --csv FILE [--encoding utf-8|windows-1252]\n"
        "      appends the records of the table NAME.dbf of the exchange folder EXPIMP, of a delimited text\n"
        "      file, or of comma-separated values whose first line names the fields by caption, with new\n"
        "      record numbers; a UTF-8 file with a byte-order mark is read as UTF-8. Prints how many "
        "records\n"
        "      were imported, and which lines or records were refused or changed, and why\n"),
    RunImportCommand,
});

} // namespace

} // namespace cli
