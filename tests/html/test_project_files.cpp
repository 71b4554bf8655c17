// The HTML project files: defaults, the exact byte layout, round trips and damaged files.
#include "html/THtmlData.h"
#include "html/THtmlList.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace html;

namespace {

// Builds a text attribute whose every member comes from seed, so attributes with different seeds
// compare unequal. For example, seed 2 gives Color 0x00102032, Style 2, Size 5, Bold true, and
// Italic, Underline and Centered false.
THtmlTextAttr someAttr(int seed)
{
    THtmlTextAttr attr;
    attr.Color = 0x00102030u + static_cast<quint32>(seed);
    attr.Style = static_cast<quint8>(seed % 7);
    attr.Size = static_cast<quint8>((seed + 3) % 8);
    attr.FontName = QStringLiteral("Face %1").arg(seed);
    attr.Bold = seed % 2 == 0;
    attr.Italic = seed % 3 == 0;
    attr.Underline = seed % 5 == 0;
    attr.Centered = seed % 2 == 1;
    return attr;
}

// Builds a header or footer part with no member left at its default.
THFData someHeader(int seed)
{
    THFData part;
    part.Source = THFData::HtmlFileSource;
    part.HtmlFile = QStringLiteral("/pages/part%1.htm").arg(seed);
    // The title holds non-ASCII characters, so a round trip must bring back more than plain ASCII
    // text.
    part.Title = QString::fromUtf8("Titel %1 – é ü").arg(seed);
    part.TitleAttr = someAttr(seed + 1);
    part.Picture = QStringLiteral("/pictures/logo%1.bmp").arg(seed);
    part.PictureAlign = THFData::BelowTitle;
    part.TextAttr = someAttr(seed + 2);
    // The empty middle line checks that an empty entry inside a list is kept and not dropped.
    part.Lines = {QStringLiteral("<B>Line one</B>"), QString(), QStringLiteral("line three %1").arg(seed)};
    return part;
}

// Builds a menu with items entries. Each item's texts carry seed and its index, and the last flag
// is true only for even indices.
THtmlMenu someMenu(int seed, int items)
{
    THtmlMenu menu;
    menu.Color = 0x00FF00;
    menu.Style = 3;
    menu.Size = 0;
    menu.FontName = QStringLiteral("Arial");
    menu.Bold = true;
    menu.Underline = true;
    for (int i = 0; i < items; ++i)
        menu.Items.append({QStringLiteral("Item %1.%2").arg(seed).arg(i), QStringLiteral("Hint %1").arg(i),
                           QStringLiteral("page%1.htm").arg(i), QStringLiteral("/p/%1.gif").arg(i),
                           i % 2 == 0});
    return menu;
}

// Builds a page whose values all differ from the defaults checked in
// AFreshProjectHasTheDocumentedDefaults. For example, Prolog is false here against a default of
// true, and BgColor is 65280 against 12632256.
TPageData somePage(int seed)
{
    TPageData page;
    page.Prolog = false;
    page.Title = QStringLiteral("Page %1").arg(seed);
    page.BgPicture = QStringLiteral("/bg/%1.jpg").arg(seed);
    page.BgColor = 65280;
    page.LinkColor = 1;
    page.VLinkColor = 2;
    page.ALinkColor = 3;
    page.EmbedInTable = true;
    page.LeftMargin = 120 + seed;
    page.TopMargin = 40;
    page.MenuKind = TPageData::BothMenus;
    // The top bit is set in this colour, so all 32 bits of a colour value must survive the file.
    page.LeftMarginColor = 0x80000005u;
    page.TopMarginColor = 7;
    page.UseLeftMarginColor = true;
    page.UseTopMarginColor = true;
    page.IndexColumns = 99;
    page.IndexStyle = 4;
    page.IndexSize = 5;
    page.IndexFont = QStringLiteral("Courier");
    page.IndexBold = true;
    page.IndexItalic = true;
    page.IndexCentered = true;
    page.IndexTransparent = false;
    page.IndexTableColor = 0x123456;
    page.IncludeAttributes = false;
    page.IncludeHeader = true;
    page.IncludeBody = false;
    page.IncludeFooter = true;
    page.Header = someHeader(seed);
    page.Footer = someHeader(seed + 10);
    // The two menus get 40 and 3 items, so menu lists of different lengths are covered.
    page.VerticalMenu = someMenu(seed, 40);
    page.HorizontalMenu = someMenu(seed + 1, 3);
    page.Keywords = {QStringLiteral("stamps"), QStringLiteral("covers")};
    page.Description = {QStringLiteral("First line"), QStringLiteral("Second line")};
    page.TemplateFile = QStringLiteral("/templates/level%1.htm").arg(seed);
    return page;
}

// A project in which every value differs from its default.
THtmlData fullProject()
{
    // The name goes through the constructor. The cut test checks it as the first value read back.
    THtmlData project(QStringLiteral("Want list"));
    project.ReportDir = QStringLiteral("/home/collector/site");
    project.ImageFormat = THtmlData::ConvertToJpeg;
    project.ImageFiles = 1;
    project.ImageLetter = 'p';
    project.ReportType = THtmlData::ThreeLevel;
    project.GroupBy1 = 2;
    project.GroupBy2 = 5;
    // A zero letter is stored, unlike the defaults 'a' and 'b'.
    project.Level2Letter = 0;
    project.Level3Letter = 'z';
    project.BodyFormat = THtmlData::Plain;
    project.DataAttr = someAttr(1);
    project.BorderWidth = 9;
    project.DataCellColor = 0xFFFFFF;
    project.ColumnHeaders = false;
    project.TransparentTable = false;
    project.TableCentered = false;
    project.TableWidthMode = THtmlData::InPixels;
    project.TableWidthPercent = 55;
    project.TableWidthPixels = 10000;
    project.LabelAttr = someAttr(2);
    project.LabelCellColor = 0xABCDEF;
    project.FieldLabels = false;
    project.SeparateRecords = false;
    project.GroupHeaderAttr = someAttr(3);
    project.IndividualAttrs = true;
    project.DisplayGroupHeader = true;
    project.AlternateRows = true;
    project.MainPage = somePage(1);
    project.Level2Page = somePage(2);
    project.Level3Page = somePage(3);
    // With 300 fields the file grows well beyond the 4096 bytes that
    // AFileCutAtAnyOffsetLoadsWhatItHolds cuts through. WidthPx then reaches 299 * 7 = 2093.
    for (int i = 0; i < 300; ++i) {
        TDataField field(QStringLiteral("Field %1:").arg(i));
        field.DisplayName = QString::fromUtf8("Shown € %1").arg(i);
        field.WidthPx = i * 7;
        field.LabelAttr = someAttr(i);
        field.DataAttr = someAttr(i + 1);
        field.Decimals = static_cast<quint8>(i % 10);
        field.CalcTotal = i % 2 == 1;
        field.LabelCellColor = static_cast<quint32>(i);
        field.DataCellColor = static_cast<quint32>(i * 3);
        project.Fields.append(field);
    }
    project.LinkFields = {QStringLiteral("Country:"), QStringLiteral("Comment:")};
    project.TargetFields = {QStringLiteral("Custom 1:"), QStringLiteral("Custom 2:")};
    project.Description = {QStringLiteral("My template"), QString(), QStringLiteral("third line")};
    return project;
}

// Gives each test its own temporary folder, which QTemporaryDir removes when the object goes out
// of scope. path() is passed as the database folder to SaveToFile and LoadFromFile, and file()
// names a file inside it for readFile and writeFile.
struct ProjectFolder
{
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath(name); }
};

} // namespace

