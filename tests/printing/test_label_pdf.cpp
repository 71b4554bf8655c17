/*
 * Prints labels to PDF for several stocks and reads the words back with their page boxes. The
 * checks cover the label each record lands in and its position at that label's body margins. Each
 * case turns its definition into a sheet and margins in inches through LabelRunSettingsOf, and the
 * PDF word boxes are compared against those. positionOf maps a word back to a label only when both
 * corners of its box lie in that label's rectangle.
 */
#include "LabelCatalog.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using printing::LabelSheet;
using printing::TLabelRec;

namespace {

// Word boxes come from the PDF text, so positions are compared to within 0.02 inch.
constexpr double tolerance = 0.02; // inch

struct StockCase
{
    int type;
    QString stock;
    const char* bodyLeft; // in the stock's unit
    const char* bodyTop;
};

const StockCase stockCases[] = {
    {TLabelRec::NorthAmerica, stock::address, "0.2", "0.15"},
    {TLabelRec::Europe, stock::europeanAddress, "0.6", "0.45"},
    {TLabelRec::NorthAmerica, stock::round, "0.45", "0.6"},
};

// Returns the word at the given occurrence, counting from 0, whose text matches exactly, or null.
// The counter goes down only on a match, so occurrence 1 is the second copy.
const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text, int occurrence = 0)
{
    for (const PdfWord& word : words) {
        if (word.text == text && occurrence-- == 0)
            return &word;
    }
    return nullptr;
}

// The position (from 1) of the label of the sheet a word lies in; 0 when it lies in none.
int positionOf(const PdfWord& word, const LabelSheet& sheet)
{
    // Positions run row by row. With 3 across, position 4 is row (4 - 1) / 3 + 1 = 2 and column (4
    // - 1) % 3 + 1 = 1.
    for (int position = 1; position <= sheet.labelsPerSheet(); ++position) {
        const QRectF rect =
            sheet.labelRect((position - 1) / sheet.across + 1, (position - 1) % sheet.across + 1);
        if (rect.contains(QPointF(word.xMin, word.yMin)) && rect.contains(QPointF(word.xMax, word.yMax)))
            return position;
    }
    return 0;
}

} // namespace

TEST(LabelPdf, FirstBodyLinesStandAtTheBodyMarginsOfTheirLabels)
{
    for (const StockCase& c : stockCases) {
        SCOPED_TRACE(c.stock.toStdString());
        LabelCatalog catalog;
        const TLabelRec label = LabelCatalog::onStock(c.type, c.stock, c.bodyLeft, c.bodyTop);
        const printing::LabelRunSettings settings = printing::LabelRunSettingsOf(label);
        const LabelSheet& sheet = settings.sheet;
        // Two labels more than a sheet holds, so the last two go on a second page at positions 1
        // and 2.
        const int count = sheet.labelsPerSheet() + 2;
        catalog.addStamps(count);
        QTemporaryDir dir;
        const std::vector<PdfWord> words = pdfWords(catalog.labelsToPdf(label, dir.filePath("labels.pdf")));
        for (int i = 1; i <= count; ++i) {
            const PdfWord* word = findWord(words, QStringLiteral("Stamp%1").arg(i, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(word) << i;
            const int position = i <= sheet.labelsPerSheet() ? i : i - sheet.labelsPerSheet();
            EXPECT_EQ(word->page, i <= sheet.labelsPerSheet() ? 1 : 2) << i;
            EXPECT_EQ(positionOf(*word, sheet), position) << i;
            const QRectF rect =
                sheet.labelRect((position - 1) / sheet.across + 1, (position - 1) % sheet.across + 1);
            // The word's top-left corner stands at the label's corner plus the body margins, taken
            // in inches from the run settings.
            EXPECT_NEAR(word->xMin, rect.left() + settings.bodyLeft, tolerance) << i;
            EXPECT_NEAR(word->yMin, rect.top() + settings.bodyTop, tolerance) << i;
        }
    }
}

TEST(LabelPdf, StartLabelRecordsPerLabelAndCopiesOnPaper)
{
    for (const StockCase& c : stockCases) {
        SCOPED_TRACE(c.stock.toStdString());
        LabelCatalog catalog;
        catalog.addStamps(6);
        TLabelRec label = LabelCatalog::onStock(c.type, c.stock, c.bodyLeft, c.bodyTop);
        label.SetLines({{field::description, false}});
        const LabelSheet sheet = printing::LabelRunSettingsOf(label).sheet;
        QTemporaryDir dir;

        // Starting at 5, no word may fall in positions 1 to 4, and the six records fill positions
        // 5 to 10.
        label.StartLabel = QStringLiteral("5");
        std::vector<PdfWord> words = pdfWords(catalog.labelsToPdf(label, dir.filePath("start.pdf")));
        for (const PdfWord& word : words)
            EXPECT_GT(positionOf(word, sheet), 4) << word.text.toStdString();
        ASSERT_TRUE(findWord(words, "Stamp01"));
        EXPECT_EQ(positionOf(*findWord(words, "Stamp01"), sheet), 5);
        EXPECT_EQ(positionOf(*findWord(words, "Stamp06"), sheet), 10);

        label.StartLabel = QStringLiteral("1");
        // Two records per label: records 1 and 2 share position 1, so record i goes to (i + 1) /
        // 2, for example 5 to 3.
        label.RecordsPerLabel = 2;
        words = pdfWords(catalog.labelsToPdf(label, dir.filePath("two.pdf")));
        for (int i = 1; i <= 6; ++i) {
            const PdfWord* word = findWord(words, QStringLiteral("Stamp%1").arg(i, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(word) << i;
            EXPECT_EQ(positionOf(*word, sheet), (i + 1) / 2) << i;
        }

        label.RecordsPerLabel = 1;
        // Two copies put both copies of a record side by side. Record 3 takes 2 * 3 - 1 + copy,
        // which is 5 and 6, and no third occurrence exists.
        words = pdfWords(catalog.labelsToPdf(label, dir.filePath("copies.pdf"), 2));
        for (int i = 1; i <= 6; ++i) {
            const QString text = QStringLiteral("Stamp%1").arg(i, 2, 10, QLatin1Char('0'));
            for (int copy = 0; copy < 2; ++copy) {
                const PdfWord* word = findWord(words, text, copy);
                ASSERT_TRUE(word) << i << " copy " << copy;
                EXPECT_EQ(positionOf(*word, sheet), 2 * i - 1 + copy) << i << " copy " << copy;
            }
            EXPECT_FALSE(findWord(words, text, 2));
        }
    }
}
