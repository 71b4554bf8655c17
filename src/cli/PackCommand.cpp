// "pack": deleted records leave the table for good.
#include "Commands.h"
#include "MaintenanceJob.h"

namespace cli {

namespace {

const CommandRegistration registration({
    QStringLiteral("pack"),
    {},
    {},
    {},
    QStringLiteral("  pack\n"
                   "      removes the deleted records from the database and rebuilds its indexes\n"),
    [](CommandContext& context) {
        RunMaintenanceJob(context, maintenance::Operation::Pack,
                          [](maintenance::CatalogMaintenance& work) { return work.Pack(); });
    },
});

} // namespace

} // namespace cli
