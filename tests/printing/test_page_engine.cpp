/*
 * Tests the page engine by running report pages into a PageRecorder and checking where text, box
 * lines and memo pieces land. runPages wraps a lambda in a Script whose PrintPage calls it, sets
 * an 8.5 by 11 inch page with one-inch margins, runs Execute and returns the recorder. textNamed
 * then finds a recorded text by its string. Most lambdas return false, which ends the run after
 * one page; the last two tests drive several pages and build the engine themselves.
 */
#include "printing/PageEngine.h"

#include <functional>
#include <gtest/gtest.h>

using namespace printing;

namespace {

// A report made of one function per page.
struct Script : ReportEvents
{
    // Body of each page; its return value is what PrintPage hands back to Execute, and true asks
    // for another page.
    std::function<bool(PageEngine&)> page;
    bool PrintPage(PageEngine& engine) override { return page(engine); }
};

// With these defaults the printable area runs from x 1 to 7.5 and y 1 to 10, the numbers the
// expectations below are built on.
PageRecorder runPages(const std::function<bool(PageEngine&)>& page, QSizeF size = {8.5, 11},
                      QMarginsF margins = {1, 1, 1, 1})
{
    PageRecorder pages;
    PageEngine engine(pages);
    engine.setPage(size, false, margins);
    Script script;
    script.page = page;
    engine.Execute(script);
    return pages;
}

// Returns the first recorded text with this exact string. A miss records a test failure but still
// returns a static default item, so callers can read its fields without crashing.
const PageRecord::Text& textNamed(const PageRecord& page, const QString& text)
{
    for (const PageRecord::Text& item : page.texts) {
        if (item.text == text)
            return item;
    }
    static const PageRecord::Text none;
    ADD_FAILURE() << "no text " << text.toStdString();
    return none;
}

} // namespace

TEST(PageEngine, TextGoesIntoTabCellsAsJustified)
{
    double width = 0;
    const PageRecorder pages = runPages([&](PageEngine& e) {
        // Measured in the same font the page prints with, so the expected positions can use it.
        width = e.TextWidth(QStringLiteral("Mint"));
        e.ClearTabs();
        // The first stop starts at x 1, is 2 wide and has a 0.1 inset, so left text lands at 1.1.
        // A start of -1 places a stop where the previous one ended, giving cells 3 to 5 and 5 to
        // 7. Right text therefore ends 0.1 before 5, and centred text starts at 5 + (2 - width) /
        // 2.
        e.SetTab(1, Justify::Left, 2, 0.1, NoBoxLines);
        e.SetTab(-1, Justify::Right, 2, 0.1, NoBoxLines);
        e.SetTab(-1, Justify::Center, 2, 0, NoBoxLines);
        // Four tabs but only three stops; the leading tab moves to the first stop.
        e.Print(QStringLiteral("\tMint\tMint\tMint\tpast the stops"));
        return false;
    });
    const PageRecord& page = pages.pages.at(0);
    ASSERT_EQ(page.texts.size(), 4u);
    EXPECT_NEAR(page.texts[0].x, 1.1, 1e-9);
    EXPECT_NEAR(page.texts[1].x, 5 - 0.1 - width, 1e-9);
    EXPECT_NEAR(page.texts[2].x, 5 + (2 - width) / 2, 1e-9);
    EXPECT_NEAR(page.texts[3].x, 7, 1e-9); // a tab past the last stop stays where it is
    for (const PageRecord::Text& text : page.texts)
        EXPECT_NEAR(text.top, 1, 1e-9);
}

TEST(PageEngine, TabStopsDrawTheirBoxLinesOnTheCurrentLine)
{
    double lineHeight = 0;
    const PageRecorder pages = runPages([&](PageEngine& e) {
        lineHeight = e.LineHeight();
        e.SetTab(1, Justify::Left, 2, 0, BoxLeft | BoxRight);
        e.SetTab(-1, Justify::Left, 1, 0, BoxAll);
        e.Print(QStringLiteral("\tA"));
        // The flags and width given to Tab apply to the cell it moves into. Only a top line from 3
        // to 4 is expected, although that stop was set with BoxAll.
        e.Tab(BoxTop, 0.02);
        return false;
    });
    const auto& lines = pages.pages.at(0).lines;
    ASSERT_EQ(lines.size(), 3u);
    // Side lines run from the line's top at y 1 down by one line height, on the line the text was
    // printed on.
    EXPECT_EQ(lines[0].line, QLineF(1, 1, 1, 1 + lineHeight));
    EXPECT_EQ(lines[1].line, QLineF(3, 1, 3, 1 + lineHeight));
    EXPECT_EQ(lines[2].line, QLineF(3, 1, 4, 1));
    EXPECT_DOUBLE_EQ(lines[2].width, 0.02);
}

