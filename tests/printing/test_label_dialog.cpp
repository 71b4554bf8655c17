/*
 * Drives the label dialog through its widgets and checks what each choice shows and what closing
 * writes back into the definition. Each test builds a LabelDialogFixture, sets fields of its
 * current definition, and only then calls open(), which builds the report fields and the dialog on
 * that definition. Button groups are driven through choose(), so the dialog reacts as it would to
 * a click. Message boxes and modal dialogs are caught by ModalWatcher, ModalAnswers and
 * onNextModal, and their texts are read back. Several tests end with reject() and then read the
 * definition, because even a cancelled dialog stores its settings there.
 */
#include "AnsweredBoxes.h"
#include "LabelCatalog.h"
#include "ModalAnswers.h"
#include "NextModal.h"
#include "printing/FieldLists.h"
#include "printing/PreviewPage.h"
#include "printing/TLabelDlg.h"
#include "printing/TLabelList.h"
#include "printing/TLabelLoadDlg.h"
#include "printing/TRptPreviewForm.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using printing::TLabelDlg;
using printing::TLabelRec;

namespace {

// Clicks the button instead of setting its checked state, so the group's click signals run and the
// dialog updates as it would for a user. The id must be one the group holds, since button() gives
// null for any other.
void choose(QButtonGroup* group, int id)
{
    group->button(id)->click();
}

// Collects the items' texts in row order, so a whole list can be compared in one expectation.
QStringList lines(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// The eight texts of the sheet: width, height, pitches, page margins, across and down.
QStringList sheetTexts(const TLabelDlg& dialog)
{
    QStringList texts;
    // This order is the order of every expected list below. The pitches come from SpacingWidth and
    // SpacingHeight of the definition, and the page margins from SpacingLeft and SpacingTop, as
    // the custom test shows.
    for (const QLineEdit* edit :
         {dialog.LabelWidthEdit, dialog.LabelHeightEdit, dialog.PitchHorizontalEdit, dialog.PitchVerticalEdit,
          dialog.SheetLeftEdit, dialog.SheetTopEdit, dialog.AcrossEdit, dialog.DownEdit})
        texts.append(edit->text());
    return texts;
}

// A catalog, its current label definition, and the dialog on them; the program folder holds the stock
// files the build wrote.
struct LabelDialogFixture : LabelCatalog
{
    // Puts the browse cursor on the first record before any dialog is opened on the catalog.
    LabelDialogFixture() { browse().first(); }

    // Makes new report fields from the catalog's fields and a new dialog on current, and keeps
    // both as members so they live as long as the fixture. An empty programFolder means the
    // session's program folder, which holds the stock files. A test passes another folder to make
    // those files missing or unreadable.
    TLabelDlg& open(const QString& programFolder = QString())
    {
        reportFields = std::make_unique<printing::ReportFields>(fields());
        dialog =
            std::make_unique<TLabelDlg>(current, *reportFields, browse(), session.folders.settings,
                                        programFolder.isEmpty() ? session.folders.program : programFolder);
        return *dialog;
    }

    // The definition the dialog reads when it opens and writes back when it closes. Tests change
    // it before open().
    TLabelRec current;
    std::unique_ptr<printing::ReportFields> reportFields;
    std::unique_ptr<TLabelDlg> dialog;
};

// The sheet of the default North American stock in inches, in sheetTexts order. It has 3 across
// and 10 down of 2.625 by 1 inch labels at pitches 2.75 and 1, with the first label 0.1875 from
// the left and 0.5 from the top.
const QStringList addressSheet = {"2.625", "1", "2.75", "1", "0.1875", "0.5", "3", "10"};

} // namespace

TEST(LabelDialog, OpensOnTheStockOfANewDefinition)
{
    LabelDialogFixture f;
    TLabelDlg& dialog = f.open();
    EXPECT_EQ(dialog.windowTitle(), "Print Labels");
    EXPECT_EQ(dialog.LabelTypeGroup->checkedId(), TLabelRec::NorthAmerica);
    EXPECT_FALSE(dialog.StockList->isHidden());
    EXPECT_EQ(dialog.StockList->currentText(), TLabelRec::DefaultStockName);
    // A count this high shows the list came from the stock file in the program folder.
    EXPECT_GE(dialog.StockList->count(), 25);
    EXPECT_EQ(sheetTexts(dialog), addressSheet);
    EXPECT_TRUE(dialog.LabelWidthEdit->isReadOnly());
    EXPECT_TRUE(dialog.AcrossEdit->isReadOnly());
    EXPECT_FALSE(dialog.ShapeBox->isEnabled());
    EXPECT_EQ(dialog.ShapeGroup->checkedId(), TLabelRec::RoundRect);
    EXPECT_EQ(dialog.BodyLeftEdit->text(), "0.5");
    EXPECT_EQ(dialog.BodyFontStyleEdit->text(), "Bold ");
    EXPECT_EQ(dialog.HeaderFooterFontSizeEdit->text(), "8");
    EXPECT_EQ(dialog.LogoLeftEdit->text(), "2.0");
    EXPECT_EQ(dialog.PageWidthEdit->text(), "8.5");
    EXPECT_EQ(dialog.StartLabelSpin->value(), 1);
    EXPECT_EQ(dialog.CopiesSpin->value(), 1);
    EXPECT_EQ(dialog.Pages->count(), 6);
    EXPECT_EQ(dialog.Pages->currentIndex(), 0);
    EXPECT_FALSE(dialog.PrintButton->isEnabled()); // no field yet
    // Single-record mode shows in the title.
    dialog.setSingleRecord(true);
    EXPECT_EQ(dialog.windowTitle(), "Print Labels - One Record");
}

TEST(LabelDialog, SwitchingTheOrientationTurnsTheSheet)
{
    LabelDialogFixture f;
    // With custom labels the sheet is editable and the stock list is hidden, so the texts below
    // come from the definition and not from a stock.
    f.current.LabelTypeOption = TLabelRec::CustomLabels;
    f.current.LabelWidth = QStringLiteral("2");
    f.current.LabelHeight = QStringLiteral("1.5");
    f.current.SpacingWidth = QStringLiteral("2.25");
    f.current.SpacingHeight = QStringLiteral("1.75");
    f.current.SpacingLeft = QStringLiteral("0.3");
    f.current.SpacingTop = QStringLiteral("0.4");
    f.current.Across = QStringLiteral("3");
    f.current.Down = QStringLiteral("6");
    TLabelDlg& dialog = f.open();
    const QStringList portrait = sheetTexts(dialog);
    EXPECT_EQ(portrait, (QStringList{"2", "1.5", "2.25", "1.75", "0.3", "0.4", "3", "6"}));
    EXPECT_FALSE(dialog.LabelWidthEdit->isReadOnly());
    EXPECT_TRUE(dialog.StockList->isHidden());
    EXPECT_TRUE(dialog.ShapeBox->isEnabled());
    // Landscape (id 1) swaps each pair: width with height, the two pitches, left margin with top
    // margin, and across with down. So 2 by 1.5 becomes 1.5 by 2, and 3 across by 6 down becomes 6
    // by 3.
    choose(dialog.OrientationGroup, 1);
    EXPECT_EQ(sheetTexts(dialog), (QStringList{"1.5", "2", "1.75", "2.25", "0.4", "0.3", "6", "3"}));
    EXPECT_EQ(dialog.OrientationPicture->property("sheet").toString(), "landscape");
    // Turning back to portrait (id 0) gives exactly the first texts, so the swap loses nothing.
    choose(dialog.OrientationGroup, 0);
    EXPECT_EQ(sheetTexts(dialog), portrait);
}

TEST(LabelDialog, StocksShowInTheDialogsUnit)
{
    // A North American stock in centimetres, a European one in inches.
    LabelDialogFixture f;
    // UnitsOption 1 multiplies each inch value by 2.54: 2.625 becomes 6.6675 and 0.1875 becomes
    // 0.47625. The counts across and down are not converted, and the A4 page shows 21 wide.
    f.current.UnitsOption = 1;
    f.current.PageSizeOption = TLabelRec::A4;
    TLabelDlg& metric = f.open();
    EXPECT_EQ(sheetTexts(metric),
              (QStringList{"6.6675", "2.54", "6.985", "2.54", "0.47625", "1.27", "3", "10"}));
    EXPECT_EQ(metric.PageWidthEdit->text(), "21");

    LabelDialogFixture g;
    g.current.LabelTypeOption = TLabelRec::Europe;
    g.current.StockName = stock::europeanAddress;
    TLabelDlg& imperial = g.open();
    EXPECT_EQ(imperial.StockList->currentText(), stock::europeanAddress);
    const QStringList texts = sheetTexts(imperial);
    // The European stock's sizes in centimetres. Each divided by 2.54 must match the inch text
    // shown; for example 6.35 / 2.54 = 2.5 inches of width.
    const double expected[] = {6.35, 3.81, 6.604, 3.81, 0.721, 1.515};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(texts.at(i).toDouble(), expected[i] / 2.54, 1e-12) << i;
    // The counts across and down stay whole numbers, 3 by 7, after the unit conversion.
    EXPECT_EQ(texts.mid(6), (QStringList{"3", "7"}));
}

TEST(LabelDialog, ChoosingATypeOrAStockReadsItsSheet)
{
    LabelDialogFixture f;
    TLabelDlg& dialog = f.open();
    // Collects any message box shown; the last check expects none at all.
    ModalWatcher boxes;
    // Europe: its list, its first stock, in the dialog's inches, on A4.
    choose(dialog.LabelTypeGroup, TLabelRec::Europe);
    EXPECT_EQ(dialog.StockList->currentIndex(), 0);
    EXPECT_TRUE(dialog.StockList->currentText().startsWith("L7160"));
    EXPECT_EQ(dialog.PageSizeGroup->checkedId(), TLabelRec::A4);
    EXPECT_EQ(dialog.AcrossEdit->text(), "3");
    EXPECT_NEAR(dialog.LabelWidthEdit->text().toDouble(), 2.5, 1e-12);
    // A round stock of the list.
    const int round = dialog.StockList->findText("L7780 Round 40 mm, 24 per sheet");
    ASSERT_GE(round, 0);
    dialog.StockList->setCurrentIndex(round);
    // Setting the index alone does not count as a user choice. Emitting activated is what makes
    // the dialog read the stock's sheet and shape.
    emit dialog.StockList->activated(round);
    EXPECT_EQ(dialog.ShapeGroup->checkedId(), TLabelRec::Round);
    EXPECT_EQ(dialog.DownEdit->text(), "6");
    // A landscape stock turns the page.
    const int landscape = dialog.StockList->findText("L7169 Shipping 139 x 99.1 mm, 4 per sheet, landscape");
    ASSERT_GE(landscape, 0);
    // The index is not set here; activated with the row is enough for the dialog to read that
    // stock and turn the page to landscape.
    emit dialog.StockList->activated(landscape);
    EXPECT_EQ(dialog.OrientationGroup->checkedId(), 1);
    // Custom keeps what is shown, editable.
    const QStringList shown = sheetTexts(dialog);
    // Switching to custom keeps the last stock's texts and only makes them editable.
    choose(dialog.LabelTypeGroup, TLabelRec::CustomLabels);
    EXPECT_EQ(sheetTexts(dialog), shown);
    EXPECT_FALSE(dialog.DownEdit->isReadOnly());
    EXPECT_TRUE(dialog.StockList->isHidden());
    // Back to North America: Letter again.
    choose(dialog.LabelTypeGroup, TLabelRec::NorthAmerica);
    EXPECT_EQ(dialog.PageSizeGroup->checkedId(), TLabelRec::Letter);
    EXPECT_EQ(sheetTexts(dialog), addressSheet);
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Closing keeps the stock's name and sheet.
    dialog.reject();
    // After the round trip through Europe and Custom, the definition holds the default stock again
    // with its inch sheet.
    EXPECT_EQ(f.current.StockName, TLabelRec::DefaultStockName);
    EXPECT_EQ(f.current.LabelWidth, "2.625");
    EXPECT_EQ(f.current.Across, "3");
}

TEST(LabelDialog, AnEmptyStockNameTakesTheFirstOfTheList)
{
    LabelDialogFixture f;
    // An empty name matches no stock. The dialog takes row 0 without a message, unlike an unknown
    // name in the next test.
    f.current.StockName.clear();
    TLabelDlg& dialog = f.open();
    EXPECT_EQ(dialog.StockList->currentIndex(), 0);
    dialog.reject();
    // Closing writes that first stock's name into the definition, so the empty name does not
    // survive.
    EXPECT_EQ(f.current.StockName, dialog.StockList->itemText(0));
}

TEST(LabelDialog, StockFilesThatCannotBeReadTurnTheSheetCustom)
{
    // An empty folder holds no stock files, so opening on it cannot read the North American one.
    QTemporaryDir noStocks;
    {
        LabelDialogFixture f;
        ModalWatcher boxes;
        TLabelDlg& dialog = f.open(noStocks.path());
        // The one box names the file the dialog tried, av_na.ini in the given folder. The type
        // then falls back to custom with editable sizes.
        EXPECT_EQ(boxes.texts(),
                  QStringList{"Error! Could not read Label File: " + noStocks.path() + "/av_na.ini"});
        EXPECT_EQ(dialog.LabelTypeGroup->checkedId(), TLabelRec::CustomLabels);
        EXPECT_FALSE(dialog.LabelWidthEdit->isReadOnly());
    }
    {
        LabelDialogFixture f;
        // A name that no stock file holds gives a different message, and the definition's own
        // width of 1.7 stays shown.
        f.current.StockName = QStringLiteral("No such stock");
        f.current.LabelWidth = QStringLiteral("1.7");
        ModalWatcher boxes;
        TLabelDlg& dialog = f.open();
        EXPECT_EQ(boxes.texts(), QStringList{"Error! Could not read Label Parameters."});
        EXPECT_EQ(dialog.LabelTypeGroup->checkedId(), TLabelRec::CustomLabels);
        EXPECT_EQ(dialog.LabelWidthEdit->text(), "1.7");
    }
    {
        // A file that lists nothing.
        QTemporaryDir folder;
        // The file exists but lists no stock, and that counts as unreadable. The message names
        // av_eu.ini because the type is Europe.
        writeFile(folder.filePath("av_eu.ini"), "Not an index\r\n");
        LabelDialogFixture f;
        f.current.LabelTypeOption = TLabelRec::Europe;
        f.current.StockName.clear();
        ModalWatcher boxes;
        TLabelDlg& dialog = f.open(folder.path());
        EXPECT_EQ(boxes.texts(),
                  QStringList{"Error! Could not read Label File: " + folder.path() + "/av_eu.ini"});
        EXPECT_EQ(dialog.LabelTypeGroup->checkedId(), TLabelRec::CustomLabels);
    }
}

TEST(LabelDialog, UnitsConvertEveryMeasurementAndStandardSizesExactly)
{
    LabelDialogFixture f;
    f.current.LabelTypeOption = TLabelRec::CustomLabels;
    f.current.LabelWidth = QStringLiteral("2");
    f.current.SpacingLeft = QStringLiteral("0.25");
    f.current.LogoTop = QStringLiteral("1");
    TLabelDlg& dialog = f.open();
    // Centimetres: 2 inches show as 5.08 and 0.25 as 0.635. The body, header and logo margins
    // convert as well, for example a logo top of 1 becomes 2.54, and the Letter width 8.5 becomes
    // 21.59.
    choose(dialog.UnitsGroup, 1);
    EXPECT_EQ(dialog.LabelWidthEdit->text(), "5.08");
    EXPECT_EQ(dialog.SheetLeftEdit->text(), "0.635");
    EXPECT_EQ(dialog.BodyLeftEdit->text(), "1.27");
    EXPECT_EQ(dialog.HeaderFooterTopEdit->text(), "0.508");
    EXPECT_EQ(dialog.LogoTopEdit->text(), "2.54");
    EXPECT_EQ(dialog.PageWidthEdit->text(), "21.59");
    // Back in inches the standard page shows its exact sizes, 8.5 and 11. The label width is a
    // user value, so it is checked only to within 1e-12 after the round trip.
    choose(dialog.UnitsGroup, 0);
    EXPECT_EQ(dialog.PageWidthEdit->text(), "8.5");
    EXPECT_EQ(dialog.PageHeightEdit->text(), "11");
    EXPECT_NEAR(dialog.LabelWidthEdit->text().toDouble(), 2, 1e-12);
    // A4 is chosen while in inches. Centimetres then show exactly 21 by 29.7, and a standard size
    // is read-only.
    choose(dialog.PageSizeGroup, TLabelRec::A4);
    choose(dialog.UnitsGroup, 1);
    EXPECT_EQ(dialog.PageWidthEdit->text(), "21");
    EXPECT_EQ(dialog.PageHeightEdit->text(), "29.7");
    EXPECT_TRUE(dialog.PageWidthEdit->isReadOnly());
    // A custom page size makes the page editable and keeps the size last shown.
    choose(dialog.PageSizeGroup, TLabelRec::Custom);
    EXPECT_FALSE(dialog.PageWidthEdit->isReadOnly());
    EXPECT_EQ(dialog.PageWidthEdit->text(), "21");
}

TEST(LabelDialog, KeysAndCounts)
{
    LabelDialogFixture f;
    f.current.LabelTypeOption = TLabelRec::CustomLabels;
    TLabelDlg& dialog = f.open();
    dialog.AcrossEdit->clear();
    // Across takes digits only, so the point and the letter are dropped and 3.x5 becomes 35.
    QTest::keyClicks(dialog.AcrossEdit, "3.x5");
    EXPECT_EQ(dialog.AcrossEdit->text(), "35");
    dialog.LabelWidthEdit->clear();
    // A measurement takes a point but no letter, so 2a.5 becomes 2.5.
    QTest::keyClicks(dialog.LabelWidthEdit, "2a.5");
    EXPECT_EQ(dialog.LabelWidthEdit->text(), "2.5");
    // "Copies:" left without a number holds 1.
    dialog.CopiesSpin->setValue(4);
    // Empties the spin box's own line edit and sends it a focus-out. The spin box then holds 1,
    // not the 4 set before.
    dialog.CopiesSpin->findChild<QLineEdit*>()->clear();
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dialog.CopiesSpin, &leave);
    EXPECT_EQ(dialog.CopiesSpin->value(), 1);
    EXPECT_EQ(dialog.RecordsPerLabelSpin->maximum(), 99);
    EXPECT_EQ(dialog.StartLabelSpin->maximum(), 999);
}

