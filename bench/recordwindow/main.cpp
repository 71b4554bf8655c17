// Drives the record window offscreen on a generated catalog and prints how long each step of browsing
// takes, beside the engine doing the same reads without the window (the reference of the same run).
//   record_window_bench [records] [runs]
#include "dbase/Table.h"
#include "mainwindow/controls/TFormatedButton.h"
#include "mainwindow/TForm3.h"
#include "settings/SortSettings.h"
#include "StampGenerator.h"
#include "store/Session.h"
#include "store/TemplateTables.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace {

// The default settings, which the window is switched back to before the entry-order page test;
// byDescription and byCountry differ only in their first value.
const settings::SortSettings entryOrder{};
const settings::SortSettings byDescription{2, false, 0, false};
const settings::SortSettings byCountry{3, false, 0, false};

// The step's posted events are processed before the clock is read, so the repaints and deferred
// work that a window call queues are counted in its time.
double milliseconds(const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The vector is taken by value, so sorting leaves the caller's list alone. With an even count it
// picks the upper middle value: 18 switch times give index 9, the tenth smallest. It needs at
// least one value.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each run is timed on its own, and state that the step captures, such as a letter or button
// index, carries over from one run to the next.
double medianOf(int runs, const std::function<void()>& step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(milliseconds(step));
    return median(times);
}

// The program folder's template tables, and a record table of generated stamps in its DATA folder.
void makeCatalog(const QString& folder, int records)
{
    const QDir built(QStringLiteral(TESSARY_PROGRAM_DIR));
    // Both spellings of the index extension are listed so that the index files are copied where
    // file names are case-sensitive.
    for (const QString& name : built.entryList({"*.dbf", "*.dbt", "*.mdx", "*.MDX"}, QDir::Files))
        QFile::copy(built.filePath(name), folder + QLatin1Char('/') + name);
    // One call makes both DATA and DATA/BACKUP.
    QDir(folder).mkpath(QStringLiteral("DATA/BACKUP"));
    const std::string data = (folder + QStringLiteral("/DATA")).toStdString();
    const std::string program = folder.toStdString();
    dbase::copyTable(program, "data.dbf", data, "data.dbf", false);

    dbase::Table table;
    table.open(data, "data.dbf");
    bench::appendStamps(table, store::recordTemplate().fields, records, 1);
}

// The engine alone: the table opened on a tag, one page of records read from a position.
double enginePage(const std::string& folder, const std::string& tag, int from, int pageSize)
{
    // The reference includes opening the table on the tag, not only the reads, so it can be
    // compared with window steps that do their own positioning.
    return milliseconds([&] {
        dbase::Table table;
        table.open(folder, "data.dbf", false, tag);
        table.first();
        table.moveBy(from);
        // The loop ends after pageSize records or at the end of the table, whichever comes first,
        // and each record's column 2 is read and thrown away.
        for (int k = 0; k < pageSize && !table.eof(); ++k, table.next())
            (void)table.asString(2);
    });
}

void row(const char* step, double ms, double goal, double reference)
{
    // "NO " is padded to three characters to line up with "yes". The ratio divides by the engine
    // reference: 8 ms against 0.5 ms prints 16.0.
    std::printf("| %-44s | %9.1f | %7.0f | %s | %6.1f |\n", step, ms, goal, ms <= goal ? "yes" : "NO ",
                ms / reference);
}

} // namespace

