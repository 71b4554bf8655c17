// "summary": the records grouped by one field, as tab-separated text or as the printed summary.
#include "Catalog.h"
#include "CommandLine.h"
#include "Commands.h"
#include "dbase/Table.h"
#include "printing/PagePainter.h"
#include "search/SummaryGroups.h"
#include "search/SummaryReport.h"
#include "store/DatabaseFolder.h"

namespace cli {

namespace {

// The field of a caption option, checked by what it may be.
const dbase::FieldDescriptor& fieldOf(Catalog& catalog, const dbase::Table& table, const QString& caption,
                                      int& column)
{
    // The caption's index is shifted by store::FirstFieldOffset to a table column: index 3 gives
    // column 3 + FirstFieldOffset. A negative index means no caption matched. A column past the
    // table's fields is refused the same way.
    const int field = catalog.fieldOfCaption(caption);
    column = field + store::FirstFieldOffset;
    if (field < 0 || column >= static_cast<int>(table.fieldCount()))
        throw JobError{QStringLiteral("no field has the caption \"%1\"").arg(caption)};
    return table.fieldDescriptor(static_cast<std::size_t>(column));
}

} // namespace

static void RunSummaryCommand(const CommandLine& line, Catalog& catalog, QTextStream& out)
{
    std::unique_ptr<dbase::Table> table = catalog.openPlain();
    search::SummarySettings& settings = search::SummarySettings::program();
    search::SummaryRequest request;
    request.scope = FilterScopeOf(line);
    const QString by = line.option(QStringLiteral("by"));
    // The grouping field may not keep its values in the memo file. The check also fills
    // request.byColumn.
    if (fieldOf(catalog, *table, by, request.byColumn).usesMemoFile())
        throw JobError{
            QStringLiteral("the field \"%1\" is a memo or a picture: records cannot be grouped by it")
                .arg(by)};
    // The default amount column comes from the program's summary settings, shifted by one. --value
    // replaces it below.
    request.valueColumn = settings.SummaryValueField + 1;
    if (line.has(QStringLiteral("value"))) {
        const QString value = line.option(QStringLiteral("value"));
        const dbase::FieldDescriptor& field = fieldOf(catalog, *table, value, request.valueColumn);
        // The amount field must be numeric and either a Float or have decimals. A numeric field
        // with 2 decimals passes; one with 0 decimals is refused.
        if (!field.isNumeric() || (field.type != dbase::FieldType::Float && field.decimals == 0))
            throw JobError{QStringLiteral("the field \"%1\" holds no amounts to sum").arg(value)};
    }
    // The quantity column is set only for a positive setting; otherwise the request keeps its own
    // default.
    if (settings.QuantityField > 0)
        request.quantityColumn = settings.QuantityField + 1;

    search::SummaryGroups groups;
    try {
        // A read failure while collecting becomes a JobError naming the table's path.
        groups.Collect(*table, request);
    } catch (const std::runtime_error& error) {
        throw JobError{
            QStringLiteral("cannot read %1: %2").arg(catalog.tablePath(), QString::fromUtf8(error.what()))};
    }
    // Only "value" sorts by amount. An absent --sort, or "name", sorts by key.
    const bool byValue = line.option(QStringLiteral("sort")) == QLatin1String("value");
    groups.Sort(byValue ? search::SummaryGroups::Order::Value : search::SummaryGroups::Order::Name);

    const QStringList& captions = catalog.session().captions;
    // QStringList::value gives an empty caption for an index out of range instead of failing.
    const QString byCaption = captions.value(request.byColumn - store::FirstFieldOffset);
    const QStringList headers = {byCaption, QStringLiteral("Count"),
                                 captions.value(request.valueColumn - store::FirstFieldOffset),
                                 QStringLiteral("%")};
    if (line.has(QStringLiteral("pdf"))) {
        QStringList printedHeaders = headers;
        // Only the printed header of the percent column is padded with three spaces; the text
        // output keeps "%".
        printedHeaders[3] = QStringLiteral("   %");
        search::SummaryReport report(groups, byCaption, printedHeaders);
        try {
            printing::PdfPages pdf(line.option(QStringLiteral("pdf")),
                                   QStringLiteral("Summary By ") + byCaption);
            printing::PageEngine engine(pdf);
            report.Run(engine);
        } catch (const printing::ReportError& error) {
            throw JobError{QString::fromUtf8(error.what())};
        }
        // With --pdf, the PDF replaces the tab-separated text, so nothing is written to out.
        return;
    }
    const QChar tab = QLatin1Char('\t');
    out << headers.join(tab) << '\n';
    for (int i = 0; i < groups.groups().size(); ++i)
        out << groups.groups().at(i).key << tab << groups.countText(i) << tab << groups.sumText(i) << tab
            << groups.percentText(i) << '\n';
    // The total row ends with a tab and an empty percent column, so it has four columns like the
    // headers.
    out << "Total:" << tab << groups.totalCountText() << tab << groups.totalSumText() << tab << '\n';
}

namespace {

const CommandRegistration registration({
    QStringLiteral("summary"),
    {QStringLiteral("by"), QStringLiteral("value"), QStringLiteral("sort"), QStringLiteral("pdf"),
     QStringLiteral("scope")},
    {QStringLiteral("by")},
    {{QStringLiteral("sort"), {QStringLiteral("name"), QStringLiteral("value")}},
     {QStringLiteral("scope"), ScopeChoices()}},
    QStringLiteral(
        "  summary --by CAPTION [--value CAPTION] [--sort name|value] [--pdf FILE]\n"
        "          [--scope all|normal|reversed]\n"
        "      groups the records by a field and sums a numeric field (default: the market value); writes\n"
        "      the table as tab-separated text, or the printed summary into a PDF file\n"),
    [](CommandContext& context) { RunSummaryCommand(context.line, context.catalog(), context.out); },
});

} // namespace

} // namespace cli
