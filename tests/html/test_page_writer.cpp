// The page writer's rules, case by case: tags, colours, picture names, links, groups, totals, index
// columns, template markers, missing pictures and the names it refuses.
#include "html/HtmlTags.h"
#include "html/OutputFolder.h"
#include "html/PagePictures.h"
#include "html/TemplatePage.h"
#include "html/THtmlWaitDlg.h"
#include "SiteFixture.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>

using html::HtmlWriter;
using html::THtmlData;
using html::TPageData;

namespace {

// The lines of text between two lines, both excluded.
QStringList between(const QStringList& lines, const QString& first, const QString& last)
{
    // The search for last starts after first, so a repeated first line pairs with the closing line
    // that follows it. The result is empty when either line is missing or the two are adjacent.
    const qsizetype from = lines.indexOf(first);
    const qsizetype to = lines.indexOf(last, from + 1);
    return from >= 0 && to > from ? lines.mid(from + 1, to - from - 1) : QStringList{};
}

// Stamps are numbered from 1 and cost number × 1.5, so the three stamps of {"A", "B", "C"} cost
// 1.50, 3.00 and 4.50; the totals cases rely on this.
void addCountries(SiteFixture& f, const QStringList& countries)
{
    int number = 0;
    for (const QString& country : countries)
        f.add({.description = QStringLiteral("Stamp %1").arg(++number),
               .country = country,
               .cost = number * 1.5});
}

} // namespace

// The table shows that the low byte of a colour value is red: 255 gives "#FF0000" and 16711680
// gives "#0000FF". Values with the 0x80000000 bit set name system colours, and an unknown one
// comes out black.
TEST(HtmlTags, ColoursAndFontTags)
{
    using namespace html::tags;
    const struct
    {
        quint32 color;
        const char* text;
    } colors[] = {
        {65280, "#00FF00"},      {12632256, "#C0C0C0"},   {255, "#FF0000"},
        {16711680, "#0000FF"},   {0x8000000F, "#C0C0C0"}, // button face
        {0x80000005, "#FFFFFF"},                          // window
        {0x800000FF, "#000000"},                          // no such system colour
    };
    for (const auto& c : colors)
        EXPECT_EQ(ColorText(c.color), c.text) << c.color;
    // A zero size and an empty face are left out of the tag. ShortFontTag writes its size
    // unquoted, unlike FullFontTag.
    EXPECT_EQ(FullFontTag(65280, 0, {}), "<FONT COLOR=\"#00FF00\">");
    EXPECT_EQ(FullFontTag(0, 3, "Arial"), "<FONT COLOR=\"#000000\" FACE=\"Arial\" SIZE=\"3\">");
    EXPECT_EQ(ShortFontTag(0, 7), "<FONT COLOR=\"#000000\" SIZE=7>");
    EXPECT_EQ(ShortFontTag(0, 0), "<FONT COLOR=\"#000000\">");
    EXPECT_EQ(HeadingStart(3, true), "<H3 ALIGN=CENTER>");
    // Heading level 0 writes no heading tag at all.
    EXPECT_EQ(HeadingStart(0), "");
    EXPECT_EQ(HeadingEnd(6), "</H6>");
    EXPECT_EQ(ColorAttribute(12632256), " BGCOLOR=\"#C0C0C0\"");
    EXPECT_EQ(Escaped("Mint <never hinged> & \"fine\""), "Mint &lt;never hinged&gt; &amp; &quot;fine&quot;");
    // AttributeValue quotes only the double quotes: an entity already present, such as "&amp;", is
    // left as it is, while Escaped turns every '&' into "&amp;".
    EXPECT_EQ(AttributeValue("a \"b\" &amp;"), "a &quot;b&quot; &amp;");
}

