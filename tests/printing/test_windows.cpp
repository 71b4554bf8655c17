/*
 * Drives the printing windows through their public widgets and slots: the report definition
 * dialog, the template load dialog, the print chooser, the status window and the preview.
 * DialogFixture holds a catalog, a report definition and the dialog opened on them. Cases fill the
 * definition before open() and read it back after the dialog closes. Modal boxes and prompts are
 * answered by ModalWatcher, ModalAnswers and onNextModal, which are set up before the call that
 * opens the modal, and timers queue further answers while a modal loop runs. Reports are also
 * printed to PDF or a page file and inspected there.
 */
#include "AnsweredBoxes.h"
#include "ModalAnswers.h"
#include "NextModal.h"
#include "printing/PageFile.h"
#include "printing/PreviewPage.h"
#include "printing/ReportPrinter.h"
#include "printing/TPrtDlg.h"
#include "printing/TRepLoadDlg.h"
#include "printing/TReportDlg.h"
#include "printing/TReportForm.h"
#include "printing/TReportList.h"
#include "printing/TRptPreviewForm.h"
#include "ReportCatalog.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using printing::TReportDlg;
using printing::TReportRec;

namespace {

// Row texts in list order, so a whole list can be compared at once.
QStringList lines(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Each row's width in hundredths of the unit, read from Qt::UserRole; in-line rows hold 0.
QList<int> widths(const QListWidget* list)
{
    QList<int> values;
    for (int i = 0; i < list->count(); ++i)
        values.append(list->item(i)->data(Qt::UserRole).toInt());
    return values;
}

// click() rather than setChecked(), so slots on the clicked signal run as they would for a user.
void choose(QButtonGroup* group, int id)
{
    group->button(id)->click();
}

// A catalog, its current report definition, and the dialog on them.
struct DialogFixture : ReportCatalog
{
    // The dialog is opened on browse(), so the browse starts on its first record. Cases that add
    // records call first() again.
    DialogFixture() { browse().first(); }

    TReportDlg& open()
    {
        reportFields = std::make_unique<printing::ReportFields>(fields());
        // Call this after filling current and before include(), which works through the dialog.
        dialog = std::make_unique<TReportDlg>(current, *reportFields, browse(), session.folders.settings);
        return *dialog;
    }
    // Selects the source field and includes it, in line or not.
    void include(int fieldIndex, bool inLine = false)
    {
        dialog->AllFields->setCurrentRow(fieldIndex);
        if (inLine)
            dialog->includeInLine();
        else
            dialog->include();
    }

    TReportRec current;
    std::unique_ptr<printing::ReportFields> reportFields;
    // Declared last, so it is destroyed before reportFields and current, which it was opened on.
    std::unique_ptr<TReportDlg> dialog;
};

} // namespace

// current is filled before open(), so this shows how an existing definition appears. In-line rows
// get a "+ " prefix and width 0, width 250 shows as "2.5", and each style name ends with a space.
TEST(ReportDialog, OpensOnTheDefinitionWithItsGridChoice)
{
    DialogFixture f;
    f.current.GridOption = 1;
    f.current.LayoutOption = 0;
    f.current.AddEntry(field::description, 250);
    f.current.AddEntry(field::country, 0);
    f.current.SetInLine(1, true);
    f.current.Title = QStringLiteral("Want list");
    f.current.FontStyle = TReportRec::Bold | TReportRec::Italic;
    TReportDlg& dialog = f.open();
    EXPECT_EQ(dialog.GridGroup->checkedId(), 1);
    EXPECT_TRUE(dialog.GridBox->isEnabled());
    EXPECT_EQ(lines(dialog.IncludedFields), (QStringList{"Description", "+ Country"}));
    EXPECT_EQ(widths(dialog.IncludedFields), (QList<int>{250, 0}));
    EXPECT_EQ(dialog.WidthEdit->text(), "2.5");
    EXPECT_EQ(dialog.TitleEdit->text(), "Want list");
    EXPECT_EQ(dialog.FontStyleEdit->text(), "Bold Italic ");
    EXPECT_EQ(dialog.FontSizeEdit->text(), "10");
    EXPECT_EQ(dialog.PageWidthEdit->text(), "8.5"); // Letter recomputes the size texts
    EXPECT_EQ(dialog.PageHeightEdit->text(), "11");
    EXPECT_EQ(dialog.windowTitle(), "Print Report");
    dialog.setSingleRecord(true);
    EXPECT_EQ(dialog.windowTitle(), "Print Report - One Record");
}

TEST(ReportDialog, IncludingFieldsGivesThemTheDefaultWidthsOfTheirKind)
{
    DialogFixture f;
    TReportDlg& dialog = f.open();
    // Default inch widths by kind: text 200, date 100, floating numeric 150, memo 300, picture
    // 400.
    for (int fieldIndex : {field::description, field::issued, field::cost, field::notes, field::picture})
        f.include(fieldIndex);
    EXPECT_EQ(widths(dialog.IncludedFields), (QList<int>{200, 100, 150, 300, 400}));
    // A new line goes after the selected line and its in-line lines.
    dialog.IncludedFields->setCurrentRow(0);
    f.include(field::country, true);
    dialog.IncludedFields->setCurrentRow(0);
    f.include(field::catalogNo);
    EXPECT_EQ(lines(dialog.IncludedFields).mid(0, 3), (QStringList{"Description", "+ Country", "Catalog #"}));
    // After switching to centimetres, a newly included floating numeric gets 150 × 2.54 = 381.
    choose(dialog.UnitsGroup, 1);
    dialog.excludeAll();
    f.include(field::cost);
    EXPECT_EQ(widths(dialog.IncludedFields), (QList<int>{381}));
}

TEST(ReportDialog, IncludeInLineIsRefusedForMemosAndPictures)
{
    DialogFixture f;
    TReportDlg& dialog = f.open();
    f.include(field::description);
    // Selecting a memo in the source list disables the in-line button, and calling includeInLine
    // anyway adds nothing.
    dialog.AllFields->setCurrentRow(field::notes);
    EXPECT_FALSE(dialog.IncludeInLineButton->isEnabled());
    f.include(field::notes, true);
    EXPECT_EQ(lines(dialog.IncludedFields), (QStringList{"Description"}));
    // A memo line cannot host either.
    f.include(field::notes);
    // The new Notes row is current, so this in-line include is refused.
    f.include(field::country, true);
    EXPECT_EQ(lines(dialog.IncludedFields), (QStringList{"Description", "Notes"}));
    // With Description selected again, the in-line row goes straight under it, ahead of Notes.
    dialog.IncludedFields->setCurrentRow(0);
    f.include(field::country, true);
    EXPECT_EQ(lines(dialog.IncludedFields), (QStringList{"Description", "+ Country", "Notes"}));
    // An in-line line never gets a width, and shows none.
    EXPECT_EQ(widths(dialog.IncludedFields).at(1), 0);
    EXPECT_TRUE(dialog.WidthEdit->isHidden());
}

TEST(ReportDialog, ExcludingAHostTakesItsInLineLinesAlong)
{
    DialogFixture f;
    TReportDlg& dialog = f.open();
    f.include(field::description);
    f.include(field::country, true);
    f.include(field::catalogNo, true);
    dialog.IncludedFields->setCurrentRow(0);
    f.include(field::cost);
    // Row 0 is the host. Excluding it removes both in-line rows too, leaving Cost as the only row
    // and the current one.
    dialog.IncludedFields->setCurrentRow(0);
    dialog.exclude();
    EXPECT_EQ(lines(dialog.IncludedFields), (QStringList{"Cost"}));
    EXPECT_EQ(dialog.IncludedFields->currentRow(), 0);
    dialog.excludeAll();
    EXPECT_EQ(dialog.IncludedFields->count(), 0);
    // With no rows left, printing and excluding are disabled, but including stays possible.
    EXPECT_FALSE(dialog.PrintButton->isEnabled());
    EXPECT_FALSE(dialog.ExcludeButton->isEnabled());
    EXPECT_TRUE(dialog.IncludeButton->isEnabled());
}

TEST(ReportDialog, MovingKeepsInLineLinesWithTheirHost)
{
    DialogFixture f;
    TReportDlg& dialog = f.open();
    f.include(field::description);
    f.include(field::country, true);
    f.include(field::catalogNo, true);
    // Row 2 is the last in-line row, so Cost goes after the whole Description group.
    dialog.IncludedFields->setCurrentRow(2);
    f.include(field::cost);
    EXPECT_EQ(lines(dialog.IncludedFields), (QStringList{"Description", "+ Country", "+ Catalog #", "Cost"}));
    dialog.moveUp(); // the host with its group moves past the whole previous group
    EXPECT_EQ(lines(dialog.IncludedFields), (QStringList{"Cost", "Description", "+ Country", "+ Catalog #"}));
    EXPECT_EQ(dialog.IncludedFields->currentRow(), 0);
    dialog.moveUp(); // nothing above
    EXPECT_EQ(dialog.IncludedFields->currentItem()->text(), "Cost");
    // Row 2 is now Country, the first in-line row under Description.
    dialog.IncludedFields->setCurrentRow(2);
    dialog.moveUp(); // never past its host
    EXPECT_EQ(lines(dialog.IncludedFields).at(1), "Description");
    dialog.moveDown(); // within its group
    EXPECT_EQ(lines(dialog.IncludedFields), (QStringList{"Cost", "Description", "+ Catalog #", "+ Country"}));
    dialog.moveDown(); // not out of it
    EXPECT_EQ(lines(dialog.IncludedFields).last(), "+ Country");
    // Cost moves down past the whole three-row group and stays current, now at row 3.
    dialog.IncludedFields->setCurrentRow(0);
    dialog.moveDown();
    EXPECT_EQ(lines(dialog.IncludedFields), (QStringList{"Description", "+ Catalog #", "+ Country", "Cost"}));
    EXPECT_EQ(dialog.IncludedFields->currentItem()->text(), "Cost");
    dialog.moveDown(); // nothing below
    EXPECT_EQ(dialog.IncludedFields->currentRow(), 3);
}

TEST(ReportDialog, WidthEditKeepsHundredthsAndFiltersKeys)
{
    DialogFixture f;
    TReportDlg& dialog = f.open();
    f.include(field::description);
    dialog.WidthEdit->clear();
    // Letters are dropped and no digit past the second decimal is taken, so "1x.2a57" leaves
    // "1.25", stored as 125 hundredths.
    QTest::keyClicks(dialog.WidthEdit, "1x.2a57");
    EXPECT_EQ(dialog.WidthEdit->text(), "1.25");
    EXPECT_EQ(widths(dialog.IncludedFields), (QList<int>{125}));
    choose(dialog.LayoutGroup, 1); // rows: no widths, no grid
    EXPECT_TRUE(dialog.WidthEdit->isHidden());
    // The row layout shows grid choice 1 with its box disabled. Going back to columns restores the
    // earlier choice 0 and shows the width again.
    EXPECT_EQ(dialog.GridGroup->checkedId(), 1);
    EXPECT_FALSE(dialog.GridBox->isEnabled());
    choose(dialog.LayoutGroup, 0);
    EXPECT_FALSE(dialog.WidthEdit->isHidden());
    EXPECT_EQ(dialog.GridGroup->checkedId(), 0);
    EXPECT_TRUE(dialog.GridBox->isEnabled());
    EXPECT_EQ(dialog.WidthEdit->text(), "1.25");
}

TEST(ReportDialog, UnitsRoundTripWithLetterGivesTheSizesBackExactly)
{
    DialogFixture f;
    f.current.MarginLeft = QStringLiteral("1");
    f.current.MarginRight = QStringLiteral("0.75");
    f.current.AddEntry(field::description, 150);
    TReportDlg& dialog = f.open();
    // In centimetres, Letter's 8.5 by 11 becomes 21.59 by 27.94, margins 1 and 0.75 become 2.54
    // and 1.905, and width 150 becomes 381.
    choose(dialog.UnitsGroup, 1);
    EXPECT_EQ(dialog.PageWidthEdit->text(), "21.59");
    EXPECT_EQ(dialog.PageHeightEdit->text(), "27.94");
    EXPECT_EQ(dialog.LeftEdit->text(), "2.54");
    EXPECT_EQ(dialog.RightEdit->text(), "1.905");
    EXPECT_EQ(widths(dialog.IncludedFields), (QList<int>{381}));
    // Back in inches, the page texts are exact because Letter's size is recomputed from the
    // choice. The margins come back by division, so they are compared within 1e-12.
    choose(dialog.UnitsGroup, 0);
    EXPECT_EQ(dialog.PageWidthEdit->text(), "8.5");
    EXPECT_EQ(dialog.PageHeightEdit->text(), "11");
    EXPECT_NEAR(dialog.LeftEdit->text().toDouble(), 1, 1e-12);
    EXPECT_NEAR(dialog.RightEdit->text().toDouble(), 0.75, 1e-12);
    EXPECT_EQ(widths(dialog.IncludedFields), (QList<int>{150}));
    // A4 shows its centimetres exactly.
    choose(dialog.PageSizeGroup, TReportRec::A4);
    choose(dialog.UnitsGroup, 1);
    EXPECT_EQ(dialog.PageWidthEdit->text(), "21");
    EXPECT_EQ(dialog.PageHeightEdit->text(), "29.7");
}

TEST(ReportDialog, PageSizeChoicesShowTheirSizesAndSheets)
{
    DialogFixture f;
    f.current.PageSizeOption = TReportRec::Custom;
    f.current.PageWidth = QStringLiteral("5,5"); // normalised when shown
    f.current.PageHeight = QStringLiteral("7");
    TReportDlg& dialog = f.open();
    // Custom sizes can be edited and show no sheet picture.
    EXPECT_EQ(dialog.PageWidthEdit->text(), "5.5");
    EXPECT_FALSE(dialog.PageWidthEdit->isReadOnly());
    EXPECT_EQ(dialog.SheetPicture->property("sheet").toString(), "");
    // Each standard choice fills read-only size texts in inches. A4 shows its converted size to 15
    // significant digits and uses the letter sheet. Going back to Custom keeps the last size
    // shown, now editable.
    const struct
    {
        int option;
        const char* width;
        const char* height;
        const char* sheet;
    } cases[] = {
        {TReportRec::Letter, "8.5", "11", "letter"},
        {TReportRec::Legal, "8.5", "14", "legal"},
        {TReportRec::A4, "8.26771653543307", "11.6929133858268", "letter"},
        {TReportRec::Envelope10, "9.5", "4.125", "envelope"},
        {TReportRec::Custom, "9.5", "4.125", ""}, // the last size shown
    };
    for (const auto& c : cases) {
        choose(dialog.PageSizeGroup, c.option);
        EXPECT_EQ(dialog.PageWidthEdit->text(), c.width) << c.option;
        EXPECT_EQ(dialog.PageHeightEdit->text(), c.height) << c.option;
        EXPECT_EQ(dialog.PageWidthEdit->isReadOnly(), c.option != TReportRec::Custom);
        EXPECT_EQ(dialog.SheetPicture->property("sheet").toString(), c.sheet);
    }
    choose(dialog.OrientationGroup, 1);
    EXPECT_EQ(dialog.OrientationPicture->property("sheet").toString(), "landscape");
    EXPECT_EQ(dialog.PageWidthEdit->text(), "9.5"); // orientation leaves the sizes alone
}

// reject() still writes every setting into current. The in-line Country entry is stored with width
// 0, and the Letter width text is stored as "8.5".
TEST(ReportDialog, ClosingTakesTheSettingsIntoTheDefinition)
{
    DialogFixture f;
    TReportDlg& dialog = f.open();
    f.include(field::description);
    f.include(field::country, true);
    f.include(field::cost);
    choose(dialog.FieldNamesGroup, 1);
    choose(dialog.TotalsGroup, 1);
    choose(dialog.OrientationGroup, 1);
    choose(dialog.PageNumbersGroup, 1);
    choose(dialog.TitleOptionGroup, 1);
    dialog.TitleEdit->setText(QStringLiteral("Insurance"));
    dialog.LeftEdit->setText(QStringLiteral("0.5"));
    dialog.reject();
    const TReportRec& report = f.current;
    ASSERT_EQ(report.EntryCount(), 3);
    EXPECT_EQ(report.Entries.at(0), (printing::ReportEntry{field::description, false, 200}));
    EXPECT_EQ(report.Entries.at(1), (printing::ReportEntry{field::country, true, 0}));
    EXPECT_EQ(report.Entries.at(2), (printing::ReportEntry{field::cost, false, 150}));
    EXPECT_EQ(report.FieldNamesOption, 1);
    EXPECT_EQ(report.TotalsOption, 1);
    EXPECT_EQ(report.OrientationOption, 1);
    EXPECT_EQ(report.PageNumberOption, 1);
    EXPECT_EQ(report.TitleOption, 1);
    EXPECT_EQ(report.Title, "Insurance");
    EXPECT_EQ(report.MarginLeft, "0.5");
    EXPECT_EQ(report.PageWidth, "8.5");
}

TEST(ReportDialog, WizardButtonsFollowThePage)
{
    DialogFixture f;
    TReportDlg& dialog = f.open();
    // Previous is hidden on the first page, and Next is hidden on page index 4.
    EXPECT_TRUE(dialog.PreviousButton->isHidden());
    EXPECT_FALSE(dialog.NextButton->isHidden());
    dialog.NextButton->click();
    EXPECT_EQ(dialog.Pages->currentIndex(), 1);
    EXPECT_FALSE(dialog.PreviousButton->isHidden());
    dialog.Pages->setCurrentIndex(4);
    EXPECT_TRUE(dialog.NextButton->isHidden());
    dialog.PreviousButton->click();
    EXPECT_EQ(dialog.Pages->currentIndex(), 3);
}

TEST(ReportDialog, MarginChecksUseTheHeightEditAsWidthInLandscape)
{
    DialogFixture f;
    // A record is added and the browse moved back to its start, so the report has a line to print.
    f.add({.description = QStringLiteral("Penny Black")});
    f.browse().first();
    f.current.AddEntry(field::description, 200);
    TReportDlg& dialog = f.open();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    // Left and right margins of 5 leave 8.5 − 10 inches in portrait, so printToPdf shows the width
    // message and returns false.
    dialog.LeftEdit->setText(QStringLiteral("5"));
    dialog.RightEdit->setText(QStringLiteral("5"));
    {
        ModalWatcher boxes;
        EXPECT_FALSE(dialog.printToPdf(pdf)); // 8.5 wide in portrait
        EXPECT_EQ(boxes.texts(), QStringList{printing::WidthCheckMessage});
    }
    choose(dialog.OrientationGroup, 1); // 11 wide in landscape: one inch is left
    {
        ModalWatcher boxes;
        EXPECT_TRUE(dialog.printToPdf(pdf));
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    }
    // Landscape Letter is 11 by 8.5 inches, which is 792 by 612 points at 72 points an inch.
    EXPECT_TRUE(pdfInfo(pdf).contains("792 x 612 pts"));
    // Top and bottom margins of 4 leave 8.5 − 8 = 0.5 inch of height, below the one-unit minimum.
    dialog.TopEdit->setText(QStringLiteral("4"));
    dialog.BottomEdit->setText(QStringLiteral("4"));
    ModalWatcher boxes;
    EXPECT_FALSE(dialog.printToPdf(pdf)); // 8.5 high in landscape
    EXPECT_EQ(boxes.texts(), QStringList{printing::HeightCheckMessage});
}

TEST(ReportDialog, PrintsToPdfWithTheTitleCutTo31Characters)
{
    DialogFixture f;
    f.add({.description = QStringLiteral("Penny Black"), .cost = 1234.5});
    f.browse().first();
    TReportDlg& dialog = f.open();
    f.include(field::description);
    f.include(field::cost);
    // The 40-character title is cut to its first 31 characters, ending in "collectio". The cost
    // 1234.5 prints with grouping and two decimals.
    dialog.TitleEdit->setText(QStringLiteral("Insurance list of the collection 2024-25"));
    QTemporaryDir dir;
    EXPECT_TRUE(dialog.printToPdf(dir.filePath("report.pdf")));
    const QString text = pdfText(dir.filePath("report.pdf"));
    EXPECT_TRUE(text.contains("Insurance list of the collectio"));
    EXPECT_FALSE(text.contains("collection"));
    EXPECT_TRUE(text.contains("1,234.50"));
}

TEST(ReportDialog, WithoutAPrinterPrintingWarnsAndOnlyThePrinterIsBlocked)
{
    // These checks need a machine without printers, so the case skips otherwise.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    DialogFixture f;
    f.add({.description = QStringLiteral("Penny Black")});
    f.browse().first();
    f.current.AddEntry(field::description, 200);
    TReportDlg& dialog = f.open();
    ModalWatcher boxes;
    EXPECT_FALSE(dialog.print());
    EXPECT_EQ(boxes.texts(), QStringList{printing::NoPrinterMessage});
    // The select button also ends in a box, the second one seen.
    dialog.SelectButton->click();
    EXPECT_EQ(boxes.texts().size(), 2);
    // The preview still works.
    onNextModal<printing::TRptPreviewForm>([](printing::TRptPreviewForm* preview) {
        EXPECT_EQ(preview->pageLabel()->text(), "Page 1 of 1");
        preview->accept();
    });
    // onNextModal was registered first, so the preview is checked and accepted inside its modal
    // loop before preview() returns true.
    EXPECT_TRUE(dialog.preview());
}

TEST(ReportDialog, SavingATemplateAsksUntilTheNameIsFree)
{
    DialogFixture f;
    printing::TReportList list;
    list.Append(std::make_unique<TReportRec>(QStringLiteral("Insurance")));
    list.Save(f.session.folders.settings);
    TReportDlg& dialog = f.open();
    f.include(field::description);
    ModalWatcher boxes;
    ModalAnswers answers;
    // First the name in use, then an empty one, then a new one.
    QStringList names = {QStringLiteral("Insurance"), QString(), QStringLiteral("Want list")};
    // Each name is queued only after the previous prompt has been taken. With 2 names left it
    // waits for 1 recorded prompt, and with 1 left it waits for 2.
    QTimer feeder;
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        if (!names.isEmpty() && answers.inputs().size() == 3 - names.size()) {
            answers.answerInput(names.takeFirst());
        }
    });
    feeder.start(5);
    // The first answer is queued before saveAsTemplate opens the prompt; the timer supplies the
    // rest while the prompt loop runs.
    answers.answerInput(names.takeFirst());
    dialog.saveAsTemplate();
    // Both the taken name and the empty name get NameInUseMessage before "Want list" is accepted
    // as the second template.
    EXPECT_EQ(boxes.texts(), (QStringList{TReportDlg::NameInUseMessage, TReportDlg::NameInUseMessage}));
    EXPECT_EQ(answers.inputs().first(), "Save Report Template|Enter Report Name:");
    list.Load(f.session.folders.settings);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1).Name, "Want list");
    EXPECT_EQ(list.Item(1).EntryCount(), 1);
    // Cancelling the name saves nothing.
    const QByteArray before = readFile(f.session.folders.settings + "/report.dat");
    // The feeder has no names left and nothing is queued, so report.dat must stay byte for byte
    // the same.
    dialog.saveAsTemplate();
    EXPECT_EQ(readFile(f.session.folders.settings + "/report.dat"), before);
}

