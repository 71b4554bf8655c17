/*
 * Backs the Load Database dialog. It points the folder's table list at a chosen folder, mirrors
 * the list's rows in m_entries, and adds, renames and deletes databases there. showFolder must
 * come first, because it sets m_folder and opens the list in that folder. Every change rereads
 * m_entries from the list. finish, guarded to run once after each showFolder and also called by
 * the destructor, sends the list back to the session's database folder.
 */
#include "DatabaseList.h"

#include "ColumnValues.h"
#include "DatabaseFolder.h"
#include "dbase/Errors.h"
#include "FileNames.h"

#include <QSet>

namespace store {

namespace {

// Database errors are swallowed, so each of the three deletions in deleteEntry runs whatever
// happened to the others.
void deleteTableQuietly(const QString& folder, const QString& fileName)
{
    try {
        dbase::deleteTable(localPath(folder), localPath(fileName));
    } catch (const dbase::DatabaseError&) {
    }
}

// Drops an unfinished edit or append, so the list is not left in edit or insert state after a
// failed write.
void cancelEditing(dbase::Table& table)
{
    if (table.state() == dbase::Table::State::Edit || table.state() == dbase::Table::State::Insert)
        table.cancel();
}

} // namespace

DatabaseList::DatabaseList(DatabaseFolder& folder, Prompts& prompts) : m_database(folder), m_prompts(prompts)
{}

DatabaseList::~DatabaseList()
{
    finish();
}

// m_finished keeps the destructor from reopening the list a second time after an explicit finish;
// showFolder clears it.
void DatabaseList::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_entries.clear();
    m_database.returnTableList();
}

bool DatabaseList::showFolder(const QString& folder)
{
    m_finished = false;
    m_folder = folder;
    m_entries.clear();
    if (!m_database.openTableListIn(folder)) {
        m_prompts.error(QStringLiteral("Error openning master.dbf file!"));
        return false;
    }
    if (!readEntries()) {
        m_prompts.error(QStringLiteral("Error openning master.dbf file!"));
        return false;
    }
    return true;
}

// Rebuilds the mirror by walking the list from first to end of file. On a read error the mirror is
// left empty rather than partly filled.
bool DatabaseList::readEntries()
{
    m_entries.clear();
    dbase::Table& list = m_database.tableList();
    try {
        for (list.first(); !list.eof(); list.next())
            m_entries.append({columnText(list, tablelist::fileNameColumn),
                              columnText(list, tablelist::databaseNameColumn),
                              columnText(list, tablelist::descriptionColumn)});
        return true;
    } catch (const dbase::DatabaseError&) {
        m_entries.clear();
        return false;
    }
}

// Case-insensitive linear search over the mirror; returns -1 when the name is absent.
int DatabaseList::indexOf(const QString& fileName) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Out of range gives an empty string. When no file is found on disk, the path is built from the
// name as the list spells it.
QString DatabaseList::realFileName(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return {};
    // The name the file has on disk, which the table list may spell in another case.
    const QString onDisk = findFileNoCase(m_folder, m_entries[index].fileName);
    return onDisk.isEmpty() ? m_folder + "/" + m_entries[index].fileName : onDisk;
}

// Returns false without a message when the list has no such entry. Only the display name and the
// description change; the file name stays.
bool DatabaseList::updateEntry(const QString& fileName, const QString& name, const QString& description)
{
    dbase::Table& list = m_database.tableList();
    try {
        if (!m_database.findTableListEntry(fileName))
            return false;
        list.edit();
        setColumnText(list, tablelist::databaseNameColumn, name);
        setColumnText(list, tablelist::descriptionColumn, description);
        list.post();
        readEntries();
        return true;
    } catch (const dbase::DatabaseError& error) {
        cancelEditing(list);
        m_prompts.error(QString::fromStdString(error.what()));
        return false;
    }
}

