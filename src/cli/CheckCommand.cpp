// "check": the state of the database's table, memo and index and its number of records, changing nothing.
#include "Catalog.h"
#include "Commands.h"
#include "maintenance/CatalogMaintenance.h"

namespace cli {

namespace {

// Prints the table path, the record count, the notes, the pending work and the problems, then
// "sound" or "damaged".
void RunCheckCommand(CommandContext& context)
{
    const maintenance::CatalogMaintenance maintenance(context.catalog().session());
    const maintenance::CatalogMaintenance::CheckResult check = maintenance.Check();
    QTextStream& out = context.out;
    out << "table: " << maintenance.tablePath() << '\n';
    // A negative record count means the table could not be read and is printed as "unreadable".
    out << "records: " << (check.records < 0 ? QStringLiteral("unreadable") : QString::number(check.records))
        << '\n';
    for (const std::string& note : check.report.notes)
        out << "note: " << QString::fromStdString(note) << '\n';
    for (const QString& pending : check.pendingWork)
        out << "unfinished: " << pending << " (finished or removed when the database is next opened)\n";
    for (const std::string& problem : check.report.problems)
        out << "problem: " << QString::fromStdString(problem) << '\n';
    out << (check.report.sound() ? "sound" : "damaged") << '\n';
    // Flushed before the throw below, so the whole report is out before the error line.
    out.flush();
    // A damaged database ends the job with a JobError, which gives exit status 1 even though
    // nothing was changed.
    if (!check.report.sound())
        throw JobError{QStringLiteral("the database is damaged: %1 problem(s); repair may help")
                           .arg(check.report.problems.size())};
}

const CommandRegistration registration({
    QStringLiteral("check"),
    {},
    {},
    {},
    QStringLiteral("  check\n"
                   "      reports the state of the database's table, memo and index files and its number of\n"
                   "      records, without changing anything; status 1 when it is damaged\n"),
    RunCheckCommand,
});

} // namespace

} // namespace cli