TEST(PageEngine, LinesLeftCountWholeLinesAboveTheSectionBottom)
{
    int atTop = 0;
    int afterTwo = 0;
    int atBottom = 0;
    double lineHeight = 0;
    runPages([&](PageEngine& e) {
        lineHeight = e.LineHeight();
        atTop = e.LinesLeft();
        e.NewLine();
        e.NewLine();
        afterTwo = e.LinesLeft();
        // The cursor moves below the section bottom, and LinesLeft is expected to report 0 there
        // rather than a negative count.
        e.setYPos(e.PageHeight());
        atBottom = e.LinesLeft();
        return false;
    });
    // The small addition keeps a quotient that should be whole, such as 45, from truncating to 44
    // after floating-point rounding.
    EXPECT_EQ(atTop, static_cast<int>(9 / lineHeight + 1e-6));
    EXPECT_EQ(afterTwo, atTop - 2);
    EXPECT_EQ(atBottom, 0);
}

TEST(PageEngine, ALineIsAsHighAsItsTallestFont)
{
    double small = 0;
    double large = 0;
    const PageRecorder pages = runPages([&](PageEngine& e) {
        e.setFontSize(24);
        large = e.LineHeight();
        e.Print(QStringLiteral("Title"));
        // Shrinking the font does not shorten the line already begun, so the next NewLine still
        // advances by the 24-point height.
        e.setFontSize(10);
        small = e.LineHeight();
        e.NewLine();
        e.Print(QStringLiteral("body"));
        e.NewLine();
        e.Print(QStringLiteral("next"));
        return false;
    });
    const PageRecord& page = pages.pages.at(0);
    EXPECT_NEAR(textNamed(page, "body").top, 1 + large, 1e-9);
    EXPECT_NEAR(textNamed(page, "next").top, 1 + large + small, 1e-9);
}

TEST(PageEngine, HeaderAndFooterLinesLieOnTheSectionEdges)
{
    double lineHeight = 0;
    const PageRecorder pages = runPages([&](PageEngine& e) {
        lineHeight = e.LineHeight();
        // Moves the section top one line into the top margin, so headers land at 1 - lineHeight
        // while body text still starts at 1.
        e.setSectionTop(e.MarginTop() - lineHeight);
        e.PrintHeader(QStringLiteral("left"), Justify::Left);
        e.PrintHeader(QStringLiteral("right"), Justify::Right);
        // The footer section ends one line below the bottom margin, and the footer is expected
        // with its top at 10.
        e.setSectionBottom(e.PageHeight() - e.MarginBottom() + lineHeight);
        e.PrintFooter(QStringLiteral("footer"), Justify::Left);
        e.PrintCenter(QStringLiteral("centre"), 4.25);
        return false;
    });
    const PageRecord& page = pages.pages.at(0);
    EXPECT_NEAR(textNamed(page, "left").top, 1 - lineHeight, 1e-9);
    EXPECT_NEAR(textNamed(page, "left").x, 1, 1e-9);
    const auto& right = textNamed(page, "right");
    EXPECT_NEAR(right.x + right.width, 7.5, 1e-9);
    EXPECT_NEAR(textNamed(page, "footer").top, 10, 1e-9);
    const auto& centre = textNamed(page, "centre");
    EXPECT_NEAR(centre.x + centre.width / 2, 4.25, 1e-9);
    EXPECT_NEAR(centre.top, 1, 1e-9); // header and footer leave the cursor alone
}

