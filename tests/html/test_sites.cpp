// Whole sites of every shape, checked by independent tools: no broken link or picture (linkchecker), no
// markup error (tidy), the records' values as text with their characters and escaped markup intact
// (html5lib), record pictures of the stored size (identify).
#include "IndependentTools.h"
#include "SiteFixture.h"

#include <gtest/gtest.h>

using html::THtmlData;
using html::TPageData;

namespace {

// Values that must read back as text unchanged: markup characters that need escaping, accented and
// symbol characters, and a memo line with quotes and a dash.
const QString markup = QStringLiteral("Mint <never hinged> & fine");
const QString accents = QString::fromUtf8("Café é ü €");
const QString memoLine = QString::fromUtf8("Gum \"original\" – é ü €");

// Six records. The first has no country, so multi-level sites must show it under the blank group.
// Four carry pictures, records 1, 2, 4 and 6, and the check at the end maps these to their sizes.
void addCatalog(SiteFixture& f)
{
    // Sorted by country, then condition: the writer groups adjacent records.
    f.add({.description = QStringLiteral("Kiwi at night"), .cost = 1.4, .picture = QSize(40, 30)});
    f.add({.description = QStringLiteral("Harbour lighthouse"),
           .country = QStringLiteral("Canada"),
           .condition = QStringLiteral("Mint"),
           .cost = 1.2,
           .issued = QDate(1962, 5, 1),
           .notes = {QStringLiteral("First line"), QString(), memoLine},
           .picture = QSize(40, 30),
           .link = QStringLiteral("www.example.org")});
    f.add({.description = markup,
           .country = QStringLiteral("Canada"),
           .condition = QStringLiteral("Used"),
           .cost = 2.5,
           .issued = QDate(1953, 6, 2),
           .link = QStringLiteral("collector@example.org")});
    f.add({.description = accents,
           .country = QString::fromUtf8("Côte d'Ivoire"),
           .condition = QStringLiteral("Mint"),
           .cost = 1000.25,
           .picture = QSize(17, 23)});
    // This record has neither description nor picture, so its row carries only country, condition
    // and cost.
    f.add({.country = QString::fromUtf8("Côte d'Ivoire"), .condition = QStringLiteral("Used"), .cost = 3});
    f.add({.description = QStringLiteral("Tulip field"),
           .country = QStringLiteral("Netherlands"),
           .condition = QStringLiteral("Mint"),
           .cost = 0.6,
           .picture = QSize(64, 48)});
}

// A named site setup. set is applied to a fresh fixture after the catalog is added, and mainPage
// defaults to index.htm.
struct Shape
{
    const char* name;
    std::function<void(SiteFixture&)> set;
    QString mainPage = QStringLiteral("index.htm");
};

// The fields every shape shows, with a total under Cost, Country as a link field and Custom 1 as a
// target field.
void recordFields(SiteFixture& f)
{
    f.select({"Stamp Description:", "Country:", "Date Issued:", "Cost:", "Notes:", "Small Picture:"});
    f.field(QStringLiteral("Cost:")).CalcTotal = true;
    f.project.LinkFields = {QStringLiteral("Country:")};
    f.project.TargetFields = {QStringLiteral("Custom 1:")};
}

void plain(SiteFixture& f)
{
    f.project.BodyFormat = THtmlData::Plain;
}

// Uses one title for the browser title and the header, and gives the footer a line with its own
// markup.
void titled(TPageData& page, const QString& title)
{
    page.Title = title;
    page.Header.Title = title;
    page.Footer.Lines = {QStringLiteral("<I>Made with care</I>")};
}

// A template page with all four markers, and one whose head comes from the template itself.
QString writeTemplate(const QString& folder, const QString& name, bool withHead)
{
    const QString path = folder + QLatin1Char('/') + name;
    // With a head, the file starts at the A marker and the writer supplies the document head.
    // Without one, the file carries its own html, head and body tags and is closed after the F
    // marker. The markers are written in mixed letter case.
    QByteArray text = withHead ? QByteArray("<!-- KESTOVAN:A -->\n")
                               : QByteArray("<html>\n<head>\n<title>Own head</title>\n</head>\n<body>\n");
    text += "<!-- kestovan:h -->\n<p>Before the body</p>\n<!-- KESTOVAN:B -->\n<p>After the body</p>\n"
            "<!-- Kestovan:F -->\n";
    if (!withHead)
        text += "</body>\n</html>\n";
    writeFile(path, text);
    return path;
}

// Each shape sets up one kind of site over the same catalog: one, two or three levels, tabular or
// plain, grouped or not, in templates, with menus and pictures, or with the pages in another
// folder.
const Shape shapes[] = {
    {"1-level tabular", [](SiteFixture& f) { recordFields(f); }},
    {"1-level plain",
     [](SiteFixture& f) {
         recordFields(f);
         plain(f);
     }},
    {"1-level tabular grouped",
     [](SiteFixture& f) {
         recordFields(f);
         f.groupBy(QStringLiteral("Country:"), QStringLiteral("Condition:"));
         f.project.DisplayGroupHeader = true;
         f.project.AlternateRows = true;
         f.project.TransparentTable = false;
     }},
    {"1-level plain grouped, no labels",
     [](SiteFixture& f) {
         recordFields(f);
         plain(f);
         f.project.FieldLabels = false;
         f.project.DisplayGroupHeader = true;
         f.groupBy(QStringLiteral("Country:"));
     }},
    {"2-level tabular",
     [](SiteFixture& f) {
         recordFields(f);
         f.project.ReportType = THtmlData::TwoLevel;
         f.groupBy(QStringLiteral("Country:"));
         titled(f.project.MainPage, QStringLiteral("Countries"));
         titled(f.project.Level2Page, QStringLiteral("Stamps"));
     }},
    {"2-level plain grouped twice",
     [](SiteFixture& f) {
         recordFields(f);
         plain(f);
         f.project.ReportType = THtmlData::TwoLevel;
         f.project.DisplayGroupHeader = true;
         f.groupBy(QStringLiteral("Country:"), QStringLiteral("Condition:"));
     }},
    {"3-level tabular",
     [](SiteFixture& f) {
         recordFields(f);
         f.project.ReportType = THtmlData::ThreeLevel;
         f.groupBy(QStringLiteral("Country:"), QStringLiteral("Condition:"));
     }},
    {"3-level plain, index in columns",
     [](SiteFixture& f) {
         recordFields(f);
         plain(f);
         f.project.ReportType = THtmlData::ThreeLevel;
         f.groupBy(QStringLiteral("Country:"), QStringLiteral("Condition:"));
         // Three index columns on the main page, in a white table that is not transparent, and two
         // on the Level2Page.
         f.project.MainPage.IndexColumns = 3;
         f.project.MainPage.IndexTransparent = false;
         f.project.MainPage.IndexTableColor = 0xFFFFFF;
         f.project.Level2Page.IndexColumns = 2;
         f.project.Level2Page.IndexFont = QStringLiteral("Arial");
     }},
    {"2-level in template pages",
     [](SiteFixture& f) {
         recordFields(f);
         f.project.ReportType = THtmlData::TwoLevel;
         f.groupBy(QStringLiteral("Country:"));
         // The templates lie in the program folder, away from the site, so the writer has to read
         // them from there.
         f.project.MainPage.TemplateFile = writeTemplate(f.db.program.path(), "main.htm", true);
         f.project.Level2Page.TemplateFile = writeTemplate(f.db.program.path(), "level.htm", false);
         titled(f.project.Level2Page, QStringLiteral("In a template"));
     }},
    {"1-level in a table with menus and pictures",
     [](SiteFixture& f) {
         recordFields(f);
         const QString folder = f.db.program.path();
         QImage logo(32, 16, QImage::Format_RGB32);
         logo.fill(Qt::red);
         ASSERT_TRUE(logo.save(folder + "/logo.bmp"));
         ASSERT_TRUE(logo.save(folder + "/button.png"));
         TPageData& page = f.project.MainPage;
         page.EmbedInTable = true;
         page.MenuKind = TPageData::BothMenus;
         page.LeftMargin = 100;
         page.UseLeftMarginColor = true;
         page.BgPicture = folder + "/logo.bmp";
         page.HorizontalMenu.Items = {{QStringLiteral("Home"), {}, QStringLiteral("index.htm"), {}, true}};
         page.VerticalMenu.Items = {{QStringLiteral("Top"), QStringLiteral("Go up"),
                                     QStringLiteral("index.htm"), folder + "/button.png", false}};
         page.Header.Picture = folder + "/logo.bmp";
         page.Header.PictureAlign = html::THFData::AboveTitle;
         titled(page, QStringLiteral("With menus"));
     }},
    {"2-level with the main page elsewhere",
     [](SiteFixture& f) {
         recordFields(f);
         f.project.ReportType = THtmlData::TwoLevel;
         f.groupBy(QStringLiteral("Country:"));
         // The background path is set before the file exists; the file only has to be there when
         // the run starts.
         f.project.MainPage.BgPicture = f.db.program.path() + "/paper.jpg";
         QImage paper(8, 8, QImage::Format_RGB32);
         paper.fill(Qt::white);
         ASSERT_TRUE(paper.save(f.db.program.path() + "/paper.jpg"));
         // Pages go into a sub-folder of the site, while the link check below still starts from
         // index.htm in the site folder.
         f.project.ReportDir = f.site.filePath("pages");
     }},
};

} // namespace

