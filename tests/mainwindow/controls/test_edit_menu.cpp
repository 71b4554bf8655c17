/*
 * Exercises the edit pop-up menu that serves a line edit, an editable combo box and a plain-text
 * memo on one shown, active window. Each test first calls prepareFor with a field. That makes the
 * field the popupComponent, decides which items show, and sets which are enabled; an item's
 * trigger then acts on that field. Font and colour are handed to the menu's owner through signals,
 * and help goes out with the field's helpContext. Only memos load and save text files, through a
 * file dialog answered by ModalAnswers, and attachTo makes a right click on a field open the menu
 * for it.
 */
#include "AnsweredBoxes.h"
#include "HelpRequests.h"
#include "mainwindow/controls/TEditMenu.h"
#include "MenuPaths.h"
#include "ModalAnswers.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fixture shows and activates the window before each test, since the focus and typing checks
// need an active window.
struct FieldForm : ::testing::Test
{
    QWidget window;
    // The widgets and the menu are children of window, which deletes them when the fixture ends.
    QLineEdit* edit = new QLineEdit(&window);
    QComboBox* combo = new QComboBox(&window);
    QPlainTextEdit* memo = new QPlainTextEdit(&window);
    TEditMenu* menu = new TEditMenu(&window);

    FieldForm()
    {
        window.resize(400, 300);
        edit->setGeometry(10, 10, 200, 24);
        combo->setEditable(true);
        combo->setGeometry(10, 40, 200, 24);
        memo->setGeometry(10, 70, 300, 150);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Closes any menu a test left open.
    ~FieldForm() override { menu->close(); }

    // enabled and shown read one item's current state, as the last prepareFor left it.
    bool enabled(TEditMenu::Item item) const { return menu->item(item)->isEnabled(); }
    bool shown(TEditMenu::Item item) const { return menu->item(item)->isVisible(); }
    // Opens the menu afresh for the field it was last opened for, as a user does, and chooses the item
    // (a disabled item does nothing).
    void trigger(TEditMenu::Item item) const
    {
        menu->prepareFor(menu->popupComponent());
        menu->item(item)->trigger();
    }
    // Reads the system clipboard, which cut and copy write to.
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }
};

} // namespace

TEST_F(FieldForm, ItemsInOrder)
{
    // In the expected lists, "-" stands for a separator.
    menu->prepareFor(memo);
    EXPECT_EQ(itemTexts(menu),
              QStringList({"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All", "-",
                           "&Load", "&Save", "-", "&Font...", "C&olor...", "-", "&Help"}));
    menu->prepareFor(edit);
    EXPECT_EQ(itemTexts(menu), QStringList({"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-",
                                            "Select &All", "-", "&Font...", "C&olor...", "-", "&Help"}))
        << "load and save only for memos";
    menu->prepareFor(combo);
    EXPECT_EQ(itemTexts(menu), QStringList({"Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All", "-",
                                            "&Font...", "C&olor...", "-", "&Help"}))
        << "no undo for combo boxes";
}

