/*
 * Works out where an installation keeps its templates, settings and data, and copies those folders
 * into a Session. LocateProgramFolders decides from the executable's folder and the environment
 * alone. LoadInstallation must run next: it reads the program-level settings from the chosen
 * config folder and derives the data root and the public database folder from them. EnsureDataRoot
 * then checks the data root.
 */
#include "ProgramFolders.h"

#include "FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace store {

namespace {

const QString templateTableName = QStringLiteral("data.dbf");
const QString publicFolderName = QStringLiteral("DATA");
const QString programSettingsName = QStringLiteral("options.dat");
const QString installedProgramFolder = QStringLiteral(TESSARY_INSTALLED_PROGRAM_FOLDER);

QString withoutTrailingSlash(QString folder)
{
    // Stops at one character so that the root "/" is kept.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under the home folder.
QString xdgBase(const QProcessEnvironment& environment, const QString& variable, const QString& fallback)
{
    const QString value = environment.value(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    // HOME wins over QDir::homePath, which is only the fallback when the variable is unset.
    const QString home = environment.value(QStringLiteral("HOME"), QDir::homePath());
    return QDir::cleanPath(home + QLatin1Char('/') + fallback);
}

bool keepsDataBeside(const QString& programFolder)
{
    // "DATA", "data" or "Data" all count, as do a settings file name in any case.
    const QStringList folders = QDir(programFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return folders.contains(publicFolderName, Qt::CaseInsensitive) ||
           !findFileNoCase(programFolder, programSettingsName).isEmpty();
}

} // namespace

ProgramFolders LocateProgramFolders(const QString& executableFolder, const QProcessEnvironment& environment)
{
    ProgramFolders folders;
    const QString executable = withoutTrailingSlash(QDir::cleanPath(executableFolder));
    // A template beside the executable marks an unpacked copy; otherwise the templates are looked
    // for in the installed folder relative to the executable.
    folders.program = findFileNoCase(executable, templateTableName).isEmpty()
                          ? QDir::cleanPath(executable + QLatin1Char('/') + installedProgramFolder)
                          : executable;
    folders.portable = keepsDataBeside(folders.program);
    if (folders.portable) {
        folders.config = folders.program;
        folders.defaultDataRoot = folders.program;
    } else {
        // For example, with XDG_DATA_HOME unset and HOME "/home/u", the data root defaults to
        // "/home/u/.local/share/stamp-tessary".
        const QString name = QLatin1Char('/') + xdgFolderName;
        folders.config =
            xdgBase(environment, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config")) + name;
        folders.defaultDataRoot =
            xdgBase(environment, QStringLiteral("XDG_DATA_HOME"), QStringLiteral(".local/share")) + name;
    }
    return folders;
}

bool LoadInstallation(Session& session, const ProgramFolders& folders)
{
    Folders& run = session.folders;
    run.program = folders.program;
    run.config = folders.config;
    run.defaultDataRoot = folders.defaultDataRoot;
    const bool read = settings::LoadProgramSettings(session.program, folders.config, folders.defaultDataRoot);
    // The settings may name a data root with a trailing slash; it is cut so that the folders built
    // below hold no "//".
    run.dataRoot = withoutTrailingSlash(session.program.dataRoot);
    run.publicDatabase = PublicDatabaseFolder(run.dataRoot);
    // The settings and database folders begin at the public database folder; the log-in and
    // loading a table may move them later.
    run.settings = run.publicDatabase;
    run.database = run.publicDatabase;
    return read;
}

bool EnsureDataRoot(const Session& session)
{
    const QString& root = session.folders.dataRoot;
    if (QFileInfo(root).isDir())
        return true;
    // Only the default data root is created, together with any missing parent folders; a missing
    // root named by the settings gives false.
    return settings::SameFolder(root, session.folders.defaultDataRoot) && QDir().mkpath(root);
}

QString PublicDatabaseFolder(const QString& dataRoot)
{
    return dataRoot + QLatin1Char('/') + publicFolderName;
}

} // namespace store
