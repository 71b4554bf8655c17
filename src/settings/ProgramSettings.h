#pragma once

#include <QString>

namespace settings {

// The security settings of the installation: "options.dat" of the settings home (the program folder of a
// portable installation, else the user's config folder), mirrored into the data root when that is
// another folder. Option values are the zero-based index of their choice.
struct ProgramSettings
{
    int passwordMode = 1; // 0 "Password Required", 1 "Password Not Required"
    int publicAccess = 0; // 0 "As Specified In Accounts", 1 "Read and Write", 2 "Read Only", 3 "None"
    QString dataRoot;   // absolute, without trailing "/"; the default data root unless the file names another
    int usersCount = 0; // 0 "1-User System", 1 "Multi-User System"
    QString supervisorPassword; // empty: none

    bool operator==(const ProgramSettings&) const = default;
};

// Starts settings from the defaults and reads the file of settingsFolder over them. The data root is stored
// as a path relative to the file's folder when it lies inside it, empty for the default data root, and
// absolute otherwise; a copied program folder thus keeps its own data. When the data root is another
// folder than settingsFolder and has an "options.dat", that file's password mode, public access, users
// count and supervisor password replace those just read; the data root stays the one read first. Returns
// true when the file of settingsFolder could be opened.
bool LoadProgramSettings(ProgramSettings& settings, const QString& settingsFolder,
                         const QString& defaultDataRoot);

// Writes the file of settingsFolder (creating the folder when needed) and, when the data root is another
// folder, the same items into the data root's file. A file that cannot be written is skipped.
void SaveProgramSettings(const ProgramSettings& settings, const QString& settingsFolder,
                         const QString& defaultDataRoot);

// Whether two folder paths name the same folder (existing folders are compared as resolved on disk).
bool SameFolder(const QString& first, const QString& second);

} // namespace settings
