// "Define Attributes" on its own: which settings each part shows and stores, the visibility rules, the
// menu editor, and the tags of the text memo's menu.
#include "AnsweredBoxes.h"
#include "html/HtmlColorBox.h"
#include "html/HtmlTextMenu.h"
#include "html/TextAttrControls.h"
#include "html/THtmlAttrDlg.h"
#include "MenuPaths.h"
#include "NextModal.h"
#include "pictures/TMultiImgControl.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>

using html::THFData;
using html::THtmlAttrDlg;
using html::THtmlData;
using html::TPageData;

namespace {

// The texts of the list's rows, in order.
QStringList items(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// Finds the menu that Attach hung on the memo by its object name, then looks up the item at that
// path; returns null when either is missing.
QAction* memoItem(QPlainTextEdit* memo, const QStringList& path)
{
    auto* menu = memo->findChild<QMenu*>(QStringLiteral("HtmlTextMenu"));
    return menu ? findItem(menu, path) : nullptr;
}

} // namespace

TEST(HtmlAttrDlg, EachPartShowsItsPageAndOkStoresItsSettings)
{
    THtmlData project;
    TPageData page;
    page.Header.Title = QStringLiteral("Top");
    page.Footer.Title = QStringLiteral("Bottom");
    page.Footer.Lines = {QStringLiteral("line 1"), QStringLiteral("line 2")};
    // Each part opens on its own page. Header and footer share one page and differ only in the
    // frame title.
    const struct
    {
        int part;
        int page;
        QString frame;
    } cases[] = {
        {THtmlAttrDlg::AttributesPart, THtmlAttrDlg::AttributesPage, {}},
        {THtmlAttrDlg::HeaderPart, THtmlAttrDlg::HeaderFooterPage, "Page Header:"},
        {THtmlAttrDlg::FooterPart, THtmlAttrDlg::HeaderFooterPage, "Page Footer:"},
        {THtmlAttrDlg::BodyPart, THtmlAttrDlg::BodyPage, {}},
        {THtmlAttrDlg::IndexPart, THtmlAttrDlg::IndexPage, {}},
    };
    for (const auto& c : cases) {
        THtmlAttrDlg dialog(project, page, c.part);
        EXPECT_EQ(dialog.Pages->currentIndex(), c.page) << c.part;
        if (!c.frame.isEmpty()) {
            EXPECT_EQ(dialog.HeaderFrame->title(), c.frame);
        }
        // Unchanged controls store what they were given.
        dialog.OkButton->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.page(), page) << c.part;
        EXPECT_EQ(dialog.project(), project) << c.part;
    }

    // The footer's values fill the shared header controls, as its title and lines show; changes
    // made there are stored to the footer only.
    THtmlAttrDlg footer(project, page, THtmlAttrDlg::FooterPart);
    EXPECT_EQ(footer.HeaderTitleEdit->text(), "Bottom");
    EXPECT_EQ(footer.TextEdit->toPlainText(), "line 1\nline 2");
    footer.HeaderTitleEdit->setText("The end");
    footer.TitleAttr->CenteredCheck->setChecked(true);
    footer.PictureAlignBox->setCurrentIndex(THFData::BelowTitle);
    footer.BgColorBox->setColor(65280);
    footer.OkButton->click();
    EXPECT_EQ(footer.page().Footer.Title, "The end");
    EXPECT_TRUE(footer.page().Footer.TitleAttr.Centered);
    EXPECT_EQ(footer.page().Footer.PictureAlign, THFData::BelowTitle);
    EXPECT_EQ(footer.page().Header, page.Header) << "the header is not touched";
    EXPECT_EQ(footer.page().BgColor, 65280u) << "every page is stored, whichever is shown";
}

