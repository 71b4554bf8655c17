/*
 * Tests that run report definitions over a catalog of stamp records and check the pages they
 * produce. ReportCatalog holds the records and builds a TReportRec from entries of field, flag and
 * width in hundredths of an inch, in the columns layout unless told otherwise. run() prints into a
 * PageRecorder, whose pages keep every text, line and image with positions in inches. The tests
 * find texts on those pages and compare positions against the printable area the expectations use,
 * 1 to 7.5 inches across and 1 to 10 down. They cover both layouts, paging of long memos and tall
 * pictures, totals, titles, page numbers, formats, single-record runs, hooks and margins that
 * leave no room.
 */
#include "printing/FontMeasure.h"
#include "ReportCatalog.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

using printing::PageRecord;
using printing::ReportEntry;
using printing::TReportRec;

namespace {

QString longNotes(int paragraphs)
{
    QStringList lines;
    for (int i = 1; i <= paragraphs; ++i)
        lines.append(QStringLiteral("Note line %1 about the perforation and the gum.").arg(i));
    return lines.join(QLatin1Char('\n'));
}

// The lines of a page that run across the page (rules), by their height.
std::vector<double> rulesAcross(const PageRecord& page, double left, double right)
{
    std::vector<double> ys;
    for (const PageRecord::Line& line : page.lines) {
        if (qFuzzyCompare(line.line.y1(), line.line.y2()) && std::abs(line.line.x1() - left) < 1e-6 &&
            std::abs(line.line.x2() - right) < 1e-6)
            ys.push_back(line.line.y1());
    }
    return ys;
}

} // namespace

TEST(RowsLayout, CaptionsValuesAndTheBlankLineBetweenRecords)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Penny Black"), .cost = 1234.5});
    catalog.add({.description = QStringLiteral("Blue Mauritius"), .cost = 7});
    // The false makes this a rows layout: each field prints its caption and then its value, one
    // field per line.
    TReportRec report =
        catalog.definition({{field::description, false, 200}, {field::cost, false, 150}}, false);
    const printing::PageRecorder pages = catalog.run(report);
    ASSERT_EQ(pages.pages.size(), 1u);
    const PageRecord& page = pages.pages[0];
    // Two records give eight texts in order, a caption and a value for each field; cost prints
    // with a thousands separator and two decimals.
    EXPECT_EQ(textsOf(page).mid(0, 8), (QStringList{"Description", "Penny Black", "Cost", "1,234.50",
                                                    "Description", "Blue Mauritius", "Cost", "7.00"}));
    const auto* first = findText(page, "Penny Black");
    const auto* second = findText(page, "Blue Mauritius");
    const auto* cost = findText(page, "1,234.50");
    ASSERT_TRUE(first && second && cost);
    // One line's height, measured from the record's first value line to its next.
    const double line = cost->top - first->top;
    EXPECT_NEAR(second->top - cost->top, 2 * line, 1e-9); // one blank line between the records
    EXPECT_NEAR(first->x, cost->x, 1e-9);                 // the value column
    // Totals at the end, after "Totals:".
    const QStringList texts = textsOf(page);
    const qsizetype totals = texts.indexOf("Totals:");
    ASSERT_GE(totals, 0);
    // 1234.5 + 7 gives the total 1,241.50.
    EXPECT_EQ(texts.mid(totals + 1, 2), (QStringList{"Cost", "1,241.50"}));
}

