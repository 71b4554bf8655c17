// The list of the files a run wrote into its output folder, and deleting by it: only what the writer
// created or replaced goes, whatever else the folder holds.
#include "html/SiteFiles.h"
#include "SiteFixture.h"

#include <gtest/gtest.h>

namespace SiteFiles = html::SiteFiles;

namespace {

// Two records in two countries, only the first with a picture, and three fields to show.
void addTwoCountries(SiteFixture& f)
{
    f.add({.description = QStringLiteral("Harbour"),
           .country = QStringLiteral("Canada"),
           .picture = QSize(8, 6)});
    f.add({.description = QStringLiteral("Kiwi"), .country = QStringLiteral("New Zealand")});
    f.select({"Stamp Description:", "Country:", "Small Picture:"});
}

// Sorts a copy and joins it with spaces, so lists compare regardless of order and print readably
// when an expectation fails.
std::string sorted(QStringList names)
{
    names.sort();
    return names.join(' ').toStdString();
}

} // namespace

TEST(HtmlSiteFiles, DeleteTakesTheSiteAndLeavesEverythingElse)
{
    SiteFixture f;
    addTwoCountries(f);
    QImage logo(16, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // This picture is in the folder before the run and must survive deletion; the run's new
    // own-logo.gif, checked below, is what gets listed.
    ASSERT_TRUE(logo.save(f.site.filePath("own-logo.bmp"))); // the collector's picture, in the folder
    ASSERT_TRUE(logo.save(f.site.filePath("banner.jpg")));   // referenced where it lies: not rewritten
    f.project.MainPage.Header.Picture = f.site.filePath("own-logo.bmp");
    f.project.MainPage.Footer.Picture = f.site.filePath("banner.jpg");
    f.project.ReportType = html::THtmlData::TwoLevel;
    f.groupBy(QStringLiteral("Country:"));
    // None of these is the run's: a text file, a page named like the run's pages, and a page in a
    // sub-folder. All must survive deletion.
    writeFile(f.site.filePath("letter.txt"), "mine");
    writeFile(f.site.filePath("a9.htm"), "a page name the run does not use");
    ASSERT_TRUE(QDir(f.site.path()).mkpath("photos/old"));
    writeFile(f.site.filePath("photos/a1.htm"), "in a sub-folder");

    // After deletion the folder must hold exactly these names again.
    const QStringList before = f.files();

    ASSERT_EQ(f.run(), html::HtmlWriter::Outcome::Completed);
    QStringList written = f.files();
    // Removing the earlier names leaves only those new since the run, which is what the list must
    // hold.
    for (const QString& name : before)
        written.removeOne(name);
    EXPECT_TRUE(written.contains("own-logo.gif") && written.contains("index.htm") && written.size() >= 5)
        << sorted(written);
    EXPECT_EQ(sorted(SiteFiles::Listed(f.site.path())), sorted(written));

    // An empty result is expected. Afterwards only the earlier names remain, the sub-folder page
    // included, and neither the list file nor any entry is left.
    EXPECT_TRUE(SiteFiles::DeleteListed(f.site.path()).isEmpty());
    EXPECT_EQ(f.files(), before);
    EXPECT_TRUE(QFile::exists(f.site.filePath("photos/a1.htm")));
    EXPECT_FALSE(QFile::exists(f.site.filePath(SiteFiles::ListName)));
    EXPECT_TRUE(SiteFiles::Listed(f.site.path()).isEmpty());
}

TEST(HtmlSiteFiles, ALaterRunKeepsTheEarlierRunsFilesListed)
{
    SiteFixture f;
    addTwoCountries(f);
    f.project.ReportType = html::THtmlData::TwoLevel;
    f.groupBy(QStringLiteral("Country:"));
    ASSERT_EQ(f.run(), html::HtmlWriter::Outcome::Completed);
    // The second run must keep every one of these files on the list.
    const QStringList first = f.files();
    ASSERT_GE(first.size(), 3);
    // One level now: the level pages of the first run stay in the folder, and stay on the list.
    f.project.ReportType = html::THtmlData::OneLevel;
    f.project.GroupBy1 = 0;
    ASSERT_EQ(f.run(QStringLiteral("main.htm")), html::HtmlWriter::Outcome::Completed);
    // The list now holds both runs' names, including the first run's level pages, plus the new
    // main page main.htm.
    EXPECT_EQ(sorted(SiteFiles::Listed(f.site.path())), sorted(first + QStringList{"main.htm"}));
    // A listed file deleted by hand drops out at the next recording.
    const QString gone = first.filter(".htm").constLast();
    ASSERT_TRUE(QFile::remove(f.site.filePath(gone)));
    // Recording with no new names rewrites the list without the entry whose file is gone, both in
    // the parsed list and in the raw file.
    ASSERT_TRUE(SiteFiles::Record(f.site.path(), {}));
    EXPECT_FALSE(SiteFiles::Listed(f.site.path()).contains(gone));
    EXPECT_FALSE(readFile(f.site.filePath(SiteFiles::ListName)).contains(gone.toUtf8()));
}

TEST(HtmlSiteFiles, AFolderWithoutAListOrWithAStrangeListLosesNothing)
{
    QTemporaryDir home;
    const QString folder = home.path();
    for (const char* name : {"index.htm", "a1.htm", "notes.txt", ".profile"})
        writeFile(folder + "/" + name, "kept");
    ASSERT_TRUE(QDir(folder).mkpath("Pictures"));
    writeFile(folder + "/Pictures/a1.gif", "kept");
    QTemporaryDir outside;
    writeFile(outside.filePath("victim.txt"), "kept");
    ASSERT_TRUE(QFile::link(outside.filePath("victim.txt"), folder + "/link.htm"));

    // With no list nothing is named, so nothing is deleted, though index.htm and a1.htm look like
    // the run's pages.
    EXPECT_TRUE(SiteFiles::Listed(folder).isEmpty());
    EXPECT_TRUE(SiteFiles::DeleteListed(folder).isEmpty());

    // A list somebody wrote: paths, parents, a folder, a link, the list itself, blank lines.
    writeFile(folder + "/" + SiteFiles::ListName,
              "# heading\n../" + QFileInfo(outside.path()).fileName().toUtf8() +
                  "/victim.txt\nPictures/a1.gif\nPictures\nlink.htm\n..\n.\n\n" +
                  SiteFiles::ListName.toUtf8() + "\r\n/etc/passwd\nindex.htm\r\n");
    // Only index.htm is accepted. The comment line, paths out of or into sub-folders, the folder,
    // the link, the dot entries, the blank line, the list's own name and the absolute path are all
    // dropped, and the Windows line ending is stripped.
    EXPECT_EQ(SiteFiles::Listed(folder), QStringList{"index.htm"});
    EXPECT_TRUE(SiteFiles::DeleteListed(folder).isEmpty());
    // Only index.htm and the list file are gone; the link, its target outside and the sub-folder
    // picture remain.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              QStringList({".profile", "a1.htm", "link.htm", "notes.txt"}));
    EXPECT_TRUE(QFile::exists(folder + "/Pictures/a1.gif"));
    EXPECT_TRUE(QFile::exists(outside.filePath("victim.txt")));
}

TEST(HtmlSiteFiles, RefusedFoldersMatchWhicheverWayTheyAreWritten)
{
    QTemporaryDir root;
    const QString database = root.filePath("Data/Stamps");
    const QString program = root.filePath("Program");
    ASSERT_TRUE(QDir().mkpath(database) && QDir().mkpath(program) && QDir().mkpath(root.filePath("Web")));
    // A link to the database folder, which must be refused like the folder itself.
    ASSERT_TRUE(QFile::link(database, root.filePath("shortcut")));
    // A folder is refused when it comes to one of these, whether written with a trailing slash, in
    // other letter case, with a dot-dot step or through the link. The parent, a sibling and a
    // sub-folder of a refused folder are not refused.
    const QStringList refused = {program, database};
    const struct
    {
        QString folder;
        bool refused;
    } cases[] = {
        {database, true},
        {database + "/", true},
        {root.filePath("DATA/stamps"), true},
        {root.filePath("Data/Stamps/../Stamps"), true},
        {root.filePath("shortcut"), true},
        {root.filePath("program"), true},
        {root.filePath("Web"), false},
        {root.filePath("Data"), false},
        {root.filePath("Data/Stamps/html"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SiteFiles::IsRefusedFolder(c.folder, refused), c.refused) << c.folder.toStdString();
}
