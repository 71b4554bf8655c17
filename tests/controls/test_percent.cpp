/*
 * Tests the percent bar TPercent and the progress dialog TPercentDlg built on it, checking both
 * their values and their painted pixels. The bar keeps its percentage within 0 to 100, shows
 * either that percentage or a caption, and fills a rectangle inset by two pixels along its longer
 * side. The dialog turns a position out of a total into the bar's percentage, stays visible until
 * its owner closes it, and reports a stop request by having Step return false. The timing tests
 * expect Step to let queued events run during a busy loop, but only every so often, so that many
 * small steps stay cheap.
 */
#include "controls/TPercent.h"
#include "controls/TPercentDlg.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// The colour of the dialog's bar, checked at 392 and in the painted pixels at 525.
const QColor green(0, 128, 0);

} // namespace

TEST(PercentBar, Defaults)
{
    TPercent bar;
    // The default 90x20 is wider than tall, which makes the bar horizontal.
    EXPECT_EQ(bar.size(), QSize(90, 20));
    EXPECT_EQ(bar.PercentShaded(), 0);
    EXPECT_EQ(bar.PercentColor(), QColor(Qt::red));
    EXPECT_TRUE(bar.ShowPercent());
    EXPECT_EQ(bar.text(), QStringLiteral("0%"));
    EXPECT_TRUE(bar.IsHorizontal());
}

TEST(PercentBar, ValuesOutsideTheRangeAreClamped)
{
    TPercent bar;
    // Each pair is the value set and the value expected back.
    const std::pair<int, int> cases[] = {{150, 100}, {-5, 0}, {42, 42}, {100, 100}, {0, 0}};
    for (const auto& [set, shown] : cases) {
        bar.setPercentShaded(set);
        EXPECT_EQ(bar.PercentShaded(), shown) << set;
        EXPECT_EQ(bar.text(), QString::number(shown) + QLatin1Char('%')) << set;
    }
}

TEST(PercentBar, CaptionInsteadOfThePercentage)
{
    TPercent bar;
    bar.setCaption(QStringLiteral("Record #: 12"));
    // A caption is ignored while ShowPercent is on.
    EXPECT_EQ(bar.text(), QStringLiteral("0%"));
    bar.setShowPercent(false);
    EXPECT_EQ(bar.text(), QStringLiteral("Record #: 12"));
}

TEST(PercentBar, FilledLength)
{
    struct Case
    {
        QSize size;
        int percent;
        QRect filled;
    };
    // Length (extent - 4) × percent / 100 rounded, plus 2; from the left, or from the top when upright.
    const Case cases[] = {
        {{104, 20}, 0, QRect()},
        {{104, 20}, 50, QRect(QPoint(2, 2), QPoint(51, 17))},
        {{104, 20}, 100, QRect(QPoint(2, 2), QPoint(101, 17))},
        {{94, 20}, 33, QRect(QPoint(2, 2), QPoint(31, 17))}, // 29.7 rounds to 30, ending at 32
        {{20, 104}, 25, QRect(QPoint(2, 2), QPoint(17, 26))},
    };
    // Upright case: 20x104 at 25% gives (104 - 4) × 25 / 100 = 25, plus 2 is 27, so rows 2 to 26.
    // Across the bar the fill always runs from 2 to extent - 3, here columns 2 to 17. At 0% the
    // fill is a null rectangle.
    for (const Case& c : cases) {
        TPercent bar;
        bar.resize(c.size);
        bar.setPercentShaded(c.percent);
        EXPECT_EQ(bar.filledRect(), c.filled) << c.size.width() << "x" << c.size.height() << " " << c.percent;
        // A square bar counts as horizontal, because the check is width >= height.
        EXPECT_EQ(bar.IsHorizontal(), c.size.width() >= c.size.height());
    }
}

