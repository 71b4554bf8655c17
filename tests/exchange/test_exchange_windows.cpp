// The export and import windows, offscreen: the options dialog's lists, buttons and characters, the kind
// of file, and the table chooser.
#include "exchange/TExpImpDlg.h"
#include "exchange/TImportSourceDlg.h"
#include "exchange/TSelectFileDlg.h"
#include "Mnemonics.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList captions = {"Stamp Description:", "Country:", "Notes:", "Cost:"};
const QList<int> columns = {2, 3, 22, 9};

QStringList included(const TExpImpDlg& dialog)
{
    QStringList texts;
    for (int row = 0; row < dialog.IncludedFields->count(); ++row)
        texts << dialog.IncludedFields->item(row)->text();
    return texts;
}

} // namespace

TEST(ExportOptionsDialog, TheListsFollowTheButtons)
{
    TExpImpDlg dialog(QStringLiteral("Export Options"), captions, columns, false);
    EXPECT_EQ(dialog.property("helpContext").toInt(), 26);
    EXPECT_EQ(dialog.AllFields->currentRow(), 0);
    EXPECT_FALSE(dialog.OkButton->isEnabled());
    EXPECT_FALSE(dialog.ExcludeButton->isEnabled());

    dialog.IncludeButton->click();
    dialog.IncludeButton->click();
    EXPECT_EQ(included(dialog), (QStringList{"Stamp Description:", "Country:"}));
    EXPECT_EQ(dialog.AllFields->currentRow(), 2) << "the source selection moves down";
    EXPECT_EQ(dialog.IncludedFields->currentRow(), 1);
    EXPECT_TRUE(dialog.OkButton->isEnabled());
    dialog.AllFields->setCurrentRow(0);
    dialog.IncludeButton->click();
    EXPECT_EQ(included(dialog).size(), 2) << "a field is included once";
    EXPECT_EQ(dialog.IncludedFields->currentRow(), 0) << "it becomes the selected entry";

    dialog.MoveUpButton->click();
    EXPECT_EQ(included(dialog), (QStringList{"Stamp Description:", "Country:"})) << "nothing above the first";
    dialog.MoveDownButton->click();
    EXPECT_EQ(included(dialog), (QStringList{"Country:", "Stamp Description:"}));
    dialog.MoveDownButton->click();
    EXPECT_EQ(included(dialog), (QStringList{"Country:", "Stamp Description:"})) << "nothing below the last";

    dialog.IncludeAllButton->click();
    EXPECT_EQ(included(dialog), captions);
    dialog.IncludedFields->setCurrentRow(3);
    dialog.ExcludeButton->click();
    EXPECT_EQ(dialog.IncludedFields->currentRow(), 2) << "the new last entry";
    dialog.IncludedFields->setCurrentRow(1);
    dialog.ExcludeButton->click();
    EXPECT_EQ(included(dialog), (QStringList{"Stamp Description:", "Notes:"}));
    EXPECT_EQ(dialog.IncludedFields->currentRow(), 1) << "the same index";
    EXPECT_EQ(dialog.layout().columns, (QList<int>{2, 22}));

    dialog.ExcludeAllButton->click();
    EXPECT_TRUE(included(dialog).isEmpty());
    EXPECT_FALSE(dialog.OkButton->isEnabled());
    EXPECT_FALSE(dialog.MoveUpButton->isEnabled());
}

