#pragma once

#include "RecordScope.h"

#include <functional>
#include <QString>

namespace exchange {

class Progress;

// Walks the records of the scope in the table's order, a stretch per letter when the scope walks the
// letter tabs (its caption then ends in " (A)" and so on), telling progress after each record. visit
// answers false to end the walk. False when the walk was stopped or ended early.
bool WalkRecords(dbase::Table& table, const RecordScope& scope, const QString& caption, Progress& progress,
                 const std::function<bool(dbase::Table&)>& visit);

} // namespace exchange