TEST(HtmlAttrDlg, PageAttributesReachTheCopies)
{
    THtmlData project;
    TPageData page;
    THtmlAttrDlg dialog(project, page, THtmlAttrDlg::AttributesPart);
    dialog.PageTitleEdit->setText("My stamps");
    // Keywords and description are entered one per line and stored as lists of lines.
    dialog.KeywordsEdit->setPlainText("stamps\nphilately");
    dialog.MetaDescriptionEdit->setPlainText("A collection");
    dialog.PrologCheck->setChecked(false);
    dialog.LinkColorBox->setColor(0x00FF00);
    dialog.EmbedCheck->setChecked(true);
    dialog.LeftMarginSpin->setValue(120);
    dialog.TopMarginColorCheck->setChecked(true);
    dialog.TopMarginColorBox->setColor(0x123456);
    dialog.MenuKindBox->setCurrentIndex(TPageData::BothMenus);
    dialog.OkButton->click();
    const TPageData& p = dialog.page();
    EXPECT_EQ(p.Title, "My stamps");
    EXPECT_EQ(p.Keywords, QStringList({"stamps", "philately"}));
    EXPECT_EQ(p.Description, QStringList{"A collection"});
    EXPECT_FALSE(p.Prolog);
    EXPECT_EQ(p.LinkColor, 0x00FF00u);
    EXPECT_TRUE(p.EmbedInTable);
    EXPECT_EQ(p.LeftMargin, 120);
    EXPECT_TRUE(p.UseTopMarginColor);
    EXPECT_EQ(p.TopMarginColor, 0x123456u);
    EXPECT_EQ(p.MenuKind, TPageData::BothMenus);
}

TEST(HtmlAttrDlg, VisibilityFollowsTheChoices)
{
    THtmlData project;
    TPageData page;
    THtmlAttrDlg dialog(project, page, THtmlAttrDlg::HeaderPart);
    // isVisibleTo asks whether a control would show with the dialog, so the checks hold without
    // showing the window.
    const auto shown = [&dialog](const QWidget* w) { return w->isVisibleTo(&dialog); };
    dialog.Pages->setCurrentIndex(THtmlAttrDlg::AttributesPage);
    // Margins appear only once the page is embedded in a table, and Edit Menu stays disabled until
    // a menu kind other than none is chosen.
    EXPECT_FALSE(shown(dialog.MarginsBox));
    dialog.EmbedCheck->setChecked(true);
    EXPECT_TRUE(shown(dialog.MarginsBox));
    EXPECT_FALSE(dialog.EditMenuButton->isEnabled()) << "No Menu";
    dialog.MenuKindBox->setCurrentIndex(TPageData::VerticalMenuOnly);
    EXPECT_TRUE(dialog.EditMenuButton->isEnabled());

    dialog.Pages->setCurrentIndex(THtmlAttrDlg::HeaderFooterPage);
    EXPECT_TRUE(shown(dialog.DefinedPanel));
    EXPECT_FALSE(shown(dialog.FilePanel));
    // An HTML file source swaps the defined-text panel for the file panel.
    dialog.SourceBox->setCurrentIndex(THFData::HtmlFileSource);
    EXPECT_FALSE(shown(dialog.DefinedPanel));
    EXPECT_TRUE(shown(dialog.FilePanel));

    dialog.Pages->setCurrentIndex(THtmlAttrDlg::BodyPage);
    EXPECT_TRUE(shown(dialog.TableOptionsBox));
    EXPECT_FALSE(shown(dialog.PlainOptionsBox));
    // The group header options stay hidden while the project groups by nothing; the grouped dialog
    // at the end shows them.
    EXPECT_FALSE(shown(dialog.GroupHeaderBox)) << "no grouping field";
    // Neither width spin shows until a width mode needs it, and each mode shows only its own spin.
    EXPECT_FALSE(shown(dialog.WidthPercentSpin) || shown(dialog.WidthPixelsSpin));
    dialog.TableWidthBox->setCurrentIndex(THtmlData::PercentOfScreen);
    EXPECT_TRUE(shown(dialog.WidthPercentSpin));
    dialog.TableWidthBox->setCurrentIndex(THtmlData::InPixels);
    EXPECT_TRUE(shown(dialog.WidthPixelsSpin));
    EXPECT_FALSE(shown(dialog.WidthPercentSpin));
    dialog.BodyFormatBox->setCurrentIndex(THtmlData::Plain);
    EXPECT_TRUE(shown(dialog.PlainOptionsBox));
    EXPECT_FALSE(shown(dialog.TableOptionsBox));

    dialog.Pages->setCurrentIndex(THtmlAttrDlg::IndexPage);
    EXPECT_FALSE(shown(dialog.IndexColorBox));
    // Index colour and transparency appear once four columns are set.
    dialog.ColumnsSpin->setValue(4);
    EXPECT_TRUE(shown(dialog.IndexColorBox));
    EXPECT_TRUE(shown(dialog.IndexTransparentCheck));

    project.GroupBy1 = 1;
    THtmlAttrDlg grouped(project, page, THtmlAttrDlg::BodyPart);
    EXPECT_TRUE(grouped.GroupHeaderBox->isVisibleTo(&grouped));
}

