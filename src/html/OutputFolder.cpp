/*
 * Keeps a run's file writes inside one folder. Names are checked by IsSafeName, then claim or
 * claimPath reserves a case-folded path so that no two files of a run share one. noteWritten
 * gathers the names of files written directly in the folder, in first-write order, for the
 * site-file list. The constructor makes the folder path absolute and cleans it once, so later
 * comparisons against m_path compare like with like.
 */
#include "OutputFolder.h"

#include "SiteFiles.h"

#include <QDir>
#include <QFileInfo>

namespace html {

namespace {

const QString refusedCharacters = QStringLiteral("/\\:*?\"<>|");

bool isDeviceName(const QString& name)
{
    // Only the part before the first dot counts, so "con.txt" gives the stem "CON" and is refused
    // like "CON".
    const QString stem = name.section(QLatin1Char('.'), 0, 0).toUpper();
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                        QStringLiteral("NUL")};
    if (devices.contains(stem))
        return true;
    // COM and LPT need exactly one more character, a digit: "LPT1" is a device name, but "COM10"
    // has five characters and is not.
    return stem.size() == 4 &&
           (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           stem.at(3).isDigit();
}

} // namespace

OutputFolder::OutputFolder(const QString& path) : m_path(QDir::cleanPath(QDir(path).absolutePath())) {}

bool OutputFolder::make() const
{
    return QDir().mkpath(m_path) && QFileInfo(m_path).isDir();
}

bool OutputFolder::IsSafeName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.size() > 255)
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || refusedCharacters.contains(c))
            return false;
    }
    // A name ending in a dot or a space is refused.
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return false;
    return !isDeviceName(name);
}

QString OutputFolder::claim(const QString& name, const QString& source)
{
    // The site-file list's own name is never handed out, so a run cannot overwrite the list.
    if (!IsSafeName(name) || name.compare(SiteFiles::ListName, Qt::CaseInsensitive) == 0)
        return {};
    const QString path = m_path + QLatin1Char('/') + name;
    const QString key = path.toCaseFolded();
    const auto found = m_claimed.constFind(key);
    // A second claim of a path succeeds only when both claims give the same non-empty source. A
    // picture copied from one file for two levels gets its path twice; a claim with an empty
    // source always fails the second time.
    if (found != m_claimed.constEnd() && (source.isEmpty() || found.value() != source))
        return {};
    m_claimed.insert(key, source);
    return path;
}

bool OutputFolder::claimPath(const QString& path)
{
    const QFileInfo file(path);
    // The key is built like claim's key (the cleaned absolute path, case-folded), so a page
    // claimed here and a name claimed there collide.
    const QString key = QDir::cleanPath(file.absoluteFilePath()).toCaseFolded();
    // The list's name is refused only directly in the output folder; a main page elsewhere may
    // carry that name.
    if (m_claimed.contains(key) || (QDir::cleanPath(file.absolutePath()) == m_path &&
                                    file.fileName().compare(SiteFiles::ListName, Qt::CaseInsensitive) == 0))
        return false;
    // An empty source, so any later claim of this path fails.
    m_claimed.insert(key, QString());
    return true;
}

void OutputFolder::noteWritten(const QString& path)
{
    const QFileInfo file(path);
    // Files outside the folder, such as a main page elsewhere, are not listed. The set keeps a
    // name from being listed twice, and the list keeps the order.
    if (QDir::cleanPath(file.absolutePath()) == m_path && !m_writtenNames.contains(file.fileName())) {
        m_writtenNames.insert(file.fileName());
        m_written.append(file.fileName());
    }
}

} // namespace html
