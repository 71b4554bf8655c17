/*
 * Builds the session a command-line job works on, finding data the way the program does. The
 * constructor fixes the data root and folders, logs in when that is asked for, loads the database
 * settings, applies --database, and loads captions and date formats, in that order, since each
 * step reads folders the one before may change. openSorted and openPlain then open the chosen
 * table. RecordNumberOf and PositionOnRecord find one record by the number in its first field.
 * Failures come out as JobError, or as UsageError for a malformed --one-record.
 */
#include "Catalog.h"

#include "CommandLine.h"
#include "CommandLineLogIn.h"
#include "Commands.h"
#include "dbase/Table.h"
#include "exchange/ExchangeFields.h"
#include "security/LogIn.h"
#include "settings/DatabaseSettings.h"
#include "settings/FieldTexts.h"
#include "settings/ProgramSettings.h"
#include "store/ColumnValues.h"
#include "store/DatabaseFolder.h"
#include "store/DesignedCaptions.h"
#include "store/FileNames.h"
#include "store/StandardErrorPrompts.h"
#include "store/TIndex.h"

#include <cstdio>
#include <QDir>
#include <QFileInfo>

namespace cli {

namespace {

// Drops every trailing slash but keeps a lone "/", so "/data//" becomes "/data" and "/" stays "/".
QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

QString DataRootOf(const CommandLine& line, const store::ProgramFolders& installation)
{
    QString dataRoot;
    // Without --data-root, the data root is the one the program's own settings name, with the
    // installation's default when they name none.
    if (line.dataRoot.isEmpty()) {
        settings::ProgramSettings program;
        settings::LoadProgramSettings(program, installation.config, installation.defaultDataRoot);
        dataRoot = withoutTrailingSlash(program.dataRoot);
    } else {
        // A relative --data-root is resolved against the current folder and cleaned, so "../x/"
        // and "../x" give the same root.
        dataRoot = withoutTrailingSlash(QDir::cleanPath(QDir(line.dataRoot).absolutePath()));
    }
    // Checked before any settings under the root are read, so a mistyped root stops the job with
    // one clear message.
    if (!QDir(dataRoot).exists())
        throw JobError{QStringLiteral("the data folder %1 cannot be found").arg(dataRoot)};
    return dataRoot;
}

Catalog::Catalog(const CommandLine& line, const store::ProgramFolders& installation,
                 security::PasswordQuestions& questions)
{
    store::Folders& folders = m_session.folders;
    folders.program = installation.program;
    folders.dataRoot = DataRootOf(line, installation);
    folders.publicDatabase = store::PublicDatabaseFolder(folders.dataRoot);
    // Both the settings and database folders start at the public database folder; the log-in below
    // may move them to a user's private folder.
    folders.settings = folders.publicDatabase;
    folders.database = folders.publicDatabase;
    const SecuritySettings installed = LoadSecuritySettings(installation, folders.dataRoot);
    folders.config = installed.home;
    folders.defaultDataRoot = installed.defaultDataRoot;
    m_session.program = installed.program;
    // A named --user forces the log-in even when the security settings do not require one.
    if ((installed.read && security::LogInGateRequired(m_session.program)) || !line.user.isEmpty())
        LogIn(m_session, line.user, questions);
    // Loaded before --database is applied, so a database named on the command line overrides the
    // last-used table instead of being overwritten by it.
    m_session.loadDatabaseSettingsAndTable();
    if (!line.database.isEmpty())
        resolveDatabase(line.database);
    // A user without public rights is refused only while the database is still the public folder;
    // a private database stays reachable.
    if (m_session.publicAccess == store::PublicAccess::None &&
        settings::SameFolder(folders.database, folders.publicDatabase))
        throw JobError{
            QStringLiteral("the public databases are out of reach: the user has no rights on them")};
    m_sortCaption = line.order;
    m_session.captions = settings::LoadCaptions(folders.settings);
    // When the settings folder has no saved captions, the designed ones are used, so --order and
    // fieldOfCaption still have captions to match.
    if (m_session.captions.isEmpty())
        m_session.captions = store::DesignedCaptions();
    // Each format is paired with -1, as the program does on start-up.
    for (int format : settings::LoadDateFormats(folders.settings))
        m_session.dateFormats.append({format, -1});
}

Catalog::~Catalog() = default;

QString Catalog::tablePath() const
{
    return m_session.folders.database + QLatin1Char('/') + m_session.tableFileName;
}

// A path names a table file; otherwise a database of the table list, or a table file of the folder.
void Catalog::resolveDatabase(const QString& name)
{
    // Any slash makes the name a path: "data/stamps.dbf" sets the database folder to the absolute
    // "…/data" and the table to "stamps.dbf", skipping the table list.
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo file(name);
        m_session.folders.database = withoutTrailingSlash(file.absolutePath());
        m_session.tableFileName = file.fileName();
        return;
    }
    const QString& folder = m_session.folders.database;
    try {
        dbase::Table list;
        list.open(store::localPath(folder), store::localPath(store::tablelist::fileName));
        // Database names are compared without regard to letter case, and the first matching row of
        // the table list wins.
        for (list.first(); !list.eof() && list.recordNumber() != 0; list.next()) {
            if (store::columnText(list, store::tablelist::databaseNameColumn)
                    .compare(name, Qt::CaseInsensitive) == 0) {
                m_session.tableFileName = store::columnText(list, store::tablelist::fileNameColumn);
                return;
            }
        }
    } catch (const std::runtime_error&) {
        // No table list: the name can still be a table file.
    }
    // "stamps" is tried as given, then as "stamps.dbf"; the name stored is the one typed, not the
    // spelling found on disk.
    for (const QString& file : {name, name + QStringLiteral(".dbf")}) {
        if (!store::findFileNoCase(folder, file).isEmpty()) {
            m_session.tableFileName = file;
            return;
        }
    }
    throw JobError{QStringLiteral("there is no database %1 in %2").arg(name, folder)};
}

void Catalog::requireTable() const
{
    // Checked before opening so a missing table gives a plain message rather than the engine's
    // error.
    if (!dbase::tableExists(store::localPath(m_session.folders.database),
                            store::localPath(m_session.tableFileName)))
        throw JobError{QStringLiteral("cannot open the table %1: there is no such table").arg(tablePath())};
}

std::unique_ptr<dbase::Table> Catalog::openSorted()
{
    requireTable();
    store::StandardErrorPrompts prompts("tessary-cli");
    store::DatabaseFolder folder(m_session, prompts);
    store::TIndex index(m_session, prompts);
    // The saved sort order is loaded first; a --order caption then replaces it.
    index.LoadSortSettings();
    if (!m_sortCaption.isEmpty()) {
        const int field = fieldOfCaption(m_sortCaption);
        if (field < 0)
            throw JobError{QStringLiteral("no field has the caption \"%1\"").arg(m_sortCaption)};
        // The caption's field index, shifted by store::FirstFieldOffset, becomes the first sort
        // entry; the other entries are false, 0 and false.
        index.setSortSettings({static_cast<quint8>(field + store::FirstFieldOffset), false, 0, false});
    }
    // An empty tag means the tag could not be found or made; the message's line breaks become
    // spaces so the error prints on one line.
    const std::string tag = index.FindOrCreateTag(folder);
    if (tag.empty())
        throw JobError{QString::fromLatin1(store::TIndex::UnableToCreateIndexMessage).replace('\n', ' ')};
    auto table = std::make_unique<dbase::Table>();
    try {
        table->open(store::localPath(m_session.folders.database), store::localPath(m_session.tableFileName),
                    false, tag);
    } catch (const std::runtime_error& error) {
        // The engine's runtime_error is turned into a JobError that names the table path.
        throw JobError{
            QStringLiteral("cannot open the table %1: %2").arg(tablePath(), QString::fromUtf8(error.what()))};
    }
    return table;
}

std::unique_ptr<dbase::Table> Catalog::openPlain()
{
    requireTable();
    auto table = std::make_unique<dbase::Table>();
    try {
        table->open(store::localPath(m_session.folders.database), store::localPath(m_session.tableFileName));
    } catch (const std::runtime_error& error) {
        throw JobError{
            QStringLiteral("cannot open the table %1: %2").arg(tablePath(), QString::fromUtf8(error.what()))};
    }
    return table;
}

int Catalog::fieldOfCaption(const QString& text) const
{
    return exchange::CaptionIndex(m_session.captions, text);
}

double RecordNumberOf(const CommandLine& line)
{
    bool ok = false;
    const double number = line.option(QStringLiteral("one-record")).toDouble(&ok);
    if (!ok)
        throw UsageError{QStringLiteral("--one-record takes a record number")};
    return number;
}

void PositionOnRecord(dbase::Table& table, double number, const Catalog& catalog)
{
    // Scans in the table's current order and compares the first field numerically; on a match the
    // table is left on that record.
    for (table.first(); !table.eof() && table.recordNumber() != 0; table.next()) {
        if (table.asNumber(0) == number)
            return;
    }
    throw JobError{QStringLiteral("there is no record number %1 in %2")
                       .arg(QString::number(number), catalog.tablePath())};
}

} // namespace cli
