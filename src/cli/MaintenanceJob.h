#pragma once

#include "maintenance/CatalogMaintenance.h"

#include <functional>

namespace cli {

class CommandContext;

// Runs one maintenance operation on the database of the command line the way the maintenance window does:
// first whatever a killed run left is finished, then the operation; a completed one goes into the activity
// log and, for a backup, reindex or pack, into the reminder dates. A failure is the window's message as a
// JobError of one line; a success prints its message, if it has one, on standard output.
void RunMaintenanceJob(
    CommandContext& context, maintenance::Operation operation,
    const std::function<maintenance::OperationResult(maintenance::CatalogMaintenance&)>& run);

} // namespace cli
