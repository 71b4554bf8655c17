/*
 * Handles whole-table file operations: finding a file regardless of case, creating, copying,
 * renaming and deleting a table with its memo (dbt) and index (mdx) companions, and reading or
 * rewriting column names. Operations that change an existing table first pass it through
 * requireUnused. The File it returns holds the open lock only while it lives, so the variables
 * holding it must outlast the work. A copied or renamed index also has its stored table name
 * updated.
 */
#include "DbfHeader.h"
#include "Errors.h"
#include "File.h"
#include "LockBytes.h"
#include "MdxIndex.h"
#include "MemoFile.h"
#include "Table.h"
#include "TablePaths.h"

#include <algorithm>
#include <dirent.h>
#include <strings.h>
#include <unistd.h>

namespace dbase {

namespace {

// The companions that are removed, copied and renamed together with a table.
constexpr std::string_view companionExtensions[] = {"dbt", "mdx"};

// LockError when another table object has the table open; the returned file keeps others out.
File requireUnused(const std::string& path)
{
    File file = File::openExisting(path);
    // A read-only file is returned without trying the lock; a writable one must take the open lock
    // exclusively.
    if (file.isWritable() && !file.tryLock(lockbytes::open, true))
        throw LockError("the table " + path + " is in use by another user");
    return file;
}

// No records: what the tags of a new table are built from.
class NoRecords : public LiveRecords
{
public:
    // Calls nothing, so every tag created with it starts empty.
    void forEach(const std::function<void(std::uint32_t, const RecordSource&)>&) override {}
};

void createIndex(const std::string& tablePath, const std::vector<FieldDescriptor>& fields,
                 const std::vector<TagInfo>& tags)
{
    const std::string indexPath = withExtension(tablePath, "mdx");
    MdxIndex::create(indexPath, baseName(tablePath));
    // A failing addTag throws through to createTable, which then removes the files it created.
    MdxIndex index(indexPath, fields, true);
    NoRecords none;
    for (const TagInfo& tag : tags)
        index.addTag(tag.name, tag.expression, tag.descending, none);
}

// The index file names the table it belongs to; a copied or renamed table's index learns its new name.
void renameIndexedTable(const std::string& tablePath, const std::string& newTableName)
{
    const std::string indexPath = locateCompanion(tablePath, "mdx");
    // A table without an index has no name to update.
    if (indexPath.empty())
        return;
    // Opening the index needs the table's fields, so the header is read first.
    const DbfHeader header = DbfHeader::readFrom(File(tablePath, File::Mode::ReadOnly));
    MdxIndex(indexPath, header.fields, true).setTableName(newTableName);
}

void removeFile(const std::string& path)
{
    // An empty path, as returned when no companion exists, and a file that is already gone are
    // both accepted.
    if (!path.empty() && ::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw DatabaseError("cannot delete " + path);
}

void copyFile(const File& source, const std::string& targetPath)
{
    File target(targetPath, File::Mode::Create);
    constexpr std::size_t chunk = 1024 * 1024;
    // Copies in 1 MiB chunks and stops at the first short read. A source whose size is an exact
    // multiple of the chunk ends with one empty read and write.
    for (std::uint64_t at = 0;; at += chunk) {
        const std::string bytes = source.readSome(at, chunk);
        target.write(at, bytes);
        if (bytes.size() < chunk)
            break;
    }
}

// The existing file of a table name, or the path a new one gets.
std::string tablePathFor(const std::string& folder, const std::string& fileName)
{
    // An existing file keeps the spelling it has on disk.
    const std::string existing = locateTable(folder, fileName);
    return existing.empty() ? joinPath(folder, tableFileName(fileName)) : existing;
}

std::string companionPathFor(const std::string& tablePath, std::string_view ext)
{
    const std::string existing = locateCompanion(tablePath, ext);
    return existing.empty() ? withExtension(tablePath, ext) : existing;
}

} // namespace

std::string findFileNoCase(const std::string& folder, const std::string& name)
{
    if (name.empty())
        return {};
    // An exact match wins. Otherwise the directory is searched without regard to case, and the
    // smallest matching name is taken, so the result does not depend on directory order. A folder
    // given as empty means the current directory.
    const std::string exact = joinPath(folder, name);
    if (fileExists(exact))
        return exact;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (::strcasecmp(candidate.c_str(), name.c_str()) == 0 && fileExists(joinPath(folder, candidate)) &&
            (best.empty() || candidate < best))
            best = candidate;
    }
    ::closedir(dir);
    return best.empty() ? std::string() : joinPath(folder, best);
}

bool tableExists(const std::string& folder, const std::string& fileName)
{
    return !locateTable(folder, fileName).empty();
}

void createTable(const std::string& folder, const std::string& fileName, const std::vector<FieldSpec>& fields,
                 const std::vector<TagInfo>& tags)
{
    DbfHeader header = DbfHeader::forNewTable(fields);
    header.productionIndex = !tags.empty();
    const std::string path = tablePathFor(folder, fileName);
    // Holds the old table's exclusive lock until the function returns, so a table still in use is
    // not overwritten.
    File previous;
    if (fileExists(path))
        previous = requireUnused(path);
    // A stale index or memo file of an earlier table of that name must not attach to the new one.
    for (std::string_view ext : companionExtensions)
        removeFile(locateCompanion(path, ext));
    {
        File file(path, File::Mode::Create);
        // A header with no records, followed by the end-of-file marker.
        file.write(0, header.serialize() + DbfHeader::endOfFile);
    }
    if (header.hasMemoFields())
        MemoFile::create(withExtension(path, "dbt"), baseName(path), MemoFile::Format::DBase4);
    if (tags.empty())
        return;
    // Any failure removes the table, memo and index files, whatever their state; the unlink
    // results are ignored.
    try {
        createIndex(path, header.fields, tags);
    } catch (...) {
        // A refused tag leaves no table behind.
        for (std::string_view ext : companionExtensions)
            ::unlink(withExtension(path, ext).c_str());
        ::unlink(path.c_str());
        throw;
    }
}

void copyTable(const std::string& sourceFolder, const std::string& sourceName,
               const std::string& targetFolder, const std::string& targetName, bool overwrite)
{
    const std::string sourcePath = locateTable(sourceFolder, sourceName);
    if (sourcePath.empty())
        throw DatabaseError("table not found: " + joinPath(sourceFolder, tableFileName(sourceName)));
    const std::string targetPath = tablePathFor(targetFolder, targetName);
    File source = File::openExisting(sourcePath);
    File previous;
    if (fileExists(targetPath)) {
        // Files are compared by identity, so the same table reached through another name or path
        // is caught too.
        if (File(targetPath, File::Mode::ReadOnly).identity() == source.identity())
            throw DatabaseError("a table cannot be copied onto itself: " + sourcePath);
        if (!overwrite)
            throw DatabaseError("the table " + targetPath + " already exists");
        previous = requireUnused(targetPath);
    }
    // A consistent picture of the source: no exclusive user, and no writer while the files are copied.
    if (!source.tryLock(lockbytes::open, false))
        throw LockError("the table " + sourcePath + " is opened exclusively by another user");
    // Waits up to ten seconds for the table lock, so no writer changes the files while they are
    // copied.
    source.lockWaiting(lockbytes::table, false, std::chrono::milliseconds(10000), "the table is busy");
    copyFile(source, targetPath);
    for (std::string_view ext : companionExtensions) {
        const std::string sourceCompanion = locateCompanion(sourcePath, ext);
        const std::string targetCompanion = companionPathFor(targetPath, ext);
        // A source without this companion leaves none at the target either, so a stale one from an
        // earlier table is removed.
        if (sourceCompanion.empty())
            removeFile(locateCompanion(targetPath, ext));
        else
            copyFile(File(sourceCompanion, File::Mode::ReadOnly), targetCompanion);
    }
    // The target index now names the target table.
    renameIndexedTable(targetPath, baseName(targetPath));
}

void renameTable(const std::string& folder, const std::string& oldName, const std::string& newName)
{
    const std::string oldPath = locateTable(folder, oldName);
    if (oldPath.empty())
        throw DatabaseError("table not found: " + joinPath(folder, tableFileName(oldName)));
    const std::string newPath = joinPath(folder, tableFileName(newName));
    const std::string existing = locateTable(folder, newName);
    // A match with the same identity is the table itself, as when only the case of its name
    // changes, and is allowed.
    if (!existing.empty() &&
        File(existing, File::Mode::ReadOnly).identity() != File(oldPath, File::Mode::ReadOnly).identity())
        throw DatabaseError("the table " + existing + " already exists");
    const File guard = requireUnused(oldPath);
    // The index is updated while it still sits beside the old table file, before the files are
    // renamed.
    renameIndexedTable(oldPath, baseName(newPath));
    for (std::string_view ext : companionExtensions) {
        const std::string companion = locateCompanion(oldPath, ext);
        if (!companion.empty() && ::rename(companion.c_str(), withExtension(newPath, ext).c_str()) != 0)
            throw DatabaseError("cannot rename " + companion);
    }
    if (::rename(oldPath.c_str(), newPath.c_str()) != 0)
        throw DatabaseError("cannot rename " + oldPath);
}

void deleteTable(const std::string& folder, const std::string& fileName)
{
    const std::string path = locateTable(folder, fileName);
    // Companions are looked for even when the table file is gone, so leftover files of that name
    // are deleted too.
    const std::string nominal = path.empty() ? joinPath(folder, tableFileName(fileName)) : path;
    File guard;
    if (!path.empty())
        guard = requireUnused(path);
    for (std::string_view ext : companionExtensions)
        removeFile(locateCompanion(nominal, ext));
    removeFile(path);
}

std::vector<FieldDescriptor> tableColumns(const std::string& folder, const std::string& fileName)
{
    const std::string path = locateTable(folder, fileName);
    if (path.empty())
        throw DatabaseError("table not found: " + joinPath(folder, tableFileName(fileName)));
    return DbfHeader::readFrom(File(path, File::Mode::ReadOnly)).fields;
}

void restoreColumnNames(const std::string& folder, const std::string& fileName,
                        const std::vector<std::string>& names)
{
    const std::string path = locateTable(folder, fileName);
    if (path.empty())
        throw DatabaseError("table not found: " + joinPath(folder, tableFileName(fileName)));
    // Keeps the table exclusively locked while its descriptors are rewritten.
    File dbf = requireUnused(path);
    const DbfHeader header = DbfHeader::readFrom(dbf);
    if (names.size() != header.fields.size())
        throw DatabaseError("the table " + path + " has " + std::to_string(header.fields.size()) +
                            " columns, not " + std::to_string(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!DbfHeader::validColumnName(names[i]))
            throw DatabaseError("invalid column name \"" + names[i] + "\"");
        if (names[i] == header.fields[i].name)
            continue;
        // The name field is 11 bytes padded with NULs: "PRICE" is written as those five letters
        // followed by six NULs, at the start of field i's descriptor.
        std::string bytes(11, '\0');
        bytes.replace(0, names[i].size(), names[i]);
        dbf.write(DbfHeader::fixedSize + i * DbfHeader::descriptorSize, bytes);
    }
    // The header is synced once after all the renamed columns have been written.
    dbf.sync();
}

} // namespace dbase
