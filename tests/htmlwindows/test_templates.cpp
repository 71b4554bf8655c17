// The template manager: saving the wizard's project under a name, loading it back, replacing, deleting
// and the details.
#include "html/THtmlTemplateDlg.h"
#include "NextModal.h"
#include "WindowAnswers.h"
#include "WizardFixture.h"

#include <QPlainTextEdit>

using html::THtmlData;
using html::THtmlList;
using html::THtmlTemplateDlg;

// Tests drive THtmlTemplateDlg in two ways: through the wizard's Save and Load buttons, and by
// building it directly in SaveMode or LoadMode on the database folder. THtmlList::LoadFromFile
// then rereads the stored list to show what actually reached disk. WindowAnswers and onNextModal
// are set up before the click that opens a modal dialog, so their lambdas run inside that click.
// boxes records every message box text and gives the answer to questions.
TEST_F(WizardTest, SaveAndLoadTemplatesThroughTheWizard)
{
    auto wizard = open();
    wizard->AllFields->setCurrentRow(1);
    wizard->IncludeButton->click();
    wizard->NameEdit->setText("Nation");
    // The lambda runs while SaveButton's click is still blocked in the modal dialog; answered()
    // afterwards proves it ran exactly once.
    WindowAnswers<THtmlTemplateDlg> answers({[this](THtmlTemplateDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Save Template");
        d->OkButton->click(); // no name: refused, the dialog stays
        // boxes holds every text shown so far, so a one-entry list also proves no other message
        // appeared.
        EXPECT_EQ(boxes.texts(), QStringList{THtmlTemplateDlg::NameMissingMessage});
        EXPECT_TRUE(d->isVisible());
        d->NameEdit->setText("By country");
        d->DescriptionEdit->setPlainText("Countries\nwith prices");
        d->OkButton->click();
    }});
    wizard->SaveButton->click();
    ASSERT_EQ(answers.answered(), 1);
    THtmlList stored;
    ASSERT_TRUE(stored.LoadFromFile(f.db.session.folders.database));
    ASSERT_EQ(stored.Items.size(), 1);
    EXPECT_EQ(stored.Items[0].Name, "By country");
    EXPECT_EQ(stored.Items[0].Description, QStringList({"Countries", "with prices"}));
    EXPECT_EQ(stored.Items[0].Fields.at(0).DisplayName, "Nation");

    // Emptying the selection first means the selected list below can only have come back from the
    // loaded template.
    wizard->ExcludeAllButton->click();
    WindowAnswers<THtmlTemplateDlg> load({[](THtmlTemplateDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Load Template");
        EXPECT_TRUE(d->NameEdit->isReadOnly());
        EXPECT_EQ(d->NameEdit->text(), "By country");
        EXPECT_EQ(d->DescriptionEdit->toPlainText(), "Countries\nwith prices");
        d->OkButton->click();
    }});
    wizard->LoadButton->click();
    ASSERT_EQ(load.answered(), 1);
    EXPECT_EQ(items(wizard->SelectedFields), QStringList{"Country:"});
    EXPECT_EQ(wizard->NameEdit->text(), "Nation");
    EXPECT_TRUE(wizard->project().Description.isEmpty()) << "loading leaves the description behind";
}

TEST_F(WizardTest, ReplacingAskesAndPutsTheNewTemplateLast)
{
    THtmlList list;
    list.SaveAs(THtmlData(), QStringLiteral("First"), {});
    list.SaveAs(THtmlData(), QStringLiteral("Second"), {});
    ASSERT_TRUE(list.SaveToFile(f.db.session.folders.database));
    THtmlData project;
    project.ReportDir = QStringLiteral("/web/new");
    // The same save runs twice with fresh dialogs. Both answers must first show ReplaceQuestion.
    // No must leave the dialog unaccepted, and Yes accepts it.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        boxes.setAnswer(answer);
        THtmlTemplateDlg dialog(THtmlTemplateDlg::SaveMode, project, f.db.session.folders.database);
        dialog.NameEdit->setText("First");
        dialog.OkButton->click();
        EXPECT_EQ(boxes.texts().last(), THtmlTemplateDlg::ReplaceQuestion);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, answer == QMessageBox::Yes);
    }
    // Replacing drops the old First and appends the new one, so the count stays 2 and the order
    // becomes Second, First. ReportDir proves the entry holds the new project.
    ASSERT_TRUE(list.LoadFromFile(f.db.session.folders.database));
    ASSERT_EQ(list.Items.size(), 2);
    EXPECT_EQ(list.Items[0].Name, "Second");
    EXPECT_EQ(list.Items[1].Name, "First");
    EXPECT_EQ(list.Items[1].ReportDir, "/web/new");
}

