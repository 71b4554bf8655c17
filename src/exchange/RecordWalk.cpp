/*
 * Walks an export's records, either as one stretch or as one stretch per letter, and reports
 * progress after every record in each stretch.
 */
#include "RecordWalk.h"

#include "dbase/Table.h"
#include "Progress.h"

namespace exchange {

namespace {

bool walkRange(dbase::Table& table, const RecordScope& scope, Progress& progress,
               const std::function<bool(dbase::Table&)>& visit)
{
    int done = 0;
    // The walk ends at the end of the table or at the first record whose number is 0.
    for (table.first(); !table.eof() && table.recordNumber() != 0; table.next()) {
        // visit sees only records that include accepts, but progress counts every record in the
        // range.
        if ((!scope.include || scope.include(table)) && !visit(table))
            return false;
        if (!progress.reach(++done))
            return false;
    }
    return true;
}

} // namespace

bool WalkRecords(dbase::Table& table, const RecordScope& scope, const QString& caption, Progress& progress,
                 const std::function<bool(dbase::Table&)>& visit)
{
    if (!scope.letterRange) {
        progress.begin(caption, static_cast<int>(table.recordCount()));
        return walkRange(table, scope, progress, visit);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!scope.letterRange(letter))
            continue;
        // Counted after letterRange has set the range, so a letter with no records opens no
        // stretch.
        const auto count = static_cast<int>(table.recordCount());
        if (count == 0)
            continue;
        progress.begin(QStringLiteral("%1 (%2)").arg(caption, QChar::fromLatin1(letter)), count);
        if (!walkRange(table, scope, progress, visit))
            return false;
    }
    return true;
}

} // namespace exchange