int main(int argc, char** argv)
{
    // This must be set before the application object is built, so the window can be shown and
    // exposed without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;

    QTemporaryDir folder;
    QElapsedTimer made;
    made.start();
    makeCatalog(folder.path(), records);
    std::printf("catalog of %d records made in %.1f s\n", records,
                static_cast<double>(made.elapsed()) / 1000);

    store::Session session;
    // The program folder and data root are the temporary folder, while the public database,
    // settings and database folders all point to DATA, where makeCatalog put data.dbf.
    session.folders.program = folder.path();
    session.folders.dataRoot = folder.path();
    session.folders.publicDatabase = folder.path() + QStringLiteral("/DATA");
    session.folders.settings = session.folders.publicDatabase;
    session.folders.database = session.folders.publicDatabase;

    TForm3 window(session);
    window.resize(1024, 768);
    QElapsedTimer opened;
    opened.start();
    window.show();
    // If the window is never exposed the run ends with status 1 and prints nothing more. openMs
    // counts from show() to exposure.
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const double openMs = static_cast<double>(opened.elapsed());
    // The number of record buttons sets the reference's page length and the range that the button
    // index wraps within.
    const int pageSize = window.pageSize();

    // New tags: each sort builds its tag over the whole table the first time.
    const double newDescriptionTag = milliseconds([&] { window.ApplySortChange(byDescription); });
    const double newCountryTag = milliseconds([&] { window.ApplySortChange(byCountry); });
    // Existing tags: the sort switches between them.
    std::vector<double> switches;
    // Description and country are alternated, so every timed call is a real switch between two
    // tags that already exist; 2 × runs times go into the median.
    for (int i = 0; i < runs; ++i) {
        switches.push_back(milliseconds([&] { window.ApplySortChange(byDescription); }));
        switches.push_back(milliseconds([&] { window.ApplySortChange(byCountry); }));
    }
    const double sortSwitch = median(switches);
    window.ApplySortChange(byDescription);

    const char letters[] = "MSCBPTAE";
    int letterIndex = 0;
    // The index wraps with % 8, which keeps it off the string's terminator; with 9 runs the ninth
    // selects M again.
    const double selectLetter = medianOf(runs, [&] { window.SelectLetter(letters[letterIndex++ % 8]); });
    window.SelectLetter('S');
    std::printf("letter S: %d records, first shown \"%s\"; sorted %s\n", window.letterCount('S'),
                qPrintable(window.recordListButtons()[0]->column(0).text),
                window.LetterTabsActive() ? "with letter tabs" : "without letter tabs");
    const double nextPage = medianOf(runs, [&] { window.NextPage(); });
    const double lastPage = medianOf(runs, [&] {
        window.FirstPage();
        window.LastPage();
    });
    window.FirstPage();
    int button = 0;
    // The index steps by 3 modulo the page size: with 20 buttons it goes 0, 3, ..., 18, then 1, 4.
    // The page size must be above zero.
    const double openRecord = medianOf(runs, [&] {
        window.recordListButtons()[button]->Click();
        button = (button + 3) % pageSize;
    });
    window.ApplySortChange(entryOrder);
    const double entryPage = medianOf(runs, [&] { window.NextPage(); });

    const std::string data = session.folders.database.toStdString();
    // The engine reads from half, a third and a quarter of the table, which is 50000, 33333 and
    // 25000 for 100000 records, and the median of the three is the reference for every row.
    const double reference =
        median({enginePage(data, "", records / 2, pageSize), enginePage(data, "", records / 3, pageSize),
                enginePage(data, "", records / 4, pageSize)});

    std::printf(
        "\nrecord window, %d records, %d record buttons, median of %d runs; reference: the engine alone "
        "opens the table and reads one page from its middle (%.2f ms)\n\n",
        records, pageSize, runs, reference);
    std::printf("| %-44s | %9s | %7s | %s | %6s |\n", "step", "ms", "goal ms", "met", "ratio");
    // The dash widths are the printf field widths plus the two spaces around each cell, for
    // example 44 + 2 = 46.
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(11, '-').c_str(),
                std::string(9, '-').c_str(), "-----", std::string(8, '-').c_str());
    // A browsing step within one frame; a sort change with its tag in place within 50 ms.
    constexpr double frame = 16;
    row("first show (open, count letters, first page)", openMs, 2000, reference);
    row("sort by a new tag (description)", newDescriptionTag, 2000, reference);
    row("sort by a new tag (country)", newCountryTag, 2000, reference);
    row("sort change, tag exists", sortSwitch, 50, reference);
    row("select a letter", selectLetter, frame, reference);
    row("next page (description order)", nextPage, frame, reference);
    row("first page, then last page of the letter", lastPage, frame, reference);
    row("next page (entry order)", entryPage, frame, reference);
    row("open a record from its button", openRecord, frame, reference);
    window.close();
    return 0;
}
