// A site written without a window from the project files of the database folder.
#include "html/SiteJob.h"
#include "html/THtmlList.h"
#include "SiteFixture.h"

#include <gtest/gtest.h>

TEST(HtmlSiteJob, TheCurrentProjectOrANamedTemplate)
{
    SiteFixture f;
    f.add({.description = "Tulip field", .country = "Netherlands"});
    f.select({"Stamp Description:"});
    // This points elsewhere, yet the main page below lands in the request's output folder.
    f.project.ReportDir = "/somewhere/else";
    // Saved into the database folder, this is the project that a request without a template name
    // writes.
    ASSERT_TRUE(f.project.SaveToFile(f.db.session.folders.database));
    html::THtmlList templates;
    // A copy with a plain body, stored as a template under its own name.
    html::THtmlData plain = f.project;
    plain.BodyFormat = html::THtmlData::Plain;
    templates.SaveAs(plain, "Plain list", {});
    ASSERT_TRUE(templates.SaveToFile(f.db.session.folders.database));
    f.db.session.captions = f.captions;
    dbase::Table& table = f.db.folder->browseTable();

    html::SiteRequest request{.databaseFolder = f.db.session.folders.database, .outputFolder = f.site.path()};
    html::SiteResult result = html::WriteSite(request, table, f.db.session, f.db.prompts);
    EXPECT_EQ(result.outcome, html::HtmlWriter::Outcome::Completed);
    EXPECT_EQ(result.mainPagePath, f.site.filePath("index.htm"));
    EXPECT_TRUE(f.page("index.htm").contains("<TABLE"));

    // A named template with its own main page name: the plain body shows the value without a
    // table.
    request.templateName = "Plain list";
    request.mainPage = "list.htm";
    result = html::WriteSite(request, table, f.db.session, f.db.prompts);
    EXPECT_EQ(result.mainPagePath, f.site.filePath("list.htm"));
    EXPECT_TRUE(f.page("list.htm").contains("Tulip field"));
    EXPECT_FALSE(f.page("list.htm").contains("<TABLE"));

    // An unknown template writes nothing, names itself in the failure text and raises no prompt.
    request.templateName = "No such";
    result = html::WriteSite(request, table, f.db.session, f.db.prompts);
    EXPECT_EQ(result.outcome, html::HtmlWriter::Outcome::NotGenerated);
    EXPECT_TRUE(result.failure.contains("No such"));
    EXPECT_TRUE(f.db.prompts.messages.isEmpty());
}
