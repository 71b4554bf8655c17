// The wizard's pages and rules: the field list and its attribute panel, group-bys and report types, link
// pairs, and what survives closing and opening again.
#include "HelpRequests.h"
#include "html/HtmlColorBox.h"
#include "html/TextAttrControls.h"
#include "WizardFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

using html::THtmlData;
using html::THtmlWizard;

// Tests seed f.project, write it with SaveToFile into the database folder and open THtmlWizard
// through the fixture. They then check the widgets, or drive the widgets and check project() or
// the file reread after close. The fixture's captions make up the field list, and renaming one
// shows how stored names that no longer match are dropped. boxes records message texts and answers
// questions, while choose and chooseType pick combo entries and report-type buttons as a user
// would. The order of steps matters because widget values reach the project at set moments, such
// as a change of the current field, closing, or controlsToProject.
TEST_F(WizardTest, OpeningShowsTheProjectOfTheDatabaseFolder)
{
    // Every kind of setting is stored before opening, so each check below ties one part of the
    // file to its widget.
    f.project.ReportDir = f.site.path();
    f.select({"Country:", "Cost:"});
    f.field("Cost:").DisplayName = QStringLiteral("Price");
    f.groupBy(QStringLiteral("Country:"));
    f.project.ReportType = THtmlData::TwoLevel;
    f.project.LinkFields = {QStringLiteral("Custom 1:")};
    f.project.TargetFields = {QStringLiteral("Stamp Description:")};
    // SaveToFile takes the folder; the file written inside it is html1.dat, the name the following
    // tests overwrite and remove.
    ASSERT_TRUE(f.project.SaveToFile(f.db.session.folders.database));

    auto wizard = open();
    EXPECT_EQ(wizard->ReportDirEdit->text(), f.site.path());
    EXPECT_EQ(items(wizard->AllFields), f.captions);
    EXPECT_EQ(items(wizard->SelectedFields), QStringList({"Country:", "Cost:"}));
    // The first selected field is made current on opening, which is why the attribute panel shows
    // Country:.
    EXPECT_EQ(wizard->SelectedFields->currentRow(), 0);
    EXPECT_EQ(wizard->NameEdit->text(), "Country:");
    EXPECT_EQ(wizard->GroupBy1Box->currentText(), "Country:");
    // The second group-by is enabled only because the first holds a field.
    EXPECT_TRUE(wizard->GroupBy2Box->isEnabled());
    EXPECT_EQ(wizard->ReportTypeGroup->checkedId(), THtmlData::TwoLevel);
    EXPECT_EQ(items(wizard->LinkList), QStringList{"Custom 1:"});
    EXPECT_EQ(items(wizard->TargetList), QStringList{"Stamp Description:"});
    EXPECT_EQ(wizard->Pages->currentIndex(), 0);
    EXPECT_EQ(wizard->project(), f.project) << "showing changes nothing";

    // The choice lists: group-bys take character, numeric and date fields; targets only character fields;
    // links anything but memos.
    QStringList groups;
    // Index 0 of the group-by box is NONE, matching a stored GroupBy1 of 0 for no group-by.
    for (int i = 0; i < wizard->GroupBy1Box->count(); ++i)
        groups.append(wizard->GroupBy1Box->itemText(i));
    EXPECT_EQ(groups.first(), "NONE");
    EXPECT_TRUE(groups.contains("Cost:") && groups.contains("Date Issued:"));
    EXPECT_FALSE(groups.contains("Notes:") || groups.contains("Small Picture:"));
    // findText gives -1 for a missing entry; a real field is at 1 or above because index 0 of
    // these boxes is NONE.
    EXPECT_EQ(wizard->TargetFieldBox->findText("Cost:"), -1);
    EXPECT_GE(wizard->TargetFieldBox->findText("Country:"), 1);
    EXPECT_EQ(wizard->LinkFieldBox->findText("Notes:"), -1);
    EXPECT_GE(wizard->LinkFieldBox->findText("Cost:"), 1);
}

