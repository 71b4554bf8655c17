// Damaged and foreign files in a database folder: each gets a clear message or its repair, nothing is
// written to a table that is refused, and no intact record is lost.
#include "DatabaseFixture.h"
#include "dbase/Errors.h"
#include "dbase/TableCheck.h"
#include "store/FileNames.h"

#include <gtest/gtest.h>

namespace {

// Replaces the first occurrence of text in a file by another text of the same length.
void patchFile(const QString& path, const QByteArray& text, const QByteArray& replacement)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // ASSERT in a void helper returns from the helper only, leaving the file untouched when the
    // text is not found.
    const qsizetype at = bytes.indexOf(text);
    ASSERT_GE(at, 0) << text.toStdString();
    // Exactly replacement.size() bytes are overwritten, so the file keeps its length and its other
    // offsets.
    bytes.replace(at, replacement.size(), replacement);
    file.seek(0);
    file.write(bytes);
}

QStringList descriptions(const QString& folder, const QString& fileName = QStringLiteral("data.dbf"))
{
    dbase::Table table;
    // Opens the table directly rather than through DatabaseFolder, so the list shows what the file
    // itself holds, in record order.
    table.open(store::localPath(folder), store::localPath(fileName));
    QStringList texts;
    for (; !table.eof(); table.next())
        texts.append(store::columnText(table, Database::description));
    return texts;
}

// A folder with five numbered stamps, the table list entry renamed so that losing it shows.
struct StampFolder : Database
{
    StampFolder()
    {
        open();
        // Creates the five records whose descriptions are listed in stamps below.
        appendStamps(5);
        dbase::Table& list = folder->tableList();
        list.edit();
        store::setColumnText(list, store::tablelist::databaseNameColumn, QStringLiteral("My Stamps"));
        list.post();
        // Closing writes everything to disk, and clearing the messages leaves each test to see
        // only its own prompts.
        close();
        prompts.messages.clear();
    }
    QStringList stamps = {"Stamp 1", "Stamp 2", "Stamp 3", "Stamp 4", "Stamp 5"};
};

TEST(DamagedFolder, ATableOfAnotherProgramIsRefusedAndLeftAsItWas)
{
    Database db;
    // A valid dBase table with 2 columns stands where data.dbf is expected.
    dbase::createTable(
        store::localPath(db.file("")), "data.dbf",
        {{"NAME", dbase::FieldType::Character, 30, 0}, {"PRICE", dbase::FieldType::Numeric, 8, 2}});
    {
        dbase::Table other;
        other.open(store::localPath(db.file("")), "data.dbf");
        other.append();
        other.setString(0, "someone else's row");
        other.post();
    }
    const QByteArray before = db.read(db.file("data.dbf"));

    db.folder = std::make_unique<store::DatabaseFolder>(db.session, db.prompts);
    EXPECT_FALSE(db.folder->OpenDatabase());
    EXPECT_TRUE(db.folder->recordTableRefused());
    EXPECT_EQ(
        db.prompts.messages,
        QStringList("error: The file data.dbf is not a stamp catalog: it has 2 columns where a stamp record "
                    "has 30.\nNothing was changed in it. Choose another database or create a new one."));
    // The refused file is byte for byte as it was, and no index or bad$$$ file was made beside it.
    EXPECT_EQ(db.read(db.file("data.dbf")), before);
    EXPECT_FALSE(QFile::exists(db.file("data.mdx")));
    EXPECT_FALSE(QFile::exists(db.file("bad$$$.dbf")));
    EXPECT_TRUE(db.folder->tableList().isOpen()) << "another database can be chosen";

    // Choosing another one opens it.
    EXPECT_TRUE(db.folder->LoadDatabase(db.session.folders.database, QStringLiteral("data_1.dbf")));
    EXPECT_FALSE(db.folder->recordTableRefused());
}

TEST(DamagedFolder, AColumnOfAnotherKindMakesATableForeign)
{
    StampFolder db;
    // A dBase field descriptor holds its name padded with zero bytes to 11, then its type byte.
    // Changing N to C makes COST a character column.
    patchFile(db.file("data.dbf"), QByteArray("COST\0\0\0\0\0\0\0N", 12),
              QByteArray("COST\0\0\0\0\0\0\0C", 12));
    db.folder = std::make_unique<store::DatabaseFolder>(db.session, db.prompts);
    EXPECT_FALSE(db.folder->OpenDatabase());
    ASSERT_EQ(db.prompts.messages.size(), 1);
    EXPECT_TRUE(
        db.prompts.messages[0].contains("its column 10 (COST) holds text where a stamp record has numbers"))
        << db.prompts.messages[0].toStdString();
}

