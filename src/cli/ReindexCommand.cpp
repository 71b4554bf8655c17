// "reindex": every index tag of the database rebuilt from its records.
#include "Commands.h"
#include "MaintenanceJob.h"

namespace cli {

namespace {

const CommandRegistration registration({
    QStringLiteral("reindex"),
    {},
    {},
    {},
    QStringLiteral("  reindex\n"
                   "      rebuilds every index of the database from its records\n"),
    [](CommandContext& context) {
        RunMaintenanceJob(context, maintenance::Operation::Reindex,
                          [](maintenance::CatalogMaintenance& work) { return work.Reindex(); });
    },
});

} // namespace

} // namespace cli