TEST(LabelDialog, ClosingTakesTheSettingsIntoTheDefinition)
{
    LabelDialogFixture f;
    f.current.LabelTypeOption = TLabelRec::CustomLabels;
    TLabelDlg& dialog = f.open();
    // include() adds each selected field as a line of its own. includeInLine() below adds
    // catalogNo to the line before it, shown with a leading plus.
    for (int fieldIndex : {field::description, field::country}) {
        dialog.Lists->AllFields->setCurrentRow(fieldIndex);
        dialog.Lists->include();
    }
    dialog.Lists->AllFields->setCurrentRow(field::catalogNo);
    dialog.Lists->includeInLine();
    EXPECT_EQ(lines(dialog.Lists->IncludedFields), (QStringList{"Description", "Country", "+ Catalog #"}));
    // One included field is enough to enable printing.
    EXPECT_TRUE(dialog.PrintButton->isEnabled());
    dialog.StartLabelSpin->setValue(5);
    dialog.RecordsPerLabelSpin->setValue(2);
    // On closing, the two trailing empty lines are dropped and the inner empty line stays.
    dialog.HeaderFooterText->setPlainText(QStringLiteral("From the collection of\n\nJ. Smith\n\n"));
    dialog.LogoFileEdit->setText(QStringLiteral("/tmp/logo.bmp"));
    dialog.AcrossEdit->setText(QStringLiteral("4"));
    choose(dialog.ShapeGroup, TLabelRec::Round);
    dialog.reject();
    const TLabelRec& label = f.current;
    QList<qint32> values;
    // The expected values are the field index plus 100 for the first entry, and plus 200 for the
    // next two, the in-line one included.
    for (const printing::LabelEntry& entry : label.Entries)
        values.append(entry.value());
    EXPECT_EQ(values,
              (QList<qint32>{100 + field::description, 200 + field::country, 200 + field::catalogNo}));
    // StartLabel is kept as text and RecordsPerLabel as a number.
    EXPECT_EQ(label.StartLabel, "5");
    EXPECT_EQ(label.RecordsPerLabel, 2);
    EXPECT_EQ(label.HeaderFooterLines, (QStringList{"From the collection of", "", "J. Smith"}));
    EXPECT_EQ(label.LogoFile, "/tmp/logo.bmp");
    EXPECT_EQ(label.Across, "4");
    EXPECT_EQ(label.ShapeOption, TLabelRec::Round);
    EXPECT_EQ(label.LabelTypeOption, TLabelRec::CustomLabels);
}

