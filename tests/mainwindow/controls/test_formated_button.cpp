/*
 * Tests TFormatedButton's column layout and painting. Columns are added with a percentage and a
 * text, and columnPlacements() turns each into a pixel area, the text shown and an alignment flag.
 * Widths come from the button width, the gap and any pixel widths given by SetColumnWidths, and
 * they are worked out again after a resize. Tests read placements as numbers, or render the button
 * with grab() and locate its red ink.
 */
#include "mainwindow/controls/TFormatedButton.h"

#include <gtest/gtest.h>
#include <QFontMetrics>

namespace {

// A record button of a known width with a fixed font, so that pixel positions can be worked out.
struct RecordButton : TFormatedButton
{
    // A monospaced font at a fixed pixel size keeps advance() the same on every run. The height of
    // 24 is what the vertical-centring test works from. The gap defaults to 0 here, unlike the
    // button's own default of 4.
    explicit RecordButton(int width, int gap = 0)
    {
        QFont fixed(QStringLiteral("DejaVu Sans Mono"));
        fixed.setPixelSize(12);
        setFont(fixed);
        resize(width, 24);
        SetGap(gap);
    }
    int advance(const QString& text) const { return QFontMetrics(font()).horizontalAdvance(text); }
};

// The x range of the red pixels: the text, where a test paints it red.
std::pair<int, int> redInk(const QImage& image)
{
    // Starting at width and -1 means an image with no red pixel gives minX > maxX, so callers
    // check maxX >= 0 first.
    int minX = image.width(), maxX = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only strongly red pixels count, so pale pixels blended with other colours at glyph
            // edges are left out.
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    return {minX, maxX};
}

} // namespace

TEST(FormatedButton, ColumnsShareTheWidthByPercent)
{
    struct Case
    {
        const char* name;
        int width;
        int gap;
        QList<int> percents;
        QList<int> lefts;  // expected left of each column
        QList<int> rights; // expected right end of each column
    };
    // In "gap of 5", 25 % of 200 is 50, so column 0 spans 6 to 56. Column 1 starts 5 later at 61
    // and its 150 pixels end at 211, inside 218 - 6 = 212. In "capped" column 1 would end at 86 +
    // 80 = 166 but stops at 102. In "no width" the third column starts at 6 because the two before
    // it take no room, and its 40 % gives 80.
    const Case cases[] = {
        // total = 208 - 2 × 0 - 8 = 200: 50 % is 100 pixels; text starts 6 in.
        {"no gap", 208, 0, {50, 50}, {6, 106}, {106, 202}},
        // total = 218 - 2 × 5 - 8 = 200; the gap comes before every column but the first.
        {"gap of 5", 218, 5, {25, 75}, {6, 61}, {56, 211}},
        // The right end never passes 6 pixels before the button's right edge.
        {"capped", 108, 0, {80, 80}, {6, 86}, {86, 102}},
        // A column of 0 % or above 100 % has no width.
        {"no width", 208, 0, {0, 150, 40}, {6, 6, 6}, {6, 6, 86}},
    };
    for (const Case& c : cases) {
        RecordButton button(c.width, c.gap);
        for (int percent : c.percents)
            button.AddColumn(percent, QStringLiteral("x"));
        const auto placements = button.columnPlacements();
        ASSERT_EQ(placements.size(), c.percents.size()) << c.name;
        for (qsizetype i = 0; i < placements.size(); ++i) {
            EXPECT_EQ(placements[i].area.left(), c.lefts[i]) << c.name << " column " << i;
            EXPECT_EQ(placements[i].area.left() + placements[i].area.width(), c.rights[i])
                << c.name << " column " << i;
        }
    }
}

TEST(FormatedButton, PixelWidthsAreComputedOnFirstUseAndAfterResize)
{
    RecordButton button(208);
    button.AddColumn(50, QStringLiteral("a"));
    // The cached width is -1 until placements are asked for. The first call sets it to half of
    // 200, and after the resize to 408 the next call sets it to half of 400.
    EXPECT_EQ(button.column(0).pixelWidth, -1);
    button.columnPlacements();
    EXPECT_EQ(button.column(0).pixelWidth, 100);
    button.resize(408, 24);
    button.columnPlacements();
    EXPECT_EQ(button.column(0).pixelWidth, 200);
}