TEST(HtmlProject, AFreshProjectHasTheDocumentedDefaults)
{
    const THtmlData project;
    EXPECT_EQ(project.BodyFormat, THtmlData::Tabular);
    EXPECT_EQ(project.BorderWidth, 1);
    EXPECT_TRUE(project.ColumnHeaders);
    EXPECT_TRUE(project.TransparentTable);
    EXPECT_TRUE(project.TableCentered);
    EXPECT_EQ(project.TableWidthMode, THtmlData::AsNeeded);
    EXPECT_EQ(project.TableWidthPercent, 100);
    EXPECT_EQ(project.TableWidthPixels, 800);
    EXPECT_TRUE(project.FieldLabels);
    EXPECT_TRUE(project.SeparateRecords);
    EXPECT_EQ(project.Level2Letter, 'a');
    EXPECT_EQ(project.Level3Letter, 'b');
    EXPECT_EQ(project.ImageLetter, 'a');
    // 12632256 is 0xC0C0C0. It appears in the layout test as the bytes C0 C0 C0 00, a
    // little-endian 32-bit value.
    EXPECT_EQ(project.DataCellColor, 12632256u);
    for (const TPageData* page : {&project.MainPage, &project.Level2Page, &project.Level3Page}) {
        EXPECT_TRUE(page->IncludeAttributes && page->IncludeHeader && page->IncludeBody &&
                    page->IncludeFooter);
        EXPECT_TRUE(page->Prolog);
        EXPECT_EQ(page->BgColor, 12632256u);
        // 16711680 is 0xFF0000 and 8388736 is 0x800080. They are stored little-endian as 00 00 FF
        // 00 and 80 00 80 00.
        EXPECT_EQ(page->LinkColor, 16711680u);
        EXPECT_EQ(page->VLinkColor, 8388736u);
        EXPECT_EQ(page->ALinkColor, 255u);
        EXPECT_TRUE(page->IndexTransparent);
        EXPECT_EQ(page->Header.TitleAttr.Style, 2);
        EXPECT_EQ(page->Footer.TitleAttr.Style, 2);
    }
    // A field made from a name alone also uses that name as its DisplayName.
    const TDataField field(QStringLiteral("Country:"));
    EXPECT_EQ(field.DisplayName, "Country:");
    EXPECT_EQ(field.Decimals, 2);
    EXPECT_EQ(field.LabelCellColor, 12632256u);
}

