/*
 * Drives the options dialog as a person would: it opens on a session built in a temporary folder,
 * clicks buttons and groups, and checks what reaches the session and the files. Scripted prompts
 * record each message as its kind followed by the text, and answer questions from answerYes.
 * ModalAnswers feeds text to input boxes, and onNextModal acts on the next modal dialog of a given
 * type. Each open() builds a fresh dialog over the same session, so a test that opens twice sees
 * what the first dialog stored.
 */
#include "controls/TLoadLabelsDlg.h"
#include "controls/TPaletteGrid.h"
#include "editors/TDirEdit.h"
#include "ModalAnswers.h"
#include "NextModal.h"
#include "options/TLoadColorsDlg.h"
#include "options/TOptionsDlg.h"
#include "ScriptedPrompts.h"
#include "security/TUserLstDlg.h"
#include "settings/FieldTexts.h"
#include "store/Session.h"
#include "store/TLabelTemplateList.h"

#include <gtest/gtest.h>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

class OptionsWindowTest : public ::testing::Test
{
protected:
    // Same layout as the other options tests: settings and database share data/DATA, config and
    // program sit beside it, and all three are created before any dialog writes.
    OptionsWindowTest()
    {
        store::Folders& folders = session.folders;
        folders.program = home.filePath(QStringLiteral("program"));
        folders.config = home.filePath(QStringLiteral("config"));
        folders.dataRoot = home.filePath(QStringLiteral("data"));
        folders.defaultDataRoot = folders.dataRoot;
        folders.publicDatabase = folders.dataRoot + QStringLiteral("/DATA");
        folders.settings = folders.publicDatabase;
        folders.database = folders.publicDatabase;
        for (const QString& folder : {folders.program, folders.config, folders.publicDatabase})
            QDir().mkpath(folder);
        session.program.dataRoot = folders.dataRoot;
        session.programAsStored = session.program;
        session.captions = QStringList{"Description", "Country", "Date Issued", "Cost"};
        // A single date format, tied to caption 2, "Date Issued".
        session.dateFormats = {{settings::MonthDayYear, 2}};
    }

    TOptionsDlg& open()
    {
        // Replacing the pointer destroys any earlier dialog, so only one is alive at a time.
        dialog = std::make_unique<TOptionsDlg>(session, prompts);
        dialog->show();
        return *dialog;
    }

    // Clicks the button with that id, so the group's checked id and the dialog's reaction both
    // follow as they would for a mouse click.
    void click(QButtonGroup* group, int id) { group->button(id)->click(); }

    QTemporaryDir home;
    store::Session session;
    ScriptedPrompts prompts;
    std::unique_ptr<TOptionsDlg> dialog;
};

} // namespace