TEST(PercentBar, Painting)
{
    TPercent bar;
    bar.resize(104, 20);
    bar.setPercentColor(Qt::blue);
    bar.setPercentShaded(50);
    // grab renders the widget into a pixmap, so exact colours can be checked: grey top and left
    // edges, white bottom and right edges, a black outline just inside, the blue fill up to x 51,
    // and white beyond it.
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 10), QColor(128, 128, 128)) << "grey left edge";
    EXPECT_EQ(image.pixelColor(50, 0), QColor(128, 128, 128)) << "grey top edge";
    EXPECT_EQ(image.pixelColor(103, 10), QColor(Qt::white)) << "white right edge";
    EXPECT_EQ(image.pixelColor(50, 19), QColor(Qt::white)) << "white bottom edge";
    EXPECT_EQ(image.pixelColor(1, 10), QColor(Qt::black)) << "outline";
    EXPECT_EQ(image.pixelColor(4, 3), QColor(Qt::blue)) << "filled part";
    EXPECT_EQ(image.pixelColor(99, 3), QColor(Qt::white)) << "the rest";
}

TEST(PercentBar, ClicksSignal)
{
    TPercent bar;
    bar.show();
    QSignalSpy clicks(&bar, &TPercent::clicked);
    // mouseClick sends a press and a release at the centre, which must emit clicked once.
    QTest::mouseClick(&bar, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(ProgressWindow, IsAVisibleStayOnTopDialogWithoutBorderIcons)
{
    TPercentDlg progress;
    // Visible right after construction, with no show() call.
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Progress"));
    const Qt::WindowFlags flags = progress.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(progress.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(progress.bar()->PercentColor(), green);
    EXPECT_FALSE(progress.stopButton()->isVisible());
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The window frame is centred on the primary screen's available area, within two pixels for
    // rounding.
    EXPECT_LE((progress.frameGeometry().center() - screenCentre).manhattanLength(), 2);
}

TEST(ProgressWindow, PercentageOfTheTotal)
{
    struct Case
    {
        int total;
        int position;
        int shown;
    };
    // Rounding traces: 1 of 200 is 0.5, shown as 1; 99 of 200 is 49.5, shown as 50; 2 of 3 is
    // 66.7, shown as 67. A position past the total (12 of 10) is capped at 100, and a total of 0
    // shows 100.
    const Case cases[] = {{200, 1, 1}, {200, 99, 50}, {3, 1, 33}, {3, 2, 67}, {10, 12, 100}, {0, 1, 100}};
    for (const Case& c : cases) {
        TPercentDlg progress;
        progress.setTotal(c.total);
        // SetPosition returns true as long as no stop has been requested.
        EXPECT_TRUE(progress.SetPosition(c.position));
        EXPECT_EQ(progress.position(), c.position);
        EXPECT_EQ(progress.bar()->PercentShaded(), c.shown) << c.total << " " << c.position;
    }
}

TEST(ProgressWindow, TotalZeroShowsAHundredPercent)
{
    TPercentDlg progress;
    progress.setTotal(0);
    EXPECT_EQ(progress.bar()->PercentShaded(), 100);
    // A step with a total of 0 still shows 100%.
    progress.Step();
    EXPECT_EQ(progress.bar()->text(), QStringLiteral("100%"));
}

TEST(ProgressWindow, StepsCount)
{
    TPercentDlg progress;
    progress.setTotal(4);
    for (int i = 0; i < 3; ++i)
        progress.Step();
    EXPECT_EQ(progress.position(), 3);
    EXPECT_EQ(progress.bar()->PercentShaded(), 75);
}

TEST(ProgressWindow, MessageAndBarForRunsThatOnlyCount)
{
    TPercentDlg progress;
    progress.setWindowTitle(QStringLiteral("Importing. Please Wait..."));
    // With the bar hidden, the message label is the dialog's only QLabel and stays visible.
    progress.setBarVisible(false);
    progress.setMessage(QStringLiteral("Record #: 3"));
    EXPECT_FALSE(progress.bar()->isVisible());
    const QList<QLabel*> labels = progress.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(labels[0]->isVisible());
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Record #: 3"));
}

TEST(ProgressWindow, WithoutAStopButtonNothingStopsTheRun)
{
    TPercentDlg progress;
    // Without allowStop, Escape and close are ignored: no stop is recorded, the window stays, and
    // Step goes on returning true.
    QTest::keyClick(&progress, Qt::Key_Escape);
    progress.close();
    EXPECT_FALSE(progress.stopRequested());
    EXPECT_TRUE(progress.isVisible());
    EXPECT_TRUE(progress.Step());
}

TEST(ProgressWindow, EscapeAndClosingAskForTheStopButLeaveTheWindowToItsOwner)
{
    for (bool byEscape : {true, false}) {
        TPercentDlg progress;
        // After allowStop, Escape or close acts as one press of the stop button: stopClicked fires
        // once, the window stays open for its owner, and the next Step returns false.
        progress.allowStop();
        QSignalSpy stops(&progress, &TPercentDlg::stopClicked);
        if (byEscape)
            QTest::keyClick(&progress, Qt::Key_Escape);
        else
            progress.close();
        EXPECT_TRUE(progress.stopRequested());
        EXPECT_TRUE(progress.isVisible());
        EXPECT_EQ(stops.count(), 1);
        EXPECT_FALSE(progress.Step());
    }
}

TEST(ProgressWindow, StopIsAnsweredPromptly)
{
    TPercentDlg progress;
    // The argument becomes the stop button's text.
    progress.allowStop(QStringLiteral("&Cancel"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
    EXPECT_EQ(progress.stopButton()->text(), QStringLiteral("&Cancel"));
    // A total this large never completes, so the loop ends only on the stop or the 5-second cap.
    progress.setTotal(1000000);

    QElapsedTimer clock;
    qint64 pressedAt = -1;
    // The click runs from a timer, so it happens only if Step lets queued events run; otherwise
    // pressedAt stays -1.
    QTimer::singleShot(100, &progress, [&] {
        pressedAt = clock.elapsed();
        QTest::mouseClick(progress.stopButton(), Qt::LeftButton);
    });
    clock.start();
    int records = 0;
    // Each record takes a millisecond of work; the loop asks after each one.
    while (clock.elapsed() < 5000 && progress.Step()) {
        QThread::usleep(1000);
        ++records;
    }
    const qint64 stoppedAt = clock.elapsed();
    ASSERT_GE(pressedAt, 0) << "the click never came: events did not run during the loop";
    EXPECT_TRUE(progress.stopRequested());
    // At about 1 ms per record, the stop must be seen within roughly 100 steps of the click. Some
    // 100 records run before the click, hence more than 20. Once the stop is taken, the button is
    // disabled.
    EXPECT_LT(stoppedAt - pressedAt, 100) << "the stop was seen late";
    EXPECT_GT(records, 20);
    EXPECT_FALSE(progress.stopButton()->isEnabled());
}

TEST(ProgressWindow, ManySmallStepsStayCheap)
{
    TPercentDlg progress;
    progress.setTotal(100000);
    QElapsedTimer clock;
    clock.start();
    // 100000 steps must finish within 2 seconds, which holds only if events are processed now and
    // then rather than on every step.
    for (int i = 0; i < 100000; ++i)
        progress.Step();
    EXPECT_EQ(progress.bar()->PercentShaded(), 100);
    EXPECT_LT(clock.elapsed(), 2000) << "events run on every step instead of now and then";
}

TEST(ProgressWindow, ThePaintedBarFollowsThePosition)
{
    TPercentDlg progress;
    progress.setTotal(10);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
    progress.SetPosition(5);
    // Waiting two event intervals lets the repeated SetPosition process events and repaint, so the
    // grab shows the bar half filled: green near the left, white at x 250.
    QTest::qWait(TPercentDlg::eventIntervalMs * 2);
    progress.SetPosition(5);
    const QImage image = progress.bar()->grab().toImage();
    EXPECT_EQ(image.pixelColor(10, 4), green);
    EXPECT_EQ(image.pixelColor(250, 4), QColor(Qt::white));
}