// Pins the file written for a default project with one field, byte for byte, so any change to the
// order or width of a stored value fails here.
TEST(HtmlProject, AFreshProjectFileHasTheExactLayout)
{
    ProjectFolder folder;
    THtmlData project;
    project.Fields.append(TDataField(QStringLiteral("Country:")));
    ASSERT_TRUE(project.SaveToFile(folder.path()));
    // html1.dat is the name SaveToFile uses when it is given no file name.
    const QByteArray bytes = readFile(folder.file("html1.dat"));
    // Signature, version, two empty strings, eight single bytes, block C, three pages, one field, three
    // empty lists. A page: blocks A and B, four flags, header and footer (block and empty list), two
    // empty menus (attributes, empty face, list markers), two empty lists and an empty string.
    const int page = 560 + 268 + 4 + 2 * (1308 + 2) + 2 * (4 + 1 + 1 + 2 + 3 + 2) + 2 + 2 + 2;
    // One page is 832 + 2620 + 26 + 6 = 3484 bytes. The total is 20 + 840 + 3 * 3484 + 1062 + 6 =
    // 12380. An empty list takes 2 bytes, and the one-field list takes those 2 plus the 1060-byte
    // field.
    ASSERT_EQ(bytes.size(), 7 + 1 + 2 + 2 + 8 + 840 + 3 * page + (2 + 1060) + 3 * 2);
    EXPECT_EQ(bytes.left(8), QByteArray("\x06@x9*3^\x01", 8));
    // An empty string takes 2 bytes: the string tag 0x06 and a length of 0.
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("\x06\x00\x06\x00", 4));
    // The 'a', 'a' and 'b' bytes match the default ImageLetter, Level2Letter and Level3Letter.
    EXPECT_EQ(bytes.mid(12, 8), QByteArray("\x00\x00"
                                           "a\x00\x00\x00"
                                           "ab",
                                           8));
    // Block C begins right after the 20 leading bytes, so its offsets below count from there.
    const QByteArray c = bytes.mid(20, 840);
    EXPECT_EQ(c[0], 1);                                          // tabular
    // Numbers are stored as 4 little-endian bytes, so a BorderWidth of 1 is 01 00 00 00.
    EXPECT_EQ(c.mid(272, 4), QByteArray("\x01\x00\x00\x00", 4)); // border
    EXPECT_EQ(c.mid(276, 4), QByteArray("\xC0\xC0\xC0\x00", 4)); // silver
    EXPECT_EQ(c.mid(280, 4), QByteArray("\x01\x01\x01\x00", 4));
    // 0x64 = 100 and 0x0320 = 800 are the default TableWidthPercent and TableWidthPixels.
    EXPECT_EQ(c.mid(284, 8), QByteArray("\x64\x00\x00\x00\x20\x03\x00\x00", 8));
    EXPECT_EQ(c.mid(564, 2), QByteArray("\x01\x01", 2));
    // The main page starts at 20 + 840 = 860 with block A.
    const QByteArray a = bytes.mid(860, 560);
    EXPECT_EQ(a[0], 1); // prolog
    // The four page colours, in order: BgColor, LinkColor, VLinkColor and ALinkColor, with the
    // defaults traced above.
    EXPECT_EQ(a.mid(516, 16),
              QByteArray("\xC0\xC0\xC0\x00\x00\x00\xFF\x00\x80\x00\x80\x00\xFF\x00\x00\x00", 16));
    const QByteArray b = bytes.mid(860 + 560, 268);
    EXPECT_EQ(b[262], 1); // transparent index
    // The four Include flags follow blocks A and B at 860 + 560 + 268 = 1688. All of them are set
    // by default.
    EXPECT_EQ(bytes.mid(860 + 828, 4), QByteArray("\x01\x01\x01\x01", 4));
    const QByteArray header = bytes.mid(860 + 832, 1308);
    // The title attribute starts at 516 in the header block, and Style follows its 4-byte colour.
    EXPECT_EQ(header[516 + 4], 2); // title style "Heading 2"
    // The field starts after the three pages, plus one list byte. Its name fills a 256-byte slot
    // of one length byte and up to 255 characters, so DisplayName begins at 256.
    const QByteArray field = bytes.mid(20 + 840 + 3 * page + 1, 1060);
    EXPECT_EQ(field.left(9), QByteArray("\x08"
                                        "Country:"));
    EXPECT_EQ(field.mid(256, 9), QByteArray("\x08"
                                            "Country:"));
    // Byte 1050 holds the default Decimals of 2.
    EXPECT_EQ(field[1050], 2);
}

