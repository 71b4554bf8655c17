// Export files of the demo catalog read by programs that are not ours: Python's csv module, the sqlite3
// shell, LibreOffice and DBD::XBase, each compared value by value with tessary-db dump of the table.
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Status is -1 when the process did not exit normally. Out holds stdout and stderr together.
struct Outcome
{
    int status = -1;
    QString out;
};

// Merging both channels puts a tool's error text into the assertion message. Each tool gets up to
// 300000 ms, which is five minutes, and running out of time fails the test through EXPECT_TRUE.
Outcome run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(300000)) << program.toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

QString tool(const char* name)
{
    return QStringLiteral(TESSARY_PROGRAM_DIR "/") + QLatin1String(name);
}

// Looks the program up in the directories of PATH.
bool installed(const char* program)
{
    return !QStandardPaths::findExecutable(QLatin1String(program)).isEmpty();
}

// The demo catalog in a data root of its own, with the dump of its record table.
struct DemoRoot
{
    // Copies the dBASE table, memo and index files from the build folder into a temporary root.
    // Both "*.mdx" and "*.MDX" are listed because the name filter can be case-sensitive. It then
    // fills the catalog with tessary-demo and dumps its record table to dump.csv, which each test
    // compares against.
    DemoRoot()
    {
        const QDir built(QStringLiteral(TESSARY_PROGRAM_DIR));
        for (const QString& name : built.entryList({"*.dbf", "*.dbt", "*.mdx", "*.MDX"}, QDir::Files))
            QFile::copy(built.filePath(name), dir.filePath(name));
        EXPECT_EQ(run(tool("tessary-demo"), {dir.path()}).status, 0);
        dump = dump_of(dir.filePath("DATA/data.dbf"), "dump.csv");
    }

    Outcome cli(const QStringList& arguments) const
    {
        return run(tool("tessary-cli"), QStringList{"--data-root", dir.path()} + arguments);
    }
    // Writes the merged output of "tessary-db dump" for the table into a file of the root and
    // returns the file's path.
    QString dump_of(const QString& table, const QString& name) const
    {
        const Outcome dumped = run(tool("tessary-db"), {"dump", table});
        EXPECT_EQ(dumped.status, 0) << dumped.out.toStdString();
        const QString path = dir.filePath(name);
        writeFile(path, dumped.out.toUtf8());
        return path;
    }
    QString file(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QString dump;
};

// Runs the Python script named by EXCHANGE_READERS with a mode ("csv", "dumps", "xbase" or
// "localc"), a reference dump and the file to check. Status 0 means equal, and the output lists
// any difference.
Outcome compare(const char* how, const QString& dump, const QString& file)
{
    return run(QStringLiteral("python3"), {QStringLiteral(EXCHANGE_READERS), QLatin1String(how), dump, file});
}

// LibreOffice headless with a profile of its own; the converted file lands in outFolder.
Outcome libreOffice(const QString& profile, const QStringList& arguments)
{
    return run(QStringLiteral("soffice"),
               QStringList{"-env:UserInstallation=file://" + profile, "--headless"} + arguments);
}

} // namespace

TEST(ExchangeReaders, CsvOfTheDemoCatalogReadsEqualInPythonAndSqlite)
{
    DemoRoot demo;
    const QString csv = demo.file("demo.csv");
    ASSERT_EQ(demo.cli({"export", "--csv", csv}).status, 0);
    const Outcome python = compare("csv", demo.dump, csv);
    EXPECT_EQ(python.status, 0) << python.out.toStdString();

    if (!installed("sqlite3"))
        GTEST_SKIP() << "sqlite3 is not installed";
    const QString again = demo.file("sqlite.csv");
    // sqlite3 runs each argument after the database name as a command. The CSV is imported into an
    // in-memory table and written back with a header row, so the same comparison applies.
    const Outcome sqlite =
        run(QStringLiteral("sqlite3"), {":memory:", ".import --csv " + csv + " stamps", ".headers on",
                                        ".mode csv", ".output " + again, "select * from stamps;"});
    ASSERT_EQ(sqlite.status, 0) << sqlite.out.toStdString();
    const Outcome read = compare("csv", demo.dump, again);
    EXPECT_EQ(read.status, 0) << read.out.toStdString();
}