TEST(RowsLayout, MemoLongerThanAPageGoesOnWithAnEmptyCaption)
{
    ReportCatalog catalog;
    // Eighty note lines are more than one page holds, so the memo runs onto a second page.
    catalog.add({.description = QStringLiteral("Album page"), .notes = longNotes(80)});
    TReportRec report =
        catalog.definition({{field::description, false, 200}, {field::notes, false, 300}}, false);
    const printing::PageRecorder pages = catalog.run(report);
    ASSERT_GE(pages.pages.size(), 2u);
    const PageRecord& first = pages.pages[0];
    const PageRecord& second = pages.pages[1];
    const auto* lineOne = findText(first, "Note line 1 about the perforation and the gum.");
    ASSERT_TRUE(lineOne);
    EXPECT_TRUE(findText(first, "Notes"));
    EXPECT_FALSE(findText(second, "Notes")); // the caption is not printed again
    EXPECT_FALSE(findText(second, "Album page"));
    // The next page starts with the line after the last one of the first page, in the value column.
    const QString lastOnFirst = textsOf(first).filter("Note line").last();
    // The third word is the number of the last note line on the first page.
    const int number = lastOnFirst.section(' ', 2, 2).toInt();
    const auto& top = second.texts.front();
    EXPECT_EQ(top.text, QStringLiteral("Note line %1 about the perforation and the gum.").arg(number + 1));
    EXPECT_NEAR(top.x, lineOne->x, 1e-9);
    // The resumed memo starts at the top of the body, 1 inch down.
    EXPECT_NEAR(top.top, 1, 1e-9);
}

TEST(RowsLayout, FieldNeverStartsOnTheLastFreeLineUnlessItIsTheRecordsLast)
{
    ReportCatalog catalog;
    for (int i = 1; i <= 20; ++i)
        catalog.add({.description = QStringLiteral("Stamp %1").arg(i),
                     .country = QStringLiteral("Land %1").arg(i),
                     .catalogNo = QStringLiteral("C-%1").arg(i)});
    TReportRec report = catalog.definition(
        {{field::description, false, 200}, {field::country, false, 200}, {field::catalogNo, false, 200}},
        false);
    report.TotalsOption = 1;
    report.PageNumberOption = TReportRec::NoPageNumbers;
    // The height of one body line in inches, for the report font.
    const double line = printing::FontMeasure::of(printing::ReportFont()).lineSpacing();
    // A record takes four lines (three fields and the blank line); ten records fill 40 lines of the page.
    const struct
    {
        int bodyLines;
        const char* onFirstPage;
        const char* startsSecondPage;
    } cases[] = {
        {42, "Stamp 11", "Land 11"}, // the country would start on the last free line: it goes on
        {43, "C-11", "Stamp 12"},    // the record's last field may take the last free line
    };
    for (const auto& c : cases) {
        // Puts the bottom of the body n and a half lines below its top, so exactly n whole lines
        // fit and rounding cannot add or drop one.
        report.MarginBottom = QString::number(10 - (c.bodyLines + 0.5) * line, 'f', 6);
        const printing::PageRecorder pages = catalog.run(report);
        ASSERT_GE(pages.pages.size(), 2u);
        const QStringList first = textsOf(pages.pages[0]);
        // The filter keeps only record values, dropping captions and other texts.
        EXPECT_EQ(first.filter(QRegularExpression("^(Stamp|Land|C-)")).last(), c.onFirstPage) << c.bodyLines;
        EXPECT_EQ(textsOf(pages.pages[1]).filter(QRegularExpression("^(Stamp|Land|C-)")).first(),
                  c.startsSecondPage)
            << c.bodyLines;
    }
}