// Writes the project with every value changed and reads it into a fresh object. The object must
// then equal the original in every member.
TEST(HtmlProject, EveryValueReadsBackAsWritten)
{
    ProjectFolder folder;
    const THtmlData project = fullProject();
    ASSERT_TRUE(project.SaveToFile(folder.path()));
    THtmlData read;
    ASSERT_TRUE(read.LoadFromFile(folder.path()));
    EXPECT_EQ(read, project);
    ASSERT_EQ(read.Fields.size(), 300);
    EXPECT_EQ(read.Fields[299], project.Fields[299]);
    EXPECT_EQ(read.MainPage.VerticalMenu.Items.size(), 40);

    // Loading into a used object replaces its lists instead of adding to them.
    ASSERT_TRUE(read.LoadFromFile(folder.path()));
    // Had the second load appended to the lists, Fields would hold 600 entries and the comparison
    // would fail.
    EXPECT_EQ(read, project);
}

TEST(HtmlProject, TemplatesReadBackInTheirOrder)
{
    ProjectFolder folder;
    THtmlList list;
    list.SaveAs(fullProject(), QStringLiteral("First"), {QStringLiteral("one")});
    // SaveAs takes the project, the template name and its description lines. An empty description
    // is covered here.
    list.SaveAs(THtmlData(), QStringLiteral("Second"), {});
    list.SaveAs(fullProject(), QStringLiteral("Third"), {QStringLiteral("three"), QStringLiteral("lines")});
    ASSERT_TRUE(list.SaveToFile(folder.path()));
    THtmlList read;
    // This leftover entry must be gone after the load, since the read list has to match list
    // exactly.
    read.Items.append(THtmlData(QStringLiteral("left over")));
    ASSERT_TRUE(read.LoadFromFile(folder.path()));
    EXPECT_EQ(read.Items, list.Items);

    // Replacing removes the old entry and appends the new one.
    read.SaveAs(THtmlData(), QStringLiteral("First"), {QStringLiteral("new")});
    // After the replace, the order of the names shows the new "First" at the end, behind "Second"
    // and "Third".
    QStringList names;
    for (const THtmlData& item : read.Items)
        names.append(item.Name);
    EXPECT_EQ(names, QStringList({"Second", "Third", "First"}));

    // Loading a template leaves its description behind.
    THtmlData project;
    // After the replace, index 1 is "Third". Its 300 fields arrive, but not the two description
    // lines it was saved with.
    read.LoadInto(1, project);
    EXPECT_EQ(project.Name, "Third");
    EXPECT_TRUE(project.Description.isEmpty());
    EXPECT_EQ(project.Fields.size(), 300);
}

