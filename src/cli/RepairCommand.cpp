// "repair": every readable record into a fresh table, renumbered; the old table is kept as TEMP$$$.DBF.
#include "Commands.h"
#include "MaintenanceJob.h"

namespace cli {

namespace {

const CommandRegistration registration({
    QStringLiteral("repair"),
    {},
    {},
    {},
    QStringLiteral(
        "  repair\n"
        "      copies every readable record into a fresh table, numbered 1, 2, 3 ..., which takes\n"
        "      the database's place; the old table is kept as TEMP$$$.DBF\n"),
    [](CommandContext& context) {
        RunMaintenanceJob(context, maintenance::Operation::Repair,
                          [](maintenance::CatalogMaintenance& work) { return work.Repair(); });
    },
});

} // namespace

} // namespace cli