TEST(RowsLayout, PictureTallerThanTheRestOfThePageMovesAndTooTallIsScaled)
{
    ReportCatalog catalog;
    for (int i = 1; i <= 12; ++i)
        catalog.add({.description = QStringLiteral("Stamp %1").arg(i)});
    catalog.add({.description = QStringLiteral("Sheet"), .picture = filledImage(100, 200)});
    catalog.add({.description = QStringLiteral("Panorama"), .picture = filledImage(50, 400)});
    TReportRec report =
        catalog.definition({{field::description, false, 200}, {field::picture, false, 400}}, false);
    report.TotalsOption = 1;
    const printing::PageRecorder pages = catalog.run(report);
    // Each picture, paired with the number of the page it lands on.
    std::vector<std::pair<int, QRectF>> pictures;
    for (const PageRecord& page : pages.pages) {
        for (const PageRecord::Image& image : page.images)
            pictures.emplace_back(page.number, image.rect);
    }
    ASSERT_EQ(pictures.size(), 2u);
    // 2.2 inches wide and 4.4 high: it does not fit under twelve records and starts the next page.
    EXPECT_EQ(pictures[0].first, 2);
    EXPECT_NEAR(pictures[0].second.width(), 2.2, 1e-9);
    EXPECT_NEAR(pictures[0].second.height(), 4.4, 1e-9);
    // 17.6 inches high at 2.2 wide fits no page: at the top of its page it is made to fit.
    const PageRecord& last = pages.pages[static_cast<std::size_t>(pictures[1].first - 1)];
    // Its top matches the first text of its page, so the picture starts that page.
    EXPECT_NEAR(pictures[1].second.top(), last.texts.front().top, 1e-9);
    // Scaled so that its bottom stays above 10 inches, the foot of the body.
    EXPECT_LT(pictures[1].second.bottom(), 10);
    // Scaling keeps the image's shape of 50 to 400.
    EXPECT_NEAR(pictures[1].second.width() / pictures[1].second.height(), 50.0 / 400, 1e-9);
}

TEST(ColumnsLayout, CaptionRowGridAndTotals)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Penny Black"), .cost = 1234.5});
    catalog.add({.description = QStringLiteral("Blue Mauritius"), .cost = 7});
    // Without the layout argument the definition is in columns: a caption row, then one row per
    // record.
    TReportRec report = catalog.definition({{field::description, false, 300}, {field::cost, false, 150}});
    const printing::PageRecorder pages = catalog.run(report);
    ASSERT_EQ(pages.pages.size(), 1u);
    const PageRecord& page = pages.pages[0];
    EXPECT_EQ(textsOf(page).mid(0, 6),
              (QStringList{"Description", "Cost", "Penny Black", "1,234.50", "Blue Mauritius", "7.00"}));
    const auto* total = findText(page, "1,241.50");
    const auto* caption = findText(page, "Totals:");
    ASSERT_TRUE(total && caption);
    // The totals are bold.
    EXPECT_EQ(page.fonts[static_cast<std::size_t>(total->font)].bold(), true);
    // Money is right-aligned in its cell: the cell ends at 1 + 3 + 1.5 inches, less the cell margin.
    EXPECT_NEAR(total->x + total->width, 5.5 - 0.04, 1e-9);
    // "Totals:" starts the first cell, at the left edge of 1 plus the 0.04 cell margin.
    EXPECT_NEAR(caption->x, 1.04, 1e-9);
    // The caption row is boxed at weight 0.02.
    int heavy = 0;
    for (const PageRecord::Line& line : page.lines)
        heavy += qFuzzyCompare(line.width, 0.02) ? 1 : 0;
    // For the two-column caption row the test expects eight lines at that weight.
    EXPECT_EQ(heavy, 8);
}

TEST(ColumnsLayout, ColumnsWiderThanThePageEndAtTheMarginAndLaterOnesAreLeftOut)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Penny Black"),
                 .country = QStringLiteral("Britain"),
                 .catalogNo = QStringLiteral("SG 1")});
    // 4 + 3 + 2 inches on 6.5 printable inches: the second column ends at the margin, the third goes.
    TReportRec report = catalog.definition(
        {{field::description, false, 400}, {field::country, false, 300}, {field::catalogNo, false, 200}});
    const printing::PageRecorder pages = catalog.run(report);
    const PageRecord& page = pages.pages.at(0);
    EXPECT_TRUE(findText(page, "Britain"));
    EXPECT_FALSE(findText(page, "SG 1"));
    EXPECT_FALSE(findText(page, "Catalog #"));
    double right = 0;
    for (const PageRecord::Line& line : page.lines)
        right = std::max({right, line.line.x1(), line.line.x2()});
    // 1 + 4 + 3 = 8 inches passes the right margin at 7.5, and that is where the last drawn line
    // ends.
    EXPECT_NEAR(right, 7.5, 1e-9);
    EXPECT_EQ(report.EntryCount(), 3); // the definition keeps them
}

