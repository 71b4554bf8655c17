/*
 * Holds the run-wide answers that depend on both the folders and the log-in: read-only mode, the
 * date format list, and the database settings and table to open after the log-in.
 */
#include "Session.h"

namespace store {

bool Session::isReadOnlyMode() const
{
    // Read-only access restricts only the public database; a database loaded from another folder
    // stays writable.
    return publicAccess == PublicAccess::ReadOnly &&
           settings::SameFolder(folders.database, folders.publicDatabase);
}

QList<int> Session::dateFormatNumbers() const
{
    QList<int> numbers;
    for (const DateFormatEntry& entry : dateFormats)
        numbers.append(entry.format);
    return numbers;
}

void Session::loadDatabaseSettingsAndTable()
{
    // The database settings are read first because the last used table is restored from them; the
    // final flag tells it that the user has no public access.
    settings::LoadDatabaseSettings(database, folders.settings);
    const settings::CurrentTable table =
        settings::RestoreLastUsedTable(database, {folders.settings, folders.dataRoot, folders.publicDatabase,
                                                  publicAccess == PublicAccess::None});
    tableFileName = table.fileName;
    folders.database = table.folder;
}

} // namespace store