TEST(HtmlAttrDlg, ChoosingAHeadingSetsTheSizeToNormalAndTheOtherWayRound)
{
    THtmlData project;
    TPageData page;
    THtmlAttrDlg dialog(project, page, THtmlAttrDlg::HeaderPart);
    html::TextAttrControls* title = dialog.TitleAttr;
    EXPECT_EQ(title->StyleBox->currentText(), "Heading 2") << "a fresh header title";
    // Choosing a size resets the style to Normal, and choosing a heading resets the size to
    // Normal, so size and heading are not both set.
    title->SizeBox->setCurrentIndex(4);
    emit title->SizeBox->activated(4);
    EXPECT_EQ(title->StyleBox->currentText(), "Normal");
    title->StyleBox->setCurrentIndex(3);
    emit title->StyleBox->activated(3);
    EXPECT_EQ(title->StyleBox->currentText(), "Heading 3");
    EXPECT_EQ(title->SizeBox->currentText(), "Normal");
    EXPECT_EQ(html::TextAttrControls::SizeChoices().constLast(), "Size 7 (Largest)");
}

TEST(HtmlAttrDlg, TheMenuEditorAddsMovesAndDeletesItems)
{
    ModalWatcher boxes(QMessageBox::Yes);
    THtmlData project;
    TPageData page;
    page.VerticalMenu.Items = {{QStringLiteral("Home"), {}, QStringLiteral("index.htm"), {}, true}};
    THtmlAttrDlg dialog(project, page, THtmlAttrDlg::AttributesPart);
    dialog.EmbedCheck->setChecked(true);
    dialog.MenuKindBox->setCurrentIndex(TPageData::VerticalMenuOnly);
    // Edit Menu opens the menu page on the chosen menu kind, here the vertical one, with its item
    // and link shown.
    dialog.EditMenuButton->click();
    EXPECT_EQ(dialog.Pages->currentIndex(), THtmlAttrDlg::MenuPage);
    EXPECT_EQ(dialog.MenuChoiceBox->currentText(), "Vertical");
    EXPECT_EQ(items(dialog.MenuItems), QStringList{"Home"});
    EXPECT_EQ(dialog.ItemLinkEdit->text(), "index.htm");

    // A new item is appended with a default text and selected for editing.
    dialog.AddItemButton->click();
    EXPECT_EQ(items(dialog.MenuItems), QStringList({"Home", "Menu Item"}));
    EXPECT_EQ(dialog.MenuItems->currentRow(), 1);
    dialog.ItemTextEdit->setText("Canada");
    dialog.ItemLinkEdit->setText("a1.htm");
    dialog.HideItemTextCheck->setChecked(true);
    // Moving up stores the edited text first, so the row shows Canada, and the selection follows
    // the item.
    dialog.ItemUpButton->click();
    EXPECT_EQ(items(dialog.MenuItems), QStringList({"Canada", "Home"}));
    EXPECT_EQ(dialog.MenuItems->currentRow(), 0);
    dialog.AddItemButton->click();
    dialog.ItemTextEdit->setText("Extra");
    dialog.MenuItems->setCurrentRow(1); // storing the shown item first
    EXPECT_EQ(items(dialog.MenuItems), QStringList({"Canada", "Home", "Extra"}));
    // Deleting asks first; the Yes answer removes the selected row, which was Home.
    dialog.DeleteItemButton->click();
    EXPECT_EQ(boxes.texts(), QStringList{THtmlAttrDlg::DeleteItemQuestion});
    EXPECT_EQ(items(dialog.MenuItems), QStringList({"Canada", "Extra"}));
    EXPECT_EQ(dialog.MenuItems->currentRow(), 0) << "the first item is selected again";
    dialog.MenuAttr->BoldCheck->setChecked(true);

    // The other menu keeps its own items and attributes.
    dialog.MenuChoiceBox->setCurrentIndex(0);
    // Index 0 is the horizontal menu: it starts empty with its own attributes, and the item added
    // here ends up in HorizontalMenu.
    emit dialog.MenuChoiceBox->activated(0);
    EXPECT_EQ(dialog.MenuItems->count(), 0);
    EXPECT_FALSE(dialog.MenuAttr->BoldCheck->isChecked());
    dialog.AddItemButton->click();
    dialog.MenuChoiceBox->setCurrentIndex(1);
    emit dialog.MenuChoiceBox->activated(1);
    EXPECT_TRUE(dialog.MenuAttr->BoldCheck->isChecked());

    dialog.OkButton->click(); // the menu page returns to the page attributes
    EXPECT_EQ(dialog.Pages->currentIndex(), THtmlAttrDlg::AttributesPage);
    // The first OK only leaves the menu page, so the dialog is not yet accepted.
    EXPECT_TRUE(dialog.isVisible() || dialog.result() != QDialog::Accepted) << "still open";
    dialog.OkButton->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const html::THtmlMenu& vertical = dialog.page().VerticalMenu;
    // The stored vertical menu holds the edited items in their final order, with the hidden text
    // and the bold setting.
    ASSERT_EQ(vertical.Items.size(), 2);
    EXPECT_EQ(vertical.Items[0].Text, "Canada");
    EXPECT_EQ(vertical.Items[0].Link, "a1.htm");
    EXPECT_FALSE(vertical.Items[0].ShowText);
    EXPECT_EQ(vertical.Items[1].Text, "Extra");
    EXPECT_TRUE(vertical.Bold);
    EXPECT_EQ(dialog.page().HorizontalMenu.Items.size(), 1);
    EXPECT_EQ(dialog.page().HorizontalMenu.Items[0].Text, "Menu Item");
}