TEST(ColumnsLayout, CaptionWiderThanItsColumnIsShortened)
{
    ReportCatalog catalog;
    catalog.captions[field::country] = QStringLiteral("Country of issue and territory");
    catalog.add({.description = QStringLiteral("Penny Black"), .country = QStringLiteral("GB")});
    // The country column is 0.8 inches wide, far narrower than its caption.
    TReportRec report = catalog.definition({{field::description, false, 200}, {field::country, false, 80}});
    // Both grid options must shorten the caption.
    for (int grid : {0, 1}) {
        report.GridOption = grid;
        const printing::PageRecorder pages = catalog.run(report);
        const PageRecord& page = pages.pages.at(0);
        // The caption row's second text is the country caption.
        const PageRecord::Text& caption = page.texts.at(1);
        // It is cut from the end: what remains is a non-empty start of the caption, narrower than
        // its column.
        EXPECT_TRUE(QStringLiteral("Country of issue and territory").startsWith(caption.text));
        EXPECT_LT(caption.text.size(), 30);
        EXPECT_GT(caption.text.size(), 0);
        EXPECT_LT(caption.width, 0.8) << "grid option " << grid;
    }
}

TEST(ColumnsLayout, NoRecordsGiveTheCaptionRowAndZeroTotals)
{
    ReportCatalog catalog;
    TReportRec report = catalog.definition({{field::description, false, 200}, {field::cost, false, 150}});
    const printing::PageRecorder pages = catalog.run(report);
    ASSERT_EQ(pages.pages.size(), 1u);
    // The caption row comes first, then "Totals:" with a zero cost.
    EXPECT_EQ(textsOf(pages.pages[0]).mid(0, 4), (QStringList{"Description", "Cost", "Totals:", "0.00"}));
    // Rows layout: the totals block of zeros.
    report.LayoutOption = 1;
    const printing::PageRecorder rows = catalog.run(report);
    EXPECT_EQ(textsOf(rows.pages.at(0)).mid(0, 3), (QStringList{"Totals:", "Cost", "0.00"}));
}

TEST(ColumnsLayout, TotalsOnlyWhenANumericFieldIsIncluded)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Penny Black")});
    for (bool columns : {true, false}) {
        // Description alone is text, so neither layout prints a totals block.
        TReportRec report = catalog.definition({{field::description, false, 200}}, columns);
        EXPECT_FALSE(textsOf(catalog.run(report).pages.at(0)).contains("Totals:")) << columns;
    }
}

TEST(ColumnsLayout, MemoLongerThanAPageGoesOnInItsColumnOnly)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Album page"), .notes = longNotes(70)});
    catalog.add({.description = QStringLiteral("After the album")});
    TReportRec report = catalog.definition({{field::description, false, 200}, {field::notes, false, 400}});
    report.TotalsOption = 1;
    const printing::PageRecorder pages = catalog.run(report);
    ASSERT_GE(pages.pages.size(), 2u);
    const PageRecord& first = pages.pages[0];
    const PageRecord& second = pages.pages[1];
    const auto* firstLine = findText(first, "Note line 1 about the perforation and the gum.");
    ASSERT_TRUE(firstLine);
    // 2 inches of description after the left edge at 1, plus the 0.04 cell margin.
    EXPECT_NEAR(firstLine->x, 3.04, 1e-9);
    EXPECT_FALSE(findText(second, "Album page")); // the record's other columns are not printed again
    EXPECT_TRUE(findText(second, "Description")); // a caption row on every page
    const QString lastOnFirst = textsOf(first).filter("Note line").last();
    const int number = lastOnFirst.section(' ', 2, 2).toInt();
    const auto* goesOn =
        findText(second, QStringLiteral("Note line %1 about the perforation and the gum.").arg(number + 1));
    ASSERT_TRUE(goesOn);
    // The memo resumes in the same column as on the first page.
    EXPECT_NEAR(goesOn->x, firstLine->x, 1e-9);
    const auto* after = findText(second, "After the album");
    ASSERT_TRUE(after);
    // The next record follows below the rest of the memo.
    EXPECT_GT(after->top, goesOn->top);
}