TEST(LabelDialog, HeaderTextTheFileCannotHoldIsRefused)
{
    LabelDialogFixture f;
    TLabelDlg& dialog = f.open();
    ModalWatcher boxes;
    // Zürich is accepted. The inserted Ω is taken out again, so the text returns to Zürich.
    dialog.HeaderFooterText->setPlainText(QStringLiteral("Zürich"));
    dialog.HeaderFooterText->insertPlainText(QStringLiteral("Ω"));
    EXPECT_EQ(dialog.HeaderFooterText->toPlainText(), "Zürich");
    // The box may come after insertPlainText returns, so the test waits up to two seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.texts().size() == 1; }, 2000));
    EXPECT_TRUE(boxes.texts().value(0).startsWith("These characters cannot be stored: Ω"));
    // A text of 256 characters is refused as well, and the earlier text stays.
    dialog.HeaderFooterText->setPlainText(QString(256, QLatin1Char('x')));
    EXPECT_EQ(dialog.HeaderFooterText->toPlainText(), "Zürich");
}

TEST(LabelDialog, LoadingACustomTemplateShowsItsOwnSheet)
{
    LabelDialogFixture f;
    // A custom definition with its own sheet and one description line. It is saved second, after
    // another, into the settings folder, where the load dialog reads its templates.
    auto custom = std::make_unique<TLabelRec>(QStringLiteral("Stock book strips"));
    custom->LabelTypeOption = TLabelRec::CustomLabels;
    custom->LabelWidth = QStringLiteral("7.5");
    custom->LabelHeight = QStringLiteral("0.75");
    custom->Across = QStringLiteral("1");
    custom->Down = QStringLiteral("12");
    custom->SetLines({{field::description, false}});
    printing::TLabelList list;
    list.Append(std::make_unique<TLabelRec>(QStringLiteral("Other")));
    list.Append(std::move(custom));
    list.Save(f.session.folders.settings);
    TLabelDlg& dialog = f.open();
    // The dialog is left on the third page, so the last check shows that loading returns it to the
    // first.
    dialog.Pages->setCurrentIndex(2);
    // The callback runs on the load dialog once it opens. It picks the second row, the custom
    // template, and presses OK.
    onNextModal<printing::TLabelLoadDlg>([](printing::TLabelLoadDlg* load) {
        EXPECT_EQ(load->windowTitle(), "Load Label Template");
        EXPECT_EQ(load->TemplateList->currentRow(), 0); // the first is selected
        load->TemplateList->setCurrentRow(1);
        load->OkButton->click();
    });
    dialog.loadTemplate();
    EXPECT_EQ(dialog.LabelTypeGroup->checkedId(), TLabelRec::CustomLabels);
    EXPECT_EQ(dialog.LabelWidthEdit->text(), "7.5");
    EXPECT_EQ(dialog.DownEdit->text(), "12");
    EXPECT_FALSE(dialog.LabelWidthEdit->isReadOnly());
    EXPECT_EQ(lines(dialog.Lists->IncludedFields), QStringList{"Description"});
    EXPECT_EQ(dialog.Pages->currentIndex(), 0);
}

