#pragma once

#include "RecordScope.h"

class QWidget;

namespace store {
class DatabaseFolder;
}

namespace exchange {

// What the record window hands the Export and Import commands: its tables (the browse table, with its
// range on the filter scope, and the table list that numbers new records), the session, and for an export
// the letter ranges to walk when the letter tabs are in use.
struct ExchangeContext
{
    store::DatabaseFolder& database;
    RecordScope scope;
};

// The Export command from its first dialog to its last message: the kind of file, the options of a text
// file, the file, the run under the progress window, and what came of it.
void RunExport(QWidget* parent, ExchangeContext& context);
// The Import command likewise; true when records may have been added.
bool RunImport(QWidget* parent, ExchangeContext& context);

} // namespace exchange