TEST_F(FieldForm, EnabledStatesFollowTheField)
{
    struct Case
    {
        const char* name;
        std::function<QWidget*(FieldForm&)> arrange;
        bool undo, cut, copy, paste, del, selectAll;
    };
    // The flags after each arrange function are undo, cut, copy, paste, delete and select all.
    // Paste is expected wherever the field is writable, even when it is empty. Select all is
    // expected only when the field has text and no selection.
    const Case cases[] = {
        {"text, nothing selected",
         [](FieldForm& f) {
             f.edit->setText(QStringLiteral("Mint"));
             return f.edit;
         },
         false, false, false, true, false, true},
        {"text, part selected",
         [](FieldForm& f) {
             f.edit->setText(QStringLiteral("Mint"));
             f.edit->setSelection(0, 2);
             return f.edit;
         },
         false, true, true, true, true, false},
        {"empty", [](FieldForm& f) { return f.edit->setText(QString()), f.edit; }, false, false, false, true,
         false, false},
        {"typed into",
         [](FieldForm& f) {
             f.edit->clear();
             f.edit->setFocus();
             // Real key presses give the field an undo step, which setText does not, so only this
             // case expects undo enabled.
             QTest::keyClicks(f.edit, QStringLiteral("ab"));
             return f.edit;
         },
         true, false, false, true, false, true},
        {"read-only with a selection",
         [](FieldForm& f) {
             f.edit->setText(QStringLiteral("Mint"));
             f.edit->setReadOnly(true);
             f.edit->selectAll();
             return f.edit;
         },
         false, false, true, false, false, false},
        {"memo with a selection",
         [](FieldForm& f) {
             f.memo->setPlainText(QStringLiteral("one\ntwo"));
             f.memo->selectAll();
             return f.memo;
         },
         false, true, true, true, true, false},
        {"empty memo", [](FieldForm& f) { return f.memo->clear(), f.memo; }, false, false, false, true, false,
         false},
        {"combo box text",
         [](FieldForm& f) {
             f.combo->setEditText(QStringLiteral("France"));
             return f.combo;
         },
         false, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        // The cases share the widgets, so read-only from an earlier case is turned off before each
        // one arranges its field.
        edit->setReadOnly(false);
        QWidget* field = c.arrange(*this);
        menu->prepareFor(field);
        // prepareFor must also make the field the popup component, since trigger prepares again
        // for that component.
        EXPECT_EQ(menu->popupComponent(), field) << c.name;
        EXPECT_EQ(enabled(TEditMenu::Undo), c.undo) << c.name;
        EXPECT_EQ(enabled(TEditMenu::Cut), c.cut) << c.name;
        EXPECT_EQ(enabled(TEditMenu::Copy), c.copy) << c.name;
        EXPECT_EQ(enabled(TEditMenu::Paste), c.paste) << c.name;
        EXPECT_EQ(enabled(TEditMenu::Delete), c.del) << c.name;
        EXPECT_EQ(enabled(TEditMenu::SelectAll), c.selectAll) << c.name;
    }
}

TEST_F(FieldForm, OpeningFocusesTheField)
{
    edit->setFocus();
    // Focus starts on the line edit, so the memo holding focus after the close shows that opening
    // the menu moved it there.
    menu->popupFor(memo, window.mapToGlobal(QPoint(20, 80)));
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    EXPECT_TRUE(memo->hasFocus());
}

TEST_F(FieldForm, EditActionsOnOneLineFields)
{
    // The combo box is edited through its own line edit, while the menu is prepared for the combo
    // itself.
    for (QLineEdit* field : {edit, combo->lineEdit()}) {
        QWidget* owner = field == edit ? static_cast<QWidget*>(edit) : combo;
        field->setText(QStringLiteral("Penny Black"));
        // Cutting the first six characters leaves Black and puts Penny, with its space, on the
        // clipboard.
        field->setSelection(0, 6);
        menu->prepareFor(owner);
        trigger(TEditMenu::Cut);
        EXPECT_EQ(field->text(), QStringLiteral("Black"));
        EXPECT_EQ(clipboard(), QStringLiteral("Penny "));

        // The cursor is placed after Black, at position 5, so the paste appends.
        field->setCursorPosition(5);
        trigger(TEditMenu::Paste);
        EXPECT_EQ(field->text(), QStringLiteral("BlackPenny "));

        field->setSelection(0, 5);
        trigger(TEditMenu::Copy);
        EXPECT_EQ(clipboard(), QStringLiteral("Black"));
        // Delete removes the selected Black, leaving Penny with its trailing space.
        trigger(TEditMenu::Delete);
        EXPECT_EQ(field->text(), QStringLiteral("Penny "));

        trigger(TEditMenu::SelectAll);
        EXPECT_EQ(field->selectedText(), QStringLiteral("Penny "));
        // Undo is checked only on the plain line edit, where it reverses the delete; the combo has
        // no undo item.
        if (field == edit) {
            trigger(TEditMenu::Undo);
            EXPECT_EQ(field->text(), QStringLiteral("BlackPenny "));
        }
    }
}

TEST_F(FieldForm, DeleteWithoutSelectionLeavesTheText)
{
    edit->setText(QStringLiteral("Mint"));
    edit->setCursorPosition(0);
    // Nothing is selected, so Delete is disabled and triggering it leaves the text.
    menu->prepareFor(edit);
    trigger(TEditMenu::Delete);
    EXPECT_EQ(edit->text(), QStringLiteral("Mint"));
}

TEST_F(FieldForm, ReadOnlyFieldsAreNotChanged)
{
    // The clipboard holds text, so a paste that got through would change the field.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    edit->setText(QStringLiteral("Mint"));
    edit->setReadOnly(true);
    edit->selectAll();
    menu->prepareFor(edit);
    for (TEditMenu::Item item : {TEditMenu::Cut, TEditMenu::Paste, TEditMenu::Delete})
        trigger(item);
    EXPECT_EQ(edit->text(), QStringLiteral("Mint"));
}

TEST_F(FieldForm, EditActionsOnMemos)
{
    memo->setPlainText(QStringLiteral("first line\nsecond line"));
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(0);
    // Selects the first six characters, the word first and its space.
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    menu->prepareFor(memo);
    trigger(TEditMenu::Cut);
    EXPECT_EQ(clipboard(), QStringLiteral("first "));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("line\nsecond line"));
    trigger(TEditMenu::Undo);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("first line\nsecond line"));
    trigger(TEditMenu::SelectAll);
    // Select all and then delete empties the memo. Paste then brings back the cut text, which is
    // still on the clipboard.
    trigger(TEditMenu::Delete);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    trigger(TEditMenu::Paste);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("first "));
}

TEST_F(FieldForm, FontAndColourAreTheOwnersToChange)
{
    // The spies record each signal's field argument, since the menu leaves font and colour changes
    // to its owner.
    QSignalSpy fonts(menu, &TEditMenu::fontRequested);
    QSignalSpy colours(menu, &TEditMenu::colorRequested);
    menu->prepareFor(memo);
    trigger(TEditMenu::Font);
    menu->prepareFor(edit);
    trigger(TEditMenu::Color);
    ASSERT_EQ(fonts.count(), 1);
    ASSERT_EQ(colours.count(), 1);
    EXPECT_EQ(fonts.at(0).at(0).value<QWidget*>(), memo);
    EXPECT_EQ(colours.at(0).at(0).value<QWidget*>(), edit);
}