TEST_F(OptionsWindowTest, OpensOnTheFirstPageShowingTheSettingsInForce)
{
    session.database.menusAndSpeedBars = 2;
    session.database.letterTabsLocation = 1;
    session.database.showReminders = false;
    session.database.displayTipsOnStartup = false;
    session.colors[0] = 9;
    TOptionsDlg& options = open();
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Options"));
    // Help topic 29 is read back as a dynamic property, and the window is expected to have no
    // close box hint.
    EXPECT_EQ(options.property("helpContext").toInt(), 29);
    EXPECT_FALSE(options.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(options.Pages->currentIndex(), TOptionsDlg::UserInterfacePage);
    EXPECT_EQ(options.Pages->count(), 7);
    EXPECT_EQ(options.MenusAndSpeedBars->checkedId(), 2);
    EXPECT_EQ(options.LetterTabsLocation->checkedId(), 1);
    EXPECT_TRUE(options.NoReminders->isChecked()); // the show-reminders setting, inverted
    EXPECT_FALSE(options.DisplayTips->isChecked());
    EXPECT_EQ(options.LabelList->count(), 4);
    EXPECT_EQ(options.DateFieldList->item(0)->text(), QStringLiteral("Date Issued"));
    EXPECT_EQ(options.ElementList->count(), 27);
    EXPECT_EQ(options.ElementList->currentRow(), 0);
    // The palette shows the colour of the first element, which is selected on opening; session
    // colour 0 was set to 9 above.
    EXPECT_EQ(options.Palette->chosenIndex(), 9);
    EXPECT_EQ(options.FontName->text(), QStringLiteral("Arial"));
    // The font fields show the first font component of the default settings, and the style text
    // carries the trailing space that FontStyleText gives to Bold alone.
    EXPECT_EQ(options.FontStyle->text(), QStringLiteral("Bold "));
    EXPECT_EQ(options.FontSize->text(), QStringLiteral("10"));
    EXPECT_FALSE(options.PreviousBtn->isVisible());
    EXPECT_TRUE(options.NextBtn->isVisible());
}

TEST_F(OptionsWindowTest, PagingStopsAtTheLastPageThePersonMayOpen)
{
    for (const bool supervisor : {true, false}) {
        session.supervisor = supervisor;
        prompts.messages.clear();
        TOptionsDlg& options = open();
        const int last = supervisor ? TOptionsDlg::UsersPage : TOptionsDlg::FontsPage;
        // Clicking Next from page 0 as many times as the last page's index lands on that page.
        // Further pages stay out of reach, so Next hides.
        for (int page = 0; page < last; ++page)
            options.NextBtn->click();
        EXPECT_EQ(options.Pages->currentIndex(), last);
        EXPECT_FALSE(options.NextBtn->isVisible());
        EXPECT_TRUE(options.PreviousBtn->isVisible());
        // The supervisor-only pages refuse anyone else, and the window stays where it was.
        options.Pages->setCurrentIndex(TOptionsDlg::SecurityPage);
        // A non-supervisor is moved back to FontsPage and warned once with SupervisorOnlyMessage,
        // while a supervisor stays on the page with no message.
        if (supervisor) {
            EXPECT_EQ(options.Pages->currentIndex(), TOptionsDlg::SecurityPage);
            EXPECT_TRUE(prompts.messages.isEmpty());
        } else {
            EXPECT_EQ(options.Pages->currentIndex(), TOptionsDlg::FontsPage);
            EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("warning: ") +
                                                    QString::fromLatin1(TOptionsDlg::SupervisorOnlyMessage)});
        }
    }
}

