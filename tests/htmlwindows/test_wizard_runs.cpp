// The wizard's runs: Go writes the site the independent tools accept, Preview writes beside the report
// folder, Delete takes only what the writer listed, and the page parts go through "Define Attributes".
#include "DamagedMemo.h"
#include "html/HtmlColorBox.h"
#include "html/SiteFiles.h"
#include "html/THtmlAttrDlg.h"
#include "IndependentTools.h"
#include "NextModal.h"
#include "WindowAnswers.h"
#include "WizardFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

using html::THtmlAttrDlg;
using html::THtmlData;
using html::THtmlWizard;

namespace {

// The wizard filled as a collector would: a two-level site by country, a few fields with a link.
void fillTwoLevelSite(THtmlWizard& wizard, const QString& folder)
{
    // The runs below write into this folder, and Delete also works on the path typed in this
    // field.
    wizard.ReportDirEdit->setText(folder);
    // Each label is selected in the list of all fields and moved over with Include, so the
    // selected list ends as these four in this order, which puts Cost: at row 2.
    for (const char* label : {"Stamp Description:", "Country:", "Cost:", "Small Picture:"}) {
        WizardTest::selectAll(wizard.AllFields, QString::fromLatin1(label));
        wizard.IncludeButton->click();
    }
    // The box is cleared before row 2 (Cost:) is made current and ticked after it; the Go test's
    // 3.75 total of the Canadian stamps rests on this tick.
    wizard.TotalCheck->setChecked(false);
    wizard.SelectedFields->setCurrentRow(2);
    wizard.TotalCheck->setChecked(true);
    // Grouping by Country: with the two-level type gives a main page plus one page per country,
    // which the Go test counts as three pages.
    WizardTest::choose(wizard.GroupBy1Box, "Country:");
    WizardTest::chooseType(wizard, THtmlData::TwoLevel);
    WizardTest::choose(wizard.LinkFieldBox, "Stamp Description:");
    WizardTest::choose(wizard.TargetFieldBox, "Custom 1:");
    wizard.AddPairButton->click();
}

// Full paths of the .htm files directly in the folder, sorted by name. A folder that does not
// exist gives an empty list, which the cancelled run and the second preview rely on.
QStringList pagesIn(const QString& folder)
{
    QStringList pages;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name))
        pages.append(QDir(folder).filePath(name));
    return pages;
}

} // namespace

TEST_F(WizardTest, GoWritesASiteTheIndependentToolsAccept)
{
    auto wizard = open();
    fillTwoLevelSite(*wizard, f.site.path());
    wizard->show();
    // The queued answer names the main page file for the dialog Go opens; without one that dialog
    // is cancelled, as the next test shows.
    files.answerFile(f.site.filePath("index.htm"));
    ASSERT_TRUE(wizard->generate()) << boxes.texts().join('\n').toStdString();
    // The only message box is the question about sorting by group, so Go raised no error.
    EXPECT_EQ(boxes.texts(), QStringList{THtmlWizard::GroupSortQuestion});
    EXPECT_TRUE(wizard->isVisible()) << "the wizard stays open for further runs";
    EXPECT_EQ(files.nameFilters().size(), 1);

    const QStringList pages = pagesIn(f.site.path());
    ASSERT_EQ(pages.size(), 3) << pages.join(' ').toStdString(); // the main page and one page per country
    const ToolRun links = checkLinks({f.site.filePath("index.htm")});
    EXPECT_EQ(links.status, 0) << links.output.toStdString();
    // Each page is judged on its own: status 0 or 1 passes, while 2 or more fails the page, and so
    // does a negative status.
    for (const QString& page : pages) {
        const ToolRun tidy = tidyErrors(page);
        EXPECT_GE(tidy.status, 0);
        EXPECT_LT(tidy.status, 2) << page.toStdString() << tidy.output.toStdString();
    }
    // All pages are parsed together, so the checks below may find a text on any of them.
    const ToolRun texts = parsedTexts(pages);
    ASSERT_EQ(texts.status, 0) << texts.output.toStdString();
    // The description holds <, > and &, and it must come back as plain text after parsing, which
    // only holds if the writer escaped those characters.
    EXPECT_TRUE(texts.output.contains("Maple <leaf> & crown")) << texts.output.toStdString();
    EXPECT_TRUE(texts.output.contains("New Zealand"));
    EXPECT_TRUE(texts.output.contains("3.75")) << "the total of the Canadian stamps";
    EXPECT_TRUE(f.page("a1.htm").contains("www.example.org")) << "the description links to Custom 1";
    EXPECT_TRUE(opened.isEmpty()) << "View in Browser was not ticked";
}

