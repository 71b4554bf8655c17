/*
 * Checks the conversions behind report printing: lenient number texts, paper choices and their
 * sizes, default entry widths, and turning a stored report definition into run settings and page
 * checks. A definition keeps its measurements as texts in its own unit. These cases fix how those
 * texts are read, how they are shown in inches or centimetres, and how they are checked.
 */
#include "printing/ReportUnits.h"
#include "printing/RunSettings.h"

#include <gtest/gtest.h>

using namespace printing;

// Only digits and the last '.' or ',' survive, and that separator becomes '.': "2,54" turns its
// comma into a dot, "1.2.3" drops its first dot, and a bare ".75" gains a leading zero.
TEST(NumberTexts, NormalisingKeepsDigitsAndTheLastSeparator)
{
    const struct
    {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"1,234.5", "1234.5"}, {"1.5", "1.5"}, {"2,54", "2.54"},  {".75", "0.75"},
        {"12 cm", "12"},       {"abc", ""},    {"1.2.3", "12.3"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseNumberText(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown))
            << c.stored;
}

// The minus sign is not kept, so "-2" reads as 2, and empty or unreadable texts read as 0.
// GeneralNumberText shows up to 15 significant digits, as 21 / 2.54 shows, with no grouping.
TEST(NumberTexts, ParsingIsLenientAndEmptyIsZero)
{
    EXPECT_DOUBLE_EQ(ParseNumberText(QStringLiteral("1.5")), 1.5);
    EXPECT_DOUBLE_EQ(ParseNumberText(QStringLiteral("1,234.5")), 1234.5);
    EXPECT_DOUBLE_EQ(ParseNumberText(QString()), 0);
    EXPECT_DOUBLE_EQ(ParseNumberText(QStringLiteral("x")), 0);
    EXPECT_DOUBLE_EQ(ParseNumberText(QStringLiteral("-2")), 2);
    EXPECT_EQ(GeneralNumberText(8.5), "8.5");
    EXPECT_EQ(GeneralNumberText(21.0 / 2.54), "8.26771653543307");
    EXPECT_EQ(GeneralNumberText(1234.5), "1234.5");
}

// Envelope10 is stored 4.125 by 9.5 but shown turned, as 9.5 by 4.125. In centimetres A4 shows
// exactly 21 by 29.7, while Letter shows 8.5 × 2.54 = 21.59.
TEST(PaperSizes, CodesAndSizesOfTheChoices)
{
    const struct
    {
        int option;
        int code;
        QSizeF inches;
        QSizeF shownInches;
    } cases[] = {
        {TReportRec::Letter, 1, {8.5, 11}, {8.5, 11}},
        {TReportRec::Legal, 5, {8.5, 14}, {8.5, 14}},
        {TReportRec::A4, 9, {21 / 2.54, 29.7 / 2.54}, {21 / 2.54, 29.7 / 2.54}},
        {TReportRec::Envelope10, 20, {4.125, 9.5}, {9.5, 4.125}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PaperOf(c.option).code, c.code);
        EXPECT_NEAR(PaperOf(c.option).inches.width(), c.inches.width(), 1e-9);
        EXPECT_NEAR(PaperOf(c.option).inches.height(), c.inches.height(), 1e-9);
        EXPECT_NEAR(ShownPageSize(c.option, false).width(), c.shownInches.width(), 1e-9);
        EXPECT_NEAR(ShownPageSize(c.option, false).height(), c.shownInches.height(), 1e-9);
    }
    EXPECT_EQ(PaperOf(TReportRec::Custom).code, CustomPaperCode);
    EXPECT_EQ(ShownPageSize(TReportRec::A4, true), QSizeF(21, 29.7));
    EXPECT_NEAR(ShownPageSize(TReportRec::Letter, true).width(), 21.59, 1e-9);
}

// Widths are in hundredths of the unit, and each centimetre figure is the inch figure times 2.54,
// as in 150 → 381. Numeric widths depend on the floating flag: 150 when floating, 200 otherwise.
TEST(FieldWidths, DefaultsByKindInHundredthsOfTheUnit)
{
    const struct
    {
        FieldKind kind;
        bool floating;
        int inches;
        int centimetres;
    } cases[] = {
        {FieldKind::Picture, false, 400, 1016}, {FieldKind::Memo, false, 300, 762},
        {FieldKind::Numeric, true, 150, 381},   {FieldKind::Numeric, false, 200, 508},
        {FieldKind::Date, false, 100, 254},     {FieldKind::Text, false, 200, 508},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultEntryWidth(c.kind, c.floating, false), c.inches);
        EXPECT_EQ(DefaultEntryWidth(c.kind, c.floating, true), c.centimetres);
    }
}

