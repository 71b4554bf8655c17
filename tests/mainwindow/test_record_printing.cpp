/*
 * Tests of the printing commands: Print and Print Record pass through a chooser dialog into a
 * report or a label dialog. Each dialog prints to a PDF, and pdftotext reads it back so the text
 * can be checked. Other tests run the HTML wizard and the summary. Before any window opens, the
 * fixture seeds three records, stores a sort by description and saves a report definition with one
 * entry and a known title. The tests then check that each run reaches the right records and that
 * the letter tab and the typed value are restored. They also check that the definitions are
 * written back. The dialogs are modal, so every answer is queued with onNextModal, chooser first
 * and dialog second, before the command is triggered.
 */
#include "html/THtmlWizard.h"
#include "mainwindow/controls/TFormatedButton.h"
#include "ModalAnswers.h"
#include "NextModal.h"
#include "printing/FieldLists.h"
#include "printing/TLabelDlg.h"
#include "printing/TPrtDlg.h"
#include "printing/TReportDlg.h"
#include "printing/TReportRec.h"
#include "RecordWindowFixture.h"
#include "search/TSummaryDlg.h"
#include "settings/SortSettings.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// Runs pdftotext with "-layout", writing to standard output ("-"), and waits up to 60 seconds; the
// text is empty if the tool cannot start or writes nothing.
QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Records sorted by description with the letter tabs on, and a report of the description.
class RecordPrintingTest : public RecordWindowTest
{
protected:
    // Runs before each test; the stored sort makes the window open sorted by description with the
    // tabs on 'A'.
    RecordPrintingTest()
    {
        seed({"Alpha", "Bravo", "Charlie"});
        settings::SaveSortSettings(session.folders.database, QStringLiteral("data.dbf"),
                                   {descriptionColumn, false, 0, false});
        printing::TReportRec report;
        report.AddEntry(0, 300);
        report.Title = QStringLiteral("Kept title");
        // The definition is saved to the settings folder, from which the report dialog must load
        // "Kept title".
        report.SaveCurrent(session.folders.settings);
    }

    // Answers the chooser with OK, then prints the report dialog into a PDF and closes it; what the PDF
    // says, and the two windows' captions.
    QString printThroughDialogs(QAction* command, QStringList& captions)
    {
        const QString pdf = dir.filePath("report.pdf");
        // Both handlers are queued before trigger(), which returns only after the modal chooser
        // and report dialog have closed.
        onNextModal<printing::TPrtDlg>([&captions](printing::TPrtDlg* chooser) {
            captions.append(chooser->windowTitle());
            chooser->accept();
        });
        onNextModal<printing::TReportDlg>([&captions, pdf](printing::TReportDlg* dialog) {
            captions.append(dialog->windowTitle());
            EXPECT_TRUE(dialog->printToPdf(pdf));
            // The PDF is written before the dialog is rejected, so the run ends without printing
            // anything else.
            dialog->reject();
        });
        command->trigger();
        // The path is fixed, so the PDF of a later run in the same test takes the place of the
        // earlier one.
        return pdfText(pdf);
    }

    // Chooses "Labels", then prints labels of the description into a PDF; what the PDF says, and the
    // windows' captions. setUp changes the dialog first.
    QString printLabels(QAction* command, QStringList& captions,
                        const std::function<void(printing::TLabelDlg*)>& setUp = {})
    {
        const QString pdf = dir.filePath("labels.pdf");
        onNextModal<printing::TPrtDlg>([&captions](printing::TPrtDlg* chooser) {
            captions.append(chooser->windowTitle());
            EXPECT_TRUE(chooser->LabelsButton->isEnabled());
            chooser->LabelsButton->setChecked(true);
            chooser->accept();
        });
        onNextModal<printing::TLabelDlg>([&captions, pdf, setUp](printing::TLabelDlg* dialog) {
            captions.append(dialog->windowTitle());
            // One field is included only when the list is empty, so a run with the definition kept
            // from an earlier run leaves it as it is.
            if (dialog->Lists->IncludedFields->count() == 0) {
                dialog->Lists->AllFields->setCurrentRow(0);
                dialog->Lists->include();
            }
            // setUp runs after the field is included and before printing, so it can change the
            // count per label or check the field list.
            if (setUp)
                setUp(dialog);
            EXPECT_TRUE(dialog->printToPdf(pdf));
            dialog->reject();
        });
        command->trigger();
        return pdfText(pdf);
    }

    // Collects the first column of each button that shows a record, in list order, and skips the
    // empty buttons.
    QStringList listedRecords(TForm1& window)
    {
        QStringList listed;
        for (const TFormatedButton* button : window.recordListButtons()) {
            if (button->columnCount() > 0 && !button->column(0).text.isEmpty())
                listed.append(button->column(0).text);
        }
        return listed;
    }