TEST_F(WizardTest, ADeletionReachesTheFileOnlyWithOk)
{
    THtmlList list;
    // Old is stored first and is selected on opening. Once it is deleted, Older, the next entry,
    // becomes the selection.
    list.SaveAs(THtmlData(), QStringLiteral("Old"), {QStringLiteral("kept")});
    list.SaveAs(THtmlData(), QStringLiteral("Older"), {});
    ASSERT_TRUE(list.SaveToFile(f.db.session.folders.database));
    THtmlData project;
    {
        THtmlTemplateDlg dialog(THtmlTemplateDlg::LoadMode, project, f.db.session.folders.database);
        dialog.DeleteButton->click();
        EXPECT_EQ(boxes.texts().last(), THtmlTemplateDlg::DeleteQuestion);
        EXPECT_EQ(dialog.TemplateList->count(), 1);
        EXPECT_EQ(dialog.NameEdit->text(), "Older") << "the first entry is selected again";
        // Cancel discards the pending deletion; the reread file still has both entries.
        dialog.CancelButton->click();
    }
    ASSERT_TRUE(list.LoadFromFile(f.db.session.folders.database));
    EXPECT_EQ(list.Items.size(), 2);
    {
        // In save mode two deletions empty the list and disable Delete. OK with a new name then
        // writes the deletions and the new entry, leaving only Fresh.
        THtmlTemplateDlg dialog(THtmlTemplateDlg::SaveMode, project, f.db.session.folders.database);
        dialog.DeleteButton->click();
        dialog.DeleteButton->click();
        EXPECT_EQ(dialog.TemplateList->count(), 0);
        EXPECT_TRUE(dialog.NameEdit->text().isEmpty());
        EXPECT_FALSE(dialog.DeleteButton->isEnabled());
        dialog.NameEdit->setText("Fresh");
        dialog.OkButton->click();
    }
    ASSERT_TRUE(list.LoadFromFile(f.db.session.folders.database));
    ASSERT_EQ(list.Items.size(), 1);
    EXPECT_EQ(list.Items[0].Name, "Fresh");
}

TEST_F(WizardTest, DetailsShowTheSelectedTemplate)
{
    THtmlData item;
    item.ReportDir = QStringLiteral("/web");
    item.Fields.append(html::TDataField(QStringLiteral("Country:")));
    THtmlList list;
    list.SaveAs(item, QStringLiteral("Plain list"), {});
    ASSERT_TRUE(list.SaveToFile(f.db.session.folders.database));
    THtmlData project;
    THtmlTemplateDlg dialog(THtmlTemplateDlg::LoadMode, project, f.db.session.folders.database);
    QString text;
    // The handler copies the DetailsText contents and rejects the dialog, so DetailsButton's click
    // returns.
    onNextModal<QDialog>([&text](QDialog* details) {
        EXPECT_EQ(details->windowTitle(), "View Template Details");
        text = details->findChild<QPlainTextEdit*>(QStringLiteral("DetailsText"))->toPlainText();
        details->reject();
    });
    dialog.DetailsButton->click();
    EXPECT_EQ(text, html::TemplateDetails(list.Items[0]).join('\n'));
    EXPECT_TRUE(text.startsWith("Report Name: Plain list\nReport Directory: /web"));
}
