#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace html {

// The folder a site is written into, and the only place a run writes to besides the main page the user
// chose. Every file name a run makes (pages, pictures) is checked here: a name with a path in it, "..",
// a control character, a character some file system refuses or a device name is refused, and so is a
// name another file of the same run already took, letter case aside, and so is the name of the folder's
// list of site files.
class OutputFolder
{
public:
    explicit OutputFolder(const QString& path);

    const QString& path() const { return m_path; }
    // Creates the folder when it is missing; false when it cannot be had.
    bool make() const;

    // The path of the name in the folder, reserved for this run; empty when the name is refused. A file
    // copied from the same source may be claimed again (a page picture used on several levels).
    QString claim(const QString& name, const QString& source = {});
    // The same for a path anywhere (the main page).
    bool claimPath(const QString& path);

    // A file the run created or replaced: its name goes into the folder's list of site files when it lies
    // directly in the folder (SiteFiles).
    void noteWritten(const QString& path);
    const QStringList& written() const { return m_written; }

    static bool IsSafeName(const QString& name);

private:
    QString m_path;
    QHash<QString, QString> m_claimed; // case-folded path: source
    QStringList m_written;
    QSet<QString> m_writtenNames;
};

} // namespace html
