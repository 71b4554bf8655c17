// The same workload on SQLite: one table with the template's columns and an index for each tag. A post
// handed to the operating system has its peer in a transaction per insert with synchronous=OFF, and a batch
// of the engine's its peer in one transaction for every insert. The pack, which the engine flushes to disk
// before it returns, is measured against VACUUM as the rest runs (synchronous=OFF) and flushed as well.
#include "StampGenerator.h"
#include "store/TemplateTables.h"
#include "Workloads.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>

namespace bench {

namespace {

// Owns one connection, opened for reading and writing and created if missing. A failing call
// throws with SQLite's own error message. Copying is deleted so that the handle is closed only
// once, when the object goes away.
class Database
{
public:
    explicit Database(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            fail("open");
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // sqlite3_exec runs every statement in the text in turn, which schema relies on to create the
    // table and both indexes in one call.
    void run(const std::string& sql)
    {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }
    sqlite3* handle() const { return db_; }
    [[noreturn]] void fail(const std::string& what) const
    {
        throw std::runtime_error("SQLite: " + what + ": " + sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
};

// Owns one prepared statement and keeps a reference to its Database for error messages, so it must
// not outlive that Database.
class Statement
{
public:
    Statement(Database& db, const std::string& sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
            db.fail(sql);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    // True while there is a row.
    bool step()
    {
        // Any status other than a row or the end of the results throws, so a failed insert or
        // delete stops the run.
        const int status = sqlite3_step(statement_);
        if (status != SQLITE_ROW && status != SQLITE_DONE)
            db_.fail("step");
        return status == SQLITE_ROW;
    }
    // Clearing the bindings after the reset sets every parameter back to NULL, so no value from
    // the previous row is left over.
    void reset()
    {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    void bindText(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away right after the
        // call.
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bindInt(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }
    std::string text(int column) const
    {
        // The text pointer is fetched before the byte count, the order SQLite documents. A NULL
        // value gives an empty string.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                     : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    Database& db_;
    sqlite3_stmt* statement_ = nullptr;
};

std::string lower(std::string name)
{
    // The cast to unsigned char keeps bytes above 127 a valid argument to tolower.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Numeric and Float columns become REAL, Binary columns become BLOB and all others TEXT, with the
// names lower-cased. For example, RECNO (Numeric) and DESCRIPT (Character) give "CREATE TABLE
// stamps (recno REAL, descript TEXT);". The two indexes follow the engine's IDX0 and IDX1, with
// idx0 on the number itself rather than on its text.
std::string schema(const std::vector<dbase::FieldSpec>& columns)
{
    std::string sql = "CREATE TABLE stamps (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const dbase::FieldType type = columns[i].type;
        sql += (i ? ", " : "") + lower(columns[i].name) +
               (type == dbase::FieldType::Numeric || type == dbase::FieldType::Float ? " REAL"
                : type == dbase::FieldType::Binary                                   ? " BLOB"
                                                                                     : " TEXT");
    }
    return sql + ");"
                 "CREATE INDEX idx0 ON stamps(recno);"
                 "CREATE INDEX idx1 ON stamps(upper(substr(descript, 1, 99)));";
}

// Makes one placeholder per column, in column order, so 3 gives "INSERT INTO stamps VALUES (?, ?,
// ?)".
std::string insertStatement(std::size_t columns)
{
    std::string sql = "INSERT INTO stamps VALUES (";
    for (std::size_t i = 0; i < columns; ++i)
        sql += i ? ", ?" : "?";
    return sql + ")";
}

void bindRecord(Statement& insert, const StampGenerator& generator, const std::vector<Cell>& cells)
{
    const std::vector<dbase::FieldSpec>& columns = generator.columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Cell& cell = cells[i];
        // SQLite parameters count from 1, so column i binds to i + 1.
        const int at = static_cast<int>(i) + 1;
        // A blank cell becomes NULL, numbers become doubles, Binary columns become blobs and every
        // other type becomes text.
        if (cell.blank)
            sqlite3_bind_null(insert.get(), at);
        else if (columns[i].type == dbase::FieldType::Numeric || columns[i].type == dbase::FieldType::Float)
            sqlite3_bind_double(insert.get(), at, cell.number);
        else if (columns[i].type == dbase::FieldType::Binary)
            sqlite3_bind_blob(insert.get(), at, cell.text.data(), static_cast<int>(cell.text.size()),
                              SQLITE_TRANSIENT);
        else
            insert.bindText(at, cell.text);
    }
}

// Appends every record, each insert its own transaction, or all in one.
void appendAll(Database& db, std::int64_t records, bool bulk)
{
    const store::TemplateTable layout = store::recordTemplate();
    StampGenerator generator(layout.fields, 1);
    db.run("PRAGMA synchronous=OFF");
    db.run(schema(layout.fields));
    Statement insert(db, insertStatement(layout.fields.size()));
    // Without the explicit BEGIN, each insert commits as its own transaction. With it, one COMMIT
    // covers every record.
    if (bulk)
        db.run("BEGIN");
    for (std::int64_t n = 1; n <= records; ++n) {
        bindRecord(insert, generator, generator.next(n));
        insert.step();
        insert.reset();
    }
    if (bulk)
        db.run("COMMIT");
}

} // namespace

BenchResults runSqliteWorkload(std::int64_t records, const std::string& folder)
{
    BenchResults results;
    const std::string path = folder + "/stamps.db";
    {
        Database db(path);
        // The timed span includes creating the schema and its indexes, since appendAll does that.
        const Stopwatch watch;
        appendAll(db, records, false);
        results.addTime(figure::append, watch);
    }
    // The connection closed at the end of the block, and the bulk file is made later, so only
    // stamps.db counts here.
    results.add(figure::files, folderMegabytes(folder));
    {
        const std::string bulkPath = folder + "/bulk.db";
        {
            Database db(bulkPath);
            const Stopwatch watch;
            appendAll(db, records, true);
            results.addTime(figure::appendBulk, watch);
        }
        // The bulk database is deleted after its connection closes, so it does not stay in the
        // folder.
        std::filesystem::remove(bulkPath);
    }
    results.add(figure::appendMemory, peakMemoryMegabytes());
    Database db(path);
    // synchronous is set per connection, so the reopened connection sets it again.
    db.run("PRAGMA synchronous=OFF");
    {
        const Stopwatch watch;
        db.run("CREATE INDEX idx2 ON stamps(upper(country))");
        results.addTime(figure::buildTag, watch);
    }
    {
        // The range is tested on the same expression that idx1 is built on. count(*) always gives
        // one row, so the result of the step is not checked.
        Statement count(db, "SELECT count(*) FROM stamps WHERE upper(substr(descript, 1, 99)) >= ?1 AND "
                            "upper(substr(descript, 1, 99)) <= ?2");
        std::int64_t counted = 0;
        const Stopwatch watch;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const auto [lowerBound, upperBound] = letterRange(letter);
            count.bindText(1, lowerBound);
            count.bindText(2, upperBound);
            count.step();
            counted += count.integer(0);
            count.reset();
        }
        results.addTime(figure::letterCounts, watch);
        results.add(figure::counted, static_cast<double>(counted));
    }
    {
        // recno is stored as REAL and bound as an integer. SQLite compares the two numerically, so
        // the lookup still matches.
        Statement find(db, "SELECT descript FROM stamps WHERE recno = ?1");
        const std::vector<std::int64_t> targets = seekTargets(records);
        std::size_t length = 0;
        const Stopwatch watch;
        for (std::int64_t target : targets) {
            find.bindInt(1, target);
            if (!find.step())
                throw std::runtime_error("record " + std::to_string(target) + " not found");
            length += find.text(0).size();
            find.reset();
        }
        results.addTime(figure::seek, watch, 1000.0 / static_cast<double>(targets.size()));
        if (length == 0)
            throw std::runtime_error("the records found have no descriptions");
    }
    {
        Statement all(db, "SELECT descript FROM stamps");
        std::int64_t hits = 0;
        const Stopwatch watch;
        // Each row's description is copied into a string before the search, unlike the engine's
        // scan over stored bytes.
        while (all.step())
            hits += all.text(0).find(searchedWord) != std::string::npos;
        results.addTime(figure::scan, watch);
        results.add(figure::scanHits, static_cast<double>(hits));
    }
    {
        std::vector<Lap> laps;
        for (int i = 0; i < openRepeats; ++i) {
            const Stopwatch watch;
            // Each lap opens a fresh connection and orders by the idx1 expression, the peer of the
            // engine opening on IDX1. The statement is finalized before the connection closes,
            // both after the lap is taken.
            Database fresh(path);
            Statement first(fresh,
                            "SELECT descript FROM stamps ORDER BY upper(substr(descript, 1, 99)) LIMIT 1");
            if (!first.step() || first.text(0).empty())
                throw std::runtime_error("the first record has no description");
            laps.push_back(watch.lap());
        }
        results.addMedian(figure::openFirst, laps);
    }
    {
        Statement remove(db, "DELETE FROM stamps WHERE recno = ?1");
        const Stopwatch watch;
        // Each DELETE outside a transaction commits by itself, matching the engine's one-by-one
        // deletes of records 10, 20, 30 and so on.
        for (std::int64_t n = 10; n <= records; n += 10) {
            remove.bindInt(1, n);
            remove.step();
            remove.reset();
        }
        results.addTime(figure::deletes, watch);
    }
    {
        // The durable peer of the engine's pack works on a copy, so that both start from the same file.
        const std::string durablePath = folder + "/durable.db";
        // The copy is made before the main VACUUM, so both vacuums start from the file left by the
        // deletes. copy_file throws if durable.db already exists.
        std::filesystem::copy_file(path, durablePath);
        {
            Database durable(durablePath);
            // FULL makes SQLite wait for the disk at each sync point. This is the durable side of
            // the comparison.
            durable.run("PRAGMA synchronous=FULL");
            const Stopwatch watch;
            durable.run("VACUUM");
            results.addTime(figure::packDurable, watch);
        }
        std::filesystem::remove(durablePath);
    }
    {
        const Stopwatch watch;
        // This connection still runs with synchronous=OFF, set when it was opened.
        db.run("VACUUM");
        results.addTime(figure::pack, watch);
        // The count after VACUUM is the one checked against the engine's count after its pack.
        Statement count(db, "SELECT count(*) FROM stamps");
        count.step();
        results.add(figure::packed, static_cast<double>(count.integer(0)));
    }
    results.add(figure::memory, peakMemoryMegabytes());
    return results;
}

} // namespace bench
