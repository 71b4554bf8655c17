/*
 * Replaces a set of files so that the target folder ends up with either all the old files or all
 * the new ones. The caller calls PrepareStaging, writes the new files into the staging folder,
 * calls SyncStaging, and then calls either CommitReplacement or AbandonReplacement. The commit
 * first writes a journal that lists every drop, retire and move, then carries those steps out and
 * deletes the journal. Each step skips work that is already done, so CompleteInterruptedWork can
 * run the same journal again at the next open and finish the replacement.
 */
#include "FileReplacement.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <unistd.h>

namespace maintenance {

namespace {

const QString stagingSuffix = QStringLiteral(".staging");
const QString journalSuffix = QStringLiteral(".replace");
const QString journalTempSuffix = QStringLiteral(".replace.tmp");
const QByteArray journalHeader = "tessary replacement 1";
const QByteArray journalEnd = "end";

// Converts a path to the file system's encoding for the POSIX calls below.
QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

bool exists(const QString& path)
{
    return ::access(local(path).constData(), F_OK) == 0;
}

// A POSIX rename within one file system replaces an existing destination in one step, which the
// moves below rely on.
void renameFile(const QString& from, const QString& to)
{
    if (::rename(local(from).constData(), local(to).constData()) != 0)
        throw std::runtime_error("cannot rename " + from.toStdString() + " to " + to.toStdString());
}

// A file that is already gone is not an error, so a drop or retire repeated after a kill does not
// throw.
void removeFile(const QString& path)
{
    if (::unlink(local(path).constData()) != 0 && errno != ENOENT)
        throw std::runtime_error("cannot delete " + path.toStdString());
}

// The journal as it is read back: folders relative to the journal's folder, files by name.
struct Journal
{
    QString staging;
    QString target;
    QString aside;
    QStringList drops;
    QList<RetiredFile> retired;
    QList<NewFile> moves;
};

// Folders are stored relative to the journal folder, for example an aside folder
// "/db/BACKUP/previous" under "/db" is written as "BACKUP/previous". Each line is a keyword with
// fields separated by tabs.
QByteArray serialize(const ReplacementPlan& plan)
{
    const QDir base(plan.journalFolder);
    QByteArray text = journalHeader + '\n';
    const auto line = [&text](std::initializer_list<QString> fields) {
        QStringList parts(fields);
        text += parts.join(QLatin1Char('\t')).toUtf8() + '\n';
    };
    line({QStringLiteral("staging"), base.relativeFilePath(plan.stagingFolder())});
    line({QStringLiteral("target"), base.relativeFilePath(plan.targetFolder)});
    line({QStringLiteral("aside"), base.relativeFilePath(plan.asideFolder)});
    for (const QString& name : plan.staleAsideFiles)
        line({QStringLiteral("drop"), name});
    for (const RetiredFile& file : plan.retiredFiles)
        line({QStringLiteral("retire"), file.targetName, file.asideName});
    for (const NewFile& file : plan.newFiles)
        line({QStringLiteral("move"), file.stagedName, file.targetName, file.asideName});
    // The "end" line is written last, so parse can tell a complete journal from a cut-off one.
    return text + journalEnd + '\n';
}

// Nothing when the journal is incomplete or not one of ours.
std::optional<Journal> parse(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    // Splitting on newlines leaves an empty element after the final newline, and contains() finds
    // "end" on any line.
    if (lines.size() < 3 || lines.first() != journalHeader || !lines.contains(journalEnd))
        return std::nullopt;
    Journal journal;
    // The header line, the "end" line, blank lines, unknown keywords and lines with the wrong
    // number of fields all fall through and are ignored.
    for (const QByteArray& raw : lines) {
        const QStringList f = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        const QString& kind = f.first();
        if (kind == QLatin1String("staging") && f.size() == 2)
            journal.staging = f[1];
        else if (kind == QLatin1String("target") && f.size() == 2)
            journal.target = f[1];
        else if (kind == QLatin1String("aside") && f.size() == 2)
            journal.aside = f[1];
        else if (kind == QLatin1String("drop") && f.size() == 2)
            journal.drops << f[1];
        else if (kind == QLatin1String("retire") && f.size() == 3)
            journal.retired.append(RetiredFile{f[1], f[2]});
        else if (kind == QLatin1String("move") && f.size() == 4)
            journal.moves.append(NewFile{f[1], f[2], f[3]});
    }
    // An empty aside is allowed; carryOut then resolves aside names inside the target folder.
    if (journal.staging.isEmpty() || journal.target.isEmpty())
        return std::nullopt;
    return journal;
}

// Every step can be repeated after a kill: a new file still in the staging folder means that its target
// still holds the old file, and a name dropped or retired is never written by the same journal.
void carryOut(const QString& folder, const Journal& journal)
{
    const QDir base(folder);
    const QString staging = base.absoluteFilePath(journal.staging);
    const QString target = base.absoluteFilePath(journal.target);
    const QString aside = base.absoluteFilePath(journal.aside.isEmpty() ? journal.target : journal.aside);
    if (!journal.aside.isEmpty())
        QDir().mkpath(aside);
    // Stale files go first, so that older files in the aside folder are not mixed with the set put
    // aside now.
    for (const QString& name : journal.drops)
        removeFile(aside + '/' + name);
    for (const RetiredFile& file : journal.retired) {
        const QString path = target + '/' + file.targetName;
        // A target that is missing was already retired by an earlier run.
        if (!exists(path))
            continue;
        if (file.asideName.isEmpty())
            removeFile(path);
        else
            renameFile(path, aside + '/' + file.asideName);
    }
    for (const NewFile& file : journal.moves) {
        const QString staged = staging + '/' + file.stagedName;
        // A staged file that is missing was already moved by an earlier run, and its target
        // already holds the new file.
        if (!exists(staged))
            continue;
        const QString path = target + '/' + file.targetName;
        // Without an aside name, the rename below simply overwrites the old file.
        if (!file.asideName.isEmpty() && exists(path))
            renameFile(path, aside + '/' + file.asideName);
        renameFile(staged, path);
    }
    // The folder entries are flushed before the staging folder is removed, so the renames survive
    // a crash; the results are not checked.
    SyncPath(aside);
    SyncPath(target);
    QDir(staging).removeRecursively();
}

} // namespace

QString ReplacementPlan::stagingFolder() const
{
    return StagingFolderOf(journalFolder, name);
}

QString ReplacementPlan::journalPath() const
{
    return JournalPathOf(journalFolder, name);
}

QString StagingFolderOf(const QString& folder, const QString& name)
{
    return folder + '/' + name + stagingSuffix;
}

QString JournalPathOf(const QString& folder, const QString& name)
{
    return folder + '/' + name + journalSuffix;
}

// Opens the path read-only so that fsync also works on a folder, which makes its entries durable.
bool SyncPath(const QString& path)
{
    const int fd = ::open(local(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool PrepareStaging(const ReplacementPlan& plan)
{
    QDir staging(plan.stagingFolder());
    // A staging folder left by an earlier build is cleared, so stale files are never moved into
    // place.
    if (staging.exists() && !staging.removeRecursively())
        return false;
    return QDir().mkpath(plan.stagingFolder());
}

void SyncStaging(const ReplacementPlan& plan)
{
    const QDir staging(plan.stagingFolder());
    // Only the plain files directly inside the staging folder are flushed; subfolders are not
    // visited.
    for (const QFileInfo& file : staging.entryInfoList(QDir::Files))
        if (!SyncPath(file.filePath()))
            throw std::runtime_error("cannot flush " + file.filePath().toStdString());
    SyncPath(plan.stagingFolder());
}

void WriteJournal(const ReplacementPlan& plan)
{
    // The journal is written under a temporary name and renamed afterwards, so a ".replace" file
    // is either absent or complete.
    const QString temporary = plan.journalFolder + '/' + plan.name + journalTempSuffix;
    {
        QFile journal(temporary);
        const QByteArray text = serialize(plan);
        // The checks short-circuit, and any failed step leaves the temporary file to be removed
        // below.
        const bool written = journal.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                             journal.write(text) == text.size() && journal.flush() &&
                             ::fsync(journal.handle()) == 0;
        journal.close();
        if (!written) {
            QFile::remove(temporary);
            throw std::runtime_error("cannot write " + temporary.toStdString());
        }
    }
    // From this rename on the replacement is decided: a kill leaves it for the next open to finish.
    renameFile(temporary, plan.journalPath());
    SyncPath(plan.journalFolder);
}

void CommitReplacement(const ReplacementPlan& plan)
{
    WriteJournal(plan);
    // The steps are read back from the journal text, so the commit runs exactly the steps a
    // recovery would run.
    const auto journal = parse(serialize(plan));
    carryOut(plan.journalFolder, *journal);
    // The journal is removed only after every move has succeeded. If carryOut throws, the journal
    // stays behind for the next open to finish.
    removeFile(plan.journalPath());
    SyncPath(plan.journalFolder);
}

void AbandonReplacement(const ReplacementPlan& plan)
{
    QDir(plan.stagingFolder()).removeRecursively();
}

QStringList CompleteInterruptedWork(const QString& folder)
{
    QStringList notes;
    // Both the database folder and its "BACKUP" subfolder can hold journals.
    for (const QString& where : {folder, folder + QStringLiteral("/BACKUP")}) {
        const QDir dir(where);
        if (!dir.exists())
            continue;
        // A temporary journal was never renamed into place, so the replacement was never decided
        // and the old files are intact.
        for (const QFileInfo& leftover : dir.entryInfoList({'*' + journalTempSuffix}, QDir::Files))
            QFile::remove(leftover.filePath());
        for (const QFileInfo& journalFile : dir.entryInfoList({'*' + journalSuffix}, QDir::Files)) {
            QFile file(journalFile.filePath());
            const auto journal = file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : std::nullopt;
            file.close();
            // An unreadable or incomplete journal is deleted without acting on it; the loop below
            // then removes its staging folder.
            if (!journal) {
                QFile::remove(journalFile.filePath());
                continue;
            }
            try {
                carryOut(where, *journal);
                removeFile(journalFile.filePath());
                SyncPath(where);
                // For "CAT.replace", completeBaseName gives "CAT".
                notes << QStringLiteral("Interrupted replacement of %1 completed.")
                             .arg(journalFile.completeBaseName());
            } catch (const std::runtime_error& error) {
                // The journal and its staging folder stay in place, so the next open tries again.
                notes << QStringLiteral("Interrupted replacement of %1 could not be completed: %2")
                             .arg(journalFile.completeBaseName(), QString::fromUtf8(error.what()));
            }
        }
        for (const QFileInfo& staging :
             dir.entryInfoList({'*' + stagingSuffix}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            // A staging folder is kept while a journal names it, because the journal still needs
            // its staged files.
            if (QFile::exists(JournalPathOf(where, staging.completeBaseName())))
                continue;
            QDir(staging.filePath()).removeRecursively();
            notes << QStringLiteral("Unfinished work on %1 removed.").arg(staging.completeBaseName());
        }
    }
    return notes;
}

} // namespace maintenance