TEST(HtmlSites, EveryShapePassesTheIndependentChecks)
{
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        SiteFixture f;
        addCatalog(f);
        shape.set(f);
        // Each shape must complete with no prompt raised and no error counted.
        ASSERT_EQ(f.run(), html::HtmlWriter::Outcome::Completed);
        ASSERT_TRUE(f.db.prompts.messages.isEmpty()) << f.db.prompts.messages.join("\n").toStdString();
        EXPECT_EQ(f.errors, 0);

        QStringList pages;
        QStringList pictures;
        // Pages and record pictures are gathered from both the site folder and the report folder;
        // where these are the same folder, the duplicates are removed.
        for (const QString& folder : {f.site.path(), f.project.ReportDir}) {
            QDir dir(folder);
            for (const QString& name : dir.entryList({"*.htm"}, QDir::Files))
                pages.append(dir.filePath(name));
            // Record pictures are the files named a9_ followed by the record number.
            for (const QString& name : dir.entryList({"a9_*"}, QDir::Files))
                pictures.append(dir.filePath(name));
        }
        pages.removeDuplicates();
        pictures.removeDuplicates();
        ASSERT_FALSE(pages.isEmpty());

        // The link checker starts from the main page and follows its links, so every page and
        // picture it reaches gets checked.
        const ToolRun links = checkLinks({f.site.filePath("index.htm")});
        EXPECT_EQ(links.status, 0) << links.output.toStdString();
        EXPECT_FALSE(links.output.contains("Error")) << links.output.toStdString();

        for (const QString& page : pages) {
            const ToolRun tidy = tidyErrors(page);
            EXPECT_GE(tidy.status, 0) << "tidy did not run";
            // Tidy exits with 0 when clean, 1 on warnings and 2 on errors, so warnings are
            // allowed.
            EXPECT_LT(tidy.status, 2) << page.toStdString() << "\n" << tidy.output.toStdString();
        }

        // The parsed text of all pages must hold each value verbatim, so the markup value shows
        // that its characters were escaped rather than read as tags.
        const ToolRun parsed = parsedTexts(pages);
        ASSERT_EQ(parsed.status, 0) << parsed.output.toStdString();
        for (const QString& value : {markup, accents, memoLine, QStringLiteral("Harbour lighthouse")})
            EXPECT_TRUE(parsed.output.contains(value)) << value.toStdString() << "\n"
                                                       << parsed.output.toStdString();
        const bool grouped = f.project.GroupBy1 != 0;
        EXPECT_EQ(parsed.output.contains(QString::fromUtf8("Côte d'Ivoire")), true);
        // Multi-level sites must show the record without a country under Blank Group; one-level
        // grouped sites with headers must show a country heading.
        if (f.project.ReportType != THtmlData::OneLevel) {
            EXPECT_TRUE(parsed.output.contains("Blank Group"));
        } else if (grouped && f.project.DisplayGroupHeader) {
            EXPECT_TRUE(parsed.output.contains("Netherlands"));
        }

        ASSERT_EQ(pictures.size(), 4);
        for (const QString& picture : pictures) {
            // The record number sits between the last underscore and the first dot. A name ending
            // in _6 plus an extension gives 6 and expects 64 by 48; records other than 4 and 6
            // expect 40 by 30.
            const QString record = picture.section('_', -1).section('.', 0, 0);
            const QString expected = record == "4" ? "17 23" : record == "6" ? "64 48" : "40 30";
            EXPECT_EQ(pictureSize(picture), expected) << picture.toStdString();
        }
    }
}
