#pragma once

#include "HtmlWriter.h"
#include "store/Session.h"
#include "store/TIndex.h"

#include <QString>

namespace dbase {
class Table;
}

namespace html {

// A site written without a window (tessary-cli html): the current project of "html1.dat", or a named
// template of "htmls1.dat", over the records of a table in their order and the filter scope.
struct SiteRequest
{
    QString databaseFolder = {};
    QString outputFolder = {}; // replaces the project's own
    QString templateName = {}; // empty: the current project
    QString mainPage = {};     // a bare name goes into the output folder; empty: "index.htm"
    store::FilterScope scope = store::FilterScope::AllRecords;
};

struct SiteResult
{
    HtmlWriter::Outcome outcome = HtmlWriter::Outcome::NotGenerated;
    QString mainPagePath;
    int errors = 0;  // field values that could not be read
    QString failure; // why nothing was written, when the project could not be had
};

// Messages of the writer go to the prompts.
SiteResult WriteSite(const SiteRequest& request, dbase::Table& table, const store::Session& session,
                     store::Prompts& prompts);

} // namespace html