TEST(ColumnsLayout, PictureTallerThanTheRestOfThePageMovesAndIsScaledAtTheTop)
{
    ReportCatalog catalog;
    for (int i = 1; i <= 30; ++i)
        catalog.add({.description = QStringLiteral("Stamp %1").arg(i)});
    catalog.add({.description = QStringLiteral("Sheet"), .picture = filledImage(100, 150)});
    catalog.add({.description = QStringLiteral("Strip"), .picture = filledImage(20, 400)});
    TReportRec report = catalog.definition({{field::description, false, 200}, {field::picture, false, 300}});
    report.TotalsOption = 1;
    const printing::PageRecorder pages = catalog.run(report);
    std::vector<std::pair<const PageRecord*, QRectF>> pictures;
    for (const PageRecord& page : pages.pages) {
        for (const PageRecord::Image& image : page.images)
            pictures.emplace_back(&page, image.rect);
    }
    ASSERT_EQ(pictures.size(), 2u);
    // 2.8 x 4.2 inches: below thirty records there is no room, so "Sheet" starts a page with its picture.
    const PageRecord& sheetPage = *pictures[0].first;
    const auto* sheet = findText(sheetPage, "Sheet");
    ASSERT_TRUE(sheet);
    // "Sheet" starts a new page, which the earlier records do not share.
    EXPECT_FALSE(findText(sheetPage, "Stamp 1"));
    // The picture's top lines up with its record's text.
    EXPECT_NEAR(pictures[0].second.top(), sheet->top, 1e-9);
    // 100 by 150 at 2.8 inches wide gives 2.8 × 1.5 = 4.2 inches high.
    EXPECT_NEAR(pictures[0].second.width(), 2.8, 1e-9);
    EXPECT_NEAR(pictures[0].second.height(), 4.2, 1e-9);
    // The column starts at 3 inches, and the picture sits the 0.04 cell margin plus 0.1 further
    // right.
    EXPECT_NEAR(pictures[0].second.left(), 3 + 0.04 + 0.1, 1e-9);
    // 56 inches high fits no page: at the top of its page it is scaled down, keeping its shape.
    const auto* strip = findText(*pictures[1].first, "Strip");
    ASSERT_TRUE(strip);
    EXPECT_NEAR(pictures[1].second.top(), strip->top, 1e-9);
    EXPECT_LT(pictures[1].second.bottom(), 10);
    EXPECT_NEAR(pictures[1].second.width() / pictures[1].second.height(), 20.0 / 400, 1e-9);
}

TEST(ColumnsLayout, WithoutGridARuleEndsEveryFullPageAndTheTotalsRow)
{
    ReportCatalog catalog;
    for (int i = 1; i <= 80; ++i)
        catalog.add({.description = QStringLiteral("Stamp %1").arg(i), .cost = 1});
    TReportRec report = catalog.definition({{field::description, false, 200}, {field::cost, false, 150}});
    // Page numbers are off, so the lowest text on each page is a row of the report.
    report.GridOption = 1;
    report.PageNumberOption = TReportRec::NoPageNumbers;
    const printing::PageRecorder pages = catalog.run(report);
    ASSERT_GE(pages.pages.size(), 2u);
    for (const PageRecord& page : pages.pages) {
        // 1 to 4.5 inches spans both columns, 2 and 1.5 inches wide, from the left edge at 1.
        const std::vector<double> rules = rulesAcross(page, 1, 4.5);
        ASSERT_FALSE(rules.empty()) << page.number;
        double lowest = 0;
        for (const PageRecord::Text& text : page.texts)
            lowest = std::max(lowest, text.top);
        // The lowest such rule lies below every text of the page.
        EXPECT_GT(*std::max_element(rules.begin(), rules.end()), lowest) << page.number;
    }
    const PageRecord& last = pages.pages.back();
    EXPECT_TRUE(findText(last, "Totals:"));
    // Eighty records with a cost of 1 each total 80.00.
    EXPECT_TRUE(findText(last, "80.00"));
}