TEST(HtmlAttrDlg, PicturePathsComeFromThePictureControls)
{
    QTemporaryDir folder;
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(folder.filePath("logo.png")));
    THtmlData project;
    TPageData page;
    page.BgPicture = folder.filePath("gone.bmp"); // no longer there: the path goes on OK
    page.Header.Picture = folder.filePath("logo.png");
    THtmlAttrDlg dialog(project, page, THtmlAttrDlg::HeaderPart);
    // A path whose file is missing leaves the picture control empty, and OK then stores an empty
    // path; an existing picture keeps its path.
    EXPECT_TRUE(dialog.BgPicture->isEmpty());
    EXPECT_FALSE(dialog.HeaderPicture->isEmpty());
    dialog.OkButton->click();
    EXPECT_TRUE(dialog.page().BgPicture.isEmpty());
    EXPECT_EQ(dialog.page().Header.Picture, folder.filePath("logo.png"));

    // A pasted picture the collector declines to save is not kept.
    ModalWatcher boxes(QMessageBox::No);
    // Pasting a picture marks it as changed, so OK asks whether to save it; answering No leaves
    // the footer without a picture.
    THtmlAttrDlg pasted(project, page, THtmlAttrDlg::FooterPart);
    pasted.HeaderPicture->setPicture(logo);
    pasted.OkButton->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Footer picture changed. Do you want to save it?"});
    EXPECT_TRUE(pasted.page().Footer.Picture.isEmpty());
}