TEST(LabelTemplateDialog, DeletingAndCancellingKeepsTheTemplate)
{
    QTemporaryDir folder;
    printing::TLabelList list;
    for (const char* name : {"Album", "Envelopes", "Stock book"})
        list.Append(std::make_unique<TLabelRec>(QString::fromLatin1(name)));
    list.Save(folder.path());
    // The file as saved, to show that a cancelled delete leaves it unchanged byte for byte.
    const QByteArray saved = readFile(folder.filePath("label.dat"));
    TLabelRec current;
    {
        printing::TLabelLoadDlg dialog(current, folder.path());
        // Answers Yes to the delete question.
        ModalWatcher boxes(QMessageBox::Yes);
        dialog.TemplateList->setCurrentRow(1);
        // Delete removes the row at once, going from 3 to 2, but the file is written only on OK,
        // as the Cancel below shows.
        dialog.DeleteButton->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Delete Selected Item?"});
        EXPECT_EQ(dialog.TemplateList->count(), 2);
        dialog.CancelButton->click();
    }
    EXPECT_EQ(readFile(folder.filePath("label.dat")), saved);
    {
        printing::TLabelLoadDlg dialog(current, folder.path());
        ModalWatcher boxes(QMessageBox::Yes);
        dialog.TemplateList->setCurrentRow(1);
        dialog.DeleteButton->click();
        // After Envelopes is deleted, row 1 is Stock book. OK both saves the shorter list and
        // loads the selected template into current.
        dialog.TemplateList->setCurrentRow(1);
        dialog.OkButton->click();
    }
    list.Load(folder.path());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1).Name, "Stock book");
    EXPECT_EQ(current.Name, "Stock book");
}

