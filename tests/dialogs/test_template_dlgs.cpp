/*
 * Tests the template dialogs and menus. TLoadLabelsDlg lists caption templates;
 * TRecordTemplateForm works over record templates and the database's copy buffer; the menu
 * builders list record templates, and TemplateMenuHooks manages header layout templates.
 * CaptionTemplates fills a temporary folder with templates A, B and C. RecordTemplates opens a
 * database and builds 28 field captions, two of them for date fields. saveTemplate drives the form
 * as a user would and then prepares the buffer row and today markers as the save command does
 * after OK, so later tests find real rows. Confirmations and errors are read from ModalWatcher
 * texts.
 */
#include "../store/DatabaseFixture.h"
#include "../store/TablePeer.h"
#include "controls/TLoadLabelsDlg.h"
#include "mainwindow/controls/TKestoHeader.h"
#include "mainwindow/dialogs/HeaderTemplateContent.h"
#include "mainwindow/dialogs/TemplateMenus.h"
#include "mainwindow/dialogs/TRecordTemplateForm.h"
#include "ModalWatcher.h"
#include "store/ContentTemplateLists.h"
#include "store/RecordTemplateRows.h"
#include "store/TLabelTemplateList.h"
#include "store/TRecordTemplateList.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Model column = field + 1 = caption index + 2, so captions[5] names column 7 and captions[25]
// names column 27.
constexpr int issued = 7;      // field 6, "Date Issued:"
constexpr int customDate = 27; // field 26, "Custom 4:"

// Item texts in row order, for comparing whole lists at once.
QStringList listed(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->text());
    return texts;
}

// Caption templates A, B and C in a settings folder.
struct CaptionTemplates
{
    CaptionTemplates()
    {
        // Templates are added in order, and their files follow position: row 2 loads "tml3.lab",
        // and deleting row 1 removes "tml2.lab".
        for (const char* name : {"A", "B", "C"})
            EXPECT_TRUE(list.Add(QString::fromLatin1(name)));
    }
    bool exists(const char* name) const { return QFile::exists(folder.filePath(QString::fromLatin1(name))); }

    // Members are built in declaration order, so folder and captions exist before list is
    // constructed from them.
    QTemporaryDir folder;
    QStringList captions{"Stamp Description:", "Country:"};
    store::TLabelTemplateList list{captions, folder.path()};
};

// The copy buffer of a database with its record templates and the captions of the stamp form.
struct RecordTemplates : Database
{
    // The captions are filled in after templates is built from the base's settings folder. The
    // form reads them only when constructed later.
    RecordTemplates()
    {
        open();
        for (int field = 1; field <= 28; ++field)
            captions.append(QStringLiteral("Field %1:").arg(field));
        captions[5] = "Date Issued:";
        captions[25] = "Custom 4:";
    }
    // As "Save Record To Template" does after OK: the template's row, with the ticked dates marked.
    void save(const TRecordTemplateForm& form)
    {
        // The template's row is prepared first, then the ticked date columns are marked on it.
        store::PrepareTemplateRow(folder->copyBuffer(), form.TemplateIndex());
        store::SetTodayMarkers(folder->copyBuffer(), form.DateColumns());
    }
    void saveTemplate(const QString& name, const QList<int>& dates = {})
    {
        TRecordTemplateForm form(templates, *folder, captions);
        form.TemplateName->setText(name);
        // Each box's tag holds its model column, so a box is ticked exactly when its column is in
        // dates.
        for (QCheckBox* box : form.DateBoxes)
            box->setChecked(dates.contains(box->property("tag").toInt()));
        form.OkButton->click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
        save(form);
    }

    QStringList captions;
    store::TRecordTemplateList templates{session.folders.settings};
};

// Both clicks go to the centre of the item's rectangle in viewport coordinates. The single click
// selects the row before the double click.
void doubleClick(QListWidget* list, int row)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

