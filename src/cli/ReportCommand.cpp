// "report": the current report definition, or a report template, over the records to a PDF file.
#include "Catalog.h"
#include "CommandLine.h"
#include "Commands.h"
#include "printing/ReportRun.h"
#include "printing/RunSettings.h"
#include "printing/TReportList.h"
#include "PrintToPdf.h"

namespace cli {

namespace {

// Without --template, the current definition is loaded from the settings folder. With it,
// CopyTemplate throws a JobError when the list holds no template of that name.
printing::TReportRec definitionOf(const CommandLine& line, const QString& settingsFolder)
{
    printing::TReportRec definition;
    if (!line.has(QStringLiteral("template"))) {
        definition.LoadCurrent(settingsFolder);
        return definition;
    }
    CopyTemplate<printing::TReportList>(definition, line.option(QStringLiteral("template")), settingsFolder,
                                        QStringLiteral("report"));
    return definition;
}

} // namespace

static void RunReportCommand(const CommandLine& line, Catalog& catalog)
{
    const bool single = line.has(QStringLiteral("one-record"));
    // The number is read only with --one-record; otherwise the 0 is never used.
    const double number = single ? RecordNumberOf(line) : 0;
    const store::Session& session = catalog.session();
    printing::TReportRec definition = definitionOf(line, session.folders.settings);
    // As the dialog shows it: a standard page size has its own width and height.
    printing::ApplyPageSizeChoice(definition);
    // The page is checked after ApplyPageSizeChoice, so a standard size is checked with its own
    // width and height. A non-empty message ends the command before any PDF file is opened.
    const QString problem = printing::PageCheckMessage(definition);
    if (!problem.isEmpty())
        throw JobError{problem};
    // A definition with no entries is refused here too, before the table is opened.
    if (definition.Entries.isEmpty())
        throw JobError{QStringLiteral("the report definition includes no fields")};

    const printing::RunSettings settings = printing::RunSettingsOf(definition, single);
    PrintToPdf(line, catalog, single, number, settings.title,
               [&settings](const printing::ReportFields& fields, printing::ReportRecords& records,
                           printing::PageEngine& engine) {
                   // settings is captured by reference, which holds because PrintToPdf runs the
                   // lambda before this function returns.
                   printing::ReportRun::create(settings, fields, records)->Run(engine);
               });
}

namespace {

// The fields are the command name, the options it accepts, the required one (--pdf), the allowed
// values per option, the help text and the handler.
const CommandRegistration registration({
    QStringLiteral("report"),
    {QStringLiteral("pdf"), QStringLiteral("template"), QStringLiteral("one-record"),
     QStringLiteral("scope")},
    {QStringLiteral("pdf")},
    {{QStringLiteral("scope"), ScopeChoices()}},
    QStringLiteral(
        "  report --pdf FILE [--template NAME] [--one-record NUMBER] [--scope all|normal|reversed]\n"
        "      prints the current report definition, or the named report template, over the records of the\n"
        "      saved sort order in the filter scope (default all), or only the record with that number\n"),
    [](CommandContext& context) { RunReportCommand(context.line, context.catalog()); },
});

} // namespace

} // namespace cli