TEST(HtmlPagePictures, OutputNames)
{
    const struct
    {
        const char* stored;
        int format;
        const char* name;
    } cases[] = {
        {"/pics/photo.bmp", 0, "photo.gif"},     {"/pics/photo.bmp", 1, "photo.jpg"},
        {"/pics/my.photo.png", 0, "my.gif"},     {"/pics/logo.GIF", 1, "logo.GIF"},
        {"C:\\PICS\\STAMP.PCX", 0, "STAMP.gif"}, {"/pics/plain", 1, "plain.jpg"},
        {"/pics/scan.jpeg", 0, "scan.gif"},
    };
    // The expected names show four things. Only the part before the first dot is kept
    // ("my.photo.png" gives "my"). A backslash path gives its last part. Format 0 gives .gif and
    // format 1 gives .jpg. A .GIF file keeps its own name even when JPEG is chosen.
    for (const auto& c : cases)
        EXPECT_EQ(html::PagePictures::OutputName(c.stored, c.format), c.name) << c.stored;
}

TEST(HtmlOutputFolder, OnlySafeNamesInsideTheFolder)
{
    QTemporaryDir dir;
    html::OutputFolder folder(dir.path());
    const struct
    {
        QString name;
        bool safe;
    } cases[] = {
        {"a1.htm", true},    {"../a1.htm", false}, {"sub/a1.htm", false}, {"..", false},
        {"a\\1.htm", false}, {"a:1.htm", false},   {"a\x01.htm", false},  {"CON.htm", false},
        {"lpt1", false},     {"a1.htm.", false},   {QString(), false},    {QString::fromUtf8("é1.htm"), true},
    };
    // Path parts, "..", backslashes, colons, control characters, device names such as CON or lpt1
    // (with or without an extension), a trailing dot and an empty name are all refused. Letters
    // outside ASCII pass.
    for (const auto& c : cases)
        EXPECT_EQ(html::OutputFolder::IsSafeName(c.name), c.safe) << c.name.toStdString();
    EXPECT_EQ(folder.claim("a1.htm"), dir.filePath("a1.htm"));
    // claim compares names without regard to letter case. The same picture source may claim its
    // name again, but a different source may not.
    EXPECT_TRUE(folder.claim("A1.HTM").isEmpty()) << "a name differing only in letter case";
    EXPECT_FALSE(folder.claim("logo.gif", "/pics/logo.gif").isEmpty());
    EXPECT_FALSE(folder.claim("logo.gif", "/pics/logo.gif").isEmpty()) << "the same picture twice";
    EXPECT_TRUE(folder.claim("LOGO.gif", "/other/logo.gif").isEmpty()) << "another picture of that name";
}

