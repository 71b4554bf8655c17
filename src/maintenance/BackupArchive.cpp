/*
 * Packs a folder's files into a zip archive and unpacks one into a folder, using libzip and
 * reporting every failure as std::runtime_error. Writing builds the archive under a ".part" name,
 * syncs it, renames it over the final path and then syncs the folder. Reading checks each entry's
 * name before writing it and streams the entry out in fixed-size chunks.
 */
#include "BackupArchive.h"

#include "FileReplacement.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <zip.h>

namespace maintenance {

namespace {

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

QString zipErrorText(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

} // namespace

void WriteArchive(const QString& folder, const QString& path)
{
    // Any leftover ".part" file is removed first so that an earlier failed run does not disturb
    // this one.
    const QString temporary = path + QStringLiteral(".part");
    QFile::remove(temporary);
    int code = 0;
    // zip_open reports its failure only as an integer code, so the code is turned into a
    // zip_error_t just long enough to get its text.
    zip_t* archive = zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        fail(QStringLiteral("cannot create %1: %2").arg(temporary, text));
    }
    // Only plain files, sorted by name; subfolders are not archived.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        zip_source_t* source =
            zip_source_file(archive, QFile::encodeName(file.filePath()).constData(), 0, -1);
        // A failed zip_source_file gives an index of -1, so both kinds of failure reach the same
        // cleanup.
        const zip_int64_t index = source ? zip_file_add(archive, file.fileName().toUtf8().constData(), source,
                                                        ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                         : -1;
        // The fastest deflate: pictures hardly shrink, and the text shrinks almost as well.
        if (index < 0 ||
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) < 0) {
            // Only a source that was never added still belongs to the caller; once zip_file_add
            // succeeds the archive owns it and zip_discard frees it.
            if (source && index < 0)
                zip_source_free(source);
            const QString text = QString::fromLocal8Bit(zip_strerror(archive));
            zip_discard(archive);
            QFile::remove(temporary);
            fail(QStringLiteral("cannot add %1 to %2: %3").arg(file.fileName(), path, text));
        }
    }
    // zip_close is where the archive is actually written; on failure the archive must still be
    // discarded to free it.
    if (zip_close(archive) < 0) {
        const QString text = QString::fromLocal8Bit(zip_strerror(archive));
        zip_discard(archive);
        QFile::remove(temporary);
        fail(QStringLiteral("cannot write %1: %2").arg(path, text));
    }
    // The file is synced before the rename so that the name cannot point at an incomplete archive;
    // the temporary file goes on any failure.
    if (!SyncPath(temporary) ||
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        fail(QStringLiteral("cannot write %1").arg(path));
    }
    // Syncs the containing folder so the rename itself is kept; its result is not checked because
    // the archive is already in place.
    SyncPath(QFileInfo(path).absolutePath());
}

void ReadArchive(const QString& path, const QString& folder)
{
    int code = 0;
    // ZIP_CHECKCONS makes zip_open check the archive's consistency as it opens it.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        fail(QStringLiteral("cannot open the archive %1: %2").arg(path, text));
    }
    // Discards the archive on every exit, including each throw below.
    const std::unique_ptr<zip_t, decltype(&zip_discard)> closer(archive, &zip_discard);
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("cannot create %1").arg(folder));
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) < 0)
            fail(QStringLiteral("the archive %1 is damaged").arg(path));
        const QString name = QString::fromUtf8(stat.name);
        // Names with a separator are refused, and so are names starting with ".", which covers
        // ".." and hidden files.
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith('.'))
            fail(QStringLiteral("the archive %1 holds a file outside its folder: %2").arg(path, name));
        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!entry)
            fail(QStringLiteral("the archive %1 is damaged").arg(path));
        QFile out(folder + '/' + name);
        bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        char buffer[1 << 16];
        zip_int64_t read = 0;
        // Reading stops at end of entry (0), on a read error (negative) or on a short write; read
        // keeps the last result so an error can be told from the end.
        while (ok && (read = zip_fread(entry, buffer, sizeof buffer)) > 0)
            ok = out.write(buffer, read) == read;
        zip_fclose(entry);
        if (!ok || read < 0)
            fail(QStringLiteral("cannot unpack %1 from %2").arg(name, path));
    }
}

} // namespace maintenance
