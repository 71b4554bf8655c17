#pragma once

#include <QTextStream>

namespace cli {

class Catalog;
struct CommandLine;

// Each runs one command; it throws JobError when the job cannot be done, UsageError for a bad value.
void RunReportCommand(const CommandLine& line, Catalog& catalog);
void RunSummaryCommand(const CommandLine& line, Catalog& catalog, QTextStream& out);

} // namespace cli