TEST_F(WizardTest, GoStopsAtTheSortQuestionAndAtTheMainPageDialog)
{
    auto wizard = open();
    fillTwoLevelSite(*wizard, f.site.filePath("web"));
    // No to the sort question ends Go before the folder is made, so the web subfolder must not
    // exist afterwards.
    boxes.setAnswer(QMessageBox::No);
    EXPECT_FALSE(wizard->generate());
    EXPECT_FALSE(QFileInfo::exists(f.site.filePath("web"))) << "nothing happens after No";
    // Yes passes the question, but no file answer is queued, so the main page dialog is cancelled
    // and Go returns false without writing a page.
    boxes.setAnswer(QMessageBox::Yes);
    EXPECT_FALSE(wizard->generate()); // the main page dialog is cancelled
    EXPECT_TRUE(pagesIn(f.site.filePath("web")).isEmpty());
}

TEST_F(WizardTest, AFolderThatCannotBeMadeIsReported)
{
    // A plain file in the path makes the folder impossible to create, whatever the permissions.
    writeFile(f.site.filePath("plain-file"), "x");
    auto wizard = open();
    wizard->ReportDirEdit->setText(f.site.filePath("plain-file/site"));
    EXPECT_FALSE(wizard->generate());
    EXPECT_EQ(boxes.texts(),
              QStringList{f.site.filePath("plain-file/site") + " directory could not be created!"});
}

TEST_F(WizardTest, ViewInBrowserOpensTheMainPageAfterACompletedRun)
{
    auto wizard = open();
    wizard->ReportDirEdit->setText(f.site.path());
    wizard->IncludeAllButton->click();
    wizard->ViewInBrowserCheck->setChecked(true);
    files.answerFile(f.site.filePath("stamps.htm"));
    ASSERT_TRUE(wizard->generate());
    // QTRY_COMPARE keeps the event loop running until the list matches or the wait runs out, since
    // the page may be opened only after generate returns.
    QTRY_COMPARE(opened, QStringList{f.site.filePath("stamps.htm")});
}

TEST_F(WizardTest, PreviewWritesIntoAFolderOfItsOwnAndOpensTheMainPage)
{
    auto wizard = open();
    fillTwoLevelSite(*wizard, f.site.path());
    // The writer never made mine.txt, and it must be the only file left in the report folder.
    writeFile(f.site.filePath("mine.txt"), "kept");
    ASSERT_TRUE(wizard->preview()) << boxes.texts().join('\n').toStdString();
    EXPECT_TRUE(boxes.texts().isEmpty()) << "no question, no main page dialog";
    const QString folder = THtmlWizard::PreviewFolder();
    ASSERT_FALSE(folder.isEmpty());
    // Absolute paths are compared, so a differently written path to the report folder cannot pass
    // as a different folder.
    EXPECT_NE(QDir(folder).absolutePath(), QDir(f.site.path()).absolutePath());
    // Preview opens index.htm in its own folder even though no main page name was asked for.
    EXPECT_EQ(opened, QStringList{folder + "/index.htm"});
    EXPECT_EQ(pagesIn(folder).size(), 3);
    EXPECT_EQ(f.files(), QStringList{"mine.txt"}) << "the report folder is not touched";
    // The project's report folder stays as typed.
    EXPECT_EQ(wizard->project().ReportDir, f.site.path());

    // A change shows at the next preview; the pages of the one before are gone.
    WizardTest::choose(wizard->GroupBy1Box, "NONE");
    // With grouping set to NONE the second preview writes only index.htm, so the two country pages
    // of the first preview have been removed.
    ASSERT_TRUE(wizard->preview());
    EXPECT_EQ(pagesIn(folder), QStringList{folder + "/index.htm"});
}