TEST_F(WizardTest, AMissingOrForeignProjectFileGivesTheDefaultsAndTheFolderBesideTheTable)
{
    // The first pass has no file at all, the second a file whose bytes are no project. Both must
    // give a default THtmlData whose ReportDir is the html folder under the database folder.
    for (const QByteArray& content : {QByteArray(), QByteArray("\x06@x9*3!\x01garbage")}) {
        if (!content.isEmpty())
            writeFile(f.db.file("html1.dat"), content);
        auto wizard = open();
        THtmlData expected;
        expected.ReportDir = f.db.session.folders.database + "/html";
        EXPECT_EQ(wizard->project(), expected);
        // No selected field hides the attribute panel, and no first group-by disables the second.
        EXPECT_TRUE(wizard->AttributesBox->isHidden());
        EXPECT_FALSE(wizard->GroupBy2Box->isEnabled());
        // Removing the file makes both passes start from the same state.
        QFile::remove(f.db.file("html1.dat"));
    }
}

TEST_F(WizardTest, ARenamedLabelDropsItsFieldItsLinkPairsAndBothGroupBys)
{
    // Country: is a selected field, the first group-by and the target of the first link pair.
    // Cost: with Stamp Description: forms the pair that must survive.
    f.select({"Stamp Description:", "Country:", "Cost:"});
    f.groupBy(QStringLiteral("Country:"), QStringLiteral("Condition:"));
    f.project.ReportType = THtmlData::ThreeLevel;
    f.project.LinkFields = {QStringLiteral("Custom 1:"), QStringLiteral("Cost:")};
    f.project.TargetFields = {QStringLiteral("Country:"), QStringLiteral("Stamp Description:")};
    ASSERT_TRUE(f.project.SaveToFile(f.db.session.folders.database));

    f.db.session.captions[1] = QStringLiteral("Nation:"); // was "Country:"
    f.captions = f.db.session.captions;
    auto wizard = open();
    EXPECT_EQ(items(wizard->SelectedFields), QStringList({"Stamp Description:", "Cost:"}));
    EXPECT_EQ(items(wizard->LinkList), QStringList{"Cost:"});
    EXPECT_EQ(items(wizard->TargetList), QStringList{"Stamp Description:"});
    // Both group-bys return to NONE although only the first named Country:. With no group-by left,
    // the three-level type falls back to one level.
    EXPECT_EQ(wizard->GroupBy1Box->currentIndex(), 0);
    EXPECT_EQ(wizard->GroupBy2Box->currentIndex(), 0);
    EXPECT_EQ(wizard->ReportTypeGroup->checkedId(), THtmlData::OneLevel);
    EXPECT_TRUE(boxes.texts().isEmpty()) << "the fallback is silent";
    // Closing writes the corrected project, so the reread file holds two fields, GroupBy1 0 and
    // one level.
    close(wizard);

    THtmlData stored;
    ASSERT_TRUE(stored.LoadFromFile(f.db.session.folders.database));
    EXPECT_EQ(stored.Fields.size(), 2);
    EXPECT_EQ(stored.GroupBy1, 0);
    EXPECT_EQ(stored.ReportType, THtmlData::OneLevel);
}

