// Filters, the non-stop search and Replace on a generated catalog, each timed beside a plain scan of the
// same table in the same run, and how long Stop takes to end a run.
//   search_bench [records]
#include "dbase/Table.h"
#include "search/EventPump.h"
#include "search/FindSearch.h"
#include "search/ReplaceRun.h"
#include "search/TFilterList.h"
#include "StampGenerator.h"
#include "store/ColumnValues.h"
#include "store/TemplateTables.h"

#include <cstdio>
#include <functional>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <string>
#include <sys/resource.h>

namespace {

// Column numbers passed to the filter condition and to the replace request.
constexpr int country = 3;
constexpr int custom3 = 26;
// Stop is pressed this long into each run.
constexpr int stopAfterMs = 50; // every run of the smaller catalog lasts longer

// No events are processed here; the timed work handles events only through its own yield hook.
double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// User plus system time of the whole process; a timeval of 2 s and 500000 µs gives 2500 ms.
double processorMilliseconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Wall-clock time, what the user waits, and the processor time of this process, the steadier figure on a
// machine that others share.
struct Timing
{
    double wall = 0;
    // A value of -1 means no processor time was taken, which the Stop rows use to leave the cpu
    // cell blank.
    double cpu = -1;
};

Timing measure(const std::function<void()>& work)
{
    const double cpu = processorMilliseconds();
    const double wall = milliseconds(work);
    return {wall, processorMilliseconds() - cpu};
}

void makeCatalog(const std::string& folder, int records)
{
    const store::TemplateTable layout = store::recordTemplate();
    // Two tags: IDX0 over the record number, which the browse table opens on, and IDXF1 over the
    // mark followed by the country in upper case.
    dbase::createTable(folder, "data.dbf", layout.fields,
                       {{"IDX0", "STR(RECNO, 20, 4)", false}, {"IDXF1", "FMARK+UPPER(COUNTRY)", false}});
    dbase::Table table;
    table.open(folder, "data.dbf");
    bench::appendStamps(table, layout.fields, records, 1);
}

// How long a run takes to end once Stop was pressed stopAfterMs into it, counted from the moment of the
// press, so that the wait for the run to look at its events is part of it; -1 when the run ended first.
double stopLatency(const std::function<void()>& stop, const std::function<void()>& run)
{
    QTimer press;
    press.setSingleShot(true);
    press.setTimerType(Qt::PreciseTimer); // a coarse timer may fire early
    QObject::connect(&press, &QTimer::timeout, stop);
    press.start(stopAfterMs);
    const double ms = milliseconds(run);
    // The timer fires only while the run is processing events through its pump; a timer still
    // pending means the run ended before the press, and the timer is destroyed with this function,
    // so it never fires afterwards. A run lasting 73 ms reports 23 ms.
    return press.isActive() ? -1 : ms - stopAfterMs;
}

void row(const char* step, Timing time, double goal, Timing reference)
{
    // A goal of 0 leaves the met cell empty, a wall time of -1 from stopLatency prints "not
    // measured", and the processor time is rounded to the nearest millisecond, 12.5 giving 13.
    const char* met = goal <= 0 ? "" : time.wall < 0 ? "not measured" : time.wall <= goal ? "yes" : "NO";
    const std::string cpu = time.cpu < 0 ? "" : std::to_string(static_cast<int>(time.cpu + 0.5));
    std::printf("| %-56s | %8.1f | %6s | %6.0f | %-3s | %5.1f |\n", step, time.wall, cpu.c_str(), goal, met,
                time.wall / reference.wall);
}

void setFilter(search::TFilterList& filters, const QString& value)
{
    // Clearing first leaves exactly one condition: country equal to the value, as text.
    filters.Clear();
    filters.SetCondition(*filters.Condition(filters.AddCondition(country)), value, {},
                         search::TFilter::TextKind, search::TFilter::Equal);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    std::printf("catalog of %d records made in %.1f s\n", records,
                milliseconds([&] { makeCatalog(folder, records); }) / 1000);

    dbase::Table browse;
    browse.open(folder, "data.dbf", false, "IDX0");
    search::TFilterList filters;
    // The filters, the search and the replace run all work on this one browse table.
    filters.AttachTable(browse);

    int hits = 0;
    const Timing scan = measure([&] {
        dbase::Table table;
        table.open(folder, "data.dbf");
        for (table.first(); !table.eof(); table.next())
            hits += table.asString(2).find("arbour") != std::string::npos;
    });
    const Timing scanAll = measure([&] {
        dbase::Table table;
        table.open(folder, "data.dbf");
        for (table.first(); !table.eof(); table.next())
            for (std::size_t column = 2; column < table.fieldCount(); ++column)
                if (table.fieldDescriptor(column).isText())
                    hits +=
                        store::columnText(table, static_cast<int>(column)).contains(QLatin1String("arbour"));
    });

    setFilter(filters, QStringLiteral("France"));
    const Timing applyFirst = measure([&] { filters.ApplyFilter(); });
    // The same condition applied a second time, so the marks written by the first apply are
    // already correct.
    const Timing applyAgain = measure([&] { filters.ApplyFilter(); });
    setFilter(filters, QStringLiteral("Sweden"));
    const Timing applyOther = measure([&] { filters.ApplyFilter(); });

    search::FindSearch find(browse);
    search::EventPump pump;
    // The yield hook lets the search process events, which the Stop timer in stopLatency needs in
    // order to fire.
    find.yield = [&pump] { pump(); };
    find.setText(QStringLiteral("harbour"));
    const Timing nonStop = measure([&] { find.NonStop(&filters); });
    const int found = find.FoundCount;
    find.setSkipMemos(true);
    const Timing nonStopNoMemos = measure([&] { find.NonStop(&filters); });
    find.setSkipMemos(false);
    // The slowest case: every field and memo of every record read, and every mark changed.
    find.setText(QStringLiteral("a"));
    // This untimed run, which finds every record, sets every record's mark, so the timed search
    // for absent text that follows has to change each of them.
    find.NonStop(&filters);
    const int everyRecord = find.FoundCount;
    find.setText(QStringLiteral("no such text"));
    const Timing nonStopEveryMark = measure([&] { find.NonStop(&filters); });
    filters.Clear();
    filters.SetCondition(*filters.Condition(filters.AddCondition(country)), QStringLiteral("ZZZ"), {},
                         search::TFilter::TextKind, search::TFilter::Less);
    // Every country sorting below "ZZZ" passes this condition.
    const Timing applyEveryMark = measure([&] { filters.ApplyFilter(); });
    find.setText(QStringLiteral("harbour"));
    const double findStop = stopLatency([&] { find.Stop(); }, [&] { find.NonStop(&filters); });

    search::ReplaceRun replace(browse, &filters);
    replace.yield = [&pump] { pump(); };
    // The run starts at the first record and writes the text into column custom3.
    search::ReplaceRequest request{
        .column = custom3, .text = QStringLiteral("Replaced"), .fromFirstRecord = true};
    const Timing replaceAll = measure([&] { replace.Run(request); });
    const int replaced = replace.ReplacedCount;
    request.text = QStringLiteral("Again");
    const double replaceStop = stopLatency([&] { replace.Stop(); }, [&] { replace.Run(request); });

    std::printf(
        "%d descriptions hold the word, %d records found by the search, %d hold an a, %d replaced\n\n", hits,
        found, everyRecord, replaced);
    std::printf("| %-56s | %8s | %6s | %6s | %-3s | %5s |\n", "Step", "ms", "cpu ms", "Goal", "Met", "Ratio");
    // A Markdown alignment row: the text columns are left-aligned and the numbers right-aligned.
    std::printf("|---|---:|---:|---:|---|---:|\n");
    row("reference: scan, one text column searched", scan, 0, scan);
    row("reference: scan, every text column as text searched", scanAll, 0, scan);
    row("apply a filter, every mark written", applyFirst, 2000, scan);
    row("apply the same filter again, no mark changes", applyAgain, 2000, scan);
    row("apply another filter, 2 of 40 countries change", applyOther, 2000, scan);
    row("non-stop search, all fields with the memo", nonStop, 2000, scan);
    row("non-stop search, all fields but the memo", nonStopNoMemos, 2000, scan);
    row("non-stop search, nothing found, every mark changes", nonStopEveryMark, 2000, scan);
    row("apply a filter every record passes, every mark changes", applyEveryMark, 2000, scan);
    // Only the wall time is set here, so the cpu cell stays blank, and a -1 latency prints "not
    // measured".
    row("Stop during a non-stop search", {findStop}, 100, scan);
    // A goal of 0 marks this row as measured only.
    row("replace one field in every record", replaceAll, 0, scan);
    row("Stop during a replace run", {replaceStop}, 100, scan);
    return 0;
}
