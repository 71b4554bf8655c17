#pragma once

#include "Catalog.h"

#include <functional>
#include <QString>

namespace printing {
class PageEngine;
class ReportFields;
class ReportRecords;
} // namespace printing

namespace cli {

struct CommandLine;

// Copies the template of the name in the settings folder's list into definition; JobError naming the
// list's file when it holds none of that name. what names the kind ("report", "label").
template <typename List>
void CopyTemplate(typename List::RecordType& definition, const QString& name, const QString& settingsFolder,
                  const QString& what)
{
    List templates;
    templates.Load(settingsFolder);
    const int found = templates.Find(name);
    if (found < 0)
        throw JobError{QStringLiteral("there is no %1 template \"%2\" in %3/%4")
                           .arg(what, name, settingsFolder, List::FileName)};
    definition.CopyFrom(templates.Item(found));
}

// What a print command runs over the fields and records into the engine.
using PageRun = std::function<void(const printing::ReportFields& fields, printing::ReportRecords& records,
                                   printing::PageEngine& engine)>;

// Runs run over the records of the saved sort order in the filter scope of --scope, or over the one
// record numbered when single, into the PDF file of --pdf, titled title. JobError when the run fails.
void PrintToPdf(const CommandLine& line, Catalog& catalog, bool single, double number, const QString& title,
                const PageRun& run);

} // namespace cli