TEST_F(WizardTest, TheFieldListIncludesExcludesAndMovesFieldsWithTheirAttributes)
{
    auto wizard = open();
    wizard->AllFields->setCurrentRow(0);
    // Each include adds the highlighted field and moves the highlight down one row. Two clicks
    // from row 0 therefore add rows 0 and 1 and leave row 2 highlighted.
    wizard->IncludeButton->click();
    wizard->IncludeButton->click();
    EXPECT_EQ(items(wizard->SelectedFields), QStringList({"Stamp Description:", "Country:"}));
    EXPECT_EQ(wizard->AllFields->currentRow(), 2) << "the highlight moves on";
    EXPECT_EQ(wizard->SelectedFields->currentRow(), 1);
    EXPECT_EQ(wizard->NameEdit->text(), "Country:");
    wizard->AllFields->setCurrentRow(0);
    // Row 0 is already selected, so including it again adds nothing.
    wizard->IncludeButton->click();
    EXPECT_EQ(wizard->SelectedFields->count(), 2) << "a field is selected once";

    wizard->NameEdit->setText("Land");
    wizard->WidthEdit->setText("120");
    // Moving stores the typed name and width into the current field before swapping it upward, so
    // its attributes travel with it and it stays current.
    wizard->MoveUpButton->click();
    EXPECT_EQ(items(wizard->SelectedFields), QStringList({"Country:", "Stamp Description:"}));
    EXPECT_EQ(wizard->project().Fields.at(0).DisplayName, "Land");
    EXPECT_EQ(wizard->project().Fields.at(0).WidthPx, 120);
    EXPECT_EQ(wizard->NameEdit->text(), "Land") << "the moved field stays shown";
    wizard->MoveDownButton->click();
    EXPECT_EQ(wizard->project().Fields.at(1).DisplayName, "Land");

    // After the move down, Country:, named Land, is at row 1. Excluding row 0 leaves it as the
    // only and current field.
    wizard->SelectedFields->setCurrentRow(0);
    wizard->ExcludeButton->click();
    EXPECT_EQ(items(wizard->SelectedFields), QStringList{"Country:"});
    EXPECT_EQ(wizard->SelectedFields->currentRow(), 0);
    EXPECT_EQ(wizard->NameEdit->text(), "Land");
    // With no field left, the panel hides and the buttons that need a current row are disabled.
    wizard->ExcludeAllButton->click();
    EXPECT_EQ(wizard->SelectedFields->count(), 0);
    EXPECT_TRUE(wizard->AttributesBox->isHidden());
    EXPECT_FALSE(wizard->ExcludeButton->isEnabled());
    EXPECT_FALSE(wizard->MoveUpButton->isEnabled());
}

TEST_F(WizardTest, IncludeAllResetsTheAttributesOfEveryField)
{
    f.select({"Country:", "Cost:"});
    f.field("Cost:").DisplayName = QStringLiteral("Price");
    f.field("Cost:").Decimals = 0;
    f.field("Cost:").CalcTotal = true;
    f.field("Country:").LabelAttr.Bold = true;
    f.field("Country:").DataCellColor = 255;
    ASSERT_TRUE(f.project.SaveToFile(f.db.session.folders.database));
    auto wizard = open();
    // The stored attributes of both fields and this unsaved width must all be discarded by
    // IncludeAll.
    wizard->WidthEdit->setText("77");
    // IncludeAll rebuilds the selection from every caption in order as fresh TDataFields. The loop
    // compares field i with a default field for caption i.
    wizard->IncludeAllButton->click();
    ASSERT_EQ(wizard->project().Fields.size(), f.captions.size());
    for (int i = 0; i < f.captions.size(); ++i)
        EXPECT_EQ(wizard->project().Fields.at(i), html::TDataField(f.captions.at(i))) << i;
    EXPECT_EQ(wizard->SelectedFields->currentRow(), 0);
    // The first field becomes current and its default width of 0 is shown.
    EXPECT_EQ(wizard->WidthEdit->text(), "0");
}