TEST(ColumnsLayout, FirstCellOfTheTotalsRowIsTheTotalWhenItsColumnIsNumeric)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Penny Black"), .cost = 2});
    // Here cost is the first column.
    TReportRec report = catalog.definition({{field::cost, false, 150}, {field::description, false, 200}});
    const PageRecord page = catalog.run(report).pages.at(0);
    EXPECT_FALSE(findText(page, "Totals:"));
    EXPECT_EQ(textsOf(page).count("2.00"), 2); // the value, then the total in its place
}

TEST(ReportRun, TitleIsCutTo31CharactersAndPrintedOnTheChosenPages)
{
    ReportCatalog catalog;
    for (int i = 1; i <= 80; ++i)
        catalog.add({.description = QStringLiteral("Stamp %1").arg(i)});
    TReportRec report = catalog.definition({{field::description, false, 200}});
    report.Title = QStringLiteral("Insurance list of the collection 2024-25"); // 40 characters
    for (int option : {0, 1}) {
        report.TitleOption = option;
        const printing::PageRecorder pages = catalog.run(report);
        ASSERT_GE(pages.pages.size(), 2u);
        // Only the first 31 characters are kept.
        EXPECT_EQ(pages.pages[0].texts.front().text, "Insurance list of the collectio");
        // Option 0 prints the title on the first page only, and option 1 prints it on every page.
        EXPECT_EQ(findText(pages.pages[1], "Insurance list of the collectio") != nullptr, option == 1);
    }
}

TEST(ReportRun, PageNumbersAtTheTopOrTheBottom)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Penny Black")});
    TReportRec report = catalog.definition({{field::description, false, 200}});
    const struct
    {
        int option;
        double top; // of the "Page 1" line
    } cases[] = {{TReportRec::PageNumbersAtTop, 1}, {TReportRec::PageNumbersAtBottom, 10}};
    for (const auto& c : cases) {
        report.PageNumberOption = c.option;
        const PageRecord page = catalog.run(report).pages.at(0);
        const auto* number = findText(page, "Page 1");
        ASSERT_TRUE(number);
        const printing::ReportFont& font = page.fonts[static_cast<std::size_t>(number->font)];
        const double lineHeight = printing::FontMeasure::of(font).lineSpacing();
        // At the top the number sits one of its own lines above the body's start at 1; at the
        // bottom it starts at 10.
        EXPECT_NEAR(number->top, c.option == TReportRec::PageNumbersAtTop ? c.top - lineHeight : c.top, 1e-9);
        // The number is right-aligned at 7.5.
        EXPECT_NEAR(number->x + number->width, 7.5, 1e-9);
        // It is printed in an 8-point font.
        EXPECT_EQ(page.fonts[static_cast<std::size_t>(number->font)].size, 8);
    }
    report.PageNumberOption = TReportRec::NoPageNumbers;
    EXPECT_FALSE(findText(catalog.run(report).pages.at(0), "Page 1"));
}

