// Writes the engine's and the settings writers' part of the seed corpora: small tables with memo and
// binary values and their index files, and every settings file the program writes. make-corpus.sh adds
// tables DBD::XBase writes and sorts everything into fuzz/corpus/<fuzz program>/.
//   fuzz-corpus-maker FOLDER
#include "dbase/Table.h"
#include "settings/ColorScheme.h"
#include "settings/DatabaseSettings.h"
#include "settings/FieldTexts.h"
#include "settings/ListFile.h"
#include "settings/PageOrder.h"
#include "settings/ProgramSettings.h"
#include "settings/ShutdownMarker.h"
#include "settings/SortSettings.h"
#include "settings/ValueWriter.h"
#include "settings/WindowPlacement.h"

#include <cstdio>
#include <QDir>
#include <string>

namespace {

// Writes catalog.dbf, with one field of each type listed and three index tags, and then many.dbf,
// whose single tag is built over 600 keys.
void writeTables(const std::string& folder)
{
    using dbase::FieldType;
    // The date, logical, memo and binary fields are given 0 and 0 for their two numbers; the
    // character and numeric fields get explicit sizes.
    dbase::createTable(folder, "catalog.dbf",
                       {{"NUMBER", FieldType::Numeric, 10, 0},
                        {"TITLE", FieldType::Character, 30, 0},
                        {"PRICE", FieldType::Numeric, 12, 2},
                        {"ISSUED", FieldType::Date, 0, 0},
                        {"MINT", FieldType::Logical, 0, 0},
                        {"NOTES", FieldType::Memo, 0, 0},
                        {"PICTURE", FieldType::Binary, 0, 0}},
                       {{"NUM", "STR(NUMBER, 10, 0)", false},
                        {"TITLE", "UPPER(TITLE)", true},
                        {"NOTE", "UPPER(MLINE(NOTES, 1))", false}});
    dbase::Table table;
    table.open(folder, "catalog.dbf");
    const char* titles[] = {"Harbour lighthouse", "Alpine marmot", "Coronation portrait", "Night train"};
    // Record i gets NUMBER i+1, PRICE 1.25·(i+1) (1.25 up to 5.00), ISSUED from 10 January 1950 up
    // to 13 April 1971 in steps of seven years, and MINT true for i = 0 and 2.
    for (int i = 0; i < 4; ++i) {
        table.append();
        table.setNumber(0, i + 1);
        table.setString(1, titles[i]);
        table.setNumber(2, 1.25 * (i + 1));
        table.setDate(3, dbase::Date{1950 + 7 * i, 1 + i, 10 + i});
        table.setBool(4, i % 2 == 0);
        // The second memo line grows from 600 to 900 characters across the four records.
        table.setMemoLines(5, {"Bought at the club auction.", std::string(600 + 100 * i, 'm')});
        // The blob runs from 40 to 940 bytes, each byte equal to i, so the first record's blob is
        // all zero bytes.
        table.setBlob(6, std::string(40 + 300 * i, static_cast<char>(i)));
        table.post();
    }
    // The fourth record is deleted before closing, so the corpus also holds a table with a deleted
    // record.
    table.last();
    table.deleteRecord();
    table.close();
    // Enough keys for an index of several levels.
    dbase::createTable(folder, "many.dbf", {{"NAME", FieldType::Character, 12, 0}},
                       {{"NAME", "NAME", false}});
    table.open(folder, "many.dbf");
    for (int i = 0; i < 600; ++i) {
        table.append();
        // Since 7919 and 1000 share no factor, i·7919 mod 1000 gives 600 different keys out of
        // order: i=1 gives "N919", i=2 "N838".
        table.setString(0, "N" + std::to_string(i * 7919 % 1000));
        table.post();
    }
}

// Writes one file of each settings writer into the folder; the program settings go under its
// "program" subfolder.
void writeSettings(const QString& folder)
{
    settings::SaveProgramSettings(
        {0, 2, folder + QStringLiteral("/program/collection"), 1, QStringLiteral("secret")},
        folder + QStringLiteral("/program"), folder);
    settings::DatabaseSettings database;
    database.lastTableFileName = QStringLiteral("data_3.dbf");
    database.lastDatabaseFolder = folder + QStringLiteral("/DATA");
    settings::SaveDatabaseSettings(database, folder);
    settings::SaveWindowPlacement(folder, {10, 20, 800, 600, 350});
    settings::SaveColorScheme(folder, settings::DefaultColorSlots);
    settings::SaveSortSettings(folder, QStringLiteral("data.dbf"), {2, false, 3, true});
    settings::SaveCaptions(folder, {QStringLiteral("Stamp Description:"), QStringLiteral("Country:")});
    settings::SaveDateFormats(folder, {0, 3});
    settings::SavePageOrder(folder, QStringLiteral("data.dbf"),
                            {QStringLiteral("Part 3"), QStringLiteral("Part 1"), QStringLiteral("Part 2")});
    settings::WriteRunningMarker(folder);
    // The second width, 100000, does not fit in 16 bits, so the integer writer gets a larger
    // value.
    const QList<std::pair<QString, int>> header = {{QStringLiteral("Stamp Description"), 300},
                                                   {QStringLiteral("Country"), 100000}};
    settings::SaveListFile(folder + QStringLiteral("/header.dat"), header,
                           [](settings::ValueWriter& out, const auto& item) {
                               out.WriteString(item.first);
                               out.WriteInteger(item.second);
                           });
    // A single log entry of four strings, the last one 300 characters long.
    const QList<QStringList> log = {{QStringLiteral("12/13/2026"), QStringLiteral("10:00:00"),
                                     QStringLiteral("Stamps"), QString(300, QLatin1Char('x'))}};
    settings::SaveListFile(folder + QStringLiteral("/log.dat"), log,
                           [](settings::ValueWriter& out, const auto& entry) {
                               for (const QString& text : entry)
                                   out.WriteString(text);
                           });
}

} // namespace

int main(int argc, char** argv)
{
    // Any other argument count prints the usage line and ends with status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-corpus-maker FOLDER\n");
        return 2;
    }
    // Made absolute so that every path built from it below, such as the collection folder in the
    // program settings, is absolute too.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // The "program" subfolder must exist before writeSettings saves the program settings there.
    QDir().mkpath(folder + QStringLiteral("/program"));
    writeTables(folder.toStdString());
    writeSettings(folder);
    return 0;
}