    // The temporary folder holds the PDFs and the HTML output, and it is removed when the test
    // object is destroyed.
    QTemporaryDir dir;
};

} // namespace

TEST_F(RecordPrintingTest, PrintReachesEveryRecordOfTheSortOrderWhateverTheLetterTab)
{
    TForm1& window = open();
    ASSERT_TRUE(window.LetterTabsActive());
    EXPECT_EQ(window.currentLetter(), 'A');
    QStringList captions;
    const QString text = printThroughDialogs(window.command(TForm1::Command::Print), captions);
    EXPECT_EQ(captions, (QStringList{"Print", "Print Report"}));
    EXPECT_TRUE(text.contains("Kept title"));
    const qsizetype alpha = text.indexOf("Alpha");
    const qsizetype bravo = text.indexOf("Bravo");
    const qsizetype charlie = text.indexOf("Charlie");
    // All three names appear in sort order, so the print ran over every record rather than only
    // over the 'A' tab.
    EXPECT_TRUE(alpha >= 0 && alpha < bravo && bravo < charlie) << text.toStdString();
    // The letter tab is back in force: the list shows the records of "A" only.
    EXPECT_EQ(window.currentLetter(), 'A');
    QStringList listed;
    for (const TFormatedButton* button : window.recordListButtons()) {
        if (button->columnCount() > 0 && !button->column(0).text.isEmpty())
            listed.append(button->column(0).text);
    }
    EXPECT_EQ(listed, QStringList{"Alpha"});
}