// UnitsOption 1 makes the texts centimetres, so they are divided by 2.54: 2.54 → 1, 1.27 → 0.5,
// and the custom 25.4 by 12.7 sheet → 10 by 5 inches. The 40-character title is cut to 31.
TEST(RunSettingsOfDefinition, TitleIsCutAndMeasurementsBecomeInches)
{
    TReportRec report;
    report.Title = QString(40, QLatin1Char('T'));
    report.UnitsOption = 1;
    report.MarginLeft = QStringLiteral("2.54");
    report.MarginRight = QStringLiteral("5.08");
    report.MarginTop = QStringLiteral("1.27");
    report.MarginBottom = QStringLiteral("0");
    report.PageSizeOption = TReportRec::Custom;
    report.PageWidth = QStringLiteral("25.4");
    report.PageHeight = QStringLiteral("12.7");
    report.OrientationOption = 1;
    report.FontStyle = TReportRec::Bold | TReportRec::Underline;
    report.FontColor = 0x0000ff; // red
    report.FieldNamesOption = 1;
    report.GridOption = 1;
    const RunSettings run = RunSettingsOf(report, true);
    EXPECT_EQ(run.title, QString(31, QLatin1Char('T')));
    EXPECT_DOUBLE_EQ(run.margins.left(), 1);
    EXPECT_DOUBLE_EQ(run.margins.right(), 2);
    EXPECT_DOUBLE_EQ(run.margins.top(), 0.5);
    EXPECT_DOUBLE_EQ(run.margins.bottom(), 0);
    EXPECT_EQ(run.paperCode, CustomPaperCode);
    EXPECT_DOUBLE_EQ(run.paper.width(), 10);
    EXPECT_DOUBLE_EQ(run.paper.height(), 5);
    EXPECT_TRUE(run.landscape);
    // paper keeps the sheet as entered, while pageSize() swaps it for landscape.
    EXPECT_EQ(run.pageSize(), QSizeF(5, 10));
    EXPECT_TRUE(run.font.bold());
    EXPECT_TRUE(run.font.underline());
    EXPECT_FALSE(run.font.italic());
    // The stored 0x0000ff comes out as qRgb(255, 0, 0), so its low byte ends up as red.
    EXPECT_EQ(run.font.color, qRgb(255, 0, 0));
    // Option value 1 turns field names and the grid off. singleRecord comes from the second
    // argument of RunSettingsOf.
    EXPECT_FALSE(run.printCaptions);
    EXPECT_FALSE(run.printGrid);
    EXPECT_TRUE(run.totals);
    EXPECT_TRUE(run.singleRecord);
    EXPECT_TRUE(run.centimetres);
}

TEST(RunSettingsOfDefinition, StandardPaperIgnoresTheSizeTexts)
{
    // A standard choice takes its size from the paper table and ignores the texts.
    // ApplyPageSizeChoice then writes that size back into them.
    TReportRec report; // the default texts read 11 wide and 8.5 high
    report.PageSizeOption = TReportRec::Legal;
    const RunSettings run = RunSettingsOf(report);
    EXPECT_EQ(run.paperCode, 5);
    EXPECT_EQ(run.pageSize(), QSizeF(8.5, 14));
    ApplyPageSizeChoice(report);
    EXPECT_EQ(report.PageWidth, "8.5");
    EXPECT_EQ(report.PageHeight, "14");
}

// Each margin text counts twice, and at least one unit must be left: 8.5 − 2 × 3.75 = 1 passes,
// while 8.5 − 2 × 3.8 = 0.9 fails. In landscape the width comes from the height text (11 − 8 = 3)
// and the height from the width text (3 − 2.2 = 0.8, which fails).
TEST(PageChecks, MarginsMustLeaveAUnitEachWay)
{
    const struct
    {
        const char* name;
        const char* width;
        const char* height;
        int orientation;
        const char* left;
        const char* top;
        const char* message;
    } cases[] = {
        {"fits", "8.5", "11", 0, "1", "1", ""},
        {"width exactly one unit", "8.5", "11", 0, "3.75", "1", ""},
        {"too wide margins", "8.5", "11", 0, "3.8", "1", WidthCheckMessage},
        {"too high margins", "8.5", "11", 0, "1", "5.1", HeightCheckMessage},
        {"landscape measures the width on the height text", "3", "11", 1, "4", "0.5", ""},
        {"landscape height on the width text", "3", "11", 1, "1", "1.1", HeightCheckMessage},
        {"unreadable numbers count as 0", "x", "11", 0, "1", "1", WidthCheckMessage},
    };
    for (const auto& c : cases) {
        TReportRec report;
        report.PageWidth = QString::fromLatin1(c.width);
        report.PageHeight = QString::fromLatin1(c.height);
        report.OrientationOption = c.orientation;
        report.MarginLeft = report.MarginRight = QString::fromLatin1(c.left);
        report.MarginTop = report.MarginBottom = QString::fromLatin1(c.top);
        EXPECT_EQ(PageCheckMessage(report), QString::fromLatin1(c.message)) << c.name;
    }
}