// Texts longer than 255 characters save without failing and load back as their first 255
// characters.
TEST(HtmlProject, LongTextsComeBackCutTo255Characters)
{
    ProjectFolder folder;
    THtmlData project;
    const QString longText = QString(300, QLatin1Char('x'));
    // The leading slash makes ReportDir 301 characters long. Only its first 255 come back, slash
    // included.
    project.ReportDir = QStringLiteral("/") + longText;
    project.MainPage.Title = longText;
    // All four texts of the item are too long. The false flag must still come back unchanged.
    project.MainPage.HorizontalMenu.Items.append({longText, longText, longText, longText, false});
    project.Fields.append(TDataField(longText));
    ASSERT_TRUE(project.SaveToFile(folder.path()));
    THtmlData read;
    ASSERT_TRUE(read.LoadFromFile(folder.path()));
    const QString cut = longText.left(255);
    EXPECT_EQ(read.ReportDir, (QStringLiteral("/") + longText).left(255));
    EXPECT_EQ(read.MainPage.Title, cut);
    const THtmlMenuItem& item = read.MainPage.HorizontalMenu.Items.at(0);
    EXPECT_EQ(item.Text, cut);
    EXPECT_EQ(item.Link, cut);
    EXPECT_FALSE(item.ShowText);
    EXPECT_EQ(read.Fields.at(0).FieldName, cut);
}