// Takes the lowest n from 1 to maximumDatabases whose data_n.dbf is not listed, comparing in lower
// case. With data_1.dbf and data_3.dbf listed, it gives data_2.dbf. Only the list is consulted,
// not the files in the folder. Empty when every name is taken.
QString DatabaseList::freeFileName() const
{
    QSet<QString> listed;
    for (const DatabaseEntry& entry : m_entries)
        listed.insert(entry.fileName.toLower());
    for (int n = 1; n <= maximumDatabases; ++n) {
        const QString candidate = QStringLiteral("data_%1.dbf").arg(n);
        if (!listed.contains(candidate))
            return candidate;
    }
    return {};
}

// The entry is written first, with a last number of 1. The table file is made afterwards, and only
// if no file of that name exists, so a file already on disk is kept. Returns the entry's position
// in the reread mirror, or -1.
int DatabaseList::addEntry(const QString& name, const QString& description)
{
    const QString fileName = freeFileName();
    if (fileName.isEmpty()) {
        m_prompts.information(
            QStringLiteral("Cannot Create a new Table! You have reached the limit of 999 per user."));
        return -1;
    }
    dbase::Table& list = m_database.tableList();
    try {
        list.append();
        setColumnText(list, tablelist::fileNameColumn, fileName);
        setColumnText(list, tablelist::databaseNameColumn, name);
        setColumnText(list, tablelist::descriptionColumn, description);
        list.setNumber(tablelist::lastNumberColumn, 1);
        list.post();
        readEntries();
    } catch (const dbase::DatabaseError& error) {
        cancelEditing(list);
        m_prompts.error(QString::fromStdString(error.what()));
        return -1;
    }
    if (!dbase::tableExists(localPath(m_folder), localPath(fileName)))
        m_database.CreateTableFromTemplate(m_folder, fileName, true);
    return indexOf(fileName);
}

// An exclusive open is the test, and only a lock error refuses the delete. A table that does not
// exist may always be deleted.
bool DatabaseList::canDelete(const QString& fileName)
{
    if (!dbase::tableExists(localPath(m_folder), localPath(fileName)))
        return true;
    try {
        dbase::Table probe;
        probe.open(localPath(m_folder), localPath(fileName), true);
    } catch (const dbase::LockError&) {
        m_prompts.information(QStringLiteral("Table in use - cannot be deleted at this time!"));
        return false;
    } catch (const dbase::DatabaseError&) {
        // A table that cannot even be read is no one's: it may go.
    }
    return true;
}

// The entry is removed first. The table is then deleted from the folder and from its BACKUP and
// BACKUP/previous subfolders, ignoring errors, and the list is packed and reread.
bool DatabaseList::deleteEntry(const QString& fileName)
{
    dbase::Table& list = m_database.tableList();
    try {
        if (!m_database.findTableListEntry(fileName)) {
            m_prompts.error(QStringLiteral("Table Could Not Be Deleted!"));
            return false;
        }
        list.deleteRecord();
    } catch (const dbase::DatabaseError&) {
        m_prompts.error(QStringLiteral("Table Could Not Be Deleted!"));
        return false;
    }
    deleteTableQuietly(m_folder, fileName);
    deleteTableQuietly(m_folder + QStringLiteral("/BACKUP"), fileName);
    deleteTableQuietly(m_folder + QStringLiteral("/BACKUP/previous"), fileName);
    packTableList();
    readEntries();
    m_prompts.information(QStringLiteral("Table Deleted."));
    return true;
}

// The deleted entry leaves the file; when someone else has the list open it waits for a later pack.
void DatabaseList::packTableList()
{
    // The shared cursor is closed so that the exclusive open can succeed. openTableListIn then
    // reopens the list in the same folder with tag IDX0, whether or not the pack ran.
    m_database.tableList().close();
    try {
        dbase::Table exclusive;
        exclusive.open(localPath(m_folder), localPath(tablelist::fileName), true);
        exclusive.pack(true);
    } catch (const dbase::DatabaseError&) {
    }
    m_database.openTableListIn(m_folder);
}

// An existing table is left as it is; a missing one is made from data.dbf with its tags kept.
bool DatabaseList::prepareToLoad(const QString& fileName)
{
    if (dbase::tableExists(localPath(m_folder), localPath(fileName)))
        return true;
    return m_database.CreateTableFromTemplate(m_folder, fileName, true);
}

} // namespace store
