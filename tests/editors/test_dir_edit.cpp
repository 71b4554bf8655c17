/*
 * Tests TDirEdit: leaving the field with Tab checks that the folder exists when checking is on,
 * text is upper-cased while upperCase is set, and the button opens a folder chooser. FieldWindow
 * puts the field beside a next widget so focus movement can be observed. ModalWatcher collects
 * message boxes, and OnNextModal answers the QFileDialog.
 */
#include "editors/TDirEdit.h"
#include "editors/TEditButton.h"
#include "EditorTestSupport.h"
#include "FileDialogChoice.h"
#include "ModalWatcher.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

namespace {

// exists creates the folder first, check turns on setCheckDirectory, and reported is the expected
// outcome: a box and focus kept on the field.
struct LeavingCase
{
    const char* name;
    bool exists;
    bool check;
    bool reported;
};

class DirectoryLeaving : public ::testing::TestWithParam<LeavingCase>
{
};

// Only a missing folder with checking on is reported. In every other case Tab moves focus on to
// form.next.
TEST_P(DirectoryLeaving, AMissingFolderIsReportedAndKeepsTheFocus)
{
    const LeavingCase& c = GetParam();
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("Stamps Folder"));
    if (c.exists) {
        ASSERT_TRUE(QDir().mkpath(path));
    }
    FieldWindow<TDirEdit> form;
    form.field->setCheckDirectory(c.check);
    form.field->setText(path);
    ModalWatcher watcher;
    QTest::keyClick(form.field, Qt::Key_Tab);
    EXPECT_EQ(watcher.texts(),
              c.reported ? QStringList{QStringLiteral("Invalid directory!")} : QStringList());
    EXPECT_EQ(form.focused(), c.reported ? static_cast<QWidget*>(form.field) : form.next);
    // Folder names here depend on case: the text keeps it.
    EXPECT_EQ(form.field->text(), path);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectoryLeaving,
                         ::testing::Values(LeavingCase{"existing", true, true, false},
                                           LeavingCase{"missing", false, true, true},
                                           LeavingCase{"unchecked", false, false, false}),
                         [](const ::testing::TestParamInfo<LeavingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DirectoryCase, UpperCaseWhereNamesDoNotDependOnCase)
{
    TDirEdit field;
    EXPECT_EQ(field.upperCase(), TDirEdit::upperCaseByDefault);
    field.setUpperCase(true);
    // Typed and set text are both upper-cased while upperCase is on. Turning it off stops later
    // text from being changed.
    QTest::keyClicks(&field, QStringLiteral("c:\\data"));
    EXPECT_EQ(field.text(), "C:\\DATA");
    field.setText(QStringLiteral("d:\\x"));
    EXPECT_EQ(field.text(), "D:\\X");
    field.setUpperCase(false);
    field.setText(QStringLiteral("d:\\x"));
    EXPECT_EQ(field.text(), "d:\\x");
}

TEST(DirectoryChooser, TheChosenFolderBecomesTheText)
{
    QTemporaryDir root;
    const QString chosen = root.filePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    const QString workingFolder = QDir::currentPath();
    FieldWindow<TDirEdit> form;
    form.field->setText(root.path());
    QString openedOn;
    // The chooser opens on the folder in the text, and the chosen folder replaces it. The
    // process's working folder must be the same afterwards.
    OnNextModal<QFileDialog> choose([&](QFileDialog* dialog) {
        openedOn = dialog->directory().absolutePath();
        chooseInFileDialog(dialog, chosen);
    });
    QTest::mouseClick(form.field->button(), Qt::LeftButton);
    ASSERT_TRUE(choose.acted());
    EXPECT_EQ(openedOn, QDir(root.path()).absolutePath());
    EXPECT_EQ(QDir(form.field->text()).absolutePath(), QDir(chosen).absolutePath());
    EXPECT_EQ(QDir::currentPath(), workingFolder);
}

TEST(DirectoryChooser, CancelKeepsTheText)
{
    QTemporaryDir root;
    FieldWindow<TDirEdit> form;
    form.field->setText(root.path());
    // Rejecting the chooser leaves the text as it was.
    OnNextModal<QFileDialog> cancel([](QFileDialog* dialog) { dialog->reject(); });
    QTest::mouseClick(form.field->button(), Qt::LeftButton);
    ASSERT_TRUE(cancel.acted());
    EXPECT_EQ(form.field->text(), root.path());
}

} // namespace
