// Labels on a generated catalog, timed beside the reference of the reports benchmark measured in the same
// run over the same records: every record on 30-per-sheet address labels (description, country with the
// catalog number, cost) into a PDF, against plain QPainter calls that draw the report's texts and
// pictures of those records on a QPdfWriter.
//   labels_bench [records]
#include "dbase/Table.h"
#include "printing/FontMeasure.h"
#include "printing/LabelRun.h"
#include "printing/LabelSettings.h"
#include "printing/LabelStocks.h"
#include "printing/PagePainter.h"
#include "printing/ReportFields.h"
#include "printing/ReportRecords.h"
#include "PrintingBench.h"
#include "store/DesignedCaptions.h"

#include <cstdio>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

using namespace bench;

// On the common address labels: the description, the country with the catalog number, the cost.
printing::TLabelRec labelDefinition(const QString& programFolder)
{
    printing::TLabelRec label;
    label.SetLines(
        {{description - 2, false}, {country - 2, false}, {catalogNumber - 2, true}, {cost - 2, false}});
    label.BodyLeft = QStringLiteral("0.15");
    label.BodyTop = QStringLiteral("0.1");
    label.BodyFontSize = 9;
    const QString problem = printing::ApplyStock(label, programFolder);
    if (!problem.isEmpty())
        std::fprintf(stderr, "labels_bench: %s\n", qPrintable(problem));
    return label;
}

// Every record onto labels in the sink, as the first labels of a run of the program would; the pages.
int runLabels(dbase::Table& table, const printing::TLabelRec& label, printing::PageSink& sink)
{
    printing::FontMeasure::forgetWidths();
    const printing::ReportFields fields(table, store::DesignedCaptions(), {});
    printing::ReportRecords records(table);
    printing::LabelRun run(printing::LabelRunSettingsOf(label), fields, records);
    printing::PageEngine engine(sink);
    run.Run(engine);
    return engine.CurrentPage();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 3000;
    QTemporaryDir dir;
    const std::string folder = dir.filePath("labels").toStdString();
    QDir().mkpath(dir.filePath("labels"));
    std::printf("catalog of %d records made in %.1f s\n", records,
                milliseconds([&] { makeCatalog(folder, records); }) / 1000);
    dbase::Table table;
    table.open(folder, "data.dbf");
    printing::FontMeasure::of(printing::ReportFont()); // fonts are found once per process
    const printing::TLabelRec label = labelDefinition(QCoreApplication::applicationDirPath());

    // The labels and the reference, three times each in turn; the faster run of each counts.
    std::pair<double, double> reference{1e12, 0};
    std::pair<double, double> labels{1e12, 0};
    int referencePages = 0;
    int labelPages = 0;
    for (int round = 0; round < 3; ++round) {
        const auto plain =
            fastest(1, [&] { referencePages = plainPainterReport(table, dir.filePath("plain.pdf")); });
        reference = std::min(reference, plain);
        const auto printed = fastest(1, [&] {
            printing::PdfPages pdf(dir.filePath("labels.pdf"));
            labelPages = runLabels(table, label, pdf);
        });
        labels = std::min(labels, printed);
    }

    std::printf("labels: %d pages of %d labels (reference: the report, %d pages)\n\n", labelPages,
                printing::LabelRunSettingsOf(label).sheet.labelsPerSheet(), referencePages);
    tableHeader();
    char note[64];
    std::snprintf(note, sizeof note, "processor %.1f ms", reference.second);
    row("reference: plain QPainter calls on a QPdfWriter", reference.first, 0, reference.first, note);
    std::snprintf(note, sizeof note, "processor %.1f ms; goal 1.5 x the reference", labels.second);
    row("labels on 30-per-sheet address labels into a PDF", labels.first, 1.5 * reference.first,
        reference.first, note);
    return 0;
}