TEST(LoadLabelsDlg, OkGivesTheSelectedTemplatesContentFile)
{
    CaptionTemplates t;
    TLoadLabelsDlg dialog(t.list);
    EXPECT_EQ(dialog.windowTitle(), "Load Labels From Template");
    EXPECT_EQ(listed(dialog.TemplateList), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(dialog.TemplateList->currentRow(), 0);
    dialog.TemplateList->setCurrentRow(2);
    dialog.OkButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Choosing row 2 yields the third template's content file.
    EXPECT_EQ(dialog.fileName(), "tml3.lab");

    // With nothing selected, OK still accepts but gives an empty file name.
    TLoadLabelsDlg nothingSelected(t.list);
    nothingSelected.TemplateList->clearSelection();
    nothingSelected.OkButton->click();
    EXPECT_EQ(nothingSelected.result(), QDialog::Accepted);
    EXPECT_EQ(nothingSelected.fileName(), "");
}

TEST(LoadLabelsDlg, EnterDeletesTheSelectedTemplateOnceConfirmed)
{
    CaptionTemplates t;
    TLoadLabelsDlg dialog(t.list);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.TemplateList->setCurrentRow(1);
    {
        ModalWatcher no(QMessageBox::No);
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(no.texts(), QStringList{"Delete Selected Template?"});
    }
    EXPECT_EQ(t.list.Count(), 3);
    ModalWatcher yes(QMessageBox::Yes);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(yes.texts(), QStringList{"Delete Selected Template?"});
    EXPECT_EQ(listed(dialog.TemplateList), (QStringList{"A", "C"}));
    EXPECT_EQ(t.list.Names(), (QStringList{"A", "C"}));
    // Deleting removes the entry from both the list and the dialog, and deletes its content file.
    EXPECT_FALSE(t.exists("tml2.lab"));
    EXPECT_TRUE(dialog.isVisible()) << "deleting leaves the dialog open";
}

TEST(LoadLabelsDlg, AnEmptyListHasNothingToDeleteOrLoad)
{
    QTemporaryDir folder;
    QStringList captions;
    store::TLabelTemplateList empty(captions, folder.path());
    TLoadLabelsDlg dialog(empty);
    ModalWatcher watcher(QMessageBox::Yes);
    dialog.DeleteButton->click();
    // An empty list asks no question on Delete and yields no file on OK.
    EXPECT_TRUE(watcher.texts().isEmpty());
    dialog.OkButton->click();
    EXPECT_EQ(dialog.fileName(), "");
}

TEST(RecordTemplateForm, ListsTheTemplatesAndADateBoxPerDateColumn)
{
    RecordTemplates t;
    ASSERT_TRUE(t.templates.AddTemplate("Mint"));
    ASSERT_TRUE(t.templates.AddTemplate("Used"));
    TRecordTemplateForm form(t.templates, *t.folder, t.captions);
    EXPECT_EQ(form.windowTitle(), "Save Record As Template");
    // Index 0 before any choice.
    EXPECT_EQ(form.TemplateIndex(), 0);
    EXPECT_EQ(listed(form.ExistingTemplates), (QStringList{"Blank", "Mint", "Used"}));
    EXPECT_EQ(form.ExistingTemplates->currentRow(), 0);
    // Row 0 is always "Blank" and cannot be deleted. Selecting a real template enables Delete.
    EXPECT_FALSE(form.DeleteButton->isEnabled()) << "Blank cannot be deleted";
    form.ExistingTemplates->setCurrentRow(2);
    EXPECT_TRUE(form.DeleteButton->isEnabled());

    ASSERT_EQ(form.DateBoxes.size(), 2);
    EXPECT_EQ(form.DateBoxes[0]->text(), "Date Issued:");
    EXPECT_EQ(form.DateBoxes[0]->property("tag").toInt(), issued);
    EXPECT_EQ(form.DateBoxes[1]->text(), "Custom 4:");
    EXPECT_EQ(form.DateBoxes[1]->property("tag").toInt(), customDate);
    EXPECT_EQ(form.DateBoxes[0]->parentWidget(), form.DateGroup);
    EXPECT_EQ(form.DateBoxes[0]->geometry().topLeft(), QPoint(10, 20));
    // QRect bottom is top + height - 1, so the + 1 gives the next pixel and the + 8 is the gap.
    // For example, a first box at top 20 with height 17 ends at 36, and the second starts at 45.
    EXPECT_EQ(form.DateBoxes[1]->geometry().top(), form.DateBoxes[0]->geometry().bottom() + 1 + 8);
}

TEST(RecordTemplateForm, OkNeedsANameAndAddsANewOneAtOnce)
{
    RecordTemplates t;
    ASSERT_TRUE(t.templates.AddTemplate("Mint"));
    TRecordTemplateForm form(t.templates, *t.folder, t.captions);
    form.show();
    // Both an empty name and "Blank" are refused with the same message, and the form stays open.
    for (const char* name : {"", "Blank"}) {
        ModalWatcher watcher;
        form.TemplateName->setText(QString::fromLatin1(name));
        form.OkButton->click();
        EXPECT_EQ(watcher.texts(), QStringList{TRecordTemplateForm::NameRequiredMessage}) << name;
        EXPECT_TRUE(form.isVisible());
    }
    form.TemplateName->setText("Used");
    form.DateBoxes[1]->setChecked(true);
    form.OkButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The new name is appended, so its index 1 counts from the first real template, not from
    // "Blank".
    EXPECT_EQ(form.TemplateIndex(), 1);
    EXPECT_EQ(form.DateColumns(), QList<int>{customDate});
    EXPECT_EQ(t.templates.Names(), (QStringList{"Mint", "Used"}));
    // The names file is rewritten at once, one name per CRLF line.
    EXPECT_EQ(t.read(t.file("records.tml")), "Mint\r\nUsed\r\n");
    EXPECT_EQ(listed(form.ExistingTemplates).last(), "Used");

    TRecordTemplateForm again(t.templates, *t.folder, t.captions);
    again.TemplateName->setText("Mint");
    again.OkButton->click();
    // Re-entering an existing name reuses its index and adds nothing.
    EXPECT_EQ(again.TemplateIndex(), 0) << "an existing name keeps its place";
    EXPECT_EQ(t.templates.Count(), 2);
}

TEST(RecordTemplateForm, ANameThatCannotBeKeptIsRefused)
{
    RecordTemplates t;
    // The list points at a folder that does not exist, so the new name cannot be saved. The form
    // reports it, stays open and adds nothing.
    store::TRecordTemplateList nowhere(t.file("no such folder"));
    TRecordTemplateForm form(nowhere, *t.folder, t.captions);
    form.show();
    ModalWatcher watcher;
    form.TemplateName->setText("Mint");
    form.OkButton->click();
    EXPECT_EQ(watcher.texts(), QStringList{TRecordTemplateForm::NotCreatedMessage});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(nowhere.Count(), 0);
}

TEST(RecordTemplateForm, DoubleClickingATemplateShowsItsNameAndTodayDates)
{
    RecordTemplates t;
    t.saveTemplate("Undated");
    t.saveTemplate("Dated", {issued});
    TRecordTemplateForm form(t.templates, *t.folder, t.captions);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // List rows start with "Blank", so row 2 is "Dated". Its name fills the edit, and only the
    // issued box is ticked.
    doubleClick(form.ExistingTemplates, 2);
    EXPECT_EQ(form.TemplateName->text(), "Dated");
    EXPECT_TRUE(form.DateBoxes[0]->isChecked());
    EXPECT_FALSE(form.DateBoxes[1]->isChecked());
    doubleClick(form.ExistingTemplates, 1);
    EXPECT_EQ(form.TemplateName->text(), "Undated");
    EXPECT_FALSE(form.DateBoxes[0]->isChecked());
    // Double-clicking "Blank" leaves the name and boxes as they were.
    doubleClick(form.ExistingTemplates, 0);
    EXPECT_EQ(form.TemplateName->text(), "Undated") << "Blank is not a template";
}

TEST(RecordTemplateForm, DeletingATemplateTakesItsRowAndReportsAnUnpackedBuffer)
{
    RecordTemplates t;
    for (const char* name : {"A", "B", "C"})
        t.saveTemplate(QString::fromLatin1(name), {issued});
    TRecordTemplateForm form(t.templates, *t.folder, t.captions);
    form.show();
    // Row 2 is "B", the second saved template.
    form.ExistingTemplates->setCurrentRow(2);
    {
        ModalWatcher no(QMessageBox::No);
        form.DeleteButton->click();
        EXPECT_EQ(no.texts(), QStringList{TRecordTemplateForm::DeleteQuestion});
        EXPECT_EQ(t.templates.Count(), 3);
    }
    {
        ModalWatcher yes(QMessageBox::Yes);
        form.DeleteButton->click();
        EXPECT_EQ(yes.texts(), QStringList{TRecordTemplateForm::DeleteQuestion});
    }
    EXPECT_EQ(listed(form.ExistingTemplates), (QStringList{"Blank", "A", "C"}));
    EXPECT_EQ(t.read(t.file("records.tml")), "A\r\nC\r\n");
    // The copy buffer still reports three records after the delete.
    EXPECT_EQ(t.folder->copyBuffer().recordCount(), 3);

    // A peer holds copy.dbf open, so packing fails. The delete still takes the name out of the
    // list and the file, and reports the pack failure after the question.
    TablePeer peer = TablePeer::holdingOpen(t.session.folders.database, "copy.dbf", false);
    ASSERT_TRUE(peer.ready());
    form.ExistingTemplates->setCurrentRow(1);
    ModalWatcher yes(QMessageBox::Yes);
    form.DeleteButton->click();
    EXPECT_EQ(yes.texts(),
              (QStringList{TRecordTemplateForm::DeleteQuestion, TRecordTemplateForm::PackFailedMessage}));
    EXPECT_EQ(listed(form.ExistingTemplates), (QStringList{"Blank", "C"}));
    EXPECT_EQ(t.templates.Names(), QStringList{"C"});
    // "C" is now row 0, and its today marker on the issued column survives the failed pack.
    ASSERT_TRUE(store::GoToTemplateRow(t.folder->copyBuffer(), 0));
    EXPECT_EQ(store::TodayMarkedColumns(t.folder->copyBuffer()), QList<int>{issued});
}

TEST(TemplateMenus, TheTemplateButtonAndReplaceMenusListBlankAndTheNames)
{
    QMenu popup;
    QString chosen;
    FillNewRecordTemplateMenu(&popup, {"Old"}, [&](const QString& caption) { chosen = caption; });
    // Filling the same menu again replaces the earlier items, so "Old" is gone.
    FillNewRecordTemplateMenu(&popup, {"Mint", "Used"}, [&](const QString& caption) { chosen = caption; });
    EXPECT_EQ(actionTexts(popup),
              (QStringList{"Templates For Adding New Records:", "Blank", "Mint", "Used"}));
    // The heading is a disabled action, so index 3 is "Used".
    EXPECT_FALSE(popup.actions()[0]->isEnabled());
    popup.actions()[3]->trigger();
    EXPECT_EQ(chosen, "Used");

    QMenu replace;
    // The replace menu has no heading: "Blank" comes first and can be chosen.
    FillReplaceTemplateMenu(&replace, {"Mint"}, [&](const QString& caption) { chosen = caption; });
    EXPECT_EQ(actionTexts(replace), (QStringList{"Blank", "Mint"}));
    replace.actions()[0]->trigger();
    EXPECT_EQ(chosen, "Blank");
}

TEST(TemplateMenus, HeaderTemplatesKeepTheHeadersLayout)
{
    QTemporaryDir folder;
    TKestoHeader header;
    header.setFields({{"Stamp Description:", controls::FieldKind::Text},
                      {"Country:", controls::FieldKind::Text},
                      {"Cost:", controls::FieldKind::Other}});
    header.resize(300, 20);
    // No saved layout exists yet, so loading fails and the header keeps the fields just set.
    ASSERT_FALSE(header.LoadFromFile(folder.filePath("header.dat")));
    HeaderTemplateContent content(header);
    store::THeaderTemplateList headers(folder.path());
    headers.setContent(&content);
    const controls::TemplateHooks hooks = TemplateMenuHooks(headers);

    header.InsertField(2);
    ASSERT_EQ(header.sectionCount(), 3);
    // Adding saves the current three-section layout to the first template file.
    ASSERT_TRUE(hooks.add("Three columns"));
    EXPECT_EQ(headers.Items(0).FileName, "tml1.hdr");
    header.RemoveField("Country:");
    ASSERT_EQ(header.sectionCount(), 2);
    // Loading brings the removed section back, with "Cost:" as the third section.
    ASSERT_TRUE(hooks.load("Three columns"));
    EXPECT_EQ(header.sectionCount(), 3);
    EXPECT_EQ(header.section(2).caption, "Cost:");
    EXPECT_EQ(hooks.names(), QStringList{"Three columns"});

    // The saved layout is overwritten with two bytes, so reading it fails.
    QFile damaged(folder.filePath("tml1.hdr"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x01\x06", 2);
    damaged.close();
    EXPECT_FALSE(hooks.load("Three columns")) << "a layout that cannot be read through";

    // Removing a template deletes both its entry and its layout file.
    hooks.remove("Three columns");
    EXPECT_EQ(headers.Count(), 0);
    EXPECT_FALSE(QFile::exists(folder.filePath("tml1.hdr")));
}