TEST(FormatedButton, GivenPixelWidthsPlaceTheColumnsFromTheLeftEdgeAtTheWidthTheyWereGivenFor)
{
    RecordButton button(300);
    for (int percent : {20, 30, 50})
        button.AddColumn(percent, QStringLiteral("x"));
    // As a header of 300 pixels lays out its sections: borders at 100 and 190.
    button.SetColumnWidths({100, 90, 110});
    auto placements = button.columnPlacements();
    ASSERT_EQ(placements.size(), 3);
    EXPECT_EQ(placements[0].area.left(), 6) << "inside the border";
    EXPECT_EQ(placements[0].area.right() + 1, 100);
    EXPECT_EQ(placements[1].area.left(), 100);
    EXPECT_EQ(placements[1].area.right() + 1, 190);
    EXPECT_EQ(placements[2].area.left(), 190);
    EXPECT_EQ(placements[2].area.right() + 1, 294) << "6 pixels clear of the right edge";

    button.resize(208, 24); // total 200: the percentages count again
    placements = button.columnPlacements();
    EXPECT_EQ(placements[1].area.left(), 6 + 40);
    EXPECT_EQ(placements[2].area.left(), 6 + 40 + 60);
    // The given widths belong to the width 300 they were set for. Going back to 300 restores the
    // borders at 100 and 190, and a new SetColumnWidths call replaces them.
    button.resize(300, 24);
    placements = button.columnPlacements();
    EXPECT_EQ(placements[1].area.left(), 100) << "back at their width, the widths given";
    button.SetColumnWidths({150, 50, 100});
    EXPECT_EQ(button.columnPlacements()[1].area.left(), 150);
}

TEST(FormatedButton, TextTooLongIsCutAtTheEndWithoutEllipsis)
{
    RecordButton button(108);
    const QString text = QStringLiteral("Great Britain and Northern Ireland");
    button.AddColumn(100, text);
    // One 100 % column in a 108-wide button is 100 pixels wide, far short of the text. The shown
    // text is the longest prefix whose advance fits, with no U+2026 ellipsis.
    const auto placement = button.columnPlacements().constFirst();
    EXPECT_LT(placement.shown.size(), text.size());
    EXPECT_TRUE(text.startsWith(placement.shown)) << placement.shown.toStdString();
    EXPECT_FALSE(placement.shown.contains(QChar(0x2026)));
    EXPECT_LE(button.advance(placement.shown), placement.area.width());
    // One more character would not have fitted.
    EXPECT_GT(button.advance(text.left(placement.shown.size() + 1)), placement.area.width());
}

TEST(FormatedButton, RightAlignedColumnEndsWithASpaceAtItsRightEdge)
{
    RecordButton button(208);
    button.AddColumn(50, QStringLiteral("Name"));
    button.AddColumn(50, QStringLiteral("1,234.50"), true);
    const auto placements = button.columnPlacements();
    EXPECT_FALSE(placements[0].rightAlign);
    EXPECT_EQ(placements[0].shown, QStringLiteral("Name"));
    EXPECT_TRUE(placements[1].rightAlign);
    // The right-aligned column's shown text gains one trailing space, which keeps its ink a
    // space's width clear of the column end. The left-aligned text is unchanged.
    EXPECT_EQ(placements[1].shown, QStringLiteral("1,234.50 "));

    // Painted: the numeric column's ink ends one space before the column's right end.
    RecordButton numbers(208);
    numbers.setTextColor(Qt::red);
    numbers.AddColumn(50, QString());
    numbers.AddColumn(50, QStringLiteral("99"), true);
    const QImage face = numbers.grab().toImage();
    const auto [minX, maxX] = redInk(face);
    const int columnEnd = 202; // 106 + 96 capped at 208 - 6
    ASSERT_GE(maxX, 0) << "nothing painted";
    // The last inked pixel must lie within 3 pixels left of 202 minus a space. This leaves room
    // for the glyph's side bearing.
    EXPECT_LE(maxX, columnEnd - numbers.advance(QStringLiteral(" ")));
    EXPECT_GE(maxX, columnEnd - numbers.advance(QStringLiteral(" ")) - 3);
    EXPECT_GE(minX, columnEnd - numbers.advance(QStringLiteral("99 ")) - 1);
}