TEST_F(WizardTest, DeleteRefusesTheProgramAndDatabaseFoldersInAnyLetterCase)
{
    auto wizard = open();
    const QString database = f.db.session.folders.database;
    // The stored database folder, its upper-case form, the same path with a trailing slash, and
    // the program folder in lower case must all be refused.
    for (const QString& typed :
         {database, database.toUpper(), database + "/", f.db.session.folders.program.toLower()}) {
        // Yes is queued before each attempt, so a refusal cannot come from a No answer.
        boxes.setAnswer(QMessageBox::Yes);
        const qsizetype before = boxes.texts().size();
        wizard->ReportDirEdit->setText(typed);
        wizard->DeleteButton->click();
        // Exactly one new message per attempt: the refusal, with no confirmation question before
        // it.
        ASSERT_EQ(boxes.texts().size(), before + 1) << typed.toStdString();
        EXPECT_TRUE(boxes.texts().last().startsWith("Files in ")) << boxes.texts().last().toStdString();
        // Every spelling, including the one that already had a slash, gives a message with a
        // single slash before the word directory.
        EXPECT_TRUE(boxes.texts().last().endsWith("/ directory cannot be deleted!"));
    }
    // The catalog table is still there after all four attempts.
    EXPECT_TRUE(QFile::exists(f.db.file("data.dbf")));
}

TEST_F(WizardTest, DeleteTakesOnlyTheSiteEvenFromTheHomeFolder)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // On this platform QDir::homePath follows HOME, so the wizard's home folder is this temporary
    // folder.
    qputenv("HOME", home.path().toUtf8());
    // This index.htm is the collector's own page. The main page is answered as stamps.htm, so the
    // report never writes that name.
    for (const char* name : {".bashrc", "index.htm", "letter.txt"})
        writeFile(home.filePath(name), "the collector's own");
    // A nested old site with a report-like file name must survive Delete.
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents/old-site"));
    writeFile(home.filePath("Documents/old-site/a1.htm"), "the collector's own");

    auto wizard = open();
    fillTwoLevelSite(*wizard, QDir::homePath());
    files.answerFile(home.filePath("stamps.htm"));
    ASSERT_TRUE(wizard->generate());
    // The writer's own list is what Delete works from; the collector's index.htm must not be on
    // it.
    const QStringList written = html::SiteFiles::Listed(home.path());
    EXPECT_GE(written.size(), 4) << written.join(' ').toStdString();
    EXPECT_FALSE(written.contains("index.htm"));

    // No to the confirmation must keep every file. The question must name the folder with a
    // trailing slash and give the count of listed files.
    boxes.setAnswer(QMessageBox::No);
    wizard->DeleteButton->click();
    const QString question = boxes.texts().last();
    EXPECT_TRUE(
        question.startsWith("Are you sure you want to delete all files in " + home.path() + "/ directory?"))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("The %1 files").arg(written.size())))
        << question.toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath("stamps.htm"))) << "No keeps everything";

    boxes.setAnswer(QMessageBox::Yes);
    wizard->DeleteButton->click();
    // Hidden files are listed too, so .bashrc counts; only the three files the test wrote remain.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({".bashrc", "index.htm", "letter.txt"}));
    EXPECT_TRUE(QFile::exists(home.filePath("Documents/old-site/a1.htm")));
    // The collector's index.htm keeps its content, not just its name.
    EXPECT_EQ(readFile(home.filePath("index.htm")), "the collector's own");

    // Nothing of the report left: Delete says so and asks nothing.
    wizard->DeleteButton->click();
    EXPECT_TRUE(boxes.texts().last().startsWith("There are no files of the HTML report in "));
    // HOME is put back for the tests that run after this one.
    qputenv("HOME", oldHome);
}

