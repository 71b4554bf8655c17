#pragma once

#include "RecordScope.h"
#include "RunReport.h"

#include <QString>

namespace dbase {
class Table;
}

namespace exchange {

class Progress;
class RecordNumbers;

// Exports and imports as tables with the record table's structure, in the exchange folder.
namespace tablefile {

inline const QString CouldNotCreateMessage = QStringLiteral("Could Not Create A File For Export!!!");
inline const QString CouldNotOpenMessage = QStringLiteral("File Could Not Be Open!!!");
inline const QString OverwriteQuestion =
    QStringLiteral("File Already Exists!!! Do you want to Overwrite it?");

// The exchange folder "EXPIMP" of a settings folder.
QString ExchangeFolder(const QString& settingsFolder);
// Makes the exchange folder when it is missing; false when it cannot be made.
bool MakeExchangeFolder(const QString& settingsFolder);
// The table file a typed name stands for: everything from its first "." on dropped, ".dbf" appended. Empty
// when nothing is left.
QString TableFileName(const QString& typed);
bool TableFileExists(const QString& folder, const QString& fileName);

// A new table fileName in folder, copied from the program folder's template record table (its tags kept),
// with a copy of every record of the scope, every column included. An existing table of that name is
// replaced only with overwrite; otherwise, or when the new table cannot be made, the export fails with
// CouldNotCreateMessage. A failure or a stop on the way leaves no table behind.
ExportResult ExportTable(dbase::Table& source, const RecordScope& scope, const QString& programFolder,
                         const QString& folder, const QString& fileName, bool overwrite, Progress& progress);

// Appends every record of the table fileName in folder to target, from the first form field on (fields
// matched by position), numbered from numbers. A record that cannot be read or posted is refused and the
// import goes on. Fails with CouldNotOpenMessage when the table is missing or cannot be opened.
ImportReport ImportTable(const QString& folder, const QString& fileName, dbase::Table& target,
                         RecordNumbers& numbers, Progress& progress);

} // namespace tablefile

} // namespace exchange
