/*
 * Runs label printing into a PageRecorder, which keeps each page's texts, images, lines and
 * outlines in inches. The tests check where records land on a sheet and what each label holds.
 * sheetOf and labelAt turn a definition into its sheet and a position into its label rectangle.
 * labelTexts gathers the texts inside each position, so whole sheets can be compared position by
 * position. Rendering with DrawPage and the page file writer and reader are used at the end to
 * show where outlines appear.
 */
#include "LabelCatalog.h"
#include "printing/FontMeasure.h"
#include "printing/PageFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using printing::LabelSheet;
using printing::PageRecord;
using printing::TLabelRec;

namespace {

// The sheet of a definition in inches.
LabelSheet sheetOf(const TLabelRec& label)
{
    return printing::LabelRunSettingsOf(label).sheet;
}

// The label (row, column from 1) of a sheet at a position number from 1.
QRectF labelAt(const LabelSheet& sheet, int position)
{
    // Positions count row by row from 1. For 3 across, position 5 is row 2, column 2.
    return sheet.labelRect((position - 1) / sheet.across + 1, (position - 1) % sheet.across + 1);
}

// What each label of a page holds, position by position.
std::vector<QStringList> labelTexts(const PageRecord& page, const LabelSheet& sheet)
{
    std::vector<QStringList> labels;
    for (int position = 1; position <= sheet.labelsPerSheet(); ++position)
        labels.push_back(textsIn(page, labelAt(sheet, position)));
    return labels;
}

} // namespace