// A load that fails, from a missing file or from any of the damaged contents below, returns false
// and leaves every value at its default.
TEST(HtmlProject, AForeignOrMissingFileLeavesTheDefaults)
{
    ProjectFolder folder;
    THtmlData project;
    // The fresh folder holds no html1.dat yet, so the load fails.
    EXPECT_FALSE(project.LoadFromFile(folder.path()));
    // Each case holds contents for html1.dat that must be refused: an empty file, a first string
    // of the signature's length that differs from it, the signature pushed back by one extra
    // string-tag byte, and plain HTML text.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"another short string", QByteArray("\x06@x9*3!\x01", 8) + QByteArray(2000, '\x01')},
        {"a tagged signature", QByteArray("\x06\x06@x9*3^\x01", 9)},
        {"text", QByteArray("<html>")},
    };
    for (const auto& c : cases) {
        writeFile(folder.file("html1.dat"), c.bytes);
        THtmlData read;
        EXPECT_FALSE(read.LoadFromFile(folder.path())) << c.what;
        // A failed load may not leave any value partly set.
        EXPECT_EQ(read, THtmlData()) << c.what;
    }
    // Only a bare name in the database folder is read or written.
    EXPECT_FALSE(project.SaveToFile(folder.path(), QStringLiteral("../html1.dat")));
    // Both calls get a name with a folder part, so both fail: one points out of the database
    // folder, the other into a subfolder.
    EXPECT_FALSE(project.LoadFromFile(folder.path(), QStringLiteral("sub/html1.dat")));
}

// Every length of the first 4 KB of a full project file loads without a crash: the values read before
// the cut stay, the rest keep their defaults, and the load says the file was not read whole.
TEST(HtmlProject, AFileCutAtAnyOffsetLoadsWhatItHolds)
{
    // The single project and a list of two copies are saved under their own names, so their bytes
    // can be cut and loaded again.
    ProjectFolder folder;
    THtmlData project = fullProject();
    ASSERT_TRUE(project.SaveToFile(folder.path(), QStringLiteral("full.dat")));
    THtmlList list;
    list.Items = {project, project};
    ASSERT_TRUE(list.SaveToFile(folder.path(), QStringLiteral("fulls.dat")));
    const QByteArray whole = readFile(folder.file("full.dat"));
    const QByteArray wholeList = readFile(folder.file("fulls.dat"));
    ASSERT_GT(whole.size(), 4096);
    // Each cut goes into a new file: rewriting one in place makes the file system flush it every time.
    for (int length = 0; length <= 4096; ++length) {
        // The old cut files are removed first so that every length is written to a new file.
        QFile::remove(folder.file("cut.dat"));
        QFile::remove(folder.file("cuts.dat"));
        writeFile(folder.file("cut.dat"), whole.left(length));
        THtmlData read;
        // Every length up to 4096 is shorter than the whole file, so each load must report
        // failure.
        ASSERT_FALSE(read.LoadFromFile(folder.path(), QStringLiteral("cut.dat"))) << length;
        // From 20 bytes on, Name is already read. That is the 8 leading bytes, a 2-byte string
        // head, the 9 characters of "Want list", and one byte more.
        if (length >= 8 + 2 + 9 + 1) {
            EXPECT_EQ(read.Name, project.Name) << length;
        }
        // Below 8 bytes even the signature is incomplete, so no value may change.
        if (length < 8) {
            EXPECT_EQ(read, THtmlData()) << length;
        }

        writeFile(folder.file("cuts.dat"), wholeList.left(length));
        THtmlList readList;
        ASSERT_FALSE(readList.LoadFromFile(folder.path(), QStringLiteral("cuts.dat"))) << length;
        // A template in the list is longer than 4096 bytes, so no cut here completes one, and the
        // list must stay empty.
        EXPECT_TRUE(readList.Items.isEmpty()) << length;
    }
    // A list cut after its first template keeps that one.
    const QByteArray one = readFile(folder.file("full.dat"));
    // The cut keeps the list's 8-byte signature, one byte before the first template, that template
    // without its own 8 leading bytes, and 10 bytes of the second template.
    writeFile(folder.file("cuts.dat"), wholeList.left(8 + 1 + (one.size() - 8) + 10));
    THtmlList readList;
    EXPECT_FALSE(readList.LoadFromFile(folder.path(), QStringLiteral("cuts.dat")));
    ASSERT_EQ(readList.Items.size(), 1);
    EXPECT_EQ(readList.Items.at(0), project);
}

