/*
 * Checks through whole program runs that the Options dialog and the start-up tips take effect.
 * Each test changes something in one ProgramRun and ends that run by leaving its scope. A second
 * run on the same folder then checks that the change was saved and is applied again. onNextModal
 * queues a handler for the next modal dialog of the given type before the command that opens it is
 * triggered, because that dialog's event loop blocks the trigger call until the handler closes it.
 */
#include "app/Program.h"
#include "controls/TPaletteGrid.h"
#include "editors/TCurrencyEdit.h"
#include "editors/TDateEdit.h"
#include "mainwindow/controls/TFormatedButton.h"
#include "mainwindow/TForm1.h"
#include "mainwindow/TSpeedBar.h"
#include "NextModal.h"
#include "options/THintsDlg.h"
#include "options/TOptionsDlg.h"
#include "ProgramFolder.h"
#include "ProgramRun.h"
#include "settings/SortSettings.h"

#include <gtest/gtest.h>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

QWidget* field(TForm1* window, int number)
{
    // Field numbers start at 1, and fieldControls is indexed from 0, so field 1 is at(0).
    return window->fieldControls().at(number - 1);
}

// What the Options window below changed, as the record window shows it.
void expectChangedWindow(TForm1* window)
{
    // Called in both runs: once right after Options closes, and once after a restart that only
    // read the saved settings.
    EXPECT_FALSE(window->menuBar()->isVisible()); // "Show Only Speed Bars"
    EXPECT_TRUE(window->speedBar()->isVisible());
    EXPECT_FALSE(window->LetterTabsActive());
    // Caption label index 1 belongs to field 2, the row selected in LabelList before the rename.
    EXPECT_EQ(static_cast<QLabel*>(window->captionLabels().at(1))->text(), QStringLiteral("Land"));
    EXPECT_EQ(static_cast<TDateEdit*>(field(window, 6))->dateFormat(), settings::YearOnly);
    EXPECT_EQ(static_cast<TCurrencyEdit*>(field(window, 8))->negColor(), QColor(0x80, 0, 0)); // maroon
    ASSERT_FALSE(window->recordListButtons().isEmpty());
    EXPECT_EQ(window->recordListButtons().first()->TextColor(), QColor(0x80, 0, 0x80)); // purple
    EXPECT_EQ(field(window, 21)->font().pointSize(), 15);
    EXPECT_TRUE(field(window, 21)->font().italic());
}

} // namespace

TEST(OptionsRun, ChangesOnEveryPageReachTheRecordWindowAndSurviveARestart)
{
    ProgramFolder folder;
    {
        ProgramRun run(folder);
        TForm1* window = run.window();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->menuBar()->isVisible());
        settings::SortSettings byDescription;
        byDescription.primaryColumn = 2; // field 1
        // Sorting by a field turns the letter tabs on. That makes switching them off in Options a
        // visible change.
        window->ApplySortChange(byDescription);
        EXPECT_TRUE(window->LetterTabsActive());
        onNextModal<TOptionsDlg>([](TOptionsDlg* options) {
            options->MenusAndSpeedBars->button(2)->click();
            options->LetterTabs->button(1)->click();
            options->DisplayTips->setChecked(false);
            options->LabelList->setCurrentRow(1);
            options->NewLabel->setText(QStringLiteral("Land"));
            options->ChangeLabelBtn->click();
            options->DateFormat->button(settings::YearOnly)->click();
            // Each ElementList row picks the element that the following palette click colours. The
            // two picks show up as the currency field's negative colour and the record-list button
            // text.
            options->ElementList->setCurrentRow(22);
            options->Palette->cellClicked(8);
            options->ElementList->setCurrentRow(0);
            options->Palette->cellClicked(13);
            // The chooser function takes the place of a font dialog: it returns the shown font at
            // 15 points and italic. FontComponent button 2 picks the component, which field 21
            // then shows.
            options->setFontChooser([](const QFont& shown) {
                QFont font = shown;
                font.setPointSize(15);
                font.setItalic(true);
                return std::optional<QFont>(font);
            });
            options->FontComponent->button(2)->click();
            options->ChangeFontBtn->click();
            options->CloseBtn->click();
        });
        window->command(TForm1::Command::Options)->trigger();
        expectChangedWindow(window);
    }
    ProgramRun run(folder);
    TForm1* window = run.window();
    expectChangedWindow(window);
    // DisplayTips was cleared in the first run, so this start opens no tips window.
    EXPECT_TRUE(window->findChildren<THintsDlg*>().isEmpty()); // no tips at this start
}

TEST(OptionsRun, TheTipsShowAtStartUntilTheyAreSwitchedOff)
{
    ProgramFolder folder;
    {
        ProgramRun run(folder, QMessageBox::Ok, false);
        const QList<THintsDlg*> tips = run.window()->findChildren<THintsDlg*>();
        // A first start on a fresh folder shows exactly one tips window, and it is modal.
        ASSERT_EQ(tips.size(), 1);
        EXPECT_TRUE(tips.first()->isModal());
        EXPECT_FALSE(tips.first()->Memo->toPlainText().isEmpty());
        // DoNotDisplay is what turns the tips off. Options reflects it at once, and the next start
        // shows none.
        tips.first()->DoNotDisplay->setChecked(true);
        tips.first()->CloseBtn->click();
        // The Options window shows the start-up tips switched off.
        onNextModal<TOptionsDlg>([](TOptionsDlg* options) {
            EXPECT_FALSE(options->DisplayTips->isChecked());
            // Rejecting leaves every option as the tips window set it.
            options->reject();
        });
        run.window()->command(TForm1::Command::Options)->trigger();
    }
    ProgramRun run(folder, QMessageBox::Ok, false);
    EXPECT_TRUE(run.window()->findChildren<THintsDlg*>().isEmpty());
}
