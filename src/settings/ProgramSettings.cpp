/*
 * Loads and saves the program-level security settings in options.dat through the fixed-layout file
 * helpers, with the data root and supervisor password as scrambled texts. Loading reads the
 * settings folder's file, resolves the stored data root against that folder, then lets the data
 * root's own options.dat replace the four shared security items. Saving writes the settings
 * folder's file with the data root in its stored form and, when the data root is another folder, a
 * copy there whose root is ".". storedDataRoot and dataRootFromStored convert between the stored
 * and absolute forms.
 */
#include "ProgramSettings.h"

#include "FixedLayout.h"
#include "ScrambledText.h"
#include "ValueReader.h"
#include "ValueWriter.h"

#include <QDir>
#include <QFileInfo>

namespace settings {

namespace {

QString optionsFile(const QString& folder)
{
    return folder + QStringLiteral("/options.dat");
}

// How the data root is written into the file of fileFolder.
QString storedDataRoot(const QString& dataRoot, const QString& fileFolder, const QString& defaultDataRoot)
{
    // Example: for file folder /a/prog, data root /a/prog/data is stored as "data"; data root
    // /other gives "../../other", which falls through to "" when /other is the default data root
    // and "/other" otherwise.
    if (SameFolder(dataRoot, fileFolder))
        return QStringLiteral(".");
    const QString relative = QDir::cleanPath(QDir(fileFolder).relativeFilePath(dataRoot));
    if (!QDir::isAbsolutePath(relative) && relative != QLatin1String("..") &&
        !relative.startsWith(QLatin1String("../")))
        return relative;
    if (SameFolder(dataRoot, defaultDataRoot))
        return {};
    return QDir::cleanPath(dataRoot);
}

QString dataRootFromStored(const QString& stored, const QString& fileFolder, const QString& defaultDataRoot)
{
    // An empty stored root means the default data root; a relative one is taken from the file's
    // folder, so "data" read in /a/prog gives /a/prog/data.
    if (stored.isEmpty())
        return QDir::cleanPath(defaultDataRoot);
    if (QDir::isRelativePath(stored))
        return QDir::cleanPath(fileFolder + QLatin1Char('/') + stored);
    return QDir::cleanPath(stored);
}

void readItems(ValueReader& reader, ProgramSettings& settings)
{
    // The order of these reads is the file layout and must match writeItems item for item.
    settings.passwordMode = ReadChoice(reader, 2, settings.passwordMode);
    settings.publicAccess = ReadChoice(reader, 4, settings.publicAccess);
    settings.dataRoot = ReadScrambledText(reader);
    settings.usersCount = ReadChoice(reader, 2, settings.usersCount);
    settings.supervisorPassword = ReadScrambledText(reader);
}

void writeItems(ValueWriter& writer, const ProgramSettings& settings, const QString& storedRoot)
{
    // Choices are written as 16-bit words, and the data root goes in the form the caller passes,
    // not settings.dataRoot.
    WriteWord(writer, static_cast<quint16>(settings.passwordMode));
    WriteWord(writer, static_cast<quint16>(settings.publicAccess));
    WriteScrambledText(writer, storedRoot);
    WriteWord(writer, static_cast<quint16>(settings.usersCount));
    WriteScrambledText(writer, settings.supervisorPassword);
}

} // namespace

bool SameFolder(const QString& first, const QString& second)
{
    // canonicalFilePath is empty for a path that does not exist; then the two paths are compared
    // only as cleaned text.
    const QString firstOnDisk = QFileInfo(first).canonicalFilePath();
    const QString secondOnDisk = QFileInfo(second).canonicalFilePath();
    if (!firstOnDisk.isEmpty() && !secondOnDisk.isEmpty())
        return firstOnDisk == secondOnDisk;
    return QDir::cleanPath(first) == QDir::cleanPath(second);
}

bool LoadProgramSettings(ProgramSettings& settings, const QString& settingsFolder,
                         const QString& defaultDataRoot)
{
    // Resetting first lets items missing from a short or absent file keep their defaults rather
    // than values from before.
    settings = ProgramSettings{};
    const bool read = LoadFixedLayoutFile(optionsFile(settingsFolder),
                                          [&](ValueReader& reader) { readItems(reader, settings); });
    // This runs even when the file could not be opened: dataRoot is then empty and becomes the
    // default data root.
    settings.dataRoot = dataRootFromStored(settings.dataRoot, settingsFolder, defaultDataRoot);

    if (!SameFolder(settings.dataRoot, settingsFolder)) {
        // Reading into a copy keeps the data root read from the settings folder, since the shared
        // file stores "."; the four security items are taken over only when that file opened.
        ProgramSettings shared = settings;
        if (LoadFixedLayoutFile(optionsFile(settings.dataRoot),
                                [&](ValueReader& reader) { readItems(reader, shared); })) {
            settings.passwordMode = shared.passwordMode;
            settings.publicAccess = shared.publicAccess;
            settings.usersCount = shared.usersCount;
            settings.supervisorPassword = shared.supervisorPassword;
        }
    }
    // Only whether the settings folder's file opened is reported; the shared file's outcome is
    // not.
    return read;
}

void SaveProgramSettings(const ProgramSettings& settings, const QString& settingsFolder,
                         const QString& defaultDataRoot)
{
    // A run without a settings home (a tool's) keeps no program-level settings.
    if (settingsFolder.isEmpty())
        return;
    QDir().mkpath(settingsFolder);
    SaveFixedLayoutFile(optionsFile(settingsFolder), [&](ValueWriter& writer) {
        writeItems(writer, settings, storedDataRoot(settings.dataRoot, settingsFolder, defaultDataRoot));
    });
    // The copy in the data root stores "." because it lies in that very folder, which
    // dataRootFromStored turns back into the same folder.
    if (!SameFolder(settings.dataRoot, settingsFolder))
        SaveFixedLayoutFile(optionsFile(settings.dataRoot),
                            [&](ValueWriter& writer) { writeItems(writer, settings, QStringLiteral(".")); });
}

} // namespace settings