TEST_F(OptionsWindowTest, CloseStoresEveryPageAndAnyOtherWayOutNothing)
{
    // Escape runs first, so before still holds the untouched session for the Close run that
    // follows.
    for (const bool close : {false, true}) {
        const store::Session before = session;
        TOptionsDlg& options = open();
        click(options.MenusAndSpeedBars, 1);
        click(options.LetterTabs, 1);
        click(options.HintMessages, 1);
        options.TrayIcon->setChecked(true);
        options.NoReminders->setChecked(true);
        click(options.InitialDataFile, 0);
        options.LabelList->setCurrentRow(1);
        options.NewLabel->setText(QStringLiteral("Land"));
        options.ChangeLabelBtn->click();
        click(options.DateFormat, settings::YearOnly);
        options.ElementList->setCurrentRow(22);
        options.Palette->cellClicked(8);
        // The font chooser is replaced so that no real font dialog opens. It returns a plain
        // 14-point font, which is why the style reads "Regular".
        options.setFontChooser([](const QFont&) { return QFont(QStringLiteral("DejaVu Serif"), 14); });
        // Only component 2 is changed, and fonts[0] must stay as it was.
        click(options.FontComponent, 2);
        options.ChangeFontBtn->click();
        EXPECT_EQ(options.FontName->text(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(options.FontStyle->text(), QStringLiteral("Regular"));
        click(options.Password, 0);
        if (!close) {
            QTest::keyClick(&options, Qt::Key_Escape);
            EXPECT_EQ(options.result(), QDialog::Rejected);
            EXPECT_EQ(session.database, before.database);
            EXPECT_EQ(session.colors, before.colors);
            EXPECT_EQ(session.captions, before.captions);
            EXPECT_EQ(session.program, before.program);
            // A cancelled window must not create options.dat in the settings folder.
            EXPECT_FALSE(QFile::exists(session.folders.settings + QStringLiteral("/options.dat")));
            continue;
        }
        // Close stores every page at once, so the session fields, captions, colours and settings
        // files are all checked after it.
        options.CloseBtn->click();
        EXPECT_EQ(options.result(), QDialog::Accepted);
        EXPECT_EQ(session.database.menusAndSpeedBars, 1);
        EXPECT_EQ(session.database.letterTabs, 1);
        EXPECT_EQ(session.database.hintMessages, 1);
        EXPECT_TRUE(session.database.displayTrayIcon);
        EXPECT_FALSE(session.database.showReminders);
        EXPECT_EQ(session.database.initialDataFile, 0);
        EXPECT_EQ(session.captions[1], QStringLiteral("Land"));
        EXPECT_EQ(session.dateFormats[0].format, settings::YearOnly);
        EXPECT_EQ(session.colors[22], 8);
        EXPECT_EQ(session.database.fonts[2].name, QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(session.database.fonts[2].pointSize, 14);
        EXPECT_EQ(session.database.fonts[0], before.database.fonts[0]);
        // Password group id 0 is expected to arrive as passwordMode 0.
        EXPECT_EQ(session.program.passwordMode, 0);
        EXPECT_EQ(settings::LoadCaptions(session.folders.settings)[1], QStringLiteral("Land"));
        EXPECT_EQ(settings::LoadColorScheme(session.folders.database)[22], 8);
        settings::DatabaseSettings stored;
        ASSERT_TRUE(settings::LoadDatabaseSettings(stored, session.folders.settings));
        EXPECT_EQ(stored.menusAndSpeedBars, 1);
        EXPECT_TRUE(stored.displayTrayIcon);
    }
}

TEST_F(OptionsWindowTest, LabelChangesAreCheckedBeforeTheyAreTaken)
{
    TOptionsDlg& options = open();
    const struct
    {
        int row;
        const char* text;
        const char* message; // empty: taken
    } cases[] = {
        {-1, "Anything", "error: Please select the Label first!"},
        {1, "   ", "error: Empty Labels are not Allowed!"},
        {1, "COST", "error: Duplicate Labels are not Allowed!"},
        {1, "Pays", ""},
        {1, "PAYS", ""},
    };
    for (const auto& [row, text, message] : cases) {
        prompts.messages.clear();
        // Row -1 clears the selection to reach the "select first" error. Case is ignored against
        // other labels, so "COST" clashes with "Cost", but not against the row's own label, so
        // "PAYS" replaces "Pays".
        options.LabelList->setCurrentRow(row);
        options.NewLabel->setText(QString::fromLatin1(text));
        options.ChangeLabelBtn->click();
        EXPECT_EQ(prompts.messages.join(QString()), QString::fromLatin1(message)) << text;
        // After each attempt focus returns to the label list; in a headless run the window may not
        // be active, so that case is accepted as well.
        EXPECT_TRUE(options.LabelList->hasFocus() || !options.isActiveWindow());
    }
    // values() reflects accepted edits before Close stores anything.
    EXPECT_EQ(options.values().captions[1], QStringLiteral("PAYS"));
    EXPECT_EQ(options.LabelList->item(1)->text(), QStringLiteral("PAYS"));
}

TEST_F(OptionsWindowTest, ColourTemplatesAreSavedRefusedAsDuplicatesLoadedAndDeleted)
{
    ModalAnswers answers;
    TOptionsDlg& options = open();
    options.ElementList->setCurrentRow(22);
    options.Palette->cellClicked(8);
    // The queued answer fills the next input box, and the recorded input is its title and prompt
    // joined by a bar.
    answers.answerInput(QStringLiteral("Maroon"));
    options.SaveColorsBtn->click();
    EXPECT_EQ(answers.inputs(), QStringList{QStringLiteral("Save Colors As Template|Template Name:")});
    answers.answerInput(QStringLiteral("Maroon"));
    options.SaveColorsBtn->click();
    // The second save under the same name is refused, so the stored list holds one template with
    // slot 22 at 8.
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("error: Duplicate name - template not saved!")});

    TColorList stored;
    stored.Load(session.folders.settings);
    ASSERT_EQ(stored.Count(), 1);
    EXPECT_EQ(stored.Items(0).Colors[22], 8);

    // Back to the defaults, then the template: Cancel leaves the colours, OK takes them.
    options.ElementList->setCurrentRow(22);
    options.Palette->cellClicked(5);
    // Cancel keeps the 5 just chosen. OK on the preselected first template brings back 8 and puts
    // the element list back on row 0.
    onNextModal<TLoadColorsDlg>([](TLoadColorsDlg* load) { load->CancelButton->click(); });
    options.LoadColorsBtn->click();
    EXPECT_EQ(options.values().colors[22], 5);
    onNextModal<TLoadColorsDlg>([](TLoadColorsDlg* load) {
        EXPECT_EQ(load->TemplateList->currentRow(), 0);
        load->OkButton->click();
    });
    options.LoadColorsBtn->click();
    EXPECT_EQ(options.values().colors[22], 8);
    EXPECT_EQ(options.ElementList->currentRow(), 0);

    // Deleting asks first; OK writes the list back without it.
    prompts.answerYes = true;
    onNextModal<TLoadColorsDlg>([](TLoadColorsDlg* load) {
        load->DeleteButton->click();
        EXPECT_EQ(load->TemplateList->count(), 0);
        load->OkButton->click();
    });
    options.LoadColorsBtn->click();
    EXPECT_TRUE(prompts.messages.contains(QStringLiteral("question: Delete Selected Color Template?")));
    stored.Load(session.folders.settings);
    EXPECT_EQ(stored.Count(), 0);
}

TEST_F(OptionsWindowTest, CaptionTemplatesAreSavedAndLoadedIntoTheLabelList)
{
    ModalAnswers answers;
    TOptionsDlg& options = open();
    options.LabelList->setCurrentRow(0);
    options.NewLabel->setText(QStringLiteral("Design"));
    options.ChangeLabelBtn->click();
    answers.answerInput(QStringLiteral("Designs"));
    options.SaveLabelsBtn->click();
    answers.answerInput(QStringLiteral("Designs"));
    options.SaveLabelsBtn->click();
    // The caption duplicate message differs in letter case from the colour one.
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("error: Duplicate name - Template Not Saved!")});

    options.LabelList->setCurrentRow(0);
    options.NewLabel->setText(QStringLiteral("Other"));
    options.ChangeLabelBtn->click();
    // Loading the saved template replaces "Other" with "Design" in both the label list and the
    // pending values.
    onNextModal<TLoadLabelsDlg>([](TLoadLabelsDlg* load) { load->OkButton->click(); });
    options.LoadLabelsBtn->click();
    EXPECT_EQ(options.LabelList->item(0)->text(), QStringLiteral("Design"));
    EXPECT_EQ(options.values().captions[0], QStringLiteral("Design"));
    QStringList captions;
    // A separate template list reads labels.tml in the settings folder to confirm that only one
    // template was kept.
    store::TLabelTemplateList list(captions, session.folders.settings);
    list.LoadList(session.folders.settings + QStringLiteral("/labels.tml"));
    EXPECT_EQ(list.Names(), QStringList{QStringLiteral("Designs")});
}

