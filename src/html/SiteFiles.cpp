/*
 * Keeps, in an output folder, a text list of the files runs wrote there, so that a delete removes
 * only those. Record merges the names already listed with a run's names and keeps only safe names
 * of plain files that exist. Listed and DeleteListed read the list back through the same checks.
 * IsRefusedFolder compares folders after resolving their paths.
 */
#include "SiteFiles.h"

#include "OutputFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace html::SiteFiles {

namespace {

// Written as the first line; readNames skips lines starting with '#', so it is never read as a
// name.
constexpr char heading[] =
    "# Files written here by the HTML report of Stamp Tessary; its Delete removes only these.";

QString listPath(const QString& folder)
{
    return QDir(folder).filePath(ListName);
}

QStringList readNames(const QString& folder)
{
    QFile file(listPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    QSet<QString> seen;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // CR is removed so that lines ending in CR LF read the same as lines ending in LF.
        const QString name = QString::fromUtf8(line).remove(QLatin1Char('\r'));
        // Each name read is checked by IsSafeName again, so a name with a path or ".." in an
        // edited list is never acted on. The list's own name and exact repeats are skipped.
        if (name.startsWith(QLatin1Char('#')) || !OutputFolder::IsSafeName(name) ||
            name.compare(ListName, Qt::CaseInsensitive) == 0 || seen.contains(name))
            continue;
        seen.insert(name);
        names.append(name);
    }
    return names;
}

bool isPlainFile(const QString& folder, const QString& name)
{
    const QFileInfo file(QDir(folder).filePath(name));
    // A symbolic link is not taken as a plain file, so a link under a listed name is neither kept
    // nor removed.
    return file.isFile() && !file.isSymLink();
}

QString comparable(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is used when the folder exists, resolving links; otherwise the cleaned
    // absolute path. Case folding makes "C:/Site" and "c:/site/" compare equal.
    return (canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical).toCaseFolded();
}

} // namespace

bool Record(const QString& folder, const QStringList& names)
{
    QStringList kept;
    QSet<QString> seen;
    // Names already listed come first, then the new ones, so earlier runs keep their order. Names
    // whose files are gone drop out.
    for (const QString& name : readNames(folder) + names) {
        if (!seen.contains(name) && OutputFolder::IsSafeName(name) && isPlainFile(folder, name)) {
            seen.insert(name);
            kept.append(name);
        }
    }
    // No list file is created when there is nothing to list and none existed.
    if (kept.isEmpty() && !QFileInfo::exists(listPath(folder)))
        return true;
    // QSaveFile replaces the list only on commit, so a failed write leaves the old list in place.
    QSaveFile file(listPath(folder));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray(heading) + '\n');
    for (const QString& name : kept)
        file.write(name.toUtf8() + '\n');
    return file.commit();
}

QStringList Listed(const QString& folder)
{
    QStringList listed;
    for (const QString& name : readNames(folder)) {
        if (isPlainFile(folder, name))
            listed.append(name);
    }
    return listed;
}

QStringList DeleteListed(const QString& folder)
{
    QStringList failed;
    for (const QString& name : Listed(folder)) {
        if (!QFile::remove(QDir(folder).filePath(name)))
            failed.append(name);
    }
    // The list is removed only when every deletion succeeded. Otherwise it is rewritten, and
    // Record keeps only the files still present, which are the ones that failed.
    if (failed.isEmpty())
        QFile::remove(listPath(folder));
    else
        Record(folder, {});
    return failed;
}

bool IsRefusedFolder(const QString& folder, const QStringList& refused)
{
    const QString path = comparable(folder);
    for (const QString& other : refused) {
        // Empty entries never match.
        if (!other.isEmpty() && comparable(other) == path)
            return true;
    }
    return false;
}

} // namespace html::SiteFiles