TEST_F(FieldForm, HelpOpensTheFieldsContext)
{
    HelpRequests help;
    // The context is stored as a widget property, and only fields that carry it produce a help
    // request, so the list holds just this one value.
    edit->setProperty("helpContext", 36);
    menu->prepareFor(edit);
    trigger(TEditMenu::Help);
    menu->prepareFor(memo); // no context
    trigger(TEditMenu::Help);
    EXPECT_EQ(help.contexts(), QList<int>{36});
}

TEST_F(FieldForm, MemoLoadsAndSavesTextFiles)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("notes.txt"));
    // A Latin-1 file with CR LF line ends. Loading turns the byte into the accented letter and the
    // CR LF pairs into line feeds, and drops the final line break.
    writeFile(source, "Perforation 14\r\nCharni\xe8re\r\n");
    memo->setPlainText(QStringLiteral("old"));
    ModalAnswers answers;
    // The next file dialog is answered with this path.
    answers.answerFile(source);
    menu->prepareFor(memo);
    trigger(TEditMenu::Load);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Perforation 14\nCharni\u00e8re"));
    EXPECT_EQ(answers.nameFilters(), QStringList{QStringLiteral("*.txt")});

    const QString target = folder.filePath(QStringLiteral("out.txt"));
    memo->setPlainText(QStringLiteral("Gum: original\nFiligrane \u00e9toile"));
    answers.answerFile(target);
    trigger(TEditMenu::Save);
    // Saving writes Latin-1 with CR LF after every line, the last one included.
    EXPECT_EQ(readFile(target), QByteArray("Gum: original\r\nFiligrane \xe9toile\r\n"));

    memo->setPlainText(QStringLiteral("kept"));
    trigger(TEditMenu::Load); // cancelled
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("kept"));
}

TEST_F(FieldForm, FileErrorsShowTheStandardErrorBox)
{
    QTemporaryDir folder;
    const QString vanishing = folder.filePath(QStringLiteral("gone.txt"));
    writeFile(vanishing, "x");
    ModalAnswers answers;
    ModalWatcher boxes;
    memo->setPlainText(QStringLiteral("kept"));
    menu->prepareFor(memo);
    // The callback deletes the file after the dialog answers, so opening it fails and the memo
    // keeps its text.
    answers.answerFile(vanishing, [vanishing] { QFile::remove(vanishing); });
    trigger(TEditMenu::Load);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("kept"));

    // The folders in this path do not exist, so the file cannot be created.
    const QString unwritable = folder.filePath(QStringLiteral("missing/folder/out.txt"));
    answers.answerFile(unwritable);
    trigger(TEditMenu::Save);
    // Both failures are expected as message boxes, in order, each naming its path.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Cannot open file ") + vanishing,
                                          QStringLiteral("Cannot create file ") + unwritable}))
        << boxes.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(FieldForm, ListFieldItemsGoBeforeTheLastTwo)
{
    // Both actions are owned by the menu.
    auto* editList = new QAction(QStringLiteral("&Edit List..."), menu);
    auto* autoFill = new QAction(QStringLiteral("Auto-F&ill"), menu);
    // Inserted items go before the final separator and Help.
    menu->insertItem(editList);
    menu->insertItem(autoFill);
    bool autoFillOn = true;
    // Auto-fill's check mark is taken from the predicate each time the menu is prepared.
    menu->setAutoFillItem(autoFill, [&] { return autoFillOn; });
    menu->prepareFor(combo);
    const QList<QAction*> all = menu->actions();
    // A memo counts 16 standard items, the last two being a separator and Help. Inserting two
    // items before those puts edit list at 14 and auto-fill at 15, so actions() counts the hidden
    // items too, since a combo shows only 11.
    EXPECT_EQ(all.indexOf(autoFill), 15);
    EXPECT_EQ(all.indexOf(editList), 14);
    EXPECT_EQ(all.last()->text(), QStringLiteral("&Help"));
    EXPECT_TRUE(autoFill->isChecked());
    autoFillOn = false;
    menu->prepareFor(combo);
    EXPECT_FALSE(autoFill->isChecked());
}

TEST_F(FieldForm, ARightClickOnAnAttachedFieldOpensTheMenuForIt)
{
    // Attaching lets a context-menu event on the field open the menu.
    menu->attachTo(edit);
    menu->attachTo(combo);
    QContextMenuEvent onEdit(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &onEdit);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->popupComponent(), edit);
    menu->close();
    QContextMenuEvent onComboText(QContextMenuEvent::Mouse, QPoint(5, 5),
                                  combo->lineEdit()->mapToGlobal(QPoint(5, 5)));
    // The event goes to the combo's inner line edit, yet the menu opens for the combo itself.
    QApplication::sendEvent(combo->lineEdit(), &onComboText);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->popupComponent(), combo);
}
