/*
 * Writes a report site without a window. It takes the current project, or a copy of a named
 * template from the database folder's list. The request's output folder replaces the project's,
 * and the page writer runs over the table's records in the requested scope. A missing template or
 * output folder returns early with only the failure text set, so the outcome stays NotGenerated.
 */
#include "SiteJob.h"

#include "FieldValues.h"
#include "RecordSource.h"
#include "THtmlList.h"

#include <QDir>

namespace html {

SiteResult WriteSite(const SiteRequest& request, dbase::Table& table, const store::Session& session,
                     store::Prompts& prompts)
{
    SiteResult result;
    THtmlData project;
    if (request.templateName.isEmpty()) {
        project.LoadFromFile(request.databaseFolder);
    } else {
        THtmlList templates;
        templates.LoadFromFile(request.databaseFolder);
        const int found = templates.IndexOf(request.templateName);
        if (found < 0) {
            result.failure = QStringLiteral("there is no HTML template \"%1\" in %2/%3")
                                 .arg(request.templateName, request.databaseFolder, THtmlList::FileName);
            return result;
        }
        project = templates.Items.at(found);
    }
    if (!request.outputFolder.isEmpty())
        project.ReportDir = QDir(request.outputFolder).absolutePath();
    if (project.ReportDir.isEmpty()) {
        result.failure = QStringLiteral("the project names no output folder");
        return result;
    }
    const QString mainPage = request.mainPage.isEmpty() ? QStringLiteral("index.htm") : request.mainPage;
    // A name containing a slash is a path resolved against the working folder, not the output
    // folder: with ReportDir "/srv/out", "home.htm" becomes "/srv/out/home.htm" while
    // "pages/home.htm" lands under the current directory.
    result.mainPagePath = mainPage.contains(QLatin1Char('/')) ? QDir(mainPage).absolutePath()
                                                              : QDir(project.ReportDir).filePath(mainPage);
    const FieldValues values(table, session.captions, session.dateFormats);
    RecordSource records(table, request.scope);
    HtmlWriter writer(project, records, values, prompts);
    result.outcome = writer.Generate(result.mainPagePath);
    result.errors = writer.Errors();
    return result;
}

} // namespace html