TEST(HtmlTextMenu, TagsWrapTheSelectionOrGoInAlone)
{
    const struct
    {
        QStringList path;
        QString selected;
        QString inserted;
    } cases[] = {
        {{"Text Attributes", "Bold"}, "Penny", "<B>Penny</B>"},
        {{"Text Attributes", "Bold"}, "", "<B>"},
        {{"Text Attributes", "End Bold"}, "Penny", "</B>"},
        {{"Picture"}, "", "<IMG SRC=\"\">"},
        {{"Picture"}, "a.gif", "<IMG SRC=\"a.gif\">"},
        {{"Hyperlink"}, "", "<A HREF=\"http://www.\"></A>"},
        {{"Font Size", "Size 7 (Largest)"}, "", "<FONT SIZE=7>"},
        {{"Font Size", "Normal"}, "x", "<FONT SIZE=BASELINE>"},
        {{"Heading Styles", "Heading 4"}, "Title", "<H4>Title</H4>"},
        {{"Heading Styles", "End Heading 6"}, "", "</H6>"},
        {{"Definition Lists", "Begin List"}, "", "<DL>"},
        {{"Ordered Lists", "List Item"}, "", "<LI>"},
        {{"New Line"}, "", "<BR>"},
        {{"Horizontal Rule"}, "", "<HR>"},
    };
    // Each case places the selection between brackets. Wrapping tags put their start and end
    // around it; end tags and single tags replace it; Picture puts it into SRC. The brackets show
    // that nothing beyond the selection is touched.
    QPlainTextEdit memo;
    html::HtmlTextMenu::Attach(&memo, QStringLiteral("Expanded Header"));
    for (const auto& c : cases) {
        memo.setPlainText("[" + c.selected + "]");
        QTextCursor cursor = memo.textCursor();
        cursor.setPosition(1);
        // The cast is needed because QString::size returns qsizetype while setPosition takes an
        // int.
        cursor.setPosition(1 + static_cast<int>(c.selected.size()), QTextCursor::KeepAnchor);
        memo.setTextCursor(cursor);
        QAction* item = memoItem(&memo, c.path);
        ASSERT_NE(item, nullptr) << c.path.join('/').toStdString();
        item->trigger();
        EXPECT_EQ(memo.toPlainText(), "[" + c.inserted + "]") << c.path.join('/').toStdString();
        EXPECT_EQ(QApplication::clipboard()->text(), c.inserted) << "the clipboard keeps the inserted text";
    }
    // The HTML Tags: entry is disabled and inserts nothing.
    EXPECT_FALSE(memoItem(&memo, {"HTML Tags:"})->isEnabled());
}

TEST(HtmlTextMenu, ExpandOpensTheFootersTextInALargeWindow)
{
    THtmlData project;
    TPageData page;
    page.Footer.Lines = {QStringLiteral("Thanks")};
    THtmlAttrDlg dialog(project, page, THtmlAttrDlg::FooterPart);
    QString title;
    // onNextModal runs the handler once the expanded window opens modally. The handler appends a
    // line and closes through the window's own Close item, and the text comes back to the footer
    // memo.
    onNextModal<QDialog>([&title](QDialog* window) {
        title = window->windowTitle();
        auto* edit = window->findChild<QPlainTextEdit*>(QStringLiteral("ExpandedEdit"));
        edit->appendPlainText("for visiting");
        QAction* close = memoItem(edit, {"Close"});
        ASSERT_NE(close, nullptr);
        close->trigger();
    });
    memoItem(dialog.TextEdit, {"Expand"})->trigger();
    // The window title follows the part the dialog was opened for.
    EXPECT_EQ(title, "Expanded Footer");
    EXPECT_EQ(dialog.TextEdit->toPlainText(), "Thanks\nfor visiting");
    dialog.OkButton->click();
    // Back in the memo, the text is stored line by line into the footer lines.
    EXPECT_EQ(dialog.page().Footer.Lines, QStringList({"Thanks", "for visiting"}));
}

TEST(HtmlTextMenu, ClearAsksFirst)
{
    ModalWatcher boxes(QMessageBox::No);
    QPlainTextEdit memo;
    html::HtmlTextMenu::Attach(&memo, QStringLiteral("Expanded Header"));
    memo.setPlainText("keep");
    // With No the text is kept; with Yes it is cleared, and the same question is asked both times.
    memoItem(&memo, {"Clear"})->trigger();
    EXPECT_EQ(memo.toPlainText(), "keep");
    boxes.setAnswer(QMessageBox::Yes);
    memoItem(&memo, {"Clear"})->trigger();
    EXPECT_EQ(memo.toPlainText(), "");
    EXPECT_EQ(boxes.texts(), QStringList(2, "Are you sure you want to Clear all text?"));
}

TEST(HtmlAttrDlg, OkRefusesTextTheProjectFileCannotHold)
{
    ModalWatcher boxes;
    THtmlData project;
    TPageData page;
    THtmlAttrDlg dialog(project, page, THtmlAttrDlg::HeaderPart);
    // Cyrillic text brings one message and keeps the dialog open; the accented Latin text after it
    // is accepted and stored as one line.
    dialog.TextEdit->setPlainText(QString::fromUtf8("Привет"));
    dialog.OkButton->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.TextEdit->setPlainText(QString::fromUtf8("Grüße"));
    dialog.OkButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.page().Header.Lines, QStringList{QString::fromUtf8("Grüße")});
}