TEST(PageEngine, MemoContinuesWhereTheLastPieceStopped)
{
    QStringList words;
    for (int i = 1; i <= 120; ++i)
        words.append(QStringLiteral("word%1").arg(i));
    const QString text = words.join(QLatin1Char(' ')) + QStringLiteral("\r\n\r\nlast paragraph");
    MemoBuffer memo;
    memo.setText(text);
    int total = 0;
    int afterFirst = 0;
    const PageRecorder pages = runPages([&](PageEngine& e) {
        // Counts lines for a column from x 1 to 3. This includes the blank line made by the empty
        // CRLF pair and the line of the last paragraph.
        total = e.MemoLines(memo, 1, 3);
        // Prints 3 lines and consumes them from the buffer, so the count afterwards drops by
        // exactly 3. The 0 in the next call prints everything that remains.
        e.PrintMemo(memo, 1, 3, 3);
        afterFirst = e.MemoLines(memo, 1, 3);
        e.PrintMemo(memo, 1, 3, 0);
        return false;
    });
    EXPECT_EQ(afterFirst, total - 3);
    const PageRecord& page = pages.pages.at(0);
    ASSERT_EQ(static_cast<int>(page.texts.size()), total - 1); // the blank line prints nothing
    QStringList printed;
    for (const PageRecord::Text& item : page.texts) {
        EXPECT_LE(item.x + item.width, 3 + 1e-9) << item.text.toStdString();
        printed.append(item.text);
    }
    // Rejoining the word lines with spaces reproduces the original words, so breaks fall only
    // between words and none are lost.
    EXPECT_EQ(printed.mid(0, total - 2).join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
    EXPECT_EQ(printed.last(), "last paragraph");
    EXPECT_TRUE(memo.empty());
}

TEST(PageEngine, MemoBreaksAWordLongerThanItsWidth)
{
    MemoBuffer memo;
    // A single 60-letter word with no break points, in a column only 0.5 wide, from x 1 to 1.5.
    memo.setText(QString(60, QLatin1Char('W')));
    const PageRecorder pages = runPages([&](PageEngine& e) {
        e.PrintMemo(memo, 1, 1.5, 0);
        return false;
    });
    QString joined;
    for (const PageRecord::Text& item : pages.pages.at(0).texts) {
        // Each piece must fit the column, and the pieces rejoined in order must give back the
        // whole word.
        EXPECT_LE(item.width, 0.5 + 1e-9);
        joined += item.text;
    }
    EXPECT_EQ(joined, QString(60, QLatin1Char('W')));
}

TEST(PageEngine, FitTextKeepsTheLongestStartThatFits)
{
    runPages([](PageEngine& e) {
        const QString text = QStringLiteral("Penny Black on cover");
        EXPECT_EQ(e.FitText(text, 100), text);
        const QString fitted = e.FitText(text, 0.6);
        EXPECT_TRUE(text.startsWith(fitted));
        EXPECT_LE(e.TextWidth(fitted), 0.6);
        // One more character past the fitted start must overflow 0.6, so FitText returns the
        // longest prefix that fits, not merely one that fits.
        EXPECT_GT(e.TextWidth(text.left(fitted.size() + 1)), 0.6);
        EXPECT_EQ(e.FitText(text, 0), QString());
        return false;
    });
}

TEST(PageEngine, PagesRunUntilTheReportSaysNoMoreOrIsAborted)
{
    QStringList statuses;
    PageRecorder pages;
    PageEngine engine(pages);
    engine.setPage({8.5, 11}, false, {1, 1, 1, 1});
    engine.setStatusFormat(QStringLiteral("Printing Page %p\n%0\n%1"));
    engine.onStatus = [&](const QString& text) { statuses.append(text); };
    Script script;
    script.page = [](PageEngine& e) {
        e.setStatusLine(0, QStringLiteral("Printing Report Page"));
        e.UpdateStatus();
        if (e.CurrentPage() == 3)
            e.Abort();
        return true;
    };
    // PrintPage always asks for more, so only the Abort on page 3 stops the run. Execute then
    // returns false and the recorder is marked aborted.
    EXPECT_FALSE(engine.Execute(script));
    EXPECT_EQ(pages.pages.size(), 3u);
    EXPECT_TRUE(pages.aborted);
    EXPECT_EQ(statuses.last(), "Printing Page 3\nPrinting Report Page\n");
}

TEST(PageEngine, AFailingReportStillEndsItsRun)
{
    struct Failing : Script
    {
        bool ended = false;
        void AfterPrint(PageEngine&) override { ended = true; }
    } report;
    // Throwing on page 2 must still propagate out of Execute, yet AfterPrint runs and the output
    // is marked aborted.
    report.page = [](PageEngine& e) -> bool {
        if (e.CurrentPage() == 2)
            throw ReportError("broken");
        return true;
    };
    PageRecorder pages;
    PageEngine engine(pages);
    EXPECT_THROW(engine.Execute(report), ReportError);
    EXPECT_TRUE(report.ended);
    EXPECT_TRUE(pages.aborted);
}
