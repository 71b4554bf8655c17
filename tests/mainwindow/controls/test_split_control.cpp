/*
 * Tests the split control, which draws a line that inverts the window while a grip is dragged and,
 * on Stop, resizes a target widget by how far the line moved. Start(grip, target) begins a drag
 * and picks a vertical line for a grip taller than wide, a horizontal one otherwise. Move takes
 * the pointer in the grip's coordinates. Stop applies the offset, ends the drag and returns the
 * offset, or 0 when no drag is running. The fixture paints the window silver so the inverted
 * pixels can be checked as 255 − 192 = 63.
 */
#include "mainwindow/controls/TSplitControl.h"

#include <gtest/gtest.h>
#include <QTest>

namespace {

// Each channel is 192, so an inverted pixel reads 63.
const QColor silver(192, 192, 192);

// A window with a pane on the right, resized through a grip at its left edge.
struct SplitWindow : ::testing::Test
{
    QWidget window;
    QWidget* pane = new QWidget(&window);
    QWidget* grip = new QWidget(&window);
    // Declared after window so its parent exists. Destroyed first, since members are destroyed in
    // reverse declaration order.
    TSplitControl split{&window};

    SplitWindow()
    {
        window.resize(600, 400);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, silver);
        window.setPalette(palette);
        pane->setGeometry(300, 20, 300, 360);
        grip->setGeometry(296, 380, 8, 20); // higher than wide: a vertical line
        window.show();
        // The window must be exposed before grab() can return painted pixels for the inversion
        // checks.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

TEST_F(SplitWindow, DragResizesThePaneByTheLinesOffset)
{
    EXPECT_FALSE(split.IsDragging());
    split.Start(grip, pane);
    EXPECT_TRUE(split.IsDragging());
    EXPECT_FALSE(split.isHorizontal());
    EXPECT_EQ(split.linePosition(), 299) << "starts at the grip";

    // The grip sits at x 296, so a pointer x of −146 puts the line at 296 − 146 = 150.
    split.Move(-146, 5); // the pointer in the grip's coordinates
    EXPECT_EQ(split.linePosition(), 150);
    // As wide as the grip, from 2 below the pane's top to 4 above its bottom.
    EXPECT_EQ(split.lineRect(), QRect(QPoint(146, 22), QPoint(153, 375)));

    // The line at 150 lies 150 to the left of x 300, so the pane grows from 300 to 450 wide.
    EXPECT_EQ(split.Stop(), -150);
    EXPECT_FALSE(split.IsDragging());
    EXPECT_EQ(pane->width(), 450) << "a negative offset widens the pane";

    split.Start(grip, pane);
    // 296 + 54 = 350, which is 50 to the right, so the pane narrows from 450 to 400.
    split.Move(54, 0);
    EXPECT_EQ(split.Stop(), 50);
    EXPECT_EQ(pane->width(), 400);
    EXPECT_EQ(split.Stop(), 0) << "no drag, nothing to stop";
}

TEST_F(SplitWindow, MovesWithoutStartAreIgnored)
{
    split.Move(-100, 0);
    EXPECT_FALSE(split.IsDragging());
    EXPECT_EQ(pane->width(), 300);
}

TEST_F(SplitWindow, AWideGripDrawsAHorizontalLine)
{
    QWidget* lower = new QWidget(&window);
    lower->setGeometry(0, 200, 600, 200);
    QWidget* bar = new QWidget(&window);
    // 100 wide and 6 tall, so Start picks a horizontal line.
    bar->setGeometry(250, 196, 100, 6);
    bar->show();
    lower->show();
    split.Start(bar, lower);
    EXPECT_TRUE(split.isHorizontal());
    // The bar's top is 196, so a pointer y of −46 puts the line at 150. It is 6 tall (147 to 152)
    // and runs from x 2 to 599 − 4 = 595.
    split.Move(10, -46);
    EXPECT_EQ(split.linePosition(), 150);
    EXPECT_EQ(split.lineRect(), QRect(QPoint(2, 147), QPoint(595, 152)));
    // The line at 150 lies 50 above lower's top at 200, so lower's height grows from 200 to 250.
    EXPECT_EQ(split.Stop(), -50);
    EXPECT_EQ(lower->height(), 250);
}

TEST_F(SplitWindow, TheLineInvertsWhatLiesBeneathAndLeavesNoTrace)
{
    split.Start(grip, pane);
    split.Move(-146, 5);
    QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(150, 200), QColor(255 - 192, 255 - 192, 255 - 192));
    EXPECT_EQ(shot.pixelColor(146, 22), QColor(63, 63, 63));
    EXPECT_EQ(shot.pixelColor(145, 200), silver);
    EXPECT_EQ(shot.pixelColor(154, 200), silver);
    // (146, 22) is the line's top-left corner and is inverted; the pixels just outside its edges
    // and just above its top stay silver.
    EXPECT_EQ(shot.pixelColor(150, 21), silver) << "the line starts 2 pixels below the pane's top";

    // 296 − 96 = 200. The old line at 150 must be restored before the new one is drawn.
    split.Move(-96, 5);
    shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(150, 200), silver) << "the old line is gone";
    EXPECT_EQ(shot.pixelColor(200, 200), QColor(63, 63, 63));

    // Stop erases the line, so the window's pixels match their state before the drag.
    split.Stop();
    shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(200, 200), silver);
}