TEST_F(RecordPrintingTest, TheHtmlWizardTakesTheWindowsPlaceAndWritesEveryRecord)
{
    TForm1& window = open();
    window.SelectLetter('B');
    // Under 'B', record 0 of the tab is "Bravo".
    window.GoToRecord(0);
    ASSERT_EQ(field<QLineEdit>(1)->text(), "Bravo");
    field<QLineEdit>(1)->setText("Bravissimo"); // typed, not yet saved
    ModalAnswers files;
    // The file dialog is answered with index.htm in the temporary folder.
    files.answerFile(dir.filePath("index.htm"));
    bool hiddenWithTag = false;
    onNextModal<html::THtmlWizard>([&](html::THtmlWizard* wizard) {
        // Checked while the wizard is open: the window is hidden and carries the tag property
        // 1000.
        hiddenWithTag = !window.isVisible() && window.property("tag").toInt() == 1000;
        wizard->ReportDirEdit->setText(dir.path());
        wizard->IncludeAllButton->click();
        EXPECT_TRUE(wizard->generate());
        // Generating does not close the wizard, so it is closed with its own button to end the
        // modal run.
        EXPECT_TRUE(wizard->isVisible()) << "the wizard stays for further runs";
        wizard->CloseButton->click();
    });
    window.command(TForm1::Command::HtmlReport)->trigger();
    EXPECT_TRUE(hiddenWithTag);
    EXPECT_TRUE(window.isVisible());
    QFile page(dir.filePath("index.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains("Alpha") && text.contains("Bravissimo") && text.contains("Charlie"))
        << "every record of the sort order, with the typed value saved first: " << text.toStdString();
    EXPECT_TRUE(QFile::exists(session.folders.database + "/html1.dat"));
    EXPECT_EQ(window.currentLetter(), 'B');
    // Afterwards the list is back on 'B' and shows the saved value.
    EXPECT_EQ(listedRecords(window), QStringList{"Bravissimo"});
}

TEST_F(RecordPrintingTest, PrintRecordPrintsTheShownRecordOnly)
{
    TForm1& window = open();
    window.SelectLetter('B');
    window.GoToRecord(0);
    ASSERT_EQ(field<QLineEdit>(1)->text(), "Bravo");
    QStringList captions;
    const QString text = printThroughDialogs(window.command(TForm1::Command::PrintRecord), captions);
    // Both captions name the single record, and the text holds "Bravo" only.
    EXPECT_EQ(captions, (QStringList{"Print Record", "Print Report - One Record"}));
    EXPECT_TRUE(text.contains("Bravo"));
    EXPECT_FALSE(text.contains("Alpha"));
    EXPECT_FALSE(text.contains("Charlie"));
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Bravo");
}

TEST_F(RecordPrintingTest, EmptyRecordCannotBePrinted)
{
    TForm1& window = open();
    // A new record is empty, so Print Record shows a message instead of the chooser; no dialog
    // answers are queued.
    window.NewRecord();
    window.command(TForm1::Command::PrintRecord)->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{"Empty Record cannot be Printed."});
}

TEST_F(RecordPrintingTest, TheDefinitionComesFromRepDatAndGoesBackAtTheEnd)
{
    TForm1& window = open();
    onNextModal<printing::TPrtDlg>([](printing::TPrtDlg* chooser) { chooser->accept(); });
    onNextModal<printing::TReportDlg>([](printing::TReportDlg* dialog) {
        EXPECT_EQ(dialog->TitleEdit->text(), "Kept title");
        dialog->TitleEdit->setText(QStringLiteral("Changed title"));
        // The changed title is rejected along with the dialog, yet it is the one found in the
        // settings once the window is closed.
        dialog->reject();
    });
    window.command(TForm1::Command::Print)->trigger();
    closeWindow();
    printing::TReportRec saved;
    saved.LoadCurrent(session.folders.settings);
    EXPECT_EQ(saved.Title, "Changed title");
    // The single entry from the fixture is still there after the round trip.
    EXPECT_EQ(saved.EntryCount(), 1);
}

TEST_F(RecordPrintingTest, SummaryCountsTheRecordsOfTheTable)
{
    TForm1& window = open();
    QStringList keys;
    onNextModal<TSummaryDlg>([&keys](TSummaryDlg* summary) {
        summary->SummaryByBox->setCurrentIndex(summary->SummaryByBox->findText("Stamp Description:"));
        // Setting the index does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted by hand to regroup the summary.
        emit summary->SummaryByBox->activated(summary->SummaryByBox->currentIndex());
        keys = summary->groups().keys();
        summary->accept();
    });
    window.command(TForm1::Command::Summary)->trigger();
    EXPECT_EQ(keys, (QStringList{"Alpha", "Bravo", "Charlie"}));
}

TEST_F(RecordPrintingTest, LabelsReachEveryRecordAndTheLetterTabComesBack)
{
    TForm1& window = open();
    ASSERT_EQ(window.currentLetter(), 'A');
    QStringList captions;
    const QString text = printLabels(window.command(TForm1::Command::Print), captions);
    EXPECT_EQ(captions, (QStringList{"Print", "Print Labels"}));
    for (const char* name : {"Alpha", "Bravo", "Charlie"})
        EXPECT_TRUE(text.contains(name)) << name;
    // The tab is back on 'A' and lists only "Alpha", although the labels covered every record.
    EXPECT_EQ(window.currentLetter(), 'A');
    EXPECT_EQ(listedRecords(window), QStringList{"Alpha"});
    // The definition stays for the rest of the run: the next opening shows the field again.
    captions.clear();
    // A second run in the same test checks that the included field is still there.
    printLabels(window.command(TForm1::Command::Print), captions,
                [](printing::TLabelDlg* dialog) { EXPECT_EQ(dialog->Lists->IncludedFields->count(), 1); });
}

TEST_F(RecordPrintingTest, LabelsOfOneRecordTakeTheFollowingOnesWithoutMovingTheWindow)
{
    TForm1& window = open();
    window.SelectLetter('B');
    window.GoToRecord(0);
    ASSERT_EQ(field<QLineEdit>(1)->text(), "Bravo");
    QStringList captions;
    const QString text =
        printLabels(window.command(TForm1::Command::PrintRecord), captions,
                    [](printing::TLabelDlg* dialog) { dialog->RecordsPerLabelSpin->setValue(2); });
    EXPECT_EQ(captions, (QStringList{"Print Record", "Print Labels - One Record"}));
    EXPECT_TRUE(text.contains("Bravo"));
    EXPECT_TRUE(text.contains("Charlie"));
    EXPECT_FALSE(text.contains("Alpha"));
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Bravo");
    EXPECT_EQ(listedRecords(window), QStringList{"Bravo"});
    // The record is still the one being edited.
    field<QLineEdit>(1)->setText(QStringLiteral("Bravo two"));
    // Typing and then moving to record 0 saves the text, showing the form is still bound to
    // "Bravo" after printing.
    window.GoToRecord(0);
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Bravo two");
}

TEST_F(RecordPrintingTest, TypingAfterPrintingIsSavedAsUsual)
{
    TForm1& window = open();
    window.SelectLetter('B');
    window.GoToRecord(0);
    QStringList captions;
    printThroughDialogs(window.command(TForm1::Command::PrintRecord), captions);
    field<QLineEdit>(1)->setText(QStringLiteral("Bravo two"));
    window.GoToRecord(0);
    printThroughDialogs(window.command(TForm1::Command::Print), captions);
    field<QLineEdit>(1)->setText(QStringLiteral("Bravo three"));
    window.GoToRecord(0);
    // Each typed value is saved by the next GoToRecord after a print, in the same place in the
    // stored table.
    EXPECT_EQ(storedDescriptions(), (QStringList{"Alpha", "Bravo three", "Charlie"}));
    // The same check follows a summary run that is simply accepted.
    onNextModal<TSummaryDlg>([](TSummaryDlg* summary) { summary->accept(); });
    window.command(TForm1::Command::Summary)->trigger();
    field<QLineEdit>(1)->setText(QStringLiteral("Bravo four"));
    window.GoToRecord(0);
    EXPECT_EQ(storedDescriptions(), (QStringList{"Alpha", "Bravo four", "Charlie"}));
}