TEST_F(WizardTest, TheAttributePanelEditsTheGroupTheTwoSwitchesChoose)
{
    f.select({"Country:", "Cost:"});
    ASSERT_TRUE(f.project.SaveToFile(f.db.session.folders.database));
    auto wizard = open();
    html::TextAttrControls* attr = wizard->Attr;
    // Project-wide: the label group, then the data group.
    attr->BoldCheck->setChecked(true);
    // Switching to the data group first stores the shown values into the project's label group. It
    // then loads the data group, where Bold is still off.
    wizard->DataAttributesButton->setChecked(true);
    EXPECT_TRUE(wizard->project().LabelAttr.Bold);
    EXPECT_FALSE(attr->BoldCheck->isChecked()) << "the data group is shown";
    attr->ItalicCheck->setChecked(true);
    wizard->TableColorBox->setColor(65280);
    // The signal is emitted by hand after setting the colour, to act as a user's pick.
    emit wizard->TableColorBox->colorChosen(65280);
    EXPECT_FALSE(wizard->project().TransparentTable) << "a data cell colour ends the transparent table";
    wizard->LabelAttributesButton->setChecked(true);
    EXPECT_TRUE(wizard->project().DataAttr.Italic);
    // Switching back to labels stored the data group's italic and the chosen colour into the
    // project.
    EXPECT_EQ(wizard->project().DataCellColor, 65280u);

    // Individual: ticking stores the shown values into the field's own group; the values stay shown.
    wizard->IndividualCheck->setChecked(true);
    EXPECT_TRUE(attr->BoldCheck->isChecked());
    EXPECT_TRUE(wizard->project().Fields.at(0).LabelAttr.Bold);
    attr->UnderlineCheck->setChecked(true);
    wizard->SelectedFields->setCurrentRow(1); // storing the shown field first
    EXPECT_TRUE(wizard->project().Fields.at(0).LabelAttr.Underline);
    EXPECT_FALSE(wizard->project().LabelAttr.Underline);
    EXPECT_FALSE(attr->UnderlineCheck->isChecked()) << "Cost: has its own, untouched group";
    // NumericBox shows for Cost: and is hidden again for Country:.
    EXPECT_TRUE(!wizard->NumericBox->isHidden());
    wizard->SelectedFields->setCurrentRow(0);
    EXPECT_TRUE(wizard->NumericBox->isHidden());
    // Returning to Country: reloads its own group, including the underline set before leaving it.
    EXPECT_TRUE(attr->UnderlineCheck->isChecked());

    // Style and size exclude each other.
    attr->SizeBox->setCurrentIndex(5);
    emit attr->SizeBox->activated(5);
    attr->StyleBox->setCurrentIndex(3);
    emit attr->StyleBox->activated(3);
    // Picking a style reset the size to index 0; picking size 7 next resets the style to 0.
    EXPECT_EQ(attr->SizeBox->currentIndex(), 0);
    attr->SizeBox->setCurrentIndex(7);
    emit attr->SizeBox->activated(7);
    EXPECT_EQ(attr->StyleBox->currentIndex(), 0);

    // A width that is no number is stored as 0.
    wizard->WidthEdit->setText("");
    // The emptied width edit is copied into the field here by calling controlsToProject directly.
    // The size index 7 picked above is stored as Size 7.
    wizard->controlsToProject();
    EXPECT_EQ(wizard->project().Fields.at(0).WidthPx, 0);
    EXPECT_EQ(wizard->project().Fields.at(0).LabelAttr.Size, 7);
}

TEST_F(WizardTest, GroupByAndReportTypeRules)
{
    auto wizard = open();
    // The refusal texts are Latin-1 character strings, converted here to compare with the recorded
    // QStrings.
    const QString twoLevel = QString::fromLatin1(THtmlWizard::TwoLevelRefusal);
    const QString threeLevel = QString::fromLatin1(THtmlWizard::ThreeLevelRefusal);
    EXPECT_FALSE(wizard->GroupBy2Box->isEnabled());
    // Two levels need a first group-by. With GroupBy1 on NONE the choice is refused with a
    // message, and the type stays one level.
    chooseType(*wizard, THtmlData::TwoLevel);
    EXPECT_EQ(boxes.texts(), QStringList{twoLevel});
    EXPECT_EQ(wizard->ReportTypeGroup->checkedId(), THtmlData::OneLevel);
    // Levels[n] holds the controls for level n+1. A level's box is hidden while the report type
    // does not use that level.
    EXPECT_TRUE(wizard->Levels[1].box->isHidden());

    choose(wizard->GroupBy1Box, "Country:");
    EXPECT_TRUE(wizard->GroupBy2Box->isEnabled());
    chooseType(*wizard, THtmlData::TwoLevel);
    EXPECT_EQ(wizard->ReportTypeGroup->checkedId(), THtmlData::TwoLevel);
    EXPECT_TRUE(!wizard->Levels[1].box->isHidden());
    EXPECT_TRUE(wizard->Levels[2].box->isHidden());
    // "3- Level" with only the first level set: the longer message, and back to two levels.
    chooseType(*wizard, THtmlData::ThreeLevel);
    EXPECT_EQ(boxes.texts(), QStringList({twoLevel, threeLevel}));
    EXPECT_EQ(wizard->ReportTypeGroup->checkedId(), THtmlData::TwoLevel);

    choose(wizard->GroupBy2Box, "Condition:");
    chooseType(*wizard, THtmlData::ThreeLevel);
    EXPECT_EQ(wizard->ReportTypeGroup->checkedId(), THtmlData::ThreeLevel);
    EXPECT_TRUE(!wizard->Levels[2].box->isHidden());
    // Clearing the second group-by drops a three-level report to two levels without a message.
    choose(wizard->GroupBy2Box, "NONE");
    EXPECT_EQ(wizard->ReportTypeGroup->checkedId(), THtmlData::TwoLevel);
    choose(wizard->GroupBy2Box, "Condition:");
    chooseType(*wizard, THtmlData::ThreeLevel);
    // Clearing the first group-by resets and disables the second and drops to one level. No
    // message is added, so the count stays at the two refusals.
    choose(wizard->GroupBy1Box, "NONE");
    EXPECT_EQ(wizard->GroupBy2Box->currentIndex(), 0);
    EXPECT_FALSE(wizard->GroupBy2Box->isEnabled());
    EXPECT_EQ(wizard->ReportTypeGroup->checkedId(), THtmlData::OneLevel);
    EXPECT_EQ(boxes.texts().size(), 2);

    // controlsToProject copies the widget state so the fallback can also be checked in project().
    wizard->controlsToProject();
    EXPECT_EQ(wizard->project().ReportType, THtmlData::OneLevel);
    EXPECT_EQ(wizard->project().GroupBy1, 0);
}