TEST_F(WizardTest, DefineOpensThePartOfTheLevelAndOkTakesTheCopiesBack)
{
    auto wizard = open();
    // The wizard is shown so the test can see it hidden while a dialog is open.
    wizard->show();
    WizardTest::choose(wizard->GroupBy1Box, "Country:");
    WizardTest::chooseType(*wizard, THtmlData::TwoLevel);
    // What each dialog showed when it opened: its page part, its current tab and its caption.
    struct Opened
    {
        int part;
        int page;
        QString caption;
    };
    QList<Opened> seen;
    bool wizardHidden = false;
    // Called first in each answer; wizardHidden keeps what the last dialog, the footer one, saw.
    const auto look = [&seen, &wizardHidden, &wizard](THtmlAttrDlg* dialog) {
        seen.append({dialog->part(), dialog->Pages->currentIndex(), dialog->windowTitle()});
        wizardHidden = !wizard->isVisible();
    };
    // The answers are used in the order the dialogs open, one for each click below.
    WindowAnswers<THtmlAttrDlg> answers({
        [&look](THtmlAttrDlg* d) {
            look(d);
            d->PageTitleEdit->setText("Stamps of the world");
            d->OkButton->click();
        },
        [&look](THtmlAttrDlg* d) {
            look(d);
            d->BodyFormatBox->setCurrentIndex(THtmlData::Plain);
            d->OkButton->click();
        },
        [&look](THtmlAttrDlg* d) {
            look(d);
            d->ColumnsSpin->setValue(3);
            // The third dialog changes the index columns and then cancels, so the 3 must not reach
            // the project.
            d->CancelButton->click();
        },
        [&look](THtmlAttrDlg* d) {
            look(d);
            d->HeaderTitleEdit->setText("Footnote");
            d->OkButton->click();
        },
    });
    // Levels[0] is the main page and Levels[1] the second level. On level 1, define[2] opens the
    // body part; on level 0, the same index opens the index part, as the checks below show.
    wizard->Levels[0].define[0]->click(); // main page attributes
    wizard->Levels[1].define[2]->click(); // the level-2 body holds the records
    wizard->Levels[0].define[2]->click(); // the main page body is the index
    wizard->Levels[1].define[3]->click(); // level-2 footer
    ASSERT_EQ(seen.size(), 4);
    EXPECT_TRUE(wizardHidden);
    // Once the last dialog closes, the wizard is visible again.
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(seen[0].caption, "Define Attributes - Main Page");
    EXPECT_EQ(seen[0].page, THtmlAttrDlg::AttributesPage);
    EXPECT_EQ(seen[1].part, THtmlAttrDlg::BodyPart);
    EXPECT_EQ(seen[1].caption, "Define Attributes - 2nd Level Pages");
    EXPECT_EQ(seen[2].part, THtmlAttrDlg::IndexPart);
    EXPECT_EQ(seen[2].page, THtmlAttrDlg::IndexPage);
    EXPECT_EQ(seen[3].part, THtmlAttrDlg::FooterPart);

    const THtmlData& p = wizard->project();
    EXPECT_EQ(p.MainPage.Title, "Stamps of the world");
    EXPECT_EQ(p.BodyFormat, THtmlData::Plain);
    // The table colour box is hidden once the body format is Plain, so the wizard refreshed its
    // controls from the returned copy.
    EXPECT_TRUE(wizard->TableColorBox->isHidden()) << "refreshed after OK";
    EXPECT_EQ(p.MainPage.IndexColumns, 0) << "Cancel took nothing back";
    EXPECT_EQ(p.Level2Page.Footer.Title, "Footnote");
    // Only the footer title was set; the header of the same level stays empty.
    EXPECT_TRUE(p.Level2Page.Header.Title.isEmpty());
    EXPECT_EQ(p.GroupBy1, f.groupChoice("Country:")) << "the wizard's own settings survive the dialog";
}

