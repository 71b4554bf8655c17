/*
 * Loads and saves the program options of a settings folder as a fixed sequence of values in
 * options.dat, and decides from them which table to open first. readItems and writeItems list the
 * same items in the same order, so a change to one needs the same change to the other. Reading
 * stops at two checkpoints, so a shorter file leaves the later items at their defaults, while
 * writing always emits the full sequence. RestoreLastUsedTable takes the remembered table only
 * when its name and folder pass the checks against the data root and the public database folder.
 */
#include "DatabaseSettings.h"

#include "FileAccess.h"
#include "FixedLayout.h"
#include "ScrambledText.h"
#include "ValueReader.h"
#include "ValueWriter.h"

#include <QDir>

namespace settings {

namespace {

constexpr int reservedTextCount = 4;

QString optionsFile(const QString& folder)
{
    return folder + QStringLiteral("/options.dat");
}

void readItems(ValueReader& reader, DatabaseSettings& settings)
{
    // Each choice is read with the count of allowed values and the field's current, default value.
    settings.menusAndSpeedBars = ReadChoice(reader, 3, settings.menusAndSpeedBars);
    settings.reserved2 = ReadWord(reader);
    settings.reserved3 = ReadWord(reader);
    settings.hintMessages = ReadChoice(reader, 2, settings.hintMessages);
    settings.letterTabs = ReadChoice(reader, 2, settings.letterTabs);
    settings.initialDataFile = ReadChoice(reader, 2, settings.initialDataFile);
    settings.reserved7 = ReadWord(reader);
    settings.filterDateFormat = ReadChoice(reader, 4, settings.filterDateFormat);
    settings.speedBarLocation = ReadChoice(reader, 2, settings.speedBarLocation);
    settings.recordDeleteMode = ReadChoice(reader, 2, settings.recordDeleteMode);
    settings.lastTableFileName = ReadScrambledText(reader);
    settings.lastDatabaseFolder = ReadScrambledText(reader);
    settings.hideOnStartup = ReadWord(reader);
    settings.letterTabsLocation = ReadChoice(reader, 2, settings.letterTabsLocation);
    settings.stayOnTop = ReadFlag(reader);
    settings.displayTipsOnStartup = ReadFlag(reader);
    // A file that ends here keeps the default fonts, auto-fill, reminders and tray icon.
    if (reader.AtEnd())
        return;
    // The four reserved texts are read only to move past them; they are written back empty.
    for (int i = 0; i < reservedTextCount; ++i)
        ReadScrambledText(reader);
    for (FontSpec& font : settings.fonts)
        font = ReadFontRecord(reader);
    settings.autoFill = ReadFlag(reader);
    settings.showReminders = ReadFlag(reader);
    // A file that ends here keeps only the tray icon at its default.
    if (reader.AtEnd())
        return;
    settings.displayTrayIcon = ReadFlag(reader);
}

void writeItems(ValueWriter& writer, const DatabaseSettings& settings)
{
    WriteWord(writer, static_cast<quint16>(settings.menusAndSpeedBars));
    // The reserved words keep what was read, so a save passes them through unchanged.
    WriteWord(writer, settings.reserved2);
    WriteWord(writer, settings.reserved3);
    WriteWord(writer, static_cast<quint16>(settings.hintMessages));
    WriteWord(writer, static_cast<quint16>(settings.letterTabs));
    WriteWord(writer, static_cast<quint16>(settings.initialDataFile));
    WriteWord(writer, settings.reserved7);
    WriteWord(writer, static_cast<quint16>(settings.filterDateFormat));
    WriteWord(writer, static_cast<quint16>(settings.speedBarLocation));
    WriteWord(writer, static_cast<quint16>(settings.recordDeleteMode));
    WriteScrambledText(writer, settings.lastTableFileName);
    WriteScrambledText(writer, settings.lastDatabaseFolder);
    WriteWord(writer, settings.hideOnStartup);
    WriteWord(writer, static_cast<quint16>(settings.letterTabsLocation));
    WriteFlag(writer, settings.stayOnTop);
    WriteFlag(writer, settings.displayTipsOnStartup);
    for (int i = 0; i < reservedTextCount; ++i)
        WriteScrambledText(writer, {});
    for (const FontSpec& font : settings.fonts)
        WriteFontRecord(writer, font);
    WriteFlag(writer, settings.autoFill);
    WriteFlag(writer, settings.showReminders);
    // Written last, after the items that the second checkpoint guards, so a full file always
    // reaches it.
    WriteFlag(writer, settings.displayTrayIcon);
}

// Folders of a shared data root are compared as their names stand: without case, whole components.
bool sameFolderName(const QString& first, const QString& second)
{
    // cleanPath drops "." parts, doubled separators and a trailing separator, so "D:/Shared/" and
    // "d:/shared" compare equal.
    return QDir::cleanPath(first).compare(QDir::cleanPath(second), Qt::CaseInsensitive) == 0;
}

bool isSameOrInside(const QString& folder, const QString& root)
{
    const QString cleanRoot = QDir::cleanPath(root);
    // The trailing separator keeps out a sibling with a longer name: with root "D:/data",
    // "D:/data2" does not start with "D:/data/" and is refused, while "D:/data/sales" is accepted.
    const QString prefix = cleanRoot.endsWith(QLatin1Char('/')) ? cleanRoot : cleanRoot + QLatin1Char('/');
    return sameFolderName(folder, root) || QDir::cleanPath(folder).startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace

bool LoadDatabaseSettings(DatabaseSettings& settings, const QString& settingsFolder)
{
    settings = DatabaseSettings{};
    // The settings folder stands as the last database folder unless the file supplies one.
    settings.lastDatabaseFolder = settingsFolder;
    return LoadFixedLayoutFile(optionsFile(settingsFolder),
                               [&](ValueReader& reader) { readItems(reader, settings); });
}

bool SaveDatabaseSettings(const DatabaseSettings& settings, const QString& settingsFolder)
{
    return SaveFixedLayoutFile(optionsFile(settingsFolder),
                               [&](ValueWriter& writer) { writeItems(writer, settings); });
}

CurrentTable RestoreLastUsedTable(const DatabaseSettings& settings, const TableRestoreContext& context)
{
    const CurrentTable defaultTable{QStringLiteral("data.dbf"), context.settingsFolder};
    // A name that reaches out of its folder is no table of this program's.
    if (settings.initialDataFile != 1 || !IsPlainFileName(settings.lastTableFileName))
        return defaultTable;

    // Example: with data root "D:/shared", the folder "d:/SHARED/sales/" lies inside it and is
    // returned cleaned as "d:/SHARED/sales". An empty folder, an outside one, or the public
    // database folder while public access is none falls back to the settings folder, keeping the
    // table name.
    const QString& folder = settings.lastDatabaseFolder;
    const bool folderAllowed =
        !folder.isEmpty() && isSameOrInside(folder, context.dataRoot) &&
        !(context.publicAccessNone && sameFolderName(folder, context.publicDatabaseFolder));
    return {settings.lastTableFileName, folderAllowed ? QDir::cleanPath(folder) : context.settingsFolder};
}

} // namespace settings