TEST_F(WizardTest, AStoredGroupByBeyondTheListCountsAsNone)
{
    // A GroupBy1 of 200 lies past the end of the list and counts as NONE. The second group-by is
    // then cleared too, and the stored three levels fall back to one, silently.
    f.project.GroupBy1 = 200;
    f.project.GroupBy2 = 1;
    f.project.ReportType = THtmlData::ThreeLevel;
    ASSERT_TRUE(f.project.SaveToFile(f.db.session.folders.database));
    auto wizard = open();
    EXPECT_EQ(wizard->GroupBy1Box->currentIndex(), 0);
    EXPECT_EQ(wizard->GroupBy2Box->currentIndex(), 0);
    EXPECT_EQ(wizard->ReportTypeGroup->checkedId(), THtmlData::OneLevel);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(WizardTest, LinkPairsAreAddedOnceAndDeletedAfterTheQuestion)
{
    auto wizard = open();
    // The first click has NONE on both sides and the second has NONE as target, so neither adds a
    // pair.
    wizard->AddPairButton->click();
    choose(wizard->LinkFieldBox, "Custom 1:");
    wizard->AddPairButton->click();
    EXPECT_EQ(wizard->LinkList->count(), 0) << "NONE on either side adds nothing";
    choose(wizard->TargetFieldBox, "Stamp Description:");
    wizard->AddPairButton->click();
    // Custom 1: is already a link field, so pairing it with a second target is refused with
    // LinkTakenMessage and nothing is added.
    choose(wizard->TargetFieldBox, "Country:");
    wizard->AddPairButton->click();
    EXPECT_EQ(boxes.texts(), QStringList{THtmlWizard::LinkTakenMessage});
    choose(wizard->LinkFieldBox, "Cost:");
    wizard->AddPairButton->click();
    EXPECT_EQ(wizard->project().LinkFields, QStringList({"Custom 1:", "Cost:"}));
    EXPECT_EQ(wizard->project().TargetFields, QStringList({"Stamp Description:", "Country:"}));

    // Selecting a row in either list selects the same row in the other.
    wizard->TargetList->setCurrentRow(0);
    EXPECT_EQ(wizard->LinkList->currentRow(), 0) << "the two lists are one list of pairs";
    // No keeps both pairs. Yes removes the current pair, row 0, from both lists and from the
    // project.
    boxes.setAnswer(QMessageBox::No);
    wizard->DeletePairButton->click();
    EXPECT_EQ(wizard->LinkList->count(), 2);
    boxes.setAnswer(QMessageBox::Yes);
    wizard->DeletePairButton->click();
    EXPECT_EQ(boxes.texts().last(), THtmlWizard::DeletePairQuestion);
    EXPECT_EQ(items(wizard->LinkList), QStringList{"Cost:"});
    EXPECT_EQ(items(wizard->TargetList), QStringList{"Country:"});
    EXPECT_EQ(wizard->project().LinkFields, QStringList{"Cost:"});
    EXPECT_EQ(wizard->project().TargetFields, QStringList{"Country:"});
}

TEST_F(WizardTest, CloseAndReopenShowsTheSameSettings)
{
    auto wizard = open();
    // Every page gets a change, so the reopened project can be checked setting by setting.
    wizard->ReportDirEdit->setText(f.site.path());
    wizard->ImageFormatBox->setCurrentIndex(1);
    wizard->ImageFilesBox->setCurrentIndex(1);
    wizard->ImageLetterEdit->setText("p");
    wizard->AllFields->setCurrentRow(1);
    wizard->IncludeButton->click();
    wizard->NameEdit->setText("Nation");
    // Row 7 of the captions is Cost:, the second selected field after reopening; the decimals and
    // total apply to it.
    wizard->AllFields->setCurrentRow(7);
    wizard->IncludeButton->click();
    wizard->DecimalsSpin->setValue(4);
    wizard->TotalCheck->setChecked(true);
    choose(wizard->GroupBy1Box, "Country:");
    choose(wizard->GroupBy2Box, "Condition:");
    chooseType(*wizard, THtmlData::ThreeLevel);
    // include[1] of the first level is read back as MainPage.IncludeHeader, and include[3] of the
    // third as Level3Page.IncludeFooter. Unticking Include also disables the matching Define.
    wizard->Levels[0].include[1]->setChecked(false);
    wizard->Levels[2].include[3]->setChecked(false);
    wizard->Levels[1].templateEdit->setText("/tmp/frame.htm");
    // An empty letter box is stored as 0 and reopens empty; a typed letter is stored as its
    // character.
    wizard->Levels[1].letterEdit->setText("");
    wizard->Levels[2].letterEdit->setText("z");
    choose(wizard->LinkFieldBox, "Custom 1:");
    choose(wizard->TargetFieldBox, "Stamp Description:");
    wizard->AddPairButton->click();
    wizard->ViewInBrowserCheck->setChecked(true);
    // close writes the project file, and open builds a new wizard from it.
    close(wizard);

    auto again = open();
    const THtmlData& p = again->project();
    EXPECT_EQ(p.ReportDir, f.site.path());
    EXPECT_EQ(p.ImageFormat, 1);
    EXPECT_EQ(p.ImageFiles, 1);
    EXPECT_EQ(p.ImageLetter, 'p');
    ASSERT_EQ(p.Fields.size(), 2);
    EXPECT_EQ(p.Fields.at(0).DisplayName, "Nation");
    EXPECT_EQ(p.Fields.at(1).Decimals, 4);
    EXPECT_TRUE(p.Fields.at(1).CalcTotal);
    EXPECT_EQ(again->ReportTypeGroup->checkedId(), THtmlData::ThreeLevel);
    EXPECT_EQ(again->GroupBy2Box->currentText(), "Condition:");
    EXPECT_FALSE(p.MainPage.IncludeHeader);
    EXPECT_FALSE(again->Levels[0].define[1]->isEnabled()) << "Define follows Include";
    EXPECT_FALSE(p.Level3Page.IncludeFooter);
    EXPECT_EQ(p.Level2Page.TemplateFile, "/tmp/frame.htm");
    EXPECT_EQ(p.Level2Letter, 0) << "an empty box stores no letter";
    EXPECT_EQ(again->Levels[1].letterEdit->text(), "");
    EXPECT_EQ(p.Level3Letter, 'z');
    EXPECT_EQ(p.LinkFields, QStringList{"Custom 1:"});
    EXPECT_TRUE(again->ViewInBrowserCheck->isChecked()) << "kept for the rest of the run";
    EXPECT_EQ(items(again->SelectedFields), QStringList({"Country:", "Cost:"}));
    EXPECT_EQ(again->NameEdit->text(), "Nation");
}

TEST_F(WizardTest, ClearAsksAndStartsFromAFreshProject)
{
    f.select({"Country:"});
    f.project.BodyFormat = THtmlData::Plain;
    ASSERT_TRUE(f.project.SaveToFile(f.db.session.folders.database));
    auto wizard = open();
    // No keeps the project. Yes replaces it with a default one whose report folder is the html
    // folder under the database folder. The question is asked each time.
    boxes.setAnswer(QMessageBox::No);
    wizard->ClearButton->click();
    EXPECT_EQ(wizard->SelectedFields->count(), 1);
    boxes.setAnswer(QMessageBox::Yes);
    wizard->ClearButton->click();
    EXPECT_EQ(boxes.texts(), QStringList(2, THtmlWizard::ClearQuestion));
    EXPECT_EQ(wizard->SelectedFields->count(), 0);
    EXPECT_EQ(wizard->project().BodyFormat, THtmlData::Tabular);
    EXPECT_EQ(wizard->ReportDirEdit->text(), f.db.session.folders.database + "/html");
}

TEST_F(WizardTest, PreviousAndNextWalkThePagesAndHelpFollowsThePage)
{
    HelpRequests help;
    auto wizard = open();
    // The wizard is shown so that isVisible reflects each button's own state.
    wizard->show();
    EXPECT_FALSE(wizard->PreviousButton->isVisible());
    QList<int> contexts;
    // Help is pressed once on each of the four pages before moving on, so help receives one
    // context per page, in page order.
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(wizard->Pages->currentIndex(), page);
        wizard->HelpButton->click();
        if (page < 3)
            wizard->NextButton->click();
    }
    // On the last page Next is hidden and Previous is shown; Previous steps back one page.
    EXPECT_FALSE(wizard->NextButton->isVisible());
    EXPECT_TRUE(wizard->PreviousButton->isVisible());
    wizard->PreviousButton->click();
    EXPECT_EQ(wizard->Pages->currentIndex(), 2);
    EXPECT_EQ(help.contexts(), QList<int>({218, 219, 220, 221}));
}

