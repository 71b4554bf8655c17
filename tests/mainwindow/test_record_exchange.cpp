/*
 * Tests the Export and Import commands of the record window against four records that are sorted
 * by description and shown with letter tabs. runTableCommand answers the source chooser with the
 * dBase button and the file name chooser with a typed name, then triggers the command. The
 * captions list records each dialog's title in the order the dialogs opened. listed reads the
 * first column of the record list buttons to show what the current letter displays. storedNumbers
 * reads column 0 of every stored record.
 */
#include "exchange/TExpImpDlg.h"
#include "exchange/TImportSourceDlg.h"
#include "exchange/TSelectFileDlg.h"
#include "FileDialogChoice.h"
#include "mainwindow/controls/TFormatedButton.h"
#include "NextModal.h"
#include "RecordWindowFixture.h"
#include "settings/SortSettings.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Records sorted by description with the letter tabs on.
class RecordExchangeTest : public RecordWindowTest
{
protected:
    RecordExchangeTest()
    {
        // Seeding and saving the sort settings happen before any test calls open, so the window
        // starts sorted by description with letter tabs.
        seed({"Alpha", "Bravo", "Charlie", "Another"});
        settings::SaveSortSettings(session.folders.database, QStringLiteral("data.dbf"),
                                   {descriptionColumn, false, 0, false});
    }

    // Exported tables land in the EXPIMP folder under the settings folder.
    QString exchangeFolder() const { return session.folders.settings + "/EXPIMP"; }

    // Column 0 of every record of the record table, in entry order.
    std::vector<int> storedNumbers() const
    {
        dbase::Table table;
        table.open(session.folders.database.toStdString(), "data.dbf");
        std::vector<int> numbers;
        for (table.first(); !table.eof(); table.next())
            numbers.push_back(static_cast<int>(table.asNumber(0)));
        return numbers;
    }

    // Export or Import of a table of the exchange folder, by the name typed into the chooser.
    void runTableCommand(TForm1::Command which, const QString& name, QStringList& captions)
    {
        // Both handlers are armed before the trigger, in the order the dialogs open, so each modal
        // is answered as it appears.
        onNextModal<TImportSourceDlg>([&captions](TImportSourceDlg* dialog) {
            captions << dialog->windowTitle();
            dialog->DbfButton->click();
            dialog->accept();
        });
        onNextModal<TSelectFileDlg>([&captions, name](TSelectFileDlg* dialog) {
            captions << dialog->windowTitle();
            dialog->FileNameEdit->setText(name);
            dialog->accept();
        });
        window->command(which)->trigger();
    }

    QStringList listed() const
    {
        QStringList texts;
        for (const TFormatedButton* button : window->recordListButtons()) {
            // Skips buttons with no columns or a blank first column, so only the records actually
            // shown are counted.
            if (button->columnCount() > 0 && !button->column(0).text.isEmpty())
                texts.append(button->column(0).text);
        }
        return texts;
    }

    // A temporary folder for the CSV source of the import; it is removed along with the fixture.
    QTemporaryDir dir;
};

} // namespace

TEST_F(RecordExchangeTest, ExportCopiesEveryLetterAndLeavesTheListOnItsLetter)
{
    TForm1& window = open();
    ASSERT_TRUE(window.LetterTabsActive());
    window.SelectLetter('B');
    QStringList captions;
    runTableCommand(TForm1::Command::Export, QStringLiteral("album.txt"), captions);
    EXPECT_EQ(captions, (QStringList{"Export Target", "Enter/Select Export File Name"}));
    // Export writes album.dbf even though the name was typed as album.txt.
    EXPECT_EQ(boxes.texts(),
              QStringList{"Data Exported Successfully to: \n" + exchangeFolder() + "/album.dbf"});
    QStringList exported;
    dbase::Table table;
    table.open(exchangeFolder().toStdString(), "album.dbf");
    for (table.first(); !table.eof(); table.next())
        exported << store::columnText(table, descriptionColumn);
    // All four records are exported in description order, even though the list shows only letter
    // B.
    EXPECT_EQ(exported, (QStringList{"Alpha", "Another", "Bravo", "Charlie"}));
    table.close();
    EXPECT_EQ(window.currentLetter(), 'B');
    EXPECT_EQ(listed(), QStringList{"Bravo"});

    // The same name again, answered No.
    boxes.setAnswer(QMessageBox::No);
    // ALBUM, typed in capitals and without an extension, names the same album.dbf, so the
    // overwrite question appears; answering No ends in the failure box. mid(1) skips the success
    // box from the first export.
    runTableCommand(TForm1::Command::Export, QStringLiteral("ALBUM"), captions);
    EXPECT_EQ(boxes.texts().mid(1), (QStringList{"File Already Exists!!! Do you want to Overwrite it?",
                                                 "Could Not Create A File For Export!!!"}));
}

TEST_F(RecordExchangeTest, ImportAppendsNumberedRecordsAndShowsTheFirstOfA)
{
    const QString csv = dir.filePath("typed.csv");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A header row followed by two data rows; only the description column reaches the stored
    // descriptions checked below.
    file.write("Country,Stamp Description\r\nSweden,Treskilling\r\nBrazil,Bull's Eye\r\n");
    file.close();
    TForm1& window = open();
    window.SelectLetter('C');
    QStringList captions;
    onNextModal<TImportSourceDlg>([&captions](TImportSourceDlg* dialog) {
        captions << dialog->windowTitle();
        dialog->CsvButton->click();
        dialog->accept();
    });
    onNextModal<TExpImpDlg>([&captions](TExpImpDlg* dialog) {
        captions << dialog->windowTitle();
        dialog->accept();
    });
    // The file dialog is answered through chooseInFileDialog.
    onNextModal<QFileDialog>([&captions, csv](QFileDialog* dialog) {
        captions << dialog->windowTitle();
        chooseInFileDialog(dialog, csv);
    });
    window.command(TForm1::Command::Import)->trigger();
    EXPECT_EQ(captions, (QStringList{"Import Source", "Import Options", "Enter/Select Import File Name"}));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
    EXPECT_EQ(storedDescriptions(),
              (QStringList{"Alpha", "Bravo", "Charlie", "Another", "Treskilling", "Bull's Eye"}));
    // Both imported rows get numbers in column 0 that continue the existing sequence, and the four
    // seeded records are renumbered as well.
    EXPECT_EQ(storedNumbers(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(window.currentLetter(), 'A');
    EXPECT_EQ(window.position(), 1);
    // After the import the window is on letter A, and letter B now counts 2 (Bravo and Bull's Eye)
    // while letter T counts 1 (Treskilling).
    EXPECT_EQ(window.letterCount('B'), 2);
    EXPECT_EQ(window.letterCount('T'), 1);
    EXPECT_TRUE(window.command(TForm1::Command::Import)->isEnabled());
}
