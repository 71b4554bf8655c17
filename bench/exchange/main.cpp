// Comma-separated values of a generated catalog: imported into an empty database and exported again,
// each timed beside the sqlite3 shell importing the same file into a table and writing it out again, in
// the same run. Medians of a few runs.
//   exchange_bench [records] [runs]
#include "dbase/Table.h"
#include "exchange/ExchangeFields.h"
#include "exchange/Progress.h"
#include "exchange/RecordNumbers.h"
#include "exchange/TextExport.h"
#include "exchange/TextImport.h"
#include "StampGenerator.h"
#include "store/DatabaseFolder.h"
#include "store/DesignedCaptions.h"
#include "store/FileNames.h"
#include "store/StandardErrorPrompts.h"
#include "store/TemplateTables.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sys/resource.h>

namespace {

// Wall-clock time, and the processor time (user and system) of this process and of the children it
// waited for: on a machine that others share, the processor time is the steadier figure.
struct Lap
{
    // Both fields are in milliseconds; cpu adds user and system time, and includes any waited-for
    // children.
    double wall = 0;
    double cpu = 0;
};

// Returns the total user plus system time spent so far by this process and by its terminated,
// waited-for children, so only the difference of two calls is a measurement. The children part is
// what captures the sqlite3 shell, which runs as a child process and is counted once
// waitForFinished has returned for it.
double processorMilliseconds()
{
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        for (const timeval& t : {usage.ru_utime, usage.ru_stime})
            total += static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    }
    return total;
}

// Takes the processor reading before the timer starts and the second one after it is read, because
// a braced list evaluates left to right. The wall figure comes from the timer's nanoseconds
// divided by 1e6; the cpu figure is the difference of the two readings.
Lap measure(const std::function<void()>& work)
{
    QElapsedTimer timer;
    const double cpu = processorMilliseconds();
    timer.start();
    work();
    return {static_cast<double>(timer.nsecsElapsed()) / 1e6, processorMilliseconds() - cpu};
}

// Sorts the wall and cpu figures separately, so the returned Lap can pair the wall time of one run
// with the cpu time of another. Index size/2 is the middle for odd counts and the upper middle for
// even ones: 3 runs give index 1, 4 runs give index 2. Needs at least one lap.
Lap median(std::vector<Lap> laps)
{
    std::vector<double> wall, cpu;
    for (const Lap& lap : laps) {
        wall.push_back(lap.wall);
        cpu.push_back(lap.cpu);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

// A data root of its own: the program folder's templates, a public database folder with a new catalog.
struct Catalog
{
    // Builds a complete data root under root: the DATA folder, the template tables, and session
    // folders all pointing at root or root/DATA. It then opens the database and ends the process
    // with status 1 if that fails.
    explicit Catalog(const QString& root)
    {
        QDir().mkpath(root + "/DATA");
        store::writeTemplateTables(store::localPath(root));
        store::Folders& folders = session.folders;
        folders.program = folders.config = folders.dataRoot = folders.defaultDataRoot = root;
        folders.publicDatabase = folders.settings = folders.database = root + "/DATA";
        session.captions = store::DesignedCaptions();
        session.dateFormats = {{0, -1}, {0, -1}};
        // session and prompts are declared before folder, so both are already constructed when the
        // body hands them to the DatabaseFolder.
        folder = std::make_unique<store::DatabaseFolder>(session, prompts);
        if (!folder->OpenDatabase())
            std::exit(1);
    }
    // The browse table of the opened database folder; valid only while folder is alive.
    dbase::Table& table() { return folder->browseTable(); }
    // Built anew on each call from the current table, captions and date formats.
    exchange::ExchangeFields fields() { return {table(), session.captions, session.dateFormats}; }

    store::Session session;
    store::StandardErrorPrompts prompts{"exchange_bench"};
    std::unique_ptr<store::DatabaseFolder> folder;
};

// Each command is passed as a separate argument after the database path. The wait has no timeout
// (-1). A shell that does not finish or exits nonzero prints its standard error and ends the whole
// benchmark.
void sqlite(const QString& database, const QStringList& commands)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), QStringList{database} + commands);
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", shell.readAllStandardError().constData());
        std::exit(1);
    }
}

