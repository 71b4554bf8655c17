/*
 * Moves records between the open record table and standalone table files in the exchange folder,
 * an "EXPIMP" subfolder of the settings folder. An export copies the program folder's template
 * table under the new name, then walks the scope inside one batch and copies each record column by
 * column; an export that fails or stops deletes the new file again. An import opens the named
 * table and appends its records in chunks through a RecordAppender, matching fields by position
 * from the first form field on and reporting progress after each chunk.
 */
#include "TableExchange.h"

#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "Progress.h"
#include "RecordAppender.h"
#include "RecordWalk.h"
#include "store/DatabaseFolder.h"
#include "store/FileNames.h"
#include "TextExport.h"
#include "TextImport.h"

#include <algorithm>
#include <QDir>

namespace exchange::tablefile {

namespace {

// Records per appender chunk and per progress step during an import.
constexpr int chunkSize = 512;
const QString recordTemplate = QStringLiteral("data.dbf");

// Copies one record, every column; a damaged memo or picture is left empty and noted.
void copyRecord(const dbase::Table& source, dbase::Table& target, QStringList& notes)
{
    // Only the columns both tables share by position are copied; extra columns on either side are
    // left alone.
    const std::size_t columns = std::min(source.fieldCount(), target.fieldCount());
    for (std::size_t column = 0; column < columns; ++column) {
        try {
            target.assignField(column, source, column);
        } catch (const dbase::EngineError& error) {
            // The column is cleared so no half-assigned value stays; the note names the record by
            // the number in column 0, and notes stop growing once MaxListed are held.
            target.clear(column);
            if (notes.size() < ImportReport::MaxListed)
                notes << QStringLiteral("Record #%1, column %2: %3 (written empty)")
                             .arg(QString::number(source.asNumber(0)))
                             .arg(column)
                             .arg(QString::fromUtf8(error.what()));
        }
    }
}

} // namespace

QString ExchangeFolder(const QString& settingsFolder)
{
    return settingsFolder + QStringLiteral("/EXPIMP");
}

bool MakeExchangeFolder(const QString& settingsFolder)
{
    return QDir().mkpath(ExchangeFolder(settingsFolder));
}

QString TableFileName(const QString& typed)
{
    // Everything from the first dot on is dropped: "Orders.old.txt" gives "Orders.dbf", while
    // ".dbf" or blanks give an empty name, and a name holding a slash is refused the same way.
    const QString base = typed.trimmed().section(QLatin1Char('.'), 0, 0);
    if (base.isEmpty() || base.contains(QLatin1Char('/')))
        return {};
    return base + QStringLiteral(".dbf");
}

bool TableFileExists(const QString& folder, const QString& fileName)
{
    return dbase::tableExists(store::localPath(folder), store::localPath(fileName));
}

ExportResult ExportTable(dbase::Table& source, const RecordScope& scope, const QString& programFolder,
                         const QString& folder, const QString& fileName, bool overwrite, Progress& progress)
{
    ExportResult result;
    const std::string where = store::localPath(folder);
    const std::string name = store::localPath(fileName);
    // The path is set before any check, so even a failed result names the file it was meant for.
    result.path = folder + QLatin1Char('/') + fileName;
    if (fileName.isEmpty() || (TableFileExists(folder, fileName) && !overwrite)) {
        result.failure = CouldNotCreateMessage;
        return result;
    }
    dbase::Table target;
    try {
        // The old table is removed first; copyTable then lays down the template under the same
        // name, which is how the new file gets the record table's structure.
        dbase::deleteTable(where, name);
        dbase::copyTable(store::localPath(programFolder), store::localPath(recordTemplate), where, name,
                         false);
        target.open(where, name, true);
    } catch (const dbase::DatabaseError&) {
        result.failure = CouldNotCreateMessage;
        return result;
    }
    // Once the table is open, the reported path is taken from the table itself.
    result.path = QString::fromStdString(target.path());
    bool completed = false;
    try {
        // Appends run inside one batch that is ended only on success; after an exception endBatch
        // is skipped, and the table is closed and deleted below.
        target.beginBatch();
        completed = WalkRecords(source, scope, ExportingCaption, progress, [&](dbase::Table& record) {
            target.append();
            copyRecord(record, target, result.notes);
            target.post();
            ++result.exported;
            return true;
        });
        target.endBatch();
    } catch (const std::runtime_error& error) {
        result.failure = QStringLiteral("The export failed: %1").arg(QString::fromUtf8(error.what()));
    }
    // A walk that returns false with no error recorded means it was stopped through the progress
    // window.
    result.stopped = result.failure.isEmpty() && !completed;
    if (!result.failure.isEmpty() || result.stopped) {
        // The table is closed before its file is deleted; a failed delete is ignored, and exported
        // is reset so the result never counts records of a discarded file.
        target.close();
        try {
            dbase::deleteTable(where, name);
        } catch (const dbase::DatabaseError&) {
            // nothing more can be done about a file that will not go
        }
        result.exported = 0;
    }
    return result;
}

ImportReport ImportTable(const QString& folder, const QString& fileName, dbase::Table& target,
                         RecordNumbers& numbers, Progress& progress)
{
    ImportReport report;
    dbase::Table source;
    try {
        // An empty name is turned into the same error as an unopenable file, so both report
        // CouldNotOpenMessage.
        if (fileName.isEmpty())
            throw dbase::DatabaseError("no file name");
        source.open(store::localPath(folder), store::localPath(fileName));
    } catch (const dbase::DatabaseError&) {
        report.failure = CouldNotOpenMessage;
        return report;
    }
    const std::size_t columns = std::min(source.fieldCount(), target.fieldCount());
    // Columns before store::FirstFieldOffset are skipped, leaving them to the appender, which
    // numbers records from numbers.
    const auto fill = [&source, columns](dbase::Table& table) {
        for (std::size_t column = store::FirstFieldOffset; column < columns; ++column)
            table.assignField(column, source, column);
    };
    try {
        const auto total = static_cast<int>(source.recordCount());
        progress.begin(ImportingCaption, total);
        RecordAppender appender(target, numbers);
        int place = 0;
        source.first();
        // The walk ends at the end of the table or when the current record number reads 0.
        while (!source.eof() && source.recordNumber() != 0) {
            // The chunk is sized to what remains, at least 1 and at most 512: with 1300 records
            // the chunks are 512, 512 and 276.
            appender.beginChunk(std::clamp(total - place, 1, chunkSize));
            QString why;
            for (int i = 0; i < chunkSize && !source.eof() && source.recordNumber() != 0;
                 ++i, source.next()) {
                ++place;
                // A refused record is noted by its one-based place in the source, and the import
                // goes on with the next.
                if (appender.append(fill, why))
                    ++report.imported;
                else
                    report.refuse(QStringLiteral("record %1: %2").arg(place).arg(why));
            }
            appender.endChunk();
            // Progress is reported once per chunk; when it asks to stop, stopped is set only if
            // source records remain, and records already appended stay in target.
            if (!progress.reach(place)) {
                report.stopped = !source.eof();
                break;
            }
        }
    } catch (const std::runtime_error& error) {
        // An error thrown mid-run keeps the count of records already imported in the message.
        report.failure = QStringLiteral("The import ended after %1 record(s): %2")
                             .arg(report.imported)
                             .arg(QString::fromUtf8(error.what()));
    }
    return report;
}

} // namespace exchange::tablefile