TEST(LabelPrinting, LabelsFillTheSheetRowByRowAtTheBodyMargins)
{
    LabelCatalog catalog;
    catalog.addStamps(4);
    const TLabelRec label = LabelCatalog::onStock(TLabelRec::NorthAmerica, stock::address);
    const LabelSheet sheet = sheetOf(label);
    EXPECT_EQ(sheet.across, 3);
    EXPECT_EQ(sheet.down, 10);
    // The pages are recorded instead of printed. Four stamps fill positions 1 to 4 of one Letter
    // page.
    const printing::PageRecorder pages = catalog.runLabels(label);
    ASSERT_EQ(pages.pages.size(), 1u);
    EXPECT_EQ(pages.pageSize, QSizeF(8.5, 11));
    const PageRecord& page = pages.pages[0];
    for (int position = 1; position <= 4; ++position) {
        const QRectF rect = labelAt(sheet, position);
        const auto* first = findText(page, QStringLiteral("Stamp%1").arg(position, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(first) << position;
        // The body margins given for this stock are 0.2 from the label's left and 0.15 from its
        // top, and the recorded positions match them exactly.
        EXPECT_DOUBLE_EQ(first->x, rect.left() + 0.2);
        EXPECT_DOUBLE_EQ(first->top, rect.top() + 0.15);
        // Each label's second text stands at the same left as the first, and lower down.
        const auto* second = findText(page, QStringLiteral("Land%1").arg(position));
        ASSERT_TRUE(second);
        EXPECT_DOUBLE_EQ(second->x, first->x);
        EXPECT_GT(second->top, first->top);
    }
    // The second label is the first's neighbour to the right, the fourth starts the second row.
    EXPECT_DOUBLE_EQ(labelAt(sheet, 2).left() - labelAt(sheet, 1).left(), 2.75);
    EXPECT_DOUBLE_EQ(labelAt(sheet, 4).top() - labelAt(sheet, 1).top(), 1);
    // Every position's outline, for the preview.
    ASSERT_EQ(page.outlines.size(), 30u);
    EXPECT_EQ(page.outlines[0].rect, QRectF(0.1875, 0.5, 2.625, 1));
    EXPECT_EQ(page.outlines[29].rect, labelAt(sheet, 30));
    EXPECT_EQ(page.outlines[0].shape, PageRecord::Outline::RoundRect);
    // Outlines are kept apart from the page's lines, so no line is recorded.
    EXPECT_TRUE(page.lines.empty());
}

TEST(LabelPrinting, StartLabelLeavesTheFirstPositionsOfTheFirstSheetEmpty)
{
    LabelCatalog catalog;
    // 28 stamps starting at position 5: 26 fit the rest of the first sheet (30 - 4), and 2 go to
    // the second.
    catalog.addStamps(28);
    TLabelRec label = LabelCatalog::onStock(TLabelRec::NorthAmerica, stock::address);
    label.StartLabel = QStringLiteral("5");
    const LabelSheet sheet = sheetOf(label);
    const printing::PageRecorder pages = catalog.runLabels(label);
    ASSERT_EQ(pages.pages.size(), 2u);
    const std::vector<QStringList> first = labelTexts(pages.pages[0], sheet);
    for (int position = 1; position <= 4; ++position)
        EXPECT_TRUE(first[position - 1].isEmpty()) << position;
    EXPECT_EQ(first[4], (QStringList{"Stamp01", "Land1"}));
    EXPECT_EQ(first[29], (QStringList{"Stamp26", "Land26"}));
    // Later sheets start at the first label.
    const std::vector<QStringList> second = labelTexts(pages.pages[1], sheet);
    EXPECT_EQ(second[0], (QStringList{"Stamp27", "Land27"}));
    EXPECT_EQ(second[1], (QStringList{"Stamp28", "Land28"}));
    EXPECT_TRUE(second[2].isEmpty());
    // A start past the sheet's labels leaves the whole first sheet empty.
    label.StartLabel = QStringLiteral("31");
    const printing::PageRecorder later = catalog.runLabels(label);
    ASSERT_EQ(later.pages.size(), 2u);
    EXPECT_TRUE(later.pages[0].texts.empty());
    EXPECT_EQ(labelTexts(later.pages[1], sheet)[0], (QStringList{"Stamp01", "Land1"}));
}

TEST(LabelPrinting, CopiesAndRecordsPerLabel)
{
    LabelCatalog catalog;
    catalog.addStamps(5);
    TLabelRec label = LabelCatalog::onStock(TLabelRec::NorthAmerica, stock::address);
    label.SetLines({{field::description, false}});
    const LabelSheet sheet = sheetOf(label);
    const struct
    {
        int recordsPerLabel;
        int copies;
        std::vector<QStringList> labels; // the filled positions, in order
    } cases[] = {
        {1, 3, {{"Stamp01"}, {"Stamp01"}, {"Stamp01"}, {"Stamp02"}, {"Stamp02"}, {"Stamp02"}, {"Stamp03"}}},
        {2, 1, {{"Stamp01", "Stamp02"}, {"Stamp03", "Stamp04"}, {"Stamp05"}}},
        {2,
         2,
         {{"Stamp01", "Stamp02"},
          {"Stamp01", "Stamp02"},
          {"Stamp03", "Stamp04"},
          {"Stamp03", "Stamp04"},
          {"Stamp05"},
          {"Stamp05"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recordsPerLabel << " per label, " << c.copies << " copies");
        label.RecordsPerLabel = c.recordsPerLabel;
        const printing::PageRecorder pages = catalog.runLabels(label, c.copies);
        ASSERT_EQ(pages.pages.size(), 1u);
        const std::vector<QStringList> labels = labelTexts(pages.pages[0], sheet);
        for (std::size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(labels[i], c.labels[i]) << "label " << i + 1;
        const std::size_t filled = std::count_if(labels.begin(), labels.end(),
                                                 [](const QStringList& texts) { return !texts.isEmpty(); });
        // With 3 copies the 5 records take 15 positions, but only the first seven are listed; the
        // other cases list every filled position.
        EXPECT_EQ(filled, c.copies == 3 ? 15u : c.labels.size());
    }
    // Two records on a label: the second starts half a line below the first's lines.
    label.RecordsPerLabel = 2;
    const PageRecord page = catalog.runLabels(label).pages[0];
    const auto* first = findText(page, QStringLiteral("Stamp01"));
    const auto* second = findText(page, QStringLiteral("Stamp02"));
    ASSERT_TRUE(first && second);
    // The body font's line spacing as the run measures it. A one-line record plus the half-line
    // gap gives 1.5 lines between the two tops.
    const double line = printing::FontMeasure::of(printing::LabelRunSettingsOf(label).bodyFont).lineSpacing();
    EXPECT_NEAR(second->top - first->top, 1.5 * line, 1e-9);
}

TEST(LabelPrinting, OneRecordPrintsOnlyItAndLeavesTheCursorWhereItWas)
{
    LabelCatalog catalog;
    catalog.addStamps(5);
    TLabelRec label = LabelCatalog::onStock(TLabelRec::NorthAmerica, stock::address);
    label.SetLines({{field::description, false}});
    const LabelSheet sheet = sheetOf(label);
    catalog.browse().first();
    // The cursor now rests on the third record, Stamp03.
    catalog.browse().moveBy(2);
    // Four copies of that record alone fill positions 1 to 4. Position 5 stays empty, though more
    // records follow.
    const printing::PageRecorder four = catalog.runLabels(label, 4, true);
    ASSERT_EQ(four.pages.size(), 1u);
    const std::vector<QStringList> labels = labelTexts(four.pages[0], sheet);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(labels[i], QStringList{"Stamp03"});
    EXPECT_TRUE(labels[4].isEmpty());
    // The current record's description is still Stamp03, so the run put the cursor back.
    EXPECT_EQ(store::columnText(catalog.browse(), field::description + store::FirstFieldOffset), "Stamp03");
    // With two records per label the label takes the record that follows too.
    label.RecordsPerLabel = 2;
    const printing::PageRecorder two = catalog.runLabels(label, 1, true);
    EXPECT_EQ(labelTexts(two.pages[0], sheet)[0], (QStringList{"Stamp03", "Stamp04"}));
    EXPECT_TRUE(labelTexts(two.pages[0], sheet)[1].isEmpty());
    EXPECT_EQ(store::columnText(catalog.browse(), field::description + store::FirstFieldOffset), "Stamp03");
}

TEST(LabelPrinting, InLineFieldsJoinWithABlankAndNumbersPrintPlain)
{
    LabelCatalog catalog;
    catalog.add({.description = QStringLiteral("Penny Black"),
                 .country = QStringLiteral("Great Britain"),
                 .catalogNo = QStringLiteral("SG 1"),
                 .cost = 1234.5});
    TLabelRec label = LabelCatalog::onStock(TLabelRec::NorthAmerica, stock::address);
    label.SetLines({{field::cost, false},
                    {field::description, false},
                    {field::catalogNo, true},
                    {field::cost, true},
                    {field::country, false}});
    const QStringList texts = textsOf(catalog.runLabels(label).pages[0]);
    // Cost on its own line prints with a thousands separator, 1,234.50. Joined in line it prints
    // plain, 1234.50, after a blank.
    EXPECT_EQ(texts, (QStringList{"1,234.50", "Penny Black SG 1 1234.50", "Great Britain"}));
}

TEST(LabelPrinting, LinesAreCutToTheLabelAndStopAtItsBottom)
{
    LabelCatalog catalog;
    catalog.add({.description = QStringLiteral("A description far too long for a label one inch high"),
                 .country = QStringLiteral("Great Britain"),
                 .catalogNo = QStringLiteral("SG 1")});
    // A body top of 0.6 on a label 1 inch high leaves 0.4 inch for body lines.
    TLabelRec label = LabelCatalog::onStock(TLabelRec::NorthAmerica, stock::address, "0.2", "0.6");
    label.SetLines({{field::description, false}, {field::country, false}, {field::catalogNo, false}});
    label.HeaderFooterLines = {QStringLiteral("From the collection of a very patient collector indeed"),
                               QString(),
                               QStringLiteral("Album 3"),
                               QStringLiteral("4"),
                               QStringLiteral("5"),
                               QStringLiteral("6"),
                               QStringLiteral("7")};
    const printing::LabelRunSettings settings = printing::LabelRunSettingsOf(label);
    const PageRecord page = catalog.runLabels(label).pages[0];
    const QRectF rect = labelAt(settings.sheet, 1);
    const printing::FontMeasure& body = printing::FontMeasure::of(settings.bodyFont);
    const printing::FontMeasure& header = printing::FontMeasure::of(settings.headerFooterFont);
    int bodyLines = 0;
    for (const PageRecord::Text& text : page.texts) {
        EXPECT_LT(text.top, rect.bottom()) << text.text.toStdString();
        EXPECT_LE(text.x + text.width, rect.right() + 1e-9) << text.text.toStdString();
        // Body lines are told apart from header lines by their recorded font.
        if (page.fonts[static_cast<std::size_t>(text.font)] == settings.bodyFont)
            ++bodyLines;
    }
    // The body starts 0.6 inch down a one-inch label: as many lines as start above its bottom.
    EXPECT_EQ(bodyLines, static_cast<int>(std::ceil(0.4 / body.lineSpacing())));
    const auto* cut = findText(page, QStringLiteral("A description far too long for a label one inch high"));
    // The long description is cut, so no text equals it whole.
    EXPECT_FALSE(cut);
    EXPECT_TRUE(page.texts.front().text.startsWith("From the collection"));
    EXPECT_LE(page.texts.front().width, 2.625 - 0.2 + 1e-9);
    // Header lines run from 0.2 down to the label's bottom, giving ceil(0.8 / spacing) of them. At
    // most the seven given can print, less the empty one, which prints nothing.
    const int headerLines = static_cast<int>(std::ceil((1 - 0.2) / header.lineSpacing()));
    EXPECT_EQ(static_cast<int>(page.texts.size()) - bodyLines,
              std::min(headerLines, 7) - 1); // the empty line
    // Body margins outside the label leave the body out.
    label.BodyLeft = QStringLiteral("3");
    EXPECT_EQ(catalog.runLabels(label).pages[0].texts.size(), page.texts.size() - bodyLines);
}

TEST(LabelPrinting, MemosWrapInsideTheLabelAndPicturesKeepToIt)
{
    LabelCatalog catalog;
    catalog.add(
        {.description = QStringLiteral("Penny Black"),
         .notes = QStringLiteral("Bought at the spring auction of the club, lot 42, with its certificate"),
         .picture = filledImage(96, 48)});
    catalog.add({.description = QStringLiteral("Big picture"), .picture = filledImage(960, 480)});
    TLabelRec label = LabelCatalog::onStock(TLabelRec::NorthAmerica, stock::shipping);
    label.SetLines({{field::notes, false}, {field::picture, false}, {field::description, false}});
    const LabelSheet sheet = sheetOf(label);
    const PageRecord page = catalog.runLabels(label).pages[0];
    const QRectF first = labelAt(sheet, 1);
    QStringList memo = textsIn(page, first);
    // The description is the last text of the first label. What stays is the memo, wrapped into
    // two or more lines whose words rejoin to the full notes.
    ASSERT_EQ(memo.takeLast(), "Penny Black");
    EXPECT_GE(memo.size(), 2);
    EXPECT_EQ(memo.join(' '), "Bought at the spring auction of the club, lot 42, with its certificate");
    for (const PageRecord::Text& text : page.texts)
        EXPECT_LE(text.x + text.width, first.right() - 0.1 + 1e-9);
    ASSERT_EQ(page.images.size(), 2u);
    // 96 x 48 pixels at 96 per inch: one inch by half an inch, right below the memo.
    const QRectF small = page.images[0].rect;
    EXPECT_DOUBLE_EQ(small.left(), first.left() + 0.2);
    EXPECT_NEAR(small.width(), 1, 1e-9);
    EXPECT_NEAR(small.height(), 0.5, 1e-9);
    // Ten inches wide: made smaller, keeping its shape, to stay inside its label.
    const QRectF big = page.images[1].rect;
    const QRectF second = labelAt(sheet, 2);
    EXPECT_TRUE(second.contains(big)) << big.width() << " x " << big.height();
    EXPECT_NEAR(big.width() / big.height(), 2, 1e-9);
}

TEST(LabelPrinting, HeaderAndLogoOnEveryLabelAlsoWithoutRecords)
{
    LabelCatalog catalog;
    QTemporaryDir dir;
    const QString logo = dir.filePath("logo.bmp");
    // 48 by 24 pixels, which the run places as half an inch by a quarter inch.
    ASSERT_TRUE(filledImage(48, 24, Qt::red).save(logo, "BMP"));
    TLabelRec label = LabelCatalog::onStock(TLabelRec::NorthAmerica, stock::address);
    label.HeaderFooterLines = {QStringLiteral("My collection")};
    label.LogoFile = logo;
    const LabelSheet sheet = sheetOf(label);
    // No record is added, yet each run prints the header and logo, once for each copy.
    for (int copies : {1, 2}) {
        const PageRecord page = catalog.runLabels(label, copies).pages[0];
        EXPECT_EQ(textsOf(page), QStringList(copies, QStringLiteral("My collection")));
        ASSERT_EQ(page.images.size(), static_cast<std::size_t>(copies));
        // The logo stands 2 inches right of and 0.2 below the label's corner.
        EXPECT_EQ(page.images[0].rect,
                  QRectF(labelAt(sheet, 1).left() + 2, labelAt(sheet, 1).top() + 0.2, 0.5, 0.25));
    }
    // A logo file that is not there is no logo; one that is no picture ends the run.
    label.LogoFile = dir.filePath("missing.bmp");
    // A missing logo file prints no image and raises no error.
    EXPECT_TRUE(catalog.runLabels(label).pages[0].images.empty());
    writeFile(dir.filePath("text.bmp"), "this is no picture");
    label.LogoFile = dir.filePath("text.bmp");
    printing::PageRecorder pages;
    auto run = catalog.labelRun(label, 1, false);
    printing::PageEngine engine(pages);
    // A file that exists but holds no picture makes Run throw ReportError.
    EXPECT_THROW(run->Run(engine), printing::ReportError);
}

TEST(LabelPrinting, ASheetWithoutLabelsIsRefused)
{
    LabelCatalog catalog;
    catalog.addStamps(1);
    TLabelRec label;
    label.LabelTypeOption = TLabelRec::CustomLabels;
    // Across 2 and sizes of 1 leave only Down to decide. Empty, zero and non-numeric values each
    // throw.
    label.LabelWidth = label.LabelHeight = label.SpacingWidth = label.SpacingHeight = QStringLiteral("1");
    label.Across = QStringLiteral("2");
    for (const char* down : {"", "0", "x"}) {
        label.Down = QString::fromLatin1(down);
        printing::PageRecorder pages;
        auto run = catalog.labelRun(label, 1, false);
        printing::PageEngine engine(pages);
        EXPECT_THROW(run->Run(engine), printing::ReportError) << down;
    }
}

TEST(LabelPrinting, OutlinesReachThePreviewButNotThePaper)
{
    LabelCatalog catalog;
    catalog.addStamps(1);
    const TLabelRec label = LabelCatalog::onStock(TLabelRec::NorthAmerica, stock::round);
    PageRecord page = catalog.runLabels(label).pages[0];
    // The round stock has 12 positions, each outlined as an ellipse.
    ASSERT_EQ(page.outlines.size(), 12u);
    EXPECT_EQ(page.outlines[0].shape, PageRecord::Outline::Ellipse);
    // The texts are removed so that only outlines could mark the image.
    page.texts.clear();
    const auto inked = [&page](bool outlines) {
        QImage image(85, 110, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The 85 by 110 pixel image holds the 8.5 by 11 inch page at 10 pixels per inch. The last
        // argument decides whether outlines are drawn.
        printing::DrawPage(painter, page, 10, 1, outlines);
        painter.end();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += image.pixel(x, y) != qRgb(255, 255, 255);
        return dark;
    };
    // Without outlines nothing is inked; with them some pixels are.
    EXPECT_EQ(inked(false), 0);
    EXPECT_GT(inked(true), 0);
    // The preview's page file keeps them.
    QTemporaryDir dir;
    const QString path = dir.filePath(printing::PageFileName);
    {
        // begin, page and finish are called in this order. The writer goes out of scope before the
        // reader opens the file.
        printing::PageFileWriter writer(path);
        writer.begin(page.size, false);
        writer.page(page);
        writer.finish(false);
    }
    printing::PageFileReader reader(path);
    const PageRecord back = reader.page(1);
    ASSERT_EQ(back.outlines.size(), 12u);
    // The last outline comes back with the same rectangle and shape it was written with.
    EXPECT_EQ(back.outlines[11].rect, page.outlines[11].rect);
    EXPECT_EQ(back.outlines[11].shape, PageRecord::Outline::Ellipse);
}