TEST_F(OptionsWindowTest, UsersCountSwitchesTheAccountsAndAsksForPasswords)
{
    TOptionsDlg& options = open();
    // With one user the accounts button and the public access box are disabled, and access shows
    // id 1, "Read and Write".
    EXPECT_FALSE(options.UserAccountsBtn->isEnabled());
    EXPECT_FALSE(options.PublicAccessBox->isEnabled());
    EXPECT_EQ(options.PublicAccess->checkedId(), 1); // "Read and Write" for one user
    // UsersCount id 1 enables both; the accounts window is then opened and closed without changes.
    click(options.UsersCount, 1);
    EXPECT_TRUE(options.UserAccountsBtn->isEnabled());
    EXPECT_TRUE(options.PublicAccessBox->isEnabled());
    click(options.PublicAccess, 2);
    onNextModal<TUserLstDlg>([](TUserLstDlg* accounts) { accounts->CloseBtn->click(); });
    options.UserAccountsBtn->click();
    prompts.answerYes = true;
    // Closing after the switch asks about passwords. With yes answered, the test expects
    // usersCount 1, publicAccess 2 and passwordMode 0 in the session.
    options.CloseBtn->click();
    EXPECT_TRUE(prompts.messages.contains(
        QStringLiteral("question: Do you want to protect user accounts by Passwords?")));
    EXPECT_EQ(session.program.usersCount, 1);
    EXPECT_EQ(session.program.publicAccess, 2);
    EXPECT_EQ(session.program.passwordMode, 0);

    // Back to one user: the access goes back to "Read and Write", and nothing is asked.
    prompts.messages.clear();
    TOptionsDlg& again = open();
    // Returning to one user resets access to id 1, and Close asks nothing.
    click(again.UsersCount, 0);
    EXPECT_EQ(again.PublicAccess->checkedId(), 1);
    again.CloseBtn->click();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(session.program.publicAccess, 1);
}