TEST(LabelDialog, SavingATemplateKeepsTheDialogsSettings)
{
    LabelDialogFixture f;
    TLabelDlg& dialog = f.open();
    dialog.Lists->AllFields->setCurrentRow(field::description);
    dialog.Lists->include();
    dialog.StartLabelSpin->setValue(3);
    ModalWatcher boxes;
    ModalAnswers answers;
    // The answer is queued before saveAsTemplate opens its input box.
    answers.answerInput(QStringLiteral("Album"));
    dialog.saveAsTemplate();
    // The input box's title and prompt, joined with a bar.
    EXPECT_EQ(answers.inputs(), QStringList{"Save Report Template|Enter Report Name:"});
    printing::TLabelList list;
    list.Load(f.session.folders.settings);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0).Name, "Album");
    EXPECT_EQ(list.Item(0).StartLabel, "3");
    EXPECT_EQ(list.Item(0).Lines(), (QList<TLabelRec::Line>{{field::description, false}}));
    // The same name again is refused until another is given.
    answers.answerInput(QStringLiteral("Album"));
    // The name is in use, so the dialog shows the message and asks again. The timer gives the
    // second name only once the second input and the message have both shown, since both happen
    // inside saveAsTemplate.
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, [&] {
        if (answers.inputs().size() == 2 && boxes.texts().size() == 1)
            answers.answerInput(QStringLiteral("Envelopes"));
    });
    again.start(5);
    dialog.saveAsTemplate();
    EXPECT_EQ(boxes.texts(), QStringList{printing::NameInUseMessage});
    list.Load(f.session.folders.settings);
    // Only Envelopes was added; the refused Album was not saved a second time.
    EXPECT_EQ(list.Count(), 2);
}