TEST(HtmlTemplatePage, Markers)
{
    const struct
    {
        const char* line;
        char marker;
    } cases[] = {
        {"<!-- KESTOVAN:A -->", 'A'}, {"<!-- kestovan:b -->", 'B'}, {"text <!--KeStOvAn:h", 'H'},
        {"KESTOVAN:B <!-- -->", 0},   {"<!-- KESTOVAN:", 0},        {"<!-- KESTOVAN:x -->", 'X'},
        {"<!-- other -->", 0},
    };
    // A marker counts only after "<!--", the word is matched in any letter case, and the letter
    // after the colon is returned upper-cased. The closing "-->" is not needed, and with no letter
    // after the colon there is no marker.
    for (const auto& c : cases)
        EXPECT_EQ(html::TemplatePage::MarkerOf(c.line), c.marker ? QChar(c.marker) : QChar()) << c.line;
    EXPECT_EQ(html::TemplatePage::CopiedLine(
                  "<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1252\">"),
              "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">");
    // Only the charset value is replaced by utf-8; the attribute's quoting and letter case stay as
    // written.
    EXPECT_EQ(html::TemplatePage::CopiedLine("<META charset='iso-8859-1'>"), "<META charset='utf-8'>");
}

TEST(HtmlWriterBodies, GroupsTotalsAndNames)
{
    struct Case
    {
        const char* what;
        std::function<void(SiteFixture&)> set;
        std::function<void(const SiteFixture&)> check;
    };
    const Case cases[] = {
        {"an empty data set writes head, header and footer but no body",
         [](SiteFixture& f) {
             f.select({"Country:"});
             f.project.MainPage.Header.Title = QStringLiteral("Head");
             f.project.MainPage.Footer.Lines = {QStringLiteral("Foot")};
         },
         [](const SiteFixture& f) {
             const QString page = f.page("index.htm");
             // Without records the page still has its BODY, header and footer, but no table.
             EXPECT_TRUE(page.contains("<BODY") && page.contains("Head") && page.contains("Foot"));
             EXPECT_FALSE(page.contains("<TABLE"));
         }},
        {"a 1-level report without fields writes no body",
         [](SiteFixture& f) {
             addCountries(f, {"A", "B"});
         },
         [](const SiteFixture& f) { EXPECT_FALSE(f.page("index.htm").contains("<TABLE")); }},
        {"a group change on every record gives one table with totals each",
         [](SiteFixture& f) {
             addCountries(f, {"A", "B", "C"});
             f.select({"Country:", "Cost:"});
             f.field("Cost:").CalcTotal = true;
             f.groupBy("Country:");
         },
         [](const SiteFixture& f) {
             const QString page = f.page("index.htm");
             // Each of the three country groups holds one stamp, so there are three tables, and
             // each totals row repeats that stamp's cost: 1.50, 3.00 or 4.50.
             EXPECT_EQ(page.count("<TABLE"), 3);
             EXPECT_EQ(page.count("<BR></TD>"), 6); // two cells in each totals row
             for (const char* total :
                  {"\r\n1.50\r\n<BR></TD>", "\r\n3.00\r\n<BR></TD>", "\r\n4.50\r\n<BR></TD>"})
                 EXPECT_TRUE(page.contains(total)) << total;
         }},
        {"totals are per group",
         [](SiteFixture& f) {
             addCountries(f, {"A", "A", "B"});
             f.select({"Cost:"});
             f.field("Cost:").CalcTotal = true;
             f.field("Cost:").Decimals = 1;
             f.groupBy("Country:");
         },
         [](const SiteFixture& f) {
             const QString page = f.page("index.htm");
             // With one decimal, group A totals 1.5 + 3.0 = 4.5 and group B's single stamp is also
             // 4.5, so both totals read "4.5" across two tables.
             EXPECT_TRUE(page.contains("\r\n4.5\r\n<BR></TD>"));
             EXPECT_TRUE(page.contains("\r\n4.5\r\n<BR></TD>", Qt::CaseSensitive));
             EXPECT_EQ(page.count("<TABLE"), 2);
         }},
        {"unsorted records repeat groups and index entries with their own pages",
         [](SiteFixture& f) {
             addCountries(f, {"A", "B", "A", ""});
             f.select({"Stamp Description:"});
             f.groupBy("Country:");
             f.project.ReportType = THtmlData::TwoLevel;
         },
         [](const SiteFixture& f) {
             // The A, B, A, blank order gives four groups, each with its own page: a1, a3, a5 and
             // a7. The second A group gets a5, which holds Stamp 3, and the blank country is
             // listed as "Blank Group".
             EXPECT_EQ(f.files(), QStringList({"a1.htm", "a3.htm", "a5.htm", "a7.htm", "index.htm"}));
             const QStringList lines = f.lines("index.htm");
             EXPECT_TRUE(lines.contains("<LI> <A HREF=\"a5.htm\">A</A>"));
             EXPECT_TRUE(lines.contains("<LI> <A HREF=\"a7.htm\">Blank Group</A>"));
             EXPECT_TRUE(f.page("a5.htm").contains("Stamp 3"));
         }},
        {"3-level pages count across the report",
         [](SiteFixture& f) {
             f.add({.description = "s1", .country = "A", .condition = "Mint"});
             f.add({.description = "s2", .country = "A", .condition = "Used"});
             f.add({.description = "s3", .country = "B", .condition = "Mint"});
             f.select({"Stamp Description:"});
             f.groupBy("Country:", "Condition:");
             f.project.ReportType = THtmlData::ThreeLevel;
             f.project.Level3Letter = 'c';
         },
         [](const SiteFixture& f) {
             // Level-2 pages a1 (A) and a2 (B) are followed by level-3 pages c1, c3 and c5, whose
             // numbers run across the report, not per country. So the B page links Mint to c5.
             EXPECT_EQ(f.files(),
                       QStringList({"a1.htm", "a2.htm", "c1.htm", "c3.htm", "c5.htm", "index.htm"}));
             EXPECT_TRUE(f.lines("a1.htm").contains("<LI> <A HREF=\"c3.htm\">Used</A>"));
             EXPECT_TRUE(f.lines("a2.htm").contains("<LI> <A HREF=\"c5.htm\">Mint</A>"));
             EXPECT_TRUE(f.page("c5.htm").contains("s3"));
         }},
        {"an index of three columns pads its last row",
         [](SiteFixture& f) {
             addCountries(f, {"A", "B", "C", "D", "E"});
             f.select({"Country:"});
             f.groupBy("Country:");
             f.project.ReportType = THtmlData::TwoLevel;
             f.project.MainPage.IndexColumns = 3;
         },
         [](const SiteFixture& f) {
             const QString page = f.page("index.htm");
             // Five entries in three columns make two rows, and the last row gets 6 - 5 = 1 empty
             // padding cell just before the table closes.
             EXPECT_EQ(page.count("<TR>"), 2);
             EXPECT_EQ(page.count("<TD><BR></TD>"), 1);
             EXPECT_TRUE(page.contains("<TD><BR></TD>\r\n</TR>\r\n</TABLE>"));
         }},
        {"alternate rows take the caption colour on even rows",
         [](SiteFixture& f) {
             addCountries(f, {"A", "B", "C", "D"});
             f.select({"Country:"});
             f.project.AlternateRows = true;
             f.project.LabelCellColor = 65280;
             f.project.ColumnHeaders = false;
         },
         [](const SiteFixture& f) {
             const QStringList cells = f.lines("index.htm").filter(QRegularExpression("^<TD"));
             // With column headers off, the second and fourth data rows take the caption colour
             // 65280, written as "#00FF00".
             EXPECT_EQ(cells,
                       QStringList({"<TD>", "<TD BGCOLOR=\"#00FF00\">", "<TD>", "<TD BGCOLOR=\"#00FF00\">"}));
         }},
        {"a numeric field with a centred caption is not right-aligned",
         [](SiteFixture& f) {
             addCountries(f, {"A"});
             f.select({"Cost:"});
             f.field("Cost:").CalcTotal = true;
             f.project.LabelAttr.Centered = true;
         },
         [](const SiteFixture& f) {
             const QString page = f.page("index.htm");
             EXPECT_FALSE(page.contains("ALIGN=RIGHT"));
             // The centred caption setting wins over the right alignment a number column would
             // otherwise get, so the value is wrapped in CENTER.
             EXPECT_TRUE(page.contains("<CENTER>1.50</CENTER>"));
         }},
        {"links by the target's form; script addresses are not linked",
         [](SiteFixture& f) {
             for (const char* target : {"www.example.org", "me@example.org", "example.org", "ftp://host/x",
                                        "javascript:alert(1)", " JavaScript :x"})
                 f.add({.country = "C", .link = target});
             f.select({"Country:"});
             f.project.LinkFields = {"Country:"};
             f.project.TargetFields = {"Custom 1:"};
         },
         [](const SiteFixture& f) {
             EXPECT_EQ(
                 f.lines("index.htm").filter("<A HREF"),
                 QStringList({"<A HREF=\"http://www.example.org\">", "<A HREF=\"mailto:me@example.org\">",
                              "<A HREF=\"example.org\">", "<A HREF=\"ftp://host/x\">"}));
         }},
        {"record pictures are named by letter, label position and record number",
         [](SiteFixture& f) {
             for (int i = 1; i <= 7; ++i)
                 f.add({.picture = i == 7 ? QSize(5, 4) : QSize()});
             f.select({"Small Picture:"});
             f.project.BodyFormat = THtmlData::Plain;
             f.project.ImageFormat = THtmlData::ConvertToJpeg;
         },
         [](const SiteFixture& f) {
             // Only record 7 has a picture, so only one picture file is written. Its name joins
             // the letter a, 9 (the index of "Small Picture:" in siteCaptions) and the record
             // number 7.
             EXPECT_EQ(f.files(), QStringList({"a9_7.jpg", "index.htm"}));
             EXPECT_TRUE(f.lines("index.htm").contains("<IMG SRC=\"a9_7.jpg\">"));
         }},
        {"a vertical menu item with link and picture and no text",
         [](SiteFixture& f) {
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::blue);
             image.save(f.db.program.file("go.png"));
             TPageData& page = f.project.MainPage;
             page.EmbedInTable = true;
             page.MenuKind = TPageData::VerticalMenuOnly;
             page.VerticalMenu.Bold = true;
             page.VerticalMenu.Items = {{"Up", "Go up", "top.htm", f.db.program.file("go.png"), false}};
         },
         [](const SiteFixture& f) {
             // The PNG menu picture is written as go.gif. The expected cell shows the item's image
             // inside the link, with its ALT text, followed by bold markup and no visible text.
             EXPECT_EQ(between(f.lines("index.htm"), "<TD VALIGN=TOP>", "</TD>"),
                       QStringList({"<A HREF=\"top.htm\"><IMG BORDER=0 SRC=\"go.gif\" ALT=\"Go up\"><FONT "
                                    "COLOR=\"#000000\">",
                                    "<B>", "  </A><BR>", "</B>", "</FONT>"}));
             EXPECT_TRUE(f.files().contains("go.gif"));
         }},
        {"a header from a missing HTML file writes nothing and says nothing",
         [](SiteFixture& f) {
             f.project.MainPage.Header.Source = html::THFData::HtmlFileSource;
             f.project.MainPage.Header.HtmlFile = "/no/such/header.htm";
         },
         [](const SiteFixture& f) {
             EXPECT_TRUE(f.db.prompts.messages.isEmpty());
             // A header file that cannot be read adds no prompt, and the only line between the
             // head's end and the closing BODY is the BODY tag itself.
             EXPECT_EQ(between(f.lines("index.htm"), "</HEAD>", "</BODY>").size(), 1); // the BODY tag
         }},
        {"without page attributes there is no head, body tag or layout table",
         [](SiteFixture& f) {
             f.project.MainPage.IncludeAttributes = false;
             f.project.MainPage.EmbedInTable = true;
             f.project.MainPage.Title = "Never";
         },
         [](const SiteFixture& f) {
             const QString page = f.page("index.htm");
             EXPECT_FALSE(page.contains("<HTML>") || page.contains("<BODY") || page.contains("<TABLE") ||
                          page.contains("Never"));
             // Even without page attributes the page begins with the document type and the charset
             // meta line, and EmbedInTable adds no table.
             EXPECT_TRUE(page.startsWith(html::tags::DocumentType + "\r\n" + html::tags::CharsetMeta));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SiteFixture f;
        c.set(f);
        // Each case gets a fresh fixture and temporary folder, so no files carry over from one
        // case to the next.
        ASSERT_EQ(f.run(), HtmlWriter::Outcome::Completed);
        c.check(f);
    }
}

TEST(HtmlWriterTemplates, MarkersPlaceTheParts)
{
    SiteFixture f;
    addCountries(f, {"A"});
    f.select({"Country:"});
    f.project.MainPage.Header.Title = "The header";
    f.project.MainPage.Footer.Lines = {"The footer"};
    const QString path = f.db.program.file("page.htm");
    writeFile(path, "<html><head><meta charset=\"windows-1252\"><title>T</title></head><body>\n"
                    "KESTOVAN:B <!-- not a marker -->\n"
                    "<!-- KESTOVAN:h -->\n"
                    "<p>between</p>\n"
                    "<!-- KESTOVAN:B -->\n"
                    "<!-- KESTOVAN:F -->\n"
                    "</body></html>\n");
    f.project.MainPage.TemplateFile = path;
    ASSERT_EQ(f.run(), HtmlWriter::Outcome::Completed);
    const QStringList lines = f.lines("index.htm");
    // The document type is written before the template's first line, and that line is copied with
    // its charset changed to utf-8.
    EXPECT_EQ(lines.first(), html::tags::DocumentType);
    EXPECT_EQ(lines.at(1), "<html><head><meta charset=\"utf-8\"><title>T</title></head><body>");
    EXPECT_FALSE(f.page("index.htm").contains("<BODY")) << "no A marker: the template's own tags stand";
    const qsizetype header = lines.indexOf("The header");
    const qsizetype between = lines.indexOf("<p>between</p>");
    const qsizetype table = lines.indexOf(QRegularExpression("<TABLE.*"));
    const qsizetype footer = lines.indexOf("The footer");
    // The line without "<!--" is copied as plain text before the header, and the h, B and F
    // markers place the header, the records table and the footer in that order around the
    // template's own text.
    EXPECT_LT(lines.indexOf("KESTOVAN:B <!-- not a marker -->"), header);
    EXPECT_LT(header, between);
    EXPECT_LT(between, table);
    EXPECT_LT(table, footer);
    // The last element of lines is empty after the final CRLF, so size() - 2 is the template's
    // closing line.
    EXPECT_EQ(lines.at(lines.size() - 2), "</body></html>");

    // A level page whose template has no body marker gets no records.
    SiteFixture g;
    addCountries(g, {"A"});
    g.select({"Stamp Description:"});
    g.groupBy("Country:");
    g.project.ReportType = THtmlData::TwoLevel;
    writeFile(g.db.program.file("level.htm"), "<html><body>\n<!-- KESTOVAN:A -->\n</body></html>\n");
    g.project.Level2Page.TemplateFile = g.db.program.file("level.htm");
    ASSERT_EQ(g.run(), HtmlWriter::Outcome::Completed);
    // The level template has only an A marker, so the page copies the template but gets no
    // records.
    EXPECT_FALSE(g.page("a1.htm").contains("Stamp 1"));
    EXPECT_TRUE(g.page("a1.htm").contains("</body></html>"));
}

TEST(HtmlWriterRun, RefusalsWriteNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(SiteFixture&)> set;
        std::function<QStringList(const SiteFixture&)> messages;
    };
    const auto pictureFailure = [](const SiteFixture&) {
        return QStringList(
            {"error: Error saving a graphic file!", "error: Report Not Generated - missing Graphic Files!"});
    };
    // Every case starts from one stamp, with Country selected and grouping by country. It must end
    // NotGenerated with exactly the listed prompts and an empty output folder.
    const Case cases[] = {
        {"a missing page picture",
         [](SiteFixture& f) { f.project.MainPage.Header.Picture = "/no/such/logo.bmp"; }, pictureFailure},
        {"a page picture that holds no picture",
         [](SiteFixture& f) {
             writeFile(f.db.program.file("bad.gif"), "not a picture");
             f.project.MainPage.BgPicture = f.db.program.file("bad.gif");
         },
         pictureFailure},
        {"a level letter that is a path separator",
         [](SiteFixture& f) {
             f.project.ReportType = THtmlData::TwoLevel;
             f.project.Level2Letter = '/';
         },
         [](const SiteFixture&) { return QStringList({"error: File names cannot start with \"/\"!"}); }},
        {"equal letters on both lower levels",
         [](SiteFixture& f) {
             f.project.ReportType = THtmlData::ThreeLevel;
             // Level-2 pages above are named with 'a', so a level-3 letter 'A', which differs only
             // in letter case, counts as equal.
             f.project.Level3Letter = 'A';
         },
         [](const SiteFixture&) {
             return QStringList({"error: The 2nd and 3rd level pages must start with different letters!"});
         }},
        {"an output folder that cannot be made",
         [](SiteFixture& f) {
             // A plain file named "file" makes the folder "file/sub" impossible to create.
             writeFile(f.db.program.file("file"), "x");
             f.project.ReportDir = f.db.program.file("file/sub");
         },
         [](const SiteFixture& f) {
             return QStringList(
                 {"error: " + f.db.program.file("file/sub") + " directory could not be created!"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SiteFixture f;
        addCountries(f, {"A"});
        f.select({"Country:"});
        f.groupBy("Country:");
        c.set(f);
        EXPECT_EQ(f.run(), HtmlWriter::Outcome::NotGenerated);
        EXPECT_EQ(f.db.prompts.messages, c.messages(f));
        EXPECT_TRUE(f.files().isEmpty());
    }
}

TEST(HtmlWriterRun, APageNameTakenTwiceIsNotOverwritten)
{
    SiteFixture f;
    addCountries(f, {"A", "B"});
    f.select({"Stamp Description:"});
    f.groupBy("Country:");
    f.project.ReportType = THtmlData::TwoLevel;
    // The main page is saved under the name the first level page would get.
    ASSERT_EQ(f.run("A1.HTM"), HtmlWriter::Outcome::Completed);
    EXPECT_TRUE(f.page("A1.HTM").contains("<LI> <A HREF=\"a1.htm\">A</A>"));
    EXPECT_EQ(f.db.prompts.messages, QStringList({"error: a1.htm file could not be created!"}));
    // Group B still gets a2.htm, so the failed page used up its number.
    EXPECT_TRUE(f.page("a2.htm").contains("Stamp 2")) << "a page that failed counts its group once";
}

TEST(HtmlWriterRun, StopEndsTheRunWithClosedPages)
{
    SiteFixture f;
    addCountries(f, {"A", "B", "C"});
    f.select({"Stamp Description:"});
    dbase::Table& table = f.db.folder->browseTable();
    table.setActiveTag({});
    html::RecordSource records(table);
    const html::FieldValues values = f.values();
    // The writer is built by hand here, instead of through run(), so that a wait dialog can be
    // attached and the yield hook set before Generate.
    HtmlWriter writer(f.project, records, values, f.db.prompts);
    html::THtmlWaitDlg wait(writer);
    wait.show();
    EXPECT_EQ(wait.findChild<QLabel*>("WaitText")->text(), "Generating Report. Please, Wait...");
    // Stop is pressed while the first record is written.
    writer.yield = [&] { wait.findChild<QPushButton*>("Stop")->click(); };
    EXPECT_EQ(writer.Generate(f.site.filePath("index.htm")), HtmlWriter::Outcome::Stopped);
    const QString page = f.page("index.htm");
    EXPECT_TRUE(page.contains("Stamp 1"));
    EXPECT_FALSE(page.contains("Stamp 2"));
    // After Stop, the page holds only the first record but is still closed with its final HTML
    // tag.
    EXPECT_TRUE(page.endsWith("</HTML>\r\n"));
}

TEST(HtmlWriterRun, TheFilterScopeChoosesTheRecords)
{
    SiteFixture f;
    addCountries(f, {"A", "B", "C"});
    dbase::Table& table = f.db.folder->browseTable();
    table.setActiveTag({});
    for (table.first(); !table.eof(); table.next()) {
        table.edit();
        // Record 1 gets "0" in column 1 and the other records get "2", so the two filter scopes
        // choose opposite records.
        store::setColumnText(table, 1, table.recordNumber() == 1 ? "0" : "2");
        table.post();
    }
    f.select({"Stamp Description:"});
    f.scope = store::FilterScope::ReversedFilter;
    ASSERT_EQ(f.run(), HtmlWriter::Outcome::Completed);
    EXPECT_TRUE(f.page("index.htm").contains("Stamp 1"));
    EXPECT_FALSE(f.page("index.htm").contains("Stamp 2"));
    // The second run writes index.htm again in the same folder, replacing the first run's page.
    f.scope = store::FilterScope::NormalFilter;
    ASSERT_EQ(f.run(), HtmlWriter::Outcome::Completed);
    EXPECT_FALSE(f.page("index.htm").contains("Stamp 1"));
    EXPECT_TRUE(f.page("index.htm").contains("Stamp 3"));
}