// A claimed length that the file cannot hold, or a wrong marker byte, ends the load with failure
// and keeps only the values read before it.
TEST(HtmlProject, DamagedLengthsAndMarkersStopTheRead)
{
    ProjectFolder folder;
    THtmlData project = fullProject();
    ASSERT_TRUE(project.SaveToFile(folder.path()));
    const QByteArray whole = readFile(folder.file("html1.dat"));
    // The name's string becomes a long string claiming four gigabytes; then a list marker turned into
    // a string tag.
    QByteArray hugeName = whole.left(8) + QByteArray("\x0C\xFF\xFF\xFF\xFF", 5) + whole.mid(8 + 2);
    // The name's head now claims 0xFFFFFFFF characters, far more than the file holds. The load
    // must refuse it without reading and must leave even Name at its default.
    writeFile(folder.file("html1.dat"), hugeName);
    THtmlData read;
    EXPECT_FALSE(read.LoadFromFile(folder.path()));
    EXPECT_EQ(read, THtmlData());

    QByteArray badList = whole;
    // This finds the byte that opens the field list, followed by the first field's name, "Field
    // 0:" with its length byte 8.
    const qsizetype fieldsAt = whole.indexOf(QByteArray("\x01\x08"
                                                        "Field 0:"));
    ASSERT_GT(fieldsAt, 0);
    // The byte becomes 0x06, the tag of a string, which a list may not start with.
    badList[fieldsAt] = '\x06';
    writeFile(folder.file("html1.dat"), badList);
    EXPECT_FALSE(read.LoadFromFile(folder.path()));
    // Everything stored before the field list, up to the last page, was kept. Fields stays empty.
    EXPECT_EQ(read.Level3Page, project.Level3Page);
    EXPECT_TRUE(read.Fields.isEmpty());
}

// TemplateDetails describes a project as indented text lines. For each page the lines give its
// title, and, for a page embedded in a table, the margin and its menus, with every item followed
// by one space.
TEST(HtmlProject, TemplateDetailsDescribeTheProject)
{
    THtmlData project(QStringLiteral("Sales"));
    project.ReportDir = QStringLiteral("/site");
    project.ReportType = THtmlData::TwoLevel;
    project.GroupBy1 = 2;
    project.Fields = {TDataField(QStringLiteral("Country:")), TDataField(QStringLiteral("Cost:"))};
    project.MainPage.Title = QStringLiteral("Index");
    project.Level2Page.EmbedInTable = true;
    project.Level2Page.LeftMargin = 30;
    project.Level2Page.MenuKind = TPageData::BothMenus;
    project.Level2Page.HorizontalMenu.Items = {{QStringLiteral("Home"), {}, {}, {}, true},
                                               {QStringLiteral("Top"), {}, {}, {}, true}};
    project.Level2Page.VerticalMenu.Items = {{QStringLiteral("Back"), {}, {}, {}, true}};
    // The Level-2 title is empty, so its line ends after "Title: ".
    EXPECT_EQ(TemplateDetails(project),
              QStringList({"Report Name: Sales", "Report Directory: /site", "Report Type: 2-Level",
                           "Grouping: 1-Level",
                           "Data Fields:", "   Country:", "   Cost:", "Main Page Options:", "   Title: Index",
                           "Level-2 Page Options:", "   Title: ", "   Left Page Margin: 30",
                           "   Horizontal Menu:", "     Home Top ", "   Vertical Menu:", "     Back ",
                           "   Body Format: Tabular"}));
    project.ReportType = THtmlData::OneLevel;
    project.GroupBy1 = 0;
    project.MainPage.EmbedInTable = true;
    // mid(3) skips the name, directory and type lines. With one level there is no Level-2 section,
    // and the main page, embedded in a table and without menus, shows "No Menu".
    EXPECT_EQ(TemplateDetails(project).mid(3),
              QStringList({"Grouping: None", "Data Fields:", "   Country:", "   Cost:", "Main Page Options:",
                           "   Title: Index", "   No Menu", "   Body Format: Tabular"}));
}