TEST_F(OptionsWindowTest, ANewDataRootIsConfirmedAndAMissingOneRefused)
{
    const QString elsewhere = home.filePath(QStringLiteral("elsewhere"));
    const struct
    {
        bool exists;
        bool yes;
        bool changed;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& [exists, yes, changed] : cases) {
        if (exists)
            QDir().mkpath(elsewhere);
        prompts.messages.clear();
        prompts.answerYes = yes;
        TOptionsDlg& options = open();
        options.DataRoot->setText(elsewhere);
        options.CloseBtn->click();
        if (!exists) {
            // A missing folder keeps the window open on the Security page and leaves the data root
            // unchanged.
            EXPECT_TRUE(options.isVisible()); // stays open on the folder
            EXPECT_EQ(options.Pages->currentIndex(), TOptionsDlg::SecurityPage);
            EXPECT_EQ(session.program.dataRoot, session.folders.dataRoot);
            continue;
        }
        EXPECT_EQ(session.program.dataRoot == elsewhere, changed);
        // Only an accepted change also sets initialDataFile to 0 and shows the restart notice.
        EXPECT_EQ(session.database.initialDataFile == 0, changed);
        if (changed) {
            EXPECT_EQ(prompts.messages.last(),
                      QStringLiteral(
                          "information: Data Root Directory changed.\nYou have to restart the program for "
                          "the change to take effect."));
        }
    }
    settings::ProgramSettings stored;
    // The accepted root is also expected in the program settings file under config.
    settings::LoadProgramSettings(stored, session.folders.config, session.folders.defaultDataRoot);
    EXPECT_EQ(stored.dataRoot, elsewhere);
}

TEST_F(OptionsWindowTest, WithoutDateFieldsTheDatePageIsDisabled)
{
    // No date formats means no date fields, so the list and the format buttons are expected to be
    // disabled.
    session.dateFormats.clear();
    TOptionsDlg& options = open();
    EXPECT_EQ(options.DateFieldList->count(), 0);
    EXPECT_FALSE(options.DateFieldList->isEnabled());
    EXPECT_FALSE(options.DateFormat->button(0)->isEnabled());
}