TEST(ExportOptionsDialog, OtherCharactersAreTypedIntoTheirBoxes)
{
    TExpImpDlg dialog(QStringLiteral("Import Options"), captions, columns, false);
    EXPECT_EQ(dialog.property("helpContext").toInt(), 25);
    EXPECT_TRUE(dialog.TabsButton->isChecked());
    EXPECT_TRUE(dialog.NothingButton->isChecked());
    EXPECT_EQ(dialog.layout().separator, QChar('\t'));
    EXPECT_TRUE(dialog.layout().delimiter.isNull());

    QTest::keyClicks(dialog.SeparatorEdit, ";");
    EXPECT_TRUE(dialog.OtherSeparatorButton->isChecked());
    QTest::keyClicks(dialog.DelimiterEdit, "'x");
    EXPECT_TRUE(dialog.OtherDelimiterButton->isChecked());
    EXPECT_EQ(dialog.DelimiterEdit->text(), "'") << "one character";
    EXPECT_EQ(dialog.layout().separator, QChar(';'));
    EXPECT_EQ(dialog.layout().delimiter, QChar('\''));

    dialog.CommasButton->click();
    EXPECT_TRUE(dialog.SeparatorEdit->text().isEmpty());
    EXPECT_EQ(dialog.layout().separator, QChar(','));
    dialog.OtherSeparatorButton->click();
    EXPECT_TRUE(dialog.layout().separator.isNull()) << "\"Other:\" with an empty box is no separator";
    EXPECT_FALSE(dialog.layout().problem().isEmpty());

    exchange::TextLayout shown;
    shown.columns = {22, 2};
    shown.separator = QChar('|');
    shown.delimiter = QChar('"');
    shown.encoding = exchange::TextEncoding::Utf8;
    dialog.showLayout(shown);
    EXPECT_EQ(included(dialog), (QStringList{"Notes:", "Stamp Description:"}));
    EXPECT_EQ(dialog.SeparatorEdit->text(), "|");
    EXPECT_TRUE(dialog.QuotesButton->isChecked());
    EXPECT_TRUE(dialog.Utf8Button->isChecked());
    EXPECT_EQ(dialog.layout().columns, (QList<int>{22, 2}));
}

TEST(ExportOptionsDialog, CommaSeparatedValuesFixTheCharactersAndAnImportTheFields)
{
    TExpImpDlg exporting(QStringLiteral("Export Options"), captions, columns, true);
    EXPECT_FALSE(exporting.SeparatorGroup->isEnabled());
    EXPECT_TRUE(exporting.AllFields->isEnabled());
    EXPECT_TRUE(exporting.Utf8Button->isChecked());
    TExpImpDlg importing(QStringLiteral("Import Options"), captions, columns, true);
    EXPECT_FALSE(importing.AllFields->isEnabled());
    EXPECT_TRUE(importing.OkButton->isEnabled());
}

// Alt+O is OK and Alt+C Cancel whatever the kind of file, and each group's choice has a letter of its own.
TEST(ExportOptionsDialog, EveryAltLetterPressesOneControl)
{
    for (const bool csv : {false, true})
        for (const char* caption : {"Export Options", "Import Options"}) {
            TExpImpDlg dialog(QString::fromLatin1(caption), captions, columns, csv);
            const QStringList clashes = clashingMnemonics(dialog);
            EXPECT_TRUE(clashes.isEmpty()) << caption << (csv ? ", CSV: " : ", text: ")
                                           << clashes.join(QStringLiteral("; ")).toStdString();
        }
}

TEST(ImportSourceDialog, ExportChangesTheCaptions)
{
    TImportSourceDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Import Source");
    EXPECT_EQ(dialog.SourceGroup->title(), "Import From:");
    EXPECT_EQ(dialog.fileKind(), exchange::FileKind::Text);
    dialog.setForExport();
    EXPECT_EQ(dialog.windowTitle(), "Export Target");
    EXPECT_EQ(dialog.SourceGroup->title(), "Export To:");
    dialog.DbfButton->click();
    EXPECT_EQ(dialog.fileKind(), exchange::FileKind::Dbf);
    dialog.CsvButton->click();
    EXPECT_EQ(dialog.fileKind(), exchange::FileKind::Csv);
}

TEST(SelectFileDialog, ListsTheTablesOfTheFolderWhateverTheirCase)
{
    QTemporaryDir dir;
    for (const char* name : {"album.dbf", "OLD.DBF", "notes.txt", "album.dbt"})
        writeFile(dir.filePath(name), "x");
    TSelectFileDlg dialog(QStringLiteral("Enter/Select Export File Name"), dir.path());
    EXPECT_EQ(dialog.windowTitle(), "Enter/Select Export File Name");
    EXPECT_EQ(dialog.property("helpContext").toInt(), 26);
    EXPECT_EQ(dialog.FileNameEdit->text(), "*.*");
    EXPECT_TRUE(dialog.fileName().isEmpty()) << "a pattern names no file";
    ASSERT_EQ(dialog.FileList->count(), 2);
    EXPECT_EQ(dialog.FileList->item(0)->text(), "album.dbf");
    EXPECT_EQ(dialog.FileList->item(1)->text(), "OLD.DBF");
    dialog.FileList->setCurrentRow(1);
    EXPECT_EQ(dialog.fileName(), "OLD.DBF");
    TSelectFileDlg importing(QStringLiteral("Enter/Select Import File Name"), dir.path());
    EXPECT_EQ(importing.property("helpContext").toInt(), 25);
}
