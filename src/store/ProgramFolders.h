#pragma once

#include "Session.h"

#include <QProcessEnvironment>
#include <QString>

namespace store {

// Where an installation keeps its parts, fixed before any settings are read. The program and the
// command-line tools find them by the same rule.
struct ProgramFolders
{
    // The template tables and the help pages; the folder may be read-only.
    QString program;
    // The program-level "options.dat".
    QString config;
    // The data root unless the program-level settings name another.
    QString defaultDataRoot;
    // The program folder keeps the collector's data beside it: a catalog made there before, or a portable
    // copy. Otherwise config and data live in the user's XDG folders.
    bool portable = false;

    bool operator==(const ProgramFolders&) const = default;
};

// The name of the program's folder inside the XDG base folders.
inline const QString xdgFolderName = QStringLiteral("stamp-tessary");

// The folders of the program whose executable lies in executableFolder:
// - the program folder is executableFolder when it holds the template "data.dbf", otherwise the folder an
//   installation puts the templates in ("../share/stamp-tessary" beside "bin");
// - a program folder that holds a "DATA" folder or a program-level "options.dat" is portable: the settings
//   file is read there and the data root defaults to the program folder;
// - otherwise the settings file lives in $XDG_CONFIG_HOME/stamp-tessary and the data root defaults to
//   $XDG_DATA_HOME/stamp-tessary (~/.config and ~/.local/share when unset or not absolute).
ProgramFolders
LocateProgramFolders(const QString& executableFolder,
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Reads the program-level settings into session.program and fixes the folders that follow from them:
// program, config, the default and the actual data root and the public database folder; the settings and
// database folders start as the public database folder. True when the settings file was read.
bool LoadInstallation(Session& session, const ProgramFolders& folders);

// Makes sure the data root exists. The default one is created when missing (a first start); one that the
// settings name is the collector's choice and must exist already. False when it cannot be had.
bool EnsureDataRoot(const Session& session);

// The public database folder of a data root: data root + "/DATA".
QString PublicDatabaseFolder(const QString& dataRoot);

} // namespace store
