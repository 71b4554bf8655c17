/*
 * Maps an account to its private folder inside the data root and creates or removes that folder
 * and its BACKUP subfolder. Names are resolved without case against what exists on disk, so a
 * folder made under another case is reused rather than made again.
 */
#include "UserFolders.h"

#include "TUserList.h"

#include <QDir>
#include <QFileInfo>

namespace security {

namespace {

const QString backupFolderName = QStringLiteral("BACKUP");

bool isPlainFolderName(const QString& name)
{
    // Example: "../x" and "sub/x" hold a separator, and "data" matches DATA without case; all
    // three fall back to the default name.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name.compare(QLatin1String("DATA"), Qt::CaseInsensitive) != 0;
}

// The entry of folder whose name equals name without case (an exact match wins); folder/name when none.
QString entryNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    // Only folders are compared here, while the exact check above also matches a file of that
    // name.
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(name);
}

// A link is not followed: its target is not the account's.
void removeFilesAndFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink())
        return;
    QDir dir(folder);
    // Only files directly inside are deleted. A subfolder makes rmdir fail and the folder stays,
    // which is why BACKUP is removed before the private folder.
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(file);
    QDir().rmdir(folder);
}

} // namespace

QString UserFolderName(const TUserRec& user)
{
    return isPlainFolderName(user.DataDir) ? user.DataDir : TUserList::DefaultDataDir(user.Number);
}

QString UserFolder(const QString& dataRoot, const TUserRec& user)
{
    return entryNoCase(dataRoot, UserFolderName(user));
}

bool CreateUserFolders(const QString& dataRoot, const TUserRec& user)
{
    const QString folder = UserFolder(dataRoot, user);
    return QDir().mkpath(entryNoCase(folder, backupFolderName));
}

void RemoveUserFolders(const QString& dataRoot, const TUserRec& user, const TUserList& others)
{
    const QString name = UserFolderName(user);
    for (const TUserRec& other : others.users())
        if (!(other == user) && UserFolderName(other).compare(name, Qt::CaseInsensitive) == 0)
            return;
    const QString folder = UserFolder(dataRoot, user);
    if (QFileInfo(folder).isSymLink())
        return;
    removeFilesAndFolder(entryNoCase(folder, backupFolderName));
    removeFilesAndFolder(folder);
}

} // namespace security
