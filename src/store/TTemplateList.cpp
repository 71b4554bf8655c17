/*
 * Keeps a list of named templates, each paired with the name of a content file in the settings
 * folder. The list is read and written as a list file holding two strings per entry, and each
 * template's content sits in its own file, named "tml" plus a number plus the content extension.
 * Add picks a free file name and saves the content there before it appends the entry. LoadByName
 * maps a name to its path and loads it, and Delete drops the entry and removes its file. All paths
 * go through ContentPath, which returns an empty path for any file name settings::IsPlainFileName
 * rejects, and callers treat that empty path as failure.
 */
#include "TTemplateList.h"

#include "settings/FileAccess.h"
#include "settings/ListFile.h"

#include <QFile>
#include <QSet>

namespace store {

TTemplateList::TTemplateList(const QString& settingsFolder) : m_settingsFolder(settingsFolder) {}

TTemplateList::~TTemplateList() = default;

void TTemplateList::LoadList(const QString& path)
{
    m_items = settings::LoadListFile(path, [](settings::ValueReader& reader) {
        TTemplate entry;
        entry.Name = reader.ReadString();
        // File names read back are cut to the same length limit that freeFileName applies to new
        // ones.
        entry.FileName = reader.ReadString().left(MaxFileNameLength);
        return entry;
    });
}

bool TTemplateList::SaveList(const QString& path) const
{
    // Only a settings::StreamError becomes false; any other exception passes through to the
    // caller.
    try {
        settings::SaveListFile(path, m_items, [](settings::ValueWriter& writer, const TTemplate& entry) {
            writer.WriteString(entry.Name);
            writer.WriteString(entry.FileName);
        });
        return true;
    } catch (const settings::StreamError&) {
        return false;
    }
}

QString TTemplateList::freeFileName() const
{
    // Without case: the names may come from a system that ignores it, and must not alias a file there.
    QSet<QString> taken;
    for (const TTemplate& entry : m_items)
        taken.insert(entry.FileName.toLower());
    // Tries tml1, tml2 and so on up to MaxContentFiles, comparing in lower case. For example, with
    // entries "TML1…" and "tml3…" the result is tml2 with the extension. When every number is
    // taken the result is empty, which makes Add fail.
    for (int n = 1; n <= MaxContentFiles; ++n) {
        const QString name =
            (QStringLiteral("tml") + QString::number(n) + ContentExtension()).left(MaxFileNameLength);
        if (!taken.contains(name.toLower()))
            return name;
    }
    return {};
}

bool TTemplateList::Add(const QString& name)
{
    // Names are compared exactly, with case, so "Labels" and "labels" can both be added.
    if (IndexOfName(name) >= 0)
        return false;
    const QString fileName = freeFileName();
    // The entry is appended only after its content is saved, so a failed save leaves the list as
    // it was.
    if (fileName.isEmpty() || !SaveContent(ContentPath(fileName)))
        return false;
    m_items.append({name, fileName});
    return true;
}

int TTemplateList::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[i].Name == name)
            return i;
    }
    return -1;
}

bool TTemplateList::LoadByName(const QString& name)
{
    const int index = IndexOfName(name);
    if (index < 0)
        return false;
    const QString path = ContentPath(m_items[index].FileName);
    return !path.isEmpty() && LoadContent(path);
}

void TTemplateList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // takeAt removes the entry even when its file name yields no path; the result of QFile::remove
    // is ignored, so a missing file does not stop the deletion.
    const QString path = ContentPath(m_items.takeAt(index).FileName);
    if (!path.isEmpty())
        QFile::remove(settings::LocateFile(path));
}

QStringList TTemplateList::Names() const
{
    QStringList names;
    for (const TTemplate& entry : m_items)
        names.append(entry.Name);
    return names;
}

QString TTemplateList::ContentPath(const QString& fileName) const
{
    if (!settings::IsPlainFileName(fileName))
        return {};
    return m_settingsFolder + QLatin1Char('/') + fileName;
}

} // namespace store