// Ratio columns divide this step by its reference: 900 ms against 300 ms prints 3.00, and a
// reference row divided by itself prints 1.00.
void row(const char* step, const Lap& lap, const Lap& reference)
{
    std::printf("| %-52s | %8.0f | %5.2f | %8.0f | %5.2f |\n", step, lap.wall, lap.wall / reference.wall,
                lap.cpu, lap.cpu / reference.cpu);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument makes atoi return 0.
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        std::fprintf(stderr, "the sqlite3 shell is needed (Debian package sqlite3)\n");
        return 1;
    }
    // Everything the runs write lives under this directory, which is removed when dir goes out of
    // scope at the end of main.
    QTemporaryDir dir;
    exchange::NoProgress progress;
    const QString csv = dir.filePath("catalog.csv");
    {
        // The source catalog lives only in this block, so it is gone before the timed runs and
        // only the CSV file remains from it.
        Catalog source(dir.filePath("source"));
        bench::appendStamps(source.table(), store::recordTemplate().fields, records, 1);
        const exchange::ExportResult made = exchange::ExportText(
            source.table(), {}, source.fields(),
            {csv, exchange::TextLayout::csv(source.fields().textColumns()), true}, progress);
        // An empty failure text means the export succeeded.
        if (!made.failure.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(made.failure));
            return 1;
        }
    }
    std::printf("%d records, %.1f MB of comma-separated values, %d runs\n\n", records,
                static_cast<double>(QFileInfo(csv).size()) / 1e6, runs);

    std::vector<Lap> ourImport, ourExport, theirImport, theirExport;
    // Each run gets its own root and a new Catalog, so every import starts from an empty database.
    for (int run = 0; run < runs; ++run) {
        const QString root = dir.filePath(QStringLiteral("run%1").arg(run));
        Catalog target(root);
        exchange::TableListNumbers numbers(*target.folder);
        const exchange::ExchangeFields fields = target.fields();
        exchange::ImportReport report;
        ourImport.push_back(measure([&] {
            report = exchange::ImportText(target.table(), fields, {csv, {}, true}, numbers, progress);
        }));
        // The timing only counts if every generated record came in and the report is clean;
        // otherwise the summary is printed and the program stops.
        if (report.imported != records || !report.clean()) {
            std::fprintf(stderr, "import: %s\n", qPrintable(report.summary()));
            return 1;
        }
        const QString out = root + "/again.csv";
        // The export's result is not checked; only its time is kept.
        ourExport.push_back(measure([&] {
            exchange::ExportText(target.table(), {}, fields,
                                 {out, exchange::TextLayout::csv(fields.textColumns()), true}, progress);
        }));

        // The database file is new in each run, so .import creates the table stamps and takes its
        // column names from the file's first line.
        const QString database = root + "/sqlite.db";
        theirImport.push_back(measure([&] { sqlite(database, {".import --csv " + csv + " stamps"}); }));
        theirExport.push_back(measure([&] {
            // Headers on and csv mode make the output a CSV file with a header line, which is the
            // same shape as the file that was imported.
            sqlite(database,
                   {".headers on", ".mode csv", ".output " + root + "/sqlite.csv", "select * from stamps;"});
        }));
    }

    std::printf("| %-52s | %8s | %5s | %8s | %5s |\n", "Step (median)", "wall ms", "ratio", "cpu ms",
                "ratio");
    // Markdown alignment row: the step column is left-aligned and the four numeric columns are
    // right-aligned.
    std::printf("|---|---:|---:|---:|---:|\n");
    row("reference: sqlite3 .import of the file", median(theirImport), median(theirImport));
    row("import into an empty database (numbered, indexed)", median(ourImport), median(theirImport));
    row("reference: sqlite3 .output of the table as CSV", median(theirExport), median(theirExport));
    row("export of the imported records", median(ourExport), median(theirExport));
    return 0;
}