TEST_F(WizardTest, TableBackgroundColourShowsOnlyForTabularBodies)
{
    f.select({"Country:"});
    f.project.BodyFormat = THtmlData::Plain;
    ASSERT_TRUE(f.project.SaveToFile(f.db.session.folders.database));
    auto wizard = open();
    // With a Plain body both the colour box and its label are hidden.
    EXPECT_TRUE(wizard->TableColorBox->isHidden());
    EXPECT_TRUE(wizard->TableColorLabel->isHidden());
}

TEST_F(WizardTest, TextTheProjectFileCannotHoldIsRefusedBeforeItIsStored)
{
    auto wizard = open();
    wizard->show();
    // IncludeAll makes field 0 current, so the typed name becomes that field's display name.
    wizard->IncludeAllButton->click();
    wizard->NameEdit->setText(QString::fromUtf8("Łódź € 5"));
    // Closing checks the texts against the project file's encoding first. Ł does not fit, so the
    // message names it, the wizard stays open and no file is written.
    wizard->CloseButton->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QString::fromUtf8("Ł")))
        << boxes.texts().first().toStdString();
    EXPECT_FALSE(boxes.texts().first().contains(QString::fromUtf8("€"))) << "the code page has the euro";
    EXPECT_TRUE(wizard->isVisible()) << "the wizard stays open with the text as typed";
    EXPECT_FALSE(QFileInfo::exists(f.db.file("html1.dat")));
    // With only Ł replaced, closing succeeds and the euro sign is stored unchanged.
    wizard->NameEdit->setText(QString::fromUtf8("Lodz € 5"));
    wizard->CloseButton->click();
    EXPECT_FALSE(wizard->isVisible());
    THtmlData stored;
    ASSERT_TRUE(stored.LoadFromFile(f.db.session.folders.database));
    EXPECT_EQ(stored.Fields.at(0).DisplayName, QString::fromUtf8("Lodz € 5"));
}