TEST(DamagedFolder, AColumnNameTheHeaderLostIsDamageThatTheUserMayRepair)
{
    for (const bool repair : {false, true}) {
        SCOPED_TRACE(repair ? "repaired" : "left alone");
        StampFolder db;
        patchFile(db.file("data.dbf"), "DESCRIPT", "DESCRIPX");
        const QByteArray damaged = db.read(db.file("data.dbf"));
        // The prompt's answer decides whether the repair happens: with no repair the open fails
        // and the file is left as damaged.
        db.prompts.answerYes = repair;
        db.folder = std::make_unique<store::DatabaseFolder>(db.session, db.prompts);
        EXPECT_EQ(db.folder->OpenDatabase(), repair);
        ASSERT_GE(db.prompts.messages.size(), 1);
        EXPECT_EQ(db.prompts.messages[0],
                  "question: The database data.dbf is damaged: its column 3 is named "
                  "\"DESCRIPX\" where a stamp record has \"DESCRIPT\".\nIts records are "
                  "intact. Repair the names of its columns?");
        EXPECT_EQ(db.prompts.messages.size(), 1);
        EXPECT_EQ(db.folder->recordTableRefused(), !repair);
        if (!repair) {
            EXPECT_EQ(db.read(db.file("data.dbf")), damaged);
            continue;
        }
        db.appendStamp("Stamp 6");
        // The new stamp is numbered on from the existing records, and the five old ones keep their
        // numbers.
        EXPECT_EQ(recordNumbers(db.folder->browseTable()), (std::vector<int>{2, 3, 4, 5, 6, 7}));
        db.close();
        EXPECT_EQ(descriptions(db.file("")), db.stamps + QStringList("Stamp 6"));
    }
}

TEST(DamagedFolder, ATagThatCannotBeParsedIsRestoredFromTheSpareIndex)
{
    struct Case
    {
        const char* index;
        QByteArray expression;
        QByteArray damaged;
    };
    for (const Case& c :
         {Case{"data.mdx", "STR(RECNO", "STQ(RECNO"}, Case{"master.mdx", "UPPER(FI", "UPPEQ(FI"}}) {
        SCOPED_TRACE(c.index);
        StampFolder db;
        // The damaged expression can no longer be parsed, so the tag must be rebuilt for the table
        // to be written.
        patchFile(db.file(c.index), c.expression, c.damaged);
        db.open();
        EXPECT_TRUE(db.prompts.messages.isEmpty()) << db.prompts.messages.join("\n").toStdString();
        for (dbase::Table* table : {&db.folder->browseTable(), &db.folder->tableList()})
            EXPECT_EQ(table->indexProblem(), "") << "the table can be written";
        EXPECT_EQ(db.folder->databaseName(), "My Stamps");
        db.appendStamp("Stamp 6");
        EXPECT_EQ(recordNumbers(db.folder->browseTable()).back(), 7);
        db.close();
        EXPECT_EQ(descriptions(db.file("")), db.stamps + QStringList("Stamp 6"));
        EXPECT_TRUE(dbase::checkTable(store::localPath(db.file("")), "data.dbf").sound());
    }
}

TEST(DamagedFolder, ATableListBeyondRepairIsMadeAnewAndCountsOnFromTheHighestRecordNumber)
{
    StampFolder db;
    // Renaming the FILENAME column leaves the table list beyond repair, so it is made anew with
    // the file name as the database name.
    patchFile(db.file("master.dbf"), "FILENAME", "FILENAMX");
    db.open();
    EXPECT_TRUE(db.prompts.messages.isEmpty()) << db.prompts.messages.join("\n").toStdString();
    EXPECT_EQ(db.folder->databaseName(), "data.dbf") << "the entry is made anew";
    db.appendStamp("Stamp 6");
    // The new list counts on from the highest number in data.dbf, so the new stamp gets 7 and not
    // a number already used.
    EXPECT_EQ(recordNumbers(db.folder->browseTable()), (std::vector<int>{2, 3, 4, 5, 6, 7}))
        << "no number is given out twice";
    db.close();
    EXPECT_EQ(descriptions(db.file("")), db.stamps + QStringList("Stamp 6"));
}

TEST(DamagedFolder, AHeaderCountingRecordsTheFileLacksKeepsTheWholeRecordsAndSaysSo)
{
    StampFolder db;
    QFile file(db.file("data.dbf"));
    // Cutting 200 bytes removes the end mark and most of record 5, leaving 4 whole records against
    // a header count of 5.
    ASSERT_TRUE(file.resize(file.size() - 200)); // the end mark and most of the last record
    db.open();
    EXPECT_EQ(
        db.prompts.messages,
        QStringList("warning: The database data.dbf is damaged: its header counted 5 records, but the file "
                    "holds only 4 whole ones.\nThe 4 records were read; the rest of the file was cut off."));
    EXPECT_FALSE(db.folder->recordTableReplaced());
    db.appendStamp("Stamp 6");
    EXPECT_EQ(recordNumbers(db.folder->browseTable()).back(), 7);
    db.close();
    // Only the first four stamps survive, followed by the new one.
    EXPECT_EQ(descriptions(db.file("")), db.stamps.mid(0, 4) + QStringList("Stamp 6"));
    db.open();
    // The count is still one after reopening, so no second warning was given.
    EXPECT_EQ(db.prompts.messages.size(), 1) << "the header was corrected";
}

TEST(DamagedFolder, ATableNameThatLeavesTheFolderIsRefused)
{
    Database db;
    // The name climbs out of the database folder, so it is refused before any file is opened or
    // made.
    db.session.tableFileName = QStringLiteral("../escape.dbf");
    db.folder = std::make_unique<store::DatabaseFolder>(db.session, db.prompts);
    EXPECT_FALSE(db.folder->OpenDatabase());
    EXPECT_TRUE(db.folder->recordTableRefused());
    EXPECT_EQ(
        db.prompts.messages,
        QStringList("error: The database file name \"../escape.dbf\" names no file of the database folder."));
    EXPECT_FALSE(QFile::exists(db.program.file("escape.dbf")));
}

} // namespace