TEST(ExchangeReaders, LibreOfficeReadsTheCsvAndWhatItWritesImportsBackEqual)
{
    if (!installed("soffice"))
        GTEST_SKIP() << "LibreOffice is not installed";
    DemoRoot demo;
    const QString csv = demo.file("demo.csv");
    ASSERT_EQ(demo.cli({"export", "--csv", csv}).status, 0);
    // Every column read as text, as a collector keeps catalog numbers like "0012"; UTF-8, commas, quotes.
    QStringList textColumns;
    // Builds "1/2/2/2/…/26/2", giving each of the 26 columns the format the comment above calls
    // text.
    for (int column = 1; column <= 26; ++column)
        textColumns << QStringLiteral("%1/2").arg(column);
    // LibreOffice names the converted file after its input, so it lands as office/demo.csv.
    const Outcome converted = libreOffice(
        demo.file("profile"), {"--infilter=CSV:44,34,76,1," + textColumns.join('/'), "--convert-to",
                               "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,false,false,false",
                               "--outdir", demo.file("office"), csv});
    ASSERT_EQ(converted.status, 0) << converted.out.toStdString();
    const QString written = demo.file("office/demo.csv");
    const Outcome read = compare("csv", demo.dump, written);
    EXPECT_EQ(read.status, 0) << read.out.toStdString();

    // The spreadsheet's file into an empty database.
    QTemporaryDir empty;
    // The new data root holds only an empty DATA folder, and the import fills its record table
    // from the spreadsheet's file.
    QDir().mkpath(empty.filePath("DATA"));
    const Outcome imported =
        run(tool("tessary-cli"), {"--data-root", empty.path(), "import", "--csv", written});
    ASSERT_EQ(imported.status, 0) << imported.out.toStdString();
    EXPECT_TRUE(imported.out.contains("36 record(s) imported.")) << imported.out.toStdString();
    const QString dumped = demo.dump_of(empty.filePath("DATA/data.dbf"), "imported.csv");
    const Outcome same = compare("dumps", demo.dump, dumped);
    EXPECT_EQ(same.status, 0) << same.out.toStdString();
}

// The "--dbf" export lands in DATA/EXPIMP of the demo root. A missing DBD::XBase fails the test,
// while a missing LibreOffice only skips the rest.
TEST(ExchangeReaders, TheDbaseExportReadsEqualInXBaseAndLibreOffice)
{
    DemoRoot demo;
    ASSERT_EQ(demo.cli({"export", "--dbf", "demo"}).status, 0);
    const QString table = demo.file("DATA/EXPIMP/demo.dbf");
    const QString dump = demo.dump_of(table, "exported.csv");
    // perl exits 0 here only when the XBase module loads.
    if (run(QStringLiteral("perl"), {"-MXBase", "-e", "1"}).status == 0) {
        const Outcome xbase = compare("xbase", dump, table);
        EXPECT_EQ(xbase.status, 0) << xbase.out.toStdString();
    } else {
        ADD_FAILURE() << "DBD::XBase (libdbd-xbase-perl) is not installed";
    }
    if (!installed("soffice"))
        GTEST_SKIP() << "LibreOffice is not installed";
    const Outcome converted =
        libreOffice(demo.file("profile"),
                    {"--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,false,false,false",
                     "--outdir", demo.file("office"), table});
    ASSERT_EQ(converted.status, 0) << converted.out.toStdString();
    // The "localc" mode compares LibreOffice's CSV of the exported table with the dump of that
    // table.
    const Outcome read = compare("localc", dump, demo.file("office/demo.csv"));
    EXPECT_EQ(read.status, 0) << read.out.toStdString();
}
