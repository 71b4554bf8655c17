/*
 * Opens and keeps up the tables of one database folder: the table list, the copy buffer and the
 * record table, plus a second cursor on the record table for editing. OpenDatabase sets the order:
 * the table list first, then the copy buffer, then the record table, and last an entry for that
 * table in the list. Every table goes through OpenTableWithRepair. It retries locks through
 * openWhenFree, and otherwise puts a spare index in place through restoreSpareIndex before opening
 * again. Missing tables are copied from templates in the program folder, and an unusable record
 * table is renamed aside and made anew. Record numbers come from the list entry's last-number
 * column, read and raised while that entry is held in edit.
 */
#include "DatabaseFolder.h"

#include "ColumnValues.h"
#include "dbase/Errors.h"
#include "FileNames.h"
#include "ProgramTexts.h"
#include "RecordLayout.h"
#include "settings/FileAccess.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace store {

namespace {

// Relative to the session's database folder: the one-folder overloads of OpenTableWithRepair and
// CreateTableFromTemplate look for it there.
const QString copyBufferName = QStringLiteral("copy.dbf");
// The template for every record table. CreateTableFromTemplate, restoreSpareIndex and acceptLayout
// all read it from m_session.folders.program.
const QString recordTemplateName = QStringLiteral("data.dbf");

// Both "Data_3.dbf" and "data_3.DBF" give the one key "DATA_3.DBF", so a lookup does not depend on
// how the caller spells the name.
QString tableListKey(const QString& fileName)
{
    return fileName.toUpper();
}

// Deletes the companion file with extension ext that shares fileName's base name. For example,
// "data_3.dbf" with "mdx" removes data_3.mdx, whatever its letter case on disk. Nothing happens
// when findFileNoCase finds no such file.
void removeTableFile(const QString& folder, const QString& fileName, const char* ext)
{
    const QString path = findFileNoCase(folder, QFileInfo(fileName).completeBaseName() + "." + ext);
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace

// One entry of decimals per column, zero unless the column is numeric. The bitsets have room for
// 256 columns, so the loop stops there, and any later column keeps decimals 0 and no flags.
ColumnSets ColumnSets::of(const dbase::Table& table)
{
    ColumnSets sets;
    const auto& fields = table.fieldDescriptors();
    sets.decimals.assign(fields.size(), 0);
    for (std::size_t i = 0; i < fields.size() && i < 256; ++i) {
        sets.text[i] = fields[i].isText();
        sets.memo[i] = fields[i].isMemo();
        sets.binary[i] = fields[i].isBinary();
        if (fields[i].isNumeric())
            sets.decimals[i] = fields[i].decimals;
    }
    return sets;
}

DatabaseFolder::DatabaseFolder(Session& session, Prompts& prompts) : m_session(session), m_prompts(prompts) {}

DatabaseFolder::~DatabaseFolder() = default;

// Same as the folder overload, on the session's current database folder.
bool DatabaseFolder::OpenTableWithRepair(dbase::Table& table, const QString& fileName, bool exclusive)
{
    return OpenTableWithRepair(table, m_session.folders.database, fileName, exclusive);
}

// Returns false without touching the table when the file is absent. Returns true at once when the
// table is already open, without checking which file it holds. Otherwise a plain open is tried. A
// lock error goes to openWhenFree. An index problem or any other database error falls through to
// restoreSpareIndex.
bool DatabaseFolder::OpenTableWithRepair(dbase::Table& table, const QString& folder, const QString& fileName,
                                         bool exclusive)
{
    const std::string where = localPath(folder);
    if (!dbase::tableExists(where, localPath(fileName)))
        return false;
    if (table.isOpen())
        return true;
    try {
        table.open(where, localPath(fileName), exclusive);
        // The program's own tables hold only tags it keeps: one it cannot keep is a damaged index.
        if (table.indexProblem().empty())
            return true;
        // Closed so that restoreSpareIndex can delete and rewrite the .mdx file beneath it.
        table.close();
    } catch (const dbase::LockError&) {
        // Someone else holds the table: its index is not to blame, so it is left alone.
        return openWhenFree(table, folder, fileName, exclusive);
    } catch (const dbase::DatabaseError&) {
    }
    return restoreSpareIndex(table, folder, fileName, exclusive);
}

// A table someone else holds is tried again; a damaged one does not get better by waiting, so only a lock
// is retried.
bool DatabaseFolder::openWhenFree(dbase::Table& table, const QString& folder, const QString& fileName,
                                  bool exclusive)
{
    // The first ten lock errors are retried silently. From the eleventh on, each lock error asks
    // the user whether to retry, but only for a non-exclusive open; a no, or an exclusive open,
    // returns false. Any other database error ends the loop with false.
    for (int attempt = 0;; ++attempt) {
        try {
            table.open(localPath(folder), localPath(fileName), exclusive);
            return true;
        } catch (const dbase::LockError&) {
            if (attempt < 10)
                continue;
            if (exclusive || !m_prompts.askYesNo(QStringLiteral("Cannot open the file: ") + fileName +
                                                 QStringLiteral("\nRetry?")))
                return false;
        } catch (const dbase::DatabaseError&) {
            return false;
        }
    }
}

// The table's index is replaced by a spare one with the right tags, which is then rebuilt from the records.
bool DatabaseFolder::restoreSpareIndex(dbase::Table& table, const QString& folder, const QString& fileName,
                                       bool exclusive)
{
    // The old index is removed first, then a new one is written to folder/base.mdx, so the table
    // never opens against a mix of both.
    const QString program = m_session.folders.program;
    const QString base = QFileInfo(fileName).completeBaseName();
    removeTableFile(folder, fileName, "mdx");
    const QString target = folder + "/" + base + ".mdx";
    try {
        const QString upper = fileName.toUpper();
        // DATA.DBF and MASTER.DBF have spare indexes of their own in the program folder, named
        // after the table (MASTER.MDX for MASTER.DBF). These are passed through lzExpandCopy
        // straight to the target.
        if (upper == QLatin1String("DATA.DBF") || upper == QLatin1String("MASTER.DBF")) {
            const QString spare = findFileNoCase(program, base.toUpper() + ".MDX");
            dbase::lzExpandCopy(localPath(spare), localPath(target));
        } else {
            // The template's index under the table's own name, written in a scratch folder.
            QTemporaryDir scratch;
            if (!scratch.isValid())
                return false;
            dbase::copyTable(localPath(program), localPath(recordTemplateName), localPath(scratch.path()),
                             localPath(fileName), true);
            const QString spare = findFileNoCase(scratch.path(), base + ".mdx");
            dbase::lzExpandCopy(localPath(spare), localPath(target));
        }
        // Opened exclusively because regenerateIndexes rewrites every tag. If someone else holds
        // the table, the lock error skips the rebuild.
        dbase::Table rebuild;
        rebuild.open(localPath(folder), localPath(fileName), true);
        rebuild.regenerateIndexes();
        rebuild.close();
    } catch (const dbase::LockError&) {
        // Another user opened the table meanwhile: it is opened as they left it.
    } catch (const dbase::DatabaseError&) {
        return false;
    }
    // A rebuilt index and a skipped rebuild both end in the lock-tolerant open.
    return openWhenFree(table, folder, fileName, exclusive);
}

bool DatabaseFolder::CreateTableFromTemplate(const QString& fileName, bool keepTags)
{
    return CreateTableFromTemplate(m_session.folders.database, fileName, keepTags);
}

// The table list is the only name with its own template; every other name, the copy buffer
// included, becomes a copy of data.dbf. Any existing table of that name is deleted first. With
// keepTags false, the copy is opened exclusively and each of its tags is deleted. Any database
// error returns false.
bool DatabaseFolder::CreateTableFromTemplate(const QString& folder, const QString& fileName, bool keepTags)
{
    const QString templateName = fileName.compare(tablelist::fileName, Qt::CaseInsensitive) == 0
                                     ? tablelist::fileName
                                     : recordTemplateName;
    const std::string where = localPath(folder);
    try {
        dbase::deleteTable(where, localPath(fileName));
        dbase::copyTable(localPath(m_session.folders.program), localPath(templateName), where,
                         localPath(fileName), true);
        if (!keepTags) {
            dbase::Table table;
            table.open(where, localPath(fileName), true);
            for (const dbase::TagInfo& tag : table.tags())
                table.deleteTag(tag.name);
        }
        return true;
    } catch (const dbase::DatabaseError&) {
        return false;
    }
}

// The current list is always closed first, so m_tableList is open only when this returns true. A
// missing list is always made from the template. An existing list that cannot be opened is
// replaced only when replaceUnreadable is set. If tag IDX0 cannot be made active, the list is
// closed and false is returned.
bool DatabaseFolder::openTableList(const QString& folder, bool replaceUnreadable)
{
    m_tableList.close();
    const bool exists = dbase::tableExists(localPath(folder), localPath(tablelist::fileName));
    if (!exists || !OpenTableWithRepair(m_tableList, folder, tablelist::fileName, false)) {
        if ((exists && !replaceUnreadable) || !CreateTableFromTemplate(folder, tablelist::fileName, true) ||
            !OpenTableWithRepair(m_tableList, folder, tablelist::fileName, false))
            return false;
    }
    try {
        m_tableList.setActiveTag(tablelist::tag);
    } catch (const dbase::DatabaseError&) {
        m_tableList.close();
        return false;
    }
    return true;
}

bool DatabaseFolder::openTableListIn(const QString& folder)
{
    // Only a missing list is made anew: an unreadable one still lists databases someone may need.
    return openTableList(folder, false);
}

// Reopens the list in the session's database folder, making it anew if it is unreadable. The open
// record table's entry is then re-added if it is missing; either way, ensureTableListEntry leaves
// the list positioned on that entry.
bool DatabaseFolder::returnTableList()
{
    if (!openTableList(m_session.folders.database, true))
        return false;
    // A refused record table gets no entry: it is no database of this folder's.
    if (!m_browse.isOpen())
        return true;
    try {
        ensureTableListEntry();
        return true;
    } catch (const dbase::DatabaseError&) {
        return false;
    }
}

// An unopenable buffer is replaced by a tagless copy of data.dbf. An empty buffer gets one blank
// record, so row 0 exists before anything is copied into it.
bool DatabaseFolder::openCopyBuffer()
{
    m_copyBuffer.close();
    if (!OpenTableWithRepair(m_copyBuffer, copyBufferName, false)) {
        if (!CreateTableFromTemplate(copyBufferName, false) ||
            !OpenTableWithRepair(m_copyBuffer, copyBufferName, false)) {
            m_prompts.error(QStringLiteral("Could not Open the Copy/Paste file!"));
            return false;
        }
    }
    try {
        // Row 0 is the copy buffer; the rows after it hold the record templates.
        if (m_copyBuffer.recordCount() == 0) {
            m_copyBuffer.append();
            m_copyBuffer.post();
        }
    } catch (const dbase::DatabaseError&) {
        m_prompts.error(QStringLiteral("Could not Open the Copy/Paste file!"));
        return false;
    }
    return true;
}

// Clears both outcome flags, then decides in order. A name that is not a plain file name, or a
// layout acceptLayout refuses, sets m_recordTableRefused and returns false. A table that has its
// .dbt and opens is used as it is. A missing table is created. A table held by another user is
// reported and left alone. Anything else is renamed to bad$$$ and replaced by a new table.
bool DatabaseFolder::openRecordTable()
{
    const QString& name = m_session.tableFileName;
    m_browse.close();
    m_recordTableReplaced = false;
    m_recordTableRefused = false;
    if (!settings::IsPlainFileName(name)) {
        m_prompts.error(QStringLiteral("The database file name \"") + name +
                        QStringLiteral("\" names no file of the database folder."));
        m_recordTableRefused = true;
        return false;
    }
    if (!acceptLayout(name)) {
        m_recordTableRefused = true;
        return false;
    }
    // A record table without its memo file is damaged: its memo and picture columns point nowhere.
    const bool memoFileExists =
        !findFileNoCase(m_session.folders.database, QFileInfo(name).completeBaseName() + ".dbt").isEmpty();
    // reportMissingRecords only warns; the table is used with the whole records it holds.
    if (memoFileExists && OpenTableWithRepair(m_browse, name, false)) {
        m_columns = ColumnSets::of(m_browse);
        reportMissingRecords();
        return true;
    }
    // A folder that has no such table yet simply gets one: there is nothing damaged to set aside.
    if (!dbase::tableExists(localPath(m_session.folders.database), localPath(name)))
        return createRecordTable();
    // A table that someone else holds is sound: it must not be set aside as damaged.
    if (memoFileExists && heldByAnother(name)) {
        m_prompts.error(QStringLiteral("Could not Open the database! It is in use by someone else."));
        return false;
    }
    m_prompts.warning(
        QStringLiteral("Could not Open the database! A new database will be created. The original "
                       "file (if existed) was renamed to BAD$$$.DBF."));
    // m_recordTableReplaced is set before createRecordTable runs, so it is true even when making
    // the new table fails.
    replaceDamagedRecordTable();
    m_recordTableReplaced = true;
    return createRecordTable();
}

// A table of another program, or one whose header lost its column names, is looked at before anything is
// written to it: the first is refused, the second repaired when the user agrees. A header that cannot be
// read at all goes the way of any unusable table.
bool DatabaseFolder::acceptLayout(const QString& fileName)
{
    // Returns true, leaving the decision to the normal open, when the table does not exist or
    // either header cannot be read. A refused layout, a declined repair or a failed repair returns
    // false, which openRecordTable turns into m_recordTableRefused. The repair writes the
    // template's column names into the table's header in place.
    const std::string folder = localPath(m_session.folders.database);
    if (!dbase::tableExists(folder, localPath(fileName)))
        return true;
    std::vector<dbase::FieldDescriptor> columns;
    std::vector<dbase::FieldDescriptor> layout;
    try {
        columns = dbase::tableColumns(folder, localPath(fileName));
        layout = dbase::tableColumns(localPath(m_session.folders.program), localPath(recordTemplateName));
    } catch (const dbase::DatabaseError&) {
        return true;
    }
    const LayoutComparison comparison = CompareWithRecordLayout(columns, layout);
    switch (comparison.verdict) {
    case LayoutComparison::Verdict::Matches:
        return true;
    case LayoutComparison::Verdict::Foreign:
        m_prompts.error(QStringLiteral("The file ") + fileName + QStringLiteral(" is not a stamp catalog: ") +
                        comparison.difference +
                        QStringLiteral(".\nNothing was changed in it. Choose another database or create a "
                                       "new one."));
        return false;
    case LayoutComparison::Verdict::NamesLost:
        break;
    }
    if (!m_prompts.askYesNo(QStringLiteral("The database ") + fileName + QStringLiteral(" is damaged: ") +
                            comparison.difference +
                            QStringLiteral(".\nIts records are intact. Repair the names of its columns?")))
        return false;
    try {
        dbase::restoreColumnNames(folder, localPath(fileName), ColumnNames(layout));
        return true;
    } catch (const dbase::LockError&) {
        m_prompts.error(QStringLiteral("The database ") + fileName +
                        QStringLiteral(" is in use by someone else and cannot be repaired now."));
    } catch (const dbase::DatabaseError& error) {
        m_prompts.error(QString::fromStdString(error.what()));
    }
    return false;
}

void DatabaseFolder::reportMissingRecords()
{
    // missingRecords counts the records the header announces beyond the whole ones in the file, so
    // the header's count is the sum. With a header count of 120 and 117 whole records, missing is
    // 3, and the message shows 120 and 117.
    const std::uint32_t missing = m_browse.missingRecords();
    if (missing == 0)
        return;
    const QString whole = QString::number(m_browse.recordCount());
    m_prompts.warning(
        QStringLiteral("The database ") + m_session.tableFileName +
        QStringLiteral(" is damaged: its header counted %1 records, but the file holds only %2 "
                       "whole ones.\nThe %2 records were read; the rest of the file was cut off.")
            .arg(QString::number(missing + m_browse.recordCount()), whole));
}

// Replaces any table of the session's name with a fresh copy of data.dbf, keeping its tags, then
// opens it and reads its column sets.
bool DatabaseFolder::createRecordTable()
{
    const QString& name = m_session.tableFileName;
    if (!CreateTableFromTemplate(name, true) || !OpenTableWithRepair(m_browse, name, false)) {
        m_prompts.error(QStringLiteral("Could not Open the new database!"));
        return false;
    }
    m_columns = ColumnSets::of(m_browse);
    return true;
}

// Probes with a separate non-exclusive cursor. Only a lock error counts as held; a successful open
// or any other error returns false.
bool DatabaseFolder::heldByAnother(const QString& fileName) const
{
    try {
        dbase::Table probe;
        probe.open(localPath(m_session.folders.database), localPath(fileName), false);
        return false;
    } catch (const dbase::LockError&) {
        return true;
    } catch (const dbase::DatabaseError&) {
        return false;
    }
}

// The table's .dbf, .dbt and .mdx files are each found in any letter case and renamed to bad$$$
// with the same extension. An extension with no file is skipped.
void DatabaseFolder::replaceDamagedRecordTable()
{
    const QString folder = m_session.folders.database;
    const QString base = QFileInfo(m_session.tableFileName).completeBaseName();
    const QString bad = QStringLiteral("bad$$$.dbf");
    // All of an older set go, so that no file of it is taken for part of this one.
    for (const char* ext : {"dbf", "dbt", "mdx"})
        removeTableFile(folder, bad, ext);
    for (const char* ext : {"dbf", "dbt", "mdx"}) {
        const QString old = findFileNoCase(folder, base + "." + ext);
        if (!old.isEmpty())
            QFile::rename(old, folder + QStringLiteral("/bad$$$.") + ext);
    }
}

void DatabaseFolder::ensureTableListEntry()
{
    // An entry is added only when the list has none for the current table. The new entry uses the
    // file name as its display name and has an empty description. Its last number is the highest
    // number already in the table, but at least 1. Records numbered up to 37 give 37, so the next
    // insert gets 38. The closing lookup leaves the list on the new entry. Database errors reach
    // the caller.
    if (findTableListEntry(m_session.tableFileName))
        return;
    // A table list made anew must not give out numbers the table holds already.
    const double lastNumber = std::max(1.0, highestRecordNumber());
    m_tableList.append();
    setColumnText(m_tableList, tablelist::fileNameColumn, m_session.tableFileName);
    setColumnText(m_tableList, tablelist::databaseNameColumn, m_session.tableFileName);
    setColumnText(m_tableList, tablelist::descriptionColumn, QString());
    m_tableList.setNumber(tablelist::lastNumberColumn, lastNumber);
    m_tableList.post();
    findTableListEntry(m_session.tableFileName);
}

// Visits every record the browse cursor reaches and rounds column 0 before comparing. Afterwards
// the cursor is on the first record, not where it was before.
double DatabaseFolder::highestRecordNumber()
{
    double highest = 0;
    if (!m_browse.isOpen())
        return highest;
    for (m_browse.first(); !m_browse.eof(); m_browse.next())
        highest = std::max(highest, std::round(m_browse.asNumber(0)));
    m_browse.first();
    return highest;
}

// The list must be open before the record table, because ensureTableListEntry writes to it. The
// after-insert handler is attached only after everything has opened.
bool DatabaseFolder::OpenDatabase()
{
    if (!openTableList(m_session.folders.database, true)) {
        m_prompts.error(QStringLiteral("Could not Open the Master.dbf file!"));
        return false;
    }
    if (!openCopyBuffer() || !openRecordTable())
        return false;
    try {
        ensureTableListEntry();
    } catch (const dbase::DatabaseError& error) {
        m_prompts.error(QString::fromStdString(error.what()));
        return false;
    }
    m_browse.afterInsert = [this](dbase::Table& table) { AssignRecordNumber(table); };
    return true;
}

void DatabaseFolder::CloseDatabase()
{
    m_browse.close();
    m_tableList.close();
    m_copyBuffer.close();
}

// True only while a record table is open and both the folder and the file name match the
// session's.
bool DatabaseFolder::isOpenDatabase(const QString& folder, const QString& fileName) const
{
    return m_browse.isOpen() && settings::SameFolder(folder, m_session.folders.database) &&
           fileName.compare(m_session.tableFileName, Qt::CaseInsensitive) == 0;
}

// The edit table is closed first because it is a second cursor on the browse table's file. The
// session's folder and file name are changed before reopening, so they name the new table even
// when opening fails.
bool DatabaseFolder::LoadDatabase(const QString& folder, const QString& fileName)
{
    // The browse table opens again without a tag: the window applies the new table's sort.
    CloseEditTable();
    CloseDatabase();
    m_session.folders.database = folder;
    m_session.tableFileName = fileName;
    return OpenDatabase();
}

// The key is the upper-cased file name converted by toTableText, passed to findKey as a view of
// its bytes.
bool DatabaseFolder::findTableListEntry(const QString& fileName)
{
    const QByteArray key = toTableText(tableListKey(fileName));
    return m_tableList.findKey(std::string_view(key.constData(), static_cast<std::size_t>(key.size())));
}

// Relies on the list being positioned on the current table's entry, as ensureTableListEntry and
// returnTableList leave it. With the list closed or at end of file, the file name is returned
// instead.
QString DatabaseFolder::databaseName()
{
    if (!m_tableList.isOpen() || m_tableList.eof())
        return m_session.tableFileName;
    return columnText(m_tableList, tablelist::databaseNameColumn);
}

QString DatabaseFolder::windowTitle()
{
    QString title = windowTitlePrefix + QStringLiteral(" - Database: ") + databaseName();
    if (m_session.isReadOnlyMode())
        title += QStringLiteral(" [Read Only Mode]");
    return title;
}

// Tries edit up to 101 times and rethrows the lock error on the last try. Any other error passes
// through at once.
void DatabaseFolder::editTableListEntry()
{
    // The entry's lock makes the read and the change one step, so two users never get the same number.
    for (int attempt = 0;; ++attempt) {
        try {
            m_tableList.edit();
            return;
        } catch (const dbase::LockError&) {
            if (attempt == 100)
                throw;
        }
    }
}

// A record that already has a number in column 0 keeps it. Otherwise the entry's counter is
// rounded and raised by one while the entry is in edit: a last number of 41 gives 42, which is
// stored both as the new counter and in the record. Database errors are not caught here.
void DatabaseFolder::AssignRecordNumber(dbase::Table& table)
{
    if (!table.isNull(0))
        return;
    editTableListEntry();
    const double number = std::round(m_tableList.asNumber(tablelist::lastNumberColumn)) + 1;
    m_tableList.setNumber(tablelist::lastNumberColumn, number);
    m_tableList.post();
    table.setNumber(0, number);
}

// With a last number of 41 and count 5, this returns 42 and stores 46, so numbers 42 through 46
// belong to the caller. A count of 0 stores 41 again and returns 42.
double DatabaseFolder::ReserveRecordNumbers(int count)
{
    editTableListEntry();
    const double first = std::round(m_tableList.asNumber(tablelist::lastNumberColumn)) + 1;
    m_tableList.setNumber(tablelist::lastNumberColumn, first + count - 1);
    m_tableList.post();
    return first;
}

// Writes number as given, without rounding it or comparing it with the stored value.
void DatabaseFolder::setLastRecordNumber(double number)
{
    editTableListEntry();
    m_tableList.setNumber(tablelist::lastNumberColumn, number);
    m_tableList.post();
}

// Opens on the browse table's folder and file name, so the browse table must be open. Both
// handlers are assigned on every call, even when the edit table was already open.
void DatabaseFolder::OpenEditTable()
{
    if (!m_edit.isOpen())
        m_edit.open(m_browse.folder(), m_browse.fileName(), false);
    m_edit.afterInsert = [this](dbase::Table& table) { AssignRecordNumber(table); };
    // The record written through the edit table gets its filter mark as one written through the list.
    m_edit.beforePost = m_browse.beforePost;
}

void DatabaseFolder::CloseEditTable()
{
    m_edit.close();
}

bool DatabaseFolder::editTableOpen() const
{
    return m_edit.isOpen();
}

// Called after the browse table was reopened, so that text, memo, binary and decimals match its
// current field descriptors.
void DatabaseFolder::refreshColumns()
{
    m_columns = ColumnSets::of(m_browse);
}

} // namespace store
