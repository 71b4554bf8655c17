/*
 * Tests the tips dialog THintsDlg and the about box TAboutBox. The fixture writes a hints file
 * into a temporary folder. It opens the dialog on that file with three things: the fixture's
 * display-tips flag, a ScriptedPrompts object that records every message, and a random value that
 * picks the first tip. The tips tests cover reading the count line and the "[n]" headings, paging
 * with Previous and Next, the error message when the file is missing, and how closing writes the
 * check box back into the flag. The about box tests cover the growing icon, the labels, the OK
 * button and splash mode.
 */
#include "options/TAboutBox.h"
#include "options/THintsDlg.h"
#include "ScriptedPrompts.h"
#include "store/ProgramTexts.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class TipsWindowTest : public ::testing::Test
{
protected:
    // Each call replaces the whole file. A failed ASSERT inside this void helper ends only the
    // helper, and the test then goes on without a file.
    void write(const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The dialog writes back into displayTips when it closes, as the closing test shows.
    // randomValue decides which tip shows first.
    std::unique_ptr<THintsDlg> open(int randomValue = 0)
    {
        auto tips = std::make_unique<THintsDlg>(path, displayTips, prompts, randomValue);
        tips->show();
        return tips;
    }

    QTemporaryDir folder;
    // folder is declared before path, so it is built first and filePath() already has a real
    // directory to work from.
    const QString path = folder.filePath(QStringLiteral("hints.txt"));
    bool displayTips = true;
    ScriptedPrompts prompts;
};

// The first line gives the tip count. Each tip is a "[n]" heading line followed by its text, and
// every line ends in CRLF.
const QByteArray fiveTips = "5\r\n[1]\r\nOne\r\n[2]\r\nTwo\r\n[3]\r\nThree\r\n[4]\r\nFour\r\n[5]\r\nFive\r\n";

} // namespace

TEST_F(TipsWindowTest, FiveTipsOpenOnOneOfTheFirstFourAndPageToBothEnds)
{
    write(fiveTips);
    QSet<int> first;
    // The random values 0 to 7 reach tips 1 to 4 only and never the last tip. Value 3, for
    // example, starts on tip 4.
    for (int random = 0; random < 8; ++random)
        first.insert(open(random)->CurrentTip());
    EXPECT_EQ(first, (QSet<int>{1, 2, 3, 4}));

    auto tips = open(3); // tip 4
    ASSERT_EQ(tips->CurrentTip(), 4);
    EXPECT_EQ(tips->Memo->toPlainText(), QStringLiteral("Four"));
    // From tip 4 one Next reaches tip 5, which is the last, so Next turns off and Previous stays
    // on.
    tips->NextBtn->click();
    EXPECT_EQ(tips->Memo->toPlainText(), QStringLiteral("Five"));
    EXPECT_FALSE(tips->NextBtn->isEnabled());
    EXPECT_TRUE(tips->PreviousBtn->isEnabled());
    // Four steps back go from tip 5 to tip 1.
    for (int i = 0; i < 4; ++i)
        tips->PreviousBtn->click();
    EXPECT_EQ(tips->Memo->toPlainText(), QStringLiteral("One"));
    EXPECT_FALSE(tips->PreviousBtn->isEnabled());
    EXPECT_TRUE(tips->NextBtn->isEnabled());
    // Paging through a complete file raises no message at all.
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(TipsWindowTest, AMissingTipKeepsThePreviousTextAndBracketLinesEndATip)
{
    // The file announces 4 tips. "[note]" is a bracket line, so it ends tip 1's text at "One".
    // "[3] " carries a trailing space and is not taken as tip 3's heading, and tip 4 is never
    // written. Each missing tip keeps the text of the last one found.
    write("4\r\n[1]\r\nOne\r\n[note]\r\n[2]\r\nTwo\r\n[3] \r\nnot three\r\n");
    auto tips = open(0);
    EXPECT_EQ(tips->Memo->toPlainText(), QStringLiteral("One"));
    tips->NextBtn->click();
    EXPECT_EQ(tips->Memo->toPlainText(), QStringLiteral("Two"));
    tips->NextBtn->click(); // "[3] " is not the heading of tip 3
    EXPECT_EQ(tips->CurrentTip(), 3);
    EXPECT_EQ(tips->Memo->toPlainText(), QStringLiteral("Two"));
    tips->NextBtn->click(); // announced, never written
    EXPECT_EQ(tips->Memo->toPlainText(), QStringLiteral("Two"));
    EXPECT_FALSE(tips->NextBtn->isEnabled());
}

TEST_F(TipsWindowTest, AFirstLineThatIsNoNumberShowsNothingAndDisablesPaging)
{
    // When the count line is not a number, TipCount() is 0, the memo stays empty and both paging
    // buttons are off.
    write("many\r\n[1]\r\nOne\r\n");
    auto tips = open();
    EXPECT_EQ(tips->TipCount(), 0);
    EXPECT_TRUE(tips->Memo->toPlainText().isEmpty());
    EXPECT_FALSE(tips->PreviousBtn->isEnabled());
    EXPECT_FALSE(tips->NextBtn->isEnabled());
}

TEST_F(TipsWindowTest, AMissingFileIsToldAtOpeningAndTheWindowStillOpens)
{
    // Nothing is written, so the file is missing when the dialog opens. Exactly one message is
    // recorded and the dialog is still shown.
    auto tips = open();
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("error: Cannot open the Hints file.")});
    EXPECT_TRUE(tips->isVisible());
    EXPECT_TRUE(tips->Memo->toPlainText().isEmpty());
}

