// Backup, restore, pack and repair of a generated catalog, each beside `cp` of the catalog's files in the
// same run, on the same disk.
//   maintenance_bench [records] [folder]
// The program folder (the template tables) is the benchmark's own folder, where the build puts both.
#include "dbase/Table.h"
#include "maintenance/CatalogMaintenance.h"
#include "StampGenerator.h"
#include "store/FileNames.h"
#include "store/TemplateTables.h"

#include <cstdio>
#include <functional>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A step meets its goal when it takes at most three times as long as the plain copy.
constexpr double goalRatio = 3.0;

double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// A plain copy of the table's files into another folder of the same disk, flushed as the maintenance
// operations flush theirs.
double copyTime(const QString& folder, const QString& target)
{
    // The target is emptied and recreated before the clock starts, so the removal is not part of
    // the copy's time. sync -f then flushes the file system that holds the copies.
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    return milliseconds([&] {
        QProcess::execute("cp", {folder + "/data.dbf", folder + "/data.dbt", folder + "/data.mdx", target});
        QProcess::execute("sync", {"-f", target + "/data.dbf"});
    });
}

// Ratio is step time over copy time; "yes" when it is at most goalRatio.
void row(const char* step, double ms, double reference)
{
    const double ratio = ms / reference;
    std::printf("| %-44s | %9.1f | %9.1f | %5.2f | %-3s |\n", step, ms, reference, ratio,
                ratio <= goalRatio ? "yes" : "NO");
}

// A failed operation prints its reason and ends the benchmark, so every row printed belongs to a
// step that succeeded.
void expect(const maintenance::OperationResult& result, const char* step)
{
    if (!result.succeeded()) {
        std::fprintf(stderr, "%s failed: %s\n", step, qPrintable(result.reason));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    // QTemporaryDir replaces XXXXXX with a unique name. A second argument chooses the disk,
    // because the copies and the catalog must sit on the same one.
    QTemporaryDir scratch(argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/maintenance-bench-XXXXXX"
                                   : QDir::tempPath() + "/maintenance-bench-XXXXXX");
    const QString folder = scratch.filePath("DATA");
    const QString copies = scratch.filePath("copies");
    QDir().mkpath(folder);

    const store::TemplateTable layout = store::recordTemplate();
    dbase::createTable(store::localPath(folder), "data.dbf", layout.fields, layout.tags);
    {
        dbase::Table table;
        table.open(store::localPath(folder), "data.dbf", true);
        bench::appendStamps(table, layout.fields, records, 1);
        // One record in a hundred deleted, so that a pack has some to remove.
        int n = 0;
        // n counts iterations, and the cursor is advanced only on iterations that do not delete;
        // deleted rows are marked in place for the later pack.
        for (table.first(); !table.eof(); ++n) {
            if (n % 100 == 0)
                table.deleteRecord();
            else
                table.next();
        }
    }
    // Adds up the sizes of the data.* files each time it is called.
    const auto size = [&folder] {
        qint64 bytes = 0;
        for (const QFileInfo& file : QDir(folder).entryInfoList({"data.*"}, QDir::Files))
            bytes += file.size();
        return bytes;
    };

    store::Session session;
    session.folders.program = QCoreApplication::applicationDirPath();
    session.folders.database = folder;
    session.tableFileName = QStringLiteral("data.dbf");
    maintenance::CatalogMaintenance catalog(session);

    std::printf("%d records, %.1f MB in data.dbf, data.dbt and data.mdx\n\n", records,
                static_cast<double>(size()) / 1e6);
    std::printf("| %-44s | %9s | %9s | %5s | %-3s |\n", "Step", "ms", "cp ms", "ratio", "met");
    std::printf("|---|---:|---:|---:|---|\n");
    struct Step
    {
        const char* name;
        std::function<maintenance::OperationResult()> run;
    };
    // The steps run in this order on the same catalog, so each one sees what the steps before it
    // left, for example the second backup finding the first.
    const Step steps[] = {
        {"backup (first, nothing to keep)", [&] { return catalog.Backup(); }},
        {"backup (the previous one kept)", [&] { return catalog.Backup(); }},
        {"restore (lists too)", [&] { return catalog.Restore(true); }},
        {"repair", [&] { return catalog.Repair(); }},
        {"pack", [&] { return catalog.Pack(); }},
        {"reindex", [&] { return catalog.Reindex(); }},
    };
    for (const Step& step : steps) {
        // The reference copy is timed just before each step, on the folder as it stands at that
        // moment.
        const double reference = copyTime(folder, copies);
        maintenance::OperationResult result;
        const double ms = milliseconds([&] { result = step.run(); });
        expect(result, step.name);
        row(step.name, ms, reference);
    }
    const QString archive = scratch.filePath("catalog.zip");
    const double reference = copyTime(folder, copies);
    maintenance::OperationResult result;
    // The same backup, this time also given an archive path in the scratch folder.
    const double ms = milliseconds([&] { result = catalog.Backup(nullptr, archive); });
    expect(result, "backup into an archive");
    row("backup with an archive", ms, reference);
    return 0;
}
