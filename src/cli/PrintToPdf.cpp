// What the "report" and "labels" commands share: their templates, and a run into a PDF file.
#include "PrintToPdf.h"

#include "CommandLine.h"
#include "Commands.h"
#include "dbase/Table.h"
#include "printing/PageEngine.h"
#include "printing/PagePainter.h"
#include "printing/ReportFields.h"
#include "printing/ReportRecords.h"
#include "search/SummaryGroups.h"

namespace cli {

void PrintToPdf(const CommandLine& line, Catalog& catalog, bool single, double number, const QString& title,
                const PageRun& run)
{
    const store::Session& session = catalog.session();
    std::unique_ptr<dbase::Table> table = catalog.openSorted();
    // PositionOnRecord puts the sorted table on the numbered record, so a single-record run starts
    // from it.
    if (single)
        PositionOnRecord(*table, number, catalog);
    const store::FilterScope scope = FilterScopeOf(line);
    const printing::ReportFields fields(*table, session.captions, session.dateFormats);
    printing::ReportRecords records(
        *table, [scope](const dbase::Table& t) { return search::InFilterScope(t, scope); });
    try {
        printing::PdfPages pdf(line.option(QStringLiteral("pdf")), title);
        printing::PageEngine engine(pdf);
        run(fields, records, engine);
    } catch (const printing::ReportError& error) {
        throw JobError{QString::fromUtf8(error.what())};
    } catch (const std::runtime_error& error) {
        throw JobError{
            QStringLiteral("cannot read %1: %2").arg(catalog.tablePath(), QString::fromUtf8(error.what()))};
    }
}

} // namespace cli