TEST(ReportDialog, TextsTheSettingsFilesCannotHoldAreRefused)
{
    DialogFixture f;
    TReportDlg& dialog = f.open();
    f.include(field::description);
    ModalWatcher boxes;
    dialog.TitleEdit->setText(QStringLiteral("Zürich"));
    // The refused character arrives as a key event's text. The edit keeps "Zürich", and the box
    // may come after the event returns, so it is waited for up to 2000 ms.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Ω"));
    QApplication::sendEvent(dialog.TitleEdit, &press);
    EXPECT_EQ(dialog.TitleEdit->text(), "Zürich");
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.texts().size() == 1; }, 2000));
    EXPECT_TRUE(boxes.texts().value(0).startsWith("These characters cannot be stored: Ω"));
    // A template name is asked for again.
    ModalAnswers answers;
    // A name with the refused character is asked for again. The timer queues "Omega" once the
    // first prompt has been taken.
    answers.answerInput(QStringLiteral("Ωmega"));
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, [&] {
        if (answers.inputs().size() == 1)
            answers.answerInput(QStringLiteral("Omega"));
    });
    again.start(5);
    dialog.saveAsTemplate();
    EXPECT_EQ(answers.inputs().size(), 2);
    printing::TReportList list;
    list.Load(f.session.folders.settings);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0).Name, "Omega");
}