TEST(LabelDialog, PrintsToPdfAndPreviewsWithOutlines)
{
    LabelDialogFixture f;
    // Three stamps with one description line each, printed from the first record.
    f.addStamps(3);
    f.browse().first();
    f.current.SetLines({{field::description, false}});
    TLabelDlg& dialog = f.open();
    dialog.CopiesSpin->setValue(2);
    QTemporaryDir dir;
    // Two copies print each record's description twice.
    ASSERT_TRUE(dialog.printToPdf(dir.filePath("labels.pdf")));
    const QString text = pdfText(dir.filePath("labels.pdf"));
    EXPECT_EQ(text.count("Stamp01"), 2) << text.toStdString();
    EXPECT_EQ(text.count("Stamp03"), 2);
    onNextModal<printing::TRptPreviewForm>([](printing::TRptPreviewForm* preview) {
        // The preview holds all 30 outlines of the default stock's page, though only six labels
        // are filled. Three records at two copies fit one page.
        EXPECT_EQ(preview->view()->page().outlines.size(), 30u);
        EXPECT_EQ(preview->pageLabel()->text(), "Page 1 of 1");
        preview->accept();
    });
    EXPECT_TRUE(dialog.preview());
    // A sheet without labels is refused before anything runs.
    choose(dialog.LabelTypeGroup, TLabelRec::CustomLabels);
    dialog.AcrossEdit->clear();
    ModalWatcher boxes;
    EXPECT_FALSE(dialog.printToPdf(dir.filePath("none.pdf")));
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("none.pdf")));
}
