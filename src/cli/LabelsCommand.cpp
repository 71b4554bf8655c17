// "labels": the records onto sheets of labels in a PDF file, with a label template or the defaults, on
// their stock or another one of the stock files.
#include "Catalog.h"
#include "CommandLine.h"
#include "Commands.h"
#include "printing/LabelRun.h"
#include "printing/LabelSettings.h"
#include "printing/LabelStocks.h"
#include "printing/TLabelList.h"
#include "PrintToPdf.h"

namespace cli {

namespace {

// Starts from a default definition. With --template, the named label template is copied in from
// the settings folder's label list.
printing::TLabelRec definitionOf(const CommandLine& line, const QString& settingsFolder)
{
    printing::TLabelRec definition;
    if (line.has(QStringLiteral("template")))
        CopyTemplate<printing::TLabelList>(definition, line.option(QStringLiteral("template")),
                                           settingsFolder, QStringLiteral("label"));
    return definition;
}

// Another stock: looked for in the stock file of the definition's type first, then in the other one,
// whose paper the definition then takes.
void useStock(printing::TLabelRec& definition, const QString& name, const QString& programFolder)
{
    using printing::TLabelRec;
    // The definition's own stock file is searched first. A definition without a stock file counts
    // as North American, which makes Europe the other file.
    const int own = definition.usesStockFile() ? definition.LabelTypeOption : TLabelRec::NorthAmerica;
    const int other = own == TLabelRec::NorthAmerica ? TLabelRec::Europe : TLabelRec::NorthAmerica;
    for (int type : {own, other}) {
        if (!printing::ListStocks(programFolder, type).names.contains(name))
            continue;
        // A stock found in the other file also brings that file's paper size; one found in the
        // same file keeps the page size.
        if (type != definition.LabelTypeOption)
            definition.PageSizeOption = printing::StockPaperOption(type);
        definition.LabelTypeOption = type;
        definition.StockName = name;
        return;
    }
    // The message gives the full path of the definition's own file but only the name of the other
    // one.
    throw JobError{
        QStringLiteral("there is no label stock \"%1\" in %2 or %3")
            .arg(name, printing::StockFilePath(programFolder, own), printing::StockFileName(other))};
}

int startLabelOf(const CommandLine& line)
{
    bool ok = false;
    const int start = line.option(QStringLiteral("start")).toInt(&ok);
    // Anything toInt rejects, such as "12a", and any number outside 1 to 999, such as 0, is a
    // usage error.
    if (!ok || start < 1 || start > 999)
        throw UsageError{QStringLiteral("--start takes a label number from 1 to 999")};
    return start;
}

} // namespace

static void RunLabelsCommand(CommandContext& context)
{
    const CommandLine& line = context.line;
    // Usage values are checked before the database is looked for.
    const bool single = line.has(QStringLiteral("one-record"));
    // Both values are checked before catalog(), so usage mistakes are reported before any database
    // or log-in; 0 stands for "not given".
    const double number = single ? RecordNumberOf(line) : 0;
    const int start = line.has(QStringLiteral("start")) ? startLabelOf(line) : 0;
    Catalog& catalog = context.catalog();
    const store::Session& session = catalog.session();
    const QString& programFolder = session.folders.program;
    printing::TLabelRec definition = definitionOf(line, session.folders.settings);
    if (line.has(QStringLiteral("stock")))
        useStock(definition, line.option(QStringLiteral("stock")), programFolder);
    // StartLabel is set only when --start was given; otherwise the template's own value stays.
    if (start > 0)
        definition.StartLabel = QString::number(start);
    // As the dialog shows it: a stock's sheet comes from its file.
    const QString stockProblem = printing::ApplyStock(definition, programFolder);
    if (!stockProblem.isEmpty())
        throw JobError{stockProblem};
    // A definition without entries is refused.
    if (definition.Entries.isEmpty())
        throw JobError{QStringLiteral("the label definition includes no fields")};
    // Built in single-record mode when --one-record was given. The sheet the settings derive is
    // checked before printing starts.
    const printing::LabelRunSettings settings = printing::LabelRunSettingsOf(definition, 1, single);
    const QString sheetProblem = settings.sheet.problem();
    if (!sheetProblem.isEmpty())
        throw JobError{sheetProblem};

    // PrintToPdf gets the command line, the single-record choice and its number, plus a callback
    // that runs LabelRun with these settings over the fields and records it supplies.
    PrintToPdf(line, catalog, single, number, QStringLiteral("Labels"),
               [&settings](const printing::ReportFields& fields, printing::ReportRecords& records,
                           printing::PageEngine& engine) {
                   printing::LabelRun(settings, fields, records).Run(engine);
               });
}

namespace {

// --pdf is the only required option; --start and --one-record take values, and the command has no
// flags.
const CommandRegistration registration({
    QStringLiteral("labels"),
    {QStringLiteral("pdf"), QStringLiteral("template"), QStringLiteral("stock"), QStringLiteral("start"),
     QStringLiteral("one-record"), QStringLiteral("scope")},
    {QStringLiteral("pdf")},
    {{QStringLiteral("scope"), ScopeChoices()}},
    QStringLiteral(
        "  labels --pdf FILE [--template NAME] [--stock NAME] [--start N] [--one-record NUMBER]\n"
        "         [--scope all|normal|reversed]\n"
        "      prints the records onto sheets of labels with the named label template (default: a new\n"
        "      definition), on its stock or on another stock of av_na.ini or av_eu.ini (a stock of the\n"
        "      other file brings its paper), from label N of the first sheet\n"),
    RunLabelsCommand,
});

} // namespace

} // namespace cli