TEST(ReportDialog, LoadingATemplateInCentimetresShowsItUnconverted)
{
    DialogFixture f;
    auto metric = std::make_unique<TReportRec>(QStringLiteral("Metric"));
    metric->UnitsOption = 1;
    metric->MarginLeft = QStringLiteral("2.5");
    metric->PageSizeOption = TReportRec::A4;
    metric->AddEntry(field::description, 500);
    printing::TReportList list;
    list.Append(std::move(metric));
    list.Save(f.session.folders.settings);
    TReportDlg& dialog = f.open();
    // The dialog opens in inches. Loading switches to the template's centimetres and shows its
    // texts unconverted: margin 2.5, A4 as 21 by 29.7, and width 500 as "5", back on the first
    // page.
    EXPECT_EQ(dialog.UnitsGroup->checkedId(), 0);
    // Registered before loadTemplate, so the load dialog gets a selection and OK while it runs
    // modally.
    onNextModal<printing::TRepLoadDlg>([](printing::TRepLoadDlg* load) {
        load->TemplateList->setCurrentRow(0);
        load->OkButton->click();
    });
    dialog.loadTemplate();
    EXPECT_EQ(dialog.UnitsGroup->checkedId(), 1);
    EXPECT_EQ(dialog.LeftEdit->text(), "2.5");
    EXPECT_EQ(dialog.PageWidthEdit->text(), "21");
    EXPECT_EQ(dialog.PageHeightEdit->text(), "29.7");
    EXPECT_EQ(dialog.WidthEdit->text(), "5");
    EXPECT_EQ(dialog.Pages->currentIndex(), 0);
}