TEST(FormatedButton, LeftAlignedColumnStartsAtItsLeft)
{
    RecordButton button(208);
    button.setTextColor(Qt::red);
    button.AddColumn(50, QString());
    button.AddColumn(50, QStringLiteral("W"));
    const auto [minX, maxX] = redInk(button.grab().toImage());
    ASSERT_GE(maxX, 0);
    // Column 1 starts at 6 + 100 = 106 with no gap, and "W" may sit up to 2 pixels right of that.
    EXPECT_GE(minX, 106);
    EXPECT_LE(minX, 108);
}

TEST(FormatedButton, SunkenButtonMovesItsTextOnePixel)
{
    RecordButton flat(208);
    RecordButton sunken(208);
    for (RecordButton* button : {&flat, &sunken}) {
        button->setTextColor(Qt::red);
        button->setSelTextColor(Qt::red);
        button->AddColumn(100, QStringLiteral("W"));
    }
    sunken.setStayDown(true);
    sunken.setSelected(true);
    // Setting the button both to stay down and selected gives the sunken face. Its first inked
    // column is one pixel right of the flat button's.
    EXPECT_EQ(redInk(sunken.grab().toImage()).first, redInk(flat.grab().toImage()).first + 1);
}

TEST(FormatedButton, TextIsCentredVerticallyNoHigherThanTwo)
{
    RecordButton button(208);
    button.AddColumn(100, QStringLiteral("x"));
    const int textHeight = QFontMetrics(button.font()).height();
    // At height 24 the text top is half the free height, but never less than 2.
    EXPECT_EQ(button.columnPlacements()[0].area.top(), qMax(2, (24 - textHeight) / 2));
    button.resize(208, 10);
    const auto low = button.columnPlacements()[0];
    EXPECT_EQ(low.area.height(), 10 - 6) << "text height at most button height - 6";
    // At height 10 the text height is capped at 10 - 6 = 4, which leaves (10 - 4) / 2 = 3 above
    // it.
    EXPECT_EQ(low.area.top(), 3);
}

TEST(FormatedButton, ColumnSetters)
{
    RecordButton button(208);
    button.AddColumn(40, QString(200, QLatin1Char('z')));
    EXPECT_EQ(button.column(0).text.size(), TLabelCol::maxTextLength);
    button.AddColumn(60, QStringLiteral("b"));
    button.SetColumnText(0, QStringLiteral("first"));
    button.SetColumnRightAlign(1, true);
    // Indexes 5 and -1 are out of range, and both calls leave the two columns untouched.
    button.SetColumnText(5, QStringLiteral("ignored"));
    button.SetColumnRightAlign(-1, true);
    EXPECT_EQ(button.column(0).text, QStringLiteral("first"));
    EXPECT_TRUE(button.column(1).rightAlign);
    // ClearColumnTexts empties the texts but keeps the columns, while RemoveAllColumns drops them.
    button.ClearColumnTexts();
    EXPECT_EQ(button.columnCount(), 2);
    EXPECT_TRUE(button.column(0).text.isEmpty());
    EXPECT_TRUE(button.column(1).text.isEmpty());
    button.RemoveAllColumns();
    EXPECT_EQ(button.columnCount(), 0);
    EXPECT_TRUE(button.columnPlacements().isEmpty());
}

TEST(FormatedButton, DefaultGapIsFour)
{
    // A plain TFormatedButton is used because RecordButton passes 0 to SetGap.
    TFormatedButton button;
    EXPECT_EQ(button.gap(), 4);
}