TEST_F(TipsWindowTest, AFileThatGoesAwayIsToldAtEveryPageAndTheTextStays)
{
    write(fiveTips);
    auto tips = open(0);
    // The file is removed after opening. Each page turn reads it again, so each of the two clicks
    // records one message while "One" stays on screen.
    QFile::remove(path);
    tips->NextBtn->click();
    tips->NextBtn->click();
    EXPECT_EQ(prompts.messages.count(QStringLiteral("error: Cannot open the Hints file.")), 2);
    EXPECT_EQ(tips->Memo->toPlainText(), QStringLiteral("One"));
}

TEST_F(TipsWindowTest, ClosingSetsTheStartUpOptionFromTheCheckBoxWhicheverWay)
{
    write(fiveTips);
    const struct
    {
        bool checked;
        bool viaClose; // the Close button, or the window closed otherwise
        bool displayAfter;
    } cases[] = {{true, true, false}, {true, false, false}, {false, true, true}, {false, false, true}};
    for (const auto& [checked, viaClose, displayAfter] : cases) {
        // The flag starts opposite to the expected result, so every case proves that closing
        // actually wrote it.
        displayTips = !displayAfter;
        auto tips = open();
        EXPECT_FALSE(tips->DoNotDisplay->isChecked()); // unchecked whenever it opens
        tips->DoNotDisplay->setChecked(checked);
        if (viaClose)
            tips->CloseBtn->click();
        else
            tips->reject();
        EXPECT_EQ(displayTips, displayAfter);
    }
}

TEST_F(TipsWindowTest, MemoIsReadOnlyAquaAndWrapsLongTips)
{
    // The text is 400 letters with a space at index 7: a 7-letter word, then a 392-letter word
    // that cannot fit one line unwrapped.
    write("1\r\n[1]\r\n" + QByteArray(400, 'w').replace(7, 1, " ") + "\r\n");
    auto tips = open();
    EXPECT_TRUE(tips->Memo->isReadOnly());
    EXPECT_EQ(tips->Memo->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(tips->Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Cursor position 0 means the memo opens showing the start of the tip.
    EXPECT_EQ(tips->Memo->textCursor().position(), 0);
}

TEST(AboutBox, IconGrowsToFullSizeAndTheBoxShowsTitleAndVersion)
{
    // The icon starts under 10 pixels wide and grows to 70x70. QTRY_COMPARE_WITH_TIMEOUT keeps
    // running the event loop for up to 5 seconds while it grows.
    TAboutBox about;
    about.show();
    auto* icon = about.findChild<QLabel*>(QStringLiteral("AboutIcon"));
    ASSERT_TRUE(icon);
    EXPECT_LT(icon->width(), 10);
    QTRY_COMPARE_WITH_TIMEOUT(icon->size(), QSize(70, 70), 5000);
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(store::windowTitlePrefix));
    EXPECT_TRUE(texts.contains(store::versionText));
    EXPECT_FALSE(icon->pixmap().isNull());
    const QImage picture = icon->pixmap().toImage();
    // The pixel at the centre is compared with one near the left edge. They differ only if a
    // picture was actually drawn.
    EXPECT_NE(picture.pixelColor(35, 35), picture.pixelColor(1, 35)); // drawn, not a blank square
    auto* ok = about.findChild<QPushButton*>();
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->isVisible());
    ok->click();
    // Clicking the only push button accepts the box.
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(AboutBox, AsSplashItShowsTheIconAtOnceWithoutOk)
{
    TAboutBox splash;
    // makeSplash() is called before show(). The icon is then full size at once, the caption is the
    // splash caption and the OK button is hidden.
    splash.makeSplash();
    splash.show();
    auto* icon = splash.findChild<QLabel*>(QStringLiteral("AboutIcon"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(70, 70));
    EXPECT_EQ(splash.windowTitle(), store::splashCaption);
    EXPECT_FALSE(splash.findChild<QPushButton*>()->isVisible());
}