TEST(ReportTemplateDialog, DeletionsReachTheFileOnlyOnOk)
{
    QTemporaryDir folder;
    printing::TReportList list;
    for (const char* name : {"One", "Two", "Three"})
        list.Append(std::make_unique<TReportRec>(QString::fromLatin1(name)));
    list.Save(folder.path());
    const QByteArray saved = readFile(folder.filePath("report.dat"));
    TReportRec current;
    {
        // No row starts selected. Yes answers the delete question and the row leaves the list at
        // once, but Cancel leaves report.dat unchanged.
        printing::TRepLoadDlg dialog(current, folder.path());
        EXPECT_EQ(dialog.TemplateList->count(), 3);
        EXPECT_EQ(dialog.TemplateList->currentRow(), -1);
        ModalWatcher boxes(QMessageBox::Yes);
        dialog.TemplateList->setCurrentRow(1);
        dialog.DeleteButton->click();
        EXPECT_EQ(boxes.texts(), QStringList{printing::TRepLoadDlg::DeleteQuestion});
        EXPECT_EQ(dialog.TemplateList->count(), 2);
        dialog.CancelButton->click();
    }
    EXPECT_EQ(readFile(folder.filePath("report.dat")), saved);
    {
        // Deleting "Two" moves "Three" to row 1. OK then saves the two remaining templates and
        // loads the selected one into current.
        printing::TRepLoadDlg dialog(current, folder.path());
        ModalWatcher boxes(QMessageBox::Yes);
        dialog.TemplateList->setCurrentRow(1);
        dialog.DeleteButton->click();
        dialog.TemplateList->setCurrentRow(1);
        dialog.OkButton->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    list.Load(folder.path());
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(current.Name, "Three");
}

TEST(PrintChooser, CaptionAndChoices)
{
    // With both flags false the chooser shows the plain title, selects the standard report and
    // disables labels. With both true it shows the record title and allows labels.
    printing::TPrtDlg all(false, false);
    EXPECT_EQ(all.windowTitle(), "Print");
    EXPECT_TRUE(all.StandardButton->isChecked());
    EXPECT_FALSE(all.LabelsButton->isEnabled());
    printing::TPrtDlg one(true, true);
    EXPECT_EQ(one.windowTitle(), "Print Record");
    one.LabelsButton->setChecked(true);
    EXPECT_EQ(one.reportType(), printing::TPrtDlg::Labels);
}

TEST(StatusWindow, CompletedRunClosesByItselfAndCancelledRunWaitsForOk)
{
    printing::PageRecorder pages;
    // A report whose PrintPage draws nothing and returns false; with cancel set, it aborts the
    // engine first.
    struct OnePage : printing::ReportEvents
    {
        bool cancel = false;
        bool PrintPage(printing::PageEngine& engine) override
        {
            if (cancel)
                engine.Abort();
            return false;
        }
    } report;
    {
        // A completed run closes the window by itself, no sooner than closeDelayMs less 50 ms of
        // timer slack.
        printing::TReportForm form([&report](printing::PageEngine& e) { return e.Execute(report); }, pages,
                                   false);
        EXPECT_EQ(form.windowTitle(), "Report Status Screen");
        QElapsedTimer clock;
        clock.start();
        form.exec();
        EXPECT_GE(clock.elapsed(), printing::TReportForm::closeDelayMs - 50);
        EXPECT_FALSE(form.aborted());
        EXPECT_EQ(form.statusLabel()->text(), "\nReport Completed!");
    }
    report.cancel = true;
    printing::TReportForm form([&report](printing::PageEngine& e) { return e.Execute(report); }, pages,
                               false);
    // A cancelled run keeps the window open and turns its cancel button into OK. The timer checks
    // this and clicks the button, without which exec() would not return.
    QTimer::singleShot(1500, &form, [&form] {
        EXPECT_TRUE(form.isVisible()); // still open, waiting for OK
        EXPECT_EQ(form.statusLabel()->text(), "\nReport Canceled!");
        EXPECT_EQ(form.cancelButton()->text(), "OK");
        form.cancelButton()->click();
    });
    form.exec();
    EXPECT_TRUE(form.aborted());
}

TEST(Preview, OnePageReportShowsPageOneOfOneAndZoomsFromItsEdit)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Penny Black")});
    TReportRec report = catalog.definition({{field::description, false, 200}});
    QTemporaryDir dir;
    const QString path = dir.filePath(printing::PageFileName);
    {
        // The writer and engine go out of scope, so the run is over before the preview opens the
        // page file.
        printing::PageFileWriter writer(path);
        const printing::ReportFields fields = catalog.fields();
        printing::ReportRecords records(catalog.browse());
        auto run = printing::ReportRun::create(printing::RunSettingsOf(report), fields, records);
        printing::PageEngine engine(writer);
        ASSERT_TRUE(run->Run(engine));
    }
    printing::TRptPreviewForm preview(path, false);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_EQ(preview.windowTitle(), "Report Preview");
    EXPECT_EQ(preview.pageLabel()->text(), "Page 1 of 1");
    // Zoom shows one decimal. Typing 250 and Return sets it and sizes the view to Letter at zoom
    // 250.
    EXPECT_EQ(preview.zoomEdit()->text(), "100.0");
    preview.zoomEdit()->setFocus();
    preview.zoomEdit()->selectAll();
    QTest::keyClicks(preview.zoomEdit(), "250");
    QTest::keyClick(preview.zoomEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(preview.zoom(), 250);
    EXPECT_EQ(preview.zoomEdit()->text(), "250.0");
    EXPECT_EQ(preview.view()->size(), preview.view()->sizeAt({8.5, 11}, 250));
    // Invalid text is ignored.
    preview.zoomEdit()->selectAll();
    QTest::keyClicks(preview.zoomEdit(), "big");
    QTest::keyClick(preview.zoomEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(preview.zoom(), 250);
    // Keys scroll the view, from the edits too.
    QScrollBar* vertical = preview.scrollBox()->verticalScrollBar();
    QTest::keyClick(preview.zoomEdit(), Qt::Key_End);
    EXPECT_EQ(vertical->value(), vertical->maximum());
    QTest::keyClick(preview.zoomEdit(), Qt::Key_PageUp);
    // PageUp goes back one viewport height from the bottom, never below 0.
    EXPECT_EQ(vertical->value(),
              std::max(0, vertical->maximum() - preview.scrollBox()->viewport()->height()));
    QTest::keyClick(preview.zoomEdit(), Qt::Key_Home);
    EXPECT_EQ(vertical->value(), 0);
    // Whole-page zoom fits the view both ways; page-width zoom fits only its width.
    preview.zoomToWholePage();
    EXPECT_LE(preview.view()->height(), preview.scrollBox()->maximumViewportSize().height());
    EXPECT_LE(preview.view()->width(), preview.scrollBox()->maximumViewportSize().width());
    preview.zoomToPageWidth();
    EXPECT_LE(preview.view()->width(), preview.scrollBox()->viewport()->width());
}

TEST(Preview, PagesTurnAndTheLabelFollows)
{
    ReportCatalog catalog;
    for (int i = 1; i <= 150; ++i)
        catalog.add({.description = QStringLiteral("Stamp %1").arg(i)});
    TReportRec report = catalog.definition({{field::description, false, 200}});
    QTemporaryDir dir;
    const QString path = dir.filePath(printing::PageFileName);
    {
        printing::PageFileWriter writer(path);
        const printing::ReportFields fields = catalog.fields();
        printing::ReportRecords records(catalog.browse());
        auto run = printing::ReportRun::create(printing::RunSettingsOf(report), fields, records);
        printing::PageEngine engine(writer);
        ASSERT_TRUE(run->Run(engine));
    }
    // 150 one-line records give at least three pages.
    printing::TRptPreviewForm preview(path, true);
    const int count = preview.pageCount();
    ASSERT_GE(count, 3);
    preview.findChild<QToolButton*>("NextPage")->click();
    EXPECT_EQ(preview.pageLabel()->text(), QStringLiteral("Page 2 of %1").arg(count));
    EXPECT_EQ(preview.pageEdit()->text(), "2");
    // setText does not emit editingFinished, so it is emitted by hand to jump to the last page.
    preview.pageEdit()->setText(QString::number(count));
    emit preview.pageEdit()->editingFinished();
    EXPECT_EQ(preview.currentPage(), count);
    preview.findChild<QToolButton*>("NextPage")->click(); // past the last page nothing happens
    EXPECT_EQ(preview.currentPage(), count);
    // Page 0 is out of range and leaves the current page alone.
    preview.pageEdit()->setText(QStringLiteral("0"));
    emit preview.pageEdit()->editingFinished();
    EXPECT_EQ(preview.currentPage(), count);
    // The last record ends up on the last page.
    EXPECT_TRUE(findText(preview.view()->page(), "Stamp 150"));
}