TEST(ReportRun, ValuesPrintInTheirFieldsFormats)
{
    ReportCatalog catalog;
    catalog.add(
        {.description = QStringLiteral("Trailing blanks   "), .issued = QDate(1998, 5, 3), .cost = 1234.5});
    catalog.add({.description = QStringLiteral("No cost"), .blankCost = true});
    TReportRec report = catalog.definition(
        {{field::description, false, 200}, {field::issued, false, 100}, {field::cost, false, 150}});
    const struct
    {
        int format;
        const char* date;
    } formats[] = {{0, "05/03/1998"}, {1, "03/05/1998"}, {2, "1998/05/03"}, {3, "1998"}};
    for (const auto& f : formats) {
        // The issued field takes the format under test.
        catalog.dateFormats = {{f.format, field::issued}};
        const QStringList texts = textsOf(catalog.run(report).pages.at(0));
        EXPECT_TRUE(texts.contains(QString::fromLatin1(f.date))) << f.date;
        // Trailing blanks of a text value are dropped.
        EXPECT_TRUE(texts.contains("Trailing blanks"));
        EXPECT_TRUE(texts.contains("1,234.50"));
    }
}

TEST(ReportRun, NumbersWithoutDecimalsPrintWithoutThem)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Penny Black")});
    // The record number column has no decimals; reports print it through the same rule.
    const printing::ReportFields fields = catalog.fields();
    printing::ReportField number;
    number.kind = printing::FieldKind::Numeric;
    number.decimals = 0;
    // With no decimals, 1234.5 rounds up to 1,235.
    EXPECT_EQ(fields.numberText(1234.5, number), "1,235");
    number.decimals = 2;
    EXPECT_EQ(fields.numberText(1234.5, number), "1,234.50");
}

TEST(ReportRun, SingleRecordModePrintsTheCurrentRecordOnly)
{
    ReportCatalog catalog;
    for (const char* name : {"First", "Second", "Third"})
        catalog.add({.description = QString::fromLatin1(name), .cost = 5});
    // The browsed table is left on the second record.
    dbase::Table& table = catalog.browse();
    table.first();
    table.next();
    TReportRec report = catalog.definition({{field::description, false, 200}, {field::cost, false, 150}});
    for (bool columns : {true, false}) {
        report.LayoutOption = columns ? 0 : 1;
        // The true flag asks for the current record only.
        const printing::PageRecorder pages = catalog.run(report, true);
        ASSERT_EQ(pages.pages.size(), 1u);
        const QStringList texts = textsOf(pages.pages[0]);
        EXPECT_TRUE(texts.contains("Second"));
        EXPECT_FALSE(texts.contains("First"));
        EXPECT_FALSE(texts.contains("Third"));
        EXPECT_EQ(store::columnText(table, 2), "Second"); // the record list's position is kept
    }
}

TEST(ReportRun, RecordListHooksWrapTheRunUnlessSingleRecord)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Only")});
    TReportRec report = catalog.definition({{field::description, false, 200}});
    for (bool single : {false, true}) {
        QStringList calls;
        const printing::ReportFields fields = catalog.fields();
        printing::ReportRecords records(catalog.browse());
        catalog.browse().first();
        // The run is built by hand so the hooks can be attached; RunSettingsOf carries the
        // single-record flag.
        auto run = printing::ReportRun::create(printing::RunSettingsOf(report, single), fields, records);
        run->reportStart = [&] { calls.append("start"); };
        run->reportEnd = [&] { calls.append("end"); };
        printing::PageRecorder pages;
        printing::PageEngine engine(pages);
        EXPECT_TRUE(run->Run(engine));
        // A full run calls start and then end, once each; a single-record run calls neither.
        EXPECT_EQ(calls, single ? QStringList() : QStringList({"start", "end"}));
    }
}

TEST(ReportRun, MarginsThatLeaveNoRoomFailInsteadOfPrintingForever)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Only")});
    TReportRec report = catalog.definition({{field::description, false, 200}});
    // A top of 5.5 and a bottom of 5.45 leave too little height for a body line, and the run must
    // throw rather than add pages without end.
    report.MarginTop = QStringLiteral("5.5");
    report.MarginBottom = QStringLiteral("5.45");
    EXPECT_THROW(catalog.run(report), printing::ReportError);
    // Margins that meet leave no height at all.
    report.MarginTop = QStringLiteral("6");
    report.MarginBottom = QStringLiteral("6");
    EXPECT_THROW(catalog.run(report), printing::ReportError);
}