TEST_F(WizardTest, CancelLeavesTheProjectUnchangedEvenAfterMenuItemsWereAdded)
{
    auto wizard = open();
    // Controls are copied into the project first, so the snapshot holds the wizard's current
    // settings.
    wizard->controlsToProject();
    const THtmlData before = wizard->project();
    // On its menu page, the dialog's menu gets two items and that page is left with OK; then the
    // whole dialog is cancelled.
    WindowAnswers<THtmlAttrDlg> answers({[](THtmlAttrDlg* d) {
        d->EmbedCheck->setChecked(true);
        d->MenuKindBox->setCurrentIndex(html::TPageData::HorizontalMenuOnly);
        d->EditMenuButton->click();
        d->AddItemButton->click();
        d->AddItemButton->click();
        d->OkButton->click(); // back from the menu page
        d->CancelButton->click();
    }});
    wizard->Levels[0].define[0]->click();
    ASSERT_EQ(answers.answered(), 1);
    // Changes made deep in the dialog, including the added menu items, must not reach the project
    // after Cancel.
    EXPECT_EQ(wizard->project(), before);
}

TEST_F(WizardTest, TheModalWizardStaysOpenAcrossDefineAndGoUntilClosed)
{
    auto wizard = open();
    THtmlWizard* w = wizard.get();
    QStringList steps;
    // Each step runs from the event loop, as the next click of a person would.
    const auto state = [w] { return w->isVisible() && QApplication::activeModalWidget() == w; };
    // The Define dialog is cancelled at once; only its opening and closing matter here.
    WindowAnswers<THtmlAttrDlg> define({[](THtmlAttrDlg* d) { d->CancelButton->click(); }});
    files.answerFile(f.site.filePath("index.htm"));
    // onNextModal runs once exec below shows the wizard modally, so these clicks happen inside the
    // wizard's own event loop.
    onNextModal<THtmlWizard>([this, w, &steps, state](THtmlWizard*) {
        w->ReportDirEdit->setText(f.site.path());
        w->IncludeAllButton->click();
        w->Levels[0].define[1]->click();
        // Each later step runs on a timer tied to the wizard, so it starts from the event loop
        // after the previous step has returned, and it is dropped if the wizard is destroyed
        // first.
        QTimer::singleShot(50, w, [w, &steps, state] {
            steps << (state() ? "back after Define" : "gone");
            EXPECT_TRUE(w->generate());
            QTimer::singleShot(50, w, [w, &steps, state] {
                steps << (state() ? "back after Go" : "gone");
                // Close ends exec with Rejected.
                w->CloseButton->click();
            });
        });
    });
    EXPECT_EQ(wizard->exec(), QDialog::Rejected);
    EXPECT_EQ(steps, QStringList({"back after Define", "back after Go"}));
    EXPECT_EQ(define.answered(), 1);
    THtmlData stored;
    // The project is read back from the database folder, so the run stored its report folder
    // there.
    ASSERT_TRUE(stored.LoadFromFile(f.db.session.folders.database));
    EXPECT_EQ(stored.ReportDir, f.site.path());
}

TEST_F(WizardTest, GoCountsTheValuesThatCouldNotBeRead)
{
    // The added record has a note, so it has a memo that can be damaged.
    f.add({.description = QStringLiteral("Torn"), .notes = {QStringLiteral("gone soon")}});
    damageMemo(f.db.file("data.dbf"), 4, SiteFixture::notes);
    auto wizard = open();
    wizard->ReportDirEdit->setText(f.site.path());
    // Notes is included so that Go reads the damaged memo.
    for (const char* label : {"Stamp Description:", "Notes:"}) {
        selectAll(wizard->AllFields, QString::fromLatin1(label));
        wizard->IncludeButton->click();
    }
    files.answerFile(f.site.filePath("index.htm"));
    EXPECT_TRUE(wizard->generate());
    // The warning counts one error, and Go still reports success.
    EXPECT_EQ(boxes.texts(), QStringList{"Warning! Database Errors were encountered (some records may be "
                                         "corrupted).\nNumber of Errors: 1"});
    EXPECT_TRUE(f.page("index.htm").contains("Torn")) << "the rest of the record is written";
}
