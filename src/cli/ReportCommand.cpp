// "report": the current report definition, or a report template, over the records to a PDF file.
#include "Catalog.h"
#include "CommandLine.h"
#include "Commands.h"
#include "dbase/Table.h"
#include "printing/PagePainter.h"
#include "printing/ReportFields.h"
#include "printing/ReportRecords.h"
#include "printing/ReportRun.h"
#include "printing/RunSettings.h"
#include "printing/TReportList.h"
#include "search/SummaryGroups.h"

namespace cli {

namespace {

printing::TReportRec definitionOf(const CommandLine& line, const QString& settingsFolder)
{
    printing::TReportRec definition;
    if (!line.has(QStringLiteral("template"))) {
        definition.LoadCurrent(settingsFolder);
        return definition;
    }
    const QString name = line.option(QStringLiteral("template"));
    printing::TReportList templates;
    templates.Load(settingsFolder);
    const int found = templates.Find(name);
    if (found < 0)
        throw JobError{QStringLiteral("there is no report template \"%1\" in %2/%3")
                           .arg(name, settingsFolder, printing::TReportList::FileName)};
    definition.CopyFrom(templates.Item(found));
    return definition;
}

} // namespace

static void RunReportCommand(const CommandLine& line, Catalog& catalog)
{
    const bool single = line.has(QStringLiteral("one-record"));
    const double number = single ? RecordNumberOf(line) : 0;
    const store::Session& session = catalog.session();
    printing::TReportRec definition = definitionOf(line, session.folders.settings);
    // As the dialog shows it: a standard page size has its own width and height.
    printing::ApplyPageSizeChoice(definition);
    const QString problem = printing::PageCheckMessage(definition);
    if (!problem.isEmpty())
        throw JobError{problem};
    if (definition.Entries.isEmpty())
        throw JobError{QStringLiteral("the report definition includes no fields")};

    std::unique_ptr<dbase::Table> table = catalog.openSorted();
    if (single)
        PositionOnRecord(*table, number, catalog);
    const store::FilterScope scope = FilterScopeOf(line);
    const printing::ReportFields fields(*table, session.captions, session.dateFormats);
    printing::ReportRecords records(
        *table, [scope](const dbase::Table& t) { return search::InFilterScope(t, scope); });
    const printing::RunSettings settings = printing::RunSettingsOf(definition, single);
    std::unique_ptr<printing::ReportRun> run = printing::ReportRun::create(settings, fields, records);
    try {
        printing::PdfPages pdf(line.option(QStringLiteral("pdf")), settings.title);
        printing::PageEngine engine(pdf);
        run->Run(engine);
    } catch (const printing::ReportError& error) {
        throw JobError{QString::fromUtf8(error.what())};
    } catch (const std::runtime_error& error) {
        throw JobError{
            QStringLiteral("cannot read %1: %2").arg(catalog.tablePath(), QString::fromUtf8(error.what()))};
    }
}

namespace {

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
