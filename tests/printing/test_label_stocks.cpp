/*
 * Tests reading label stocks from a stock file, chosen by label type, in a given folder, and
 * applying them to a label definition. StockFolder writes the given text as the North American
 * file in a temporary folder. ListStocks reads the names under "[Index]", and ReadStock reads one
 * named section into a LabelStock with normalised number texts. StockInUnit converts its lengths
 * between the file's unit and the other one, and ApplyStock fills a TLabelRec from a stock in the
 * definition's units, turning it custom when the stock cannot be read. The last test reads every
 * stock shipped in the program folder and checks that each fits its paper.
 */
#include "printing/LabelSettings.h"
#include "printing/LabelStocks.h"
#include "printing/ReportUnits.h"
#include "printing/TLabelRec.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using printing::LabelStock;
using printing::TLabelRec;

namespace {

// The folder of the shipped stock files, fixed at build time by a macro; only the last test reads
// it.
const QString programFolder = QStringLiteral(TESSARY_PROGRAM_DIR);

// A stock file of the North American type in a folder of its own.
struct StockFolder
{
    // Writes the content under the North American file name, so tests pass path() together with
    // the North American type; the folder and its file go when the object is destroyed.
    explicit StockFolder(const QByteArray& content) { writeFile(dir.filePath("av_na.ini"), content); }
    QString path() const { return dir.path(); }
    QTemporaryDir dir;
};

// Built to test the lookup rules: the index spells "Small" while its header is "[small]", keys
// vary in case and spacing, numbers appear as "1,5" and ".25", and "Big one" gives only a
// lowercase "round", a lowercase "landscape" and a width. The blank line and the following header
// after "Big one" are the text that lets it be listed.
const QByteArray twoStocks = "[Index]\r\n"
                             "Small\r\n"
                             "Big one\r\n"
                             "\r\n"
                             "[small]\r\n"
                             "shape=Round\r\n"
                             "PageOrientation=Landscape\r\n"
                             "Width=1,5\r\n"
                             "Height=1.5\r\n"
                             "SpacingWidth = 2\r\n"
                             "SpacingHeight=2\r\n"
                             "SpacingLeft=.25\r\n"
                             "SpacingTop=0.5\r\n"
                             "Across=4\r\n"
                             "Down=5\r\n"
                             "[Big one]\r\n"
                             "Shape=round\r\n"
                             "PageOrientation=landscape\r\n"
                             "Width=4\r\n";

} // namespace

TEST(LabelStocks, IndexListsTheNamesThatHaveTextAfterThem)
{
    StockFolder folder(twoStocks);
    // Names come back as the index spells them, not as the section headers do.
    const printing::StockNames stocks = printing::ListStocks(folder.path(), TLabelRec::NorthAmerica);
    EXPECT_EQ(stocks.names, (QStringList{"Small", "Big one"}));
    EXPECT_TRUE(stocks.error.isEmpty());
    // The last line of the file, a name with nothing after it, is not listed.
    StockFolder cut("[Index]\nSmall\nBig one");
    EXPECT_EQ(printing::ListStocks(cut.path(), TLabelRec::NorthAmerica).names, QStringList{"Small"});
    // Line ends alone after the last name do not count as text after it.
    StockFolder cutWithLineEnd("[Index]\r\nSmall\r\nBig one\r\n\r\n");
    EXPECT_EQ(printing::ListStocks(cutWithLineEnd.path(), TLabelRec::NorthAmerica).names,
              QStringList{"Small"});
    // Without "[Index]" on the first line: no names, no message.
    StockFolder noIndex("[Small]\r\nWidth=1\r\n");
    // A file without an index is not an error.
    const printing::StockNames none = printing::ListStocks(noIndex.path(), TLabelRec::NorthAmerica);
    EXPECT_TRUE(none.names.isEmpty());
    EXPECT_TRUE(none.error.isEmpty());
}

TEST(LabelStocks, AnUnreadableFileIsNamedInTheMessage)
{
    QTemporaryDir empty;
    // The folder holds no file, so reading the Europe file fails.
    const printing::StockNames stocks = printing::ListStocks(empty.path(), TLabelRec::Europe);
    EXPECT_TRUE(stocks.names.isEmpty());
    // The message gives the folder joined by "/" to the Europe file name.
    EXPECT_EQ(stocks.error, "Error! Could not read Label File: " + empty.path() + "/av_eu.ini");
    QString error;
    // ReadStock fails at the file before any stock name matters, and reports the same message
    // through its out parameter.
    EXPECT_FALSE(printing::ReadStock(empty.path(), TLabelRec::Europe, QStringLiteral("L7160"), &error));
    EXPECT_EQ(error, stocks.error);
}

TEST(LabelStocks, SectionsAndKeysAreFoundWithoutCaseAndValuesCompareWithIt)
{
    StockFolder folder(twoStocks);
    QString error;
    // "Small" finds the "[small]" section, and the lowercase "shape" key is found as well.
    const std::optional<LabelStock> small =
        printing::ReadStock(folder.path(), TLabelRec::NorthAmerica, QStringLiteral("Small"), &error);
    // On failure the read message is printed with the assertion.
    ASSERT_TRUE(small) << error.toStdString();
    EXPECT_EQ(small->shape, TLabelRec::Round);
    // "Landscape" matches the expected text exactly.
    EXPECT_TRUE(small->landscape);
    // Number texts are normalised, as the dialog shows them.
    EXPECT_EQ(small->width, "1.5");
    EXPECT_EQ(small->height, "1.5");
    // The spaces around "=" in "SpacingWidth = 2" are dropped.
    EXPECT_EQ(small->spacingWidth, "2");
    // ".25" gains its leading zero.
    EXPECT_EQ(small->spacingLeft, "0.25");
    EXPECT_EQ(small->across, "4");
    EXPECT_EQ(small->down, "5");
    const std::optional<LabelStock> big =
        printing::ReadStock(folder.path(), TLabelRec::NorthAmerica, QStringLiteral("Big one"), &error);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->shape, TLabelRec::RoundRect); // "round" is not "Round"
    // Lowercase "landscape" does not match, so the stock stays portrait.
    EXPECT_FALSE(big->landscape);
    // A key the section lacks gives empty text, not a failure.
    EXPECT_TRUE(big->height.isEmpty());
}

TEST(LabelStocks, AMissingOrEmptySectionCannotBeRead)
{
    // "[Empty]" has only a blank line before the next header, and its lookup must not take Width
    // from "[Next]".
    StockFolder folder(twoStocks + "[Empty]\r\n\r\n[Next]\r\nWidth=1\r\n");
    // An empty name fails in the same way as a missing one.
    for (const char* name : {"Missing", "Empty", ""}) {
        QString error;
        EXPECT_FALSE(
            printing::ReadStock(folder.path(), TLabelRec::NorthAmerica, QString::fromLatin1(name), &error))
            << name;
        // Unlike the file message, this one names neither the file nor the stock.
        EXPECT_EQ(error, "Error! Could not read Label Parameters.") << name;
    }
}

TEST(LabelStocks, MeasurementsConvertToTheDefinitionsUnit)
{
    LabelStock stock;
    stock.width = QStringLiteral("2.54");
    stock.height = QStringLiteral("1");
    stock.spacingWidth = QStringLiteral("5.08");
    stock.spacingHeight = QStringLiteral("1");
    stock.spacingLeft = QStringLiteral("0");
    stock.spacingTop = QStringLiteral("0.5");
    stock.across = QStringLiteral("3");
    // Europe stocks are in centimetres, so inches (false) divide each length by 2.54: width 2.54
    // gives "1" and spacing 5.08 gives "2", while the count across stays "3".
    const LabelStock europeInInches = printing::StockInUnit(stock, TLabelRec::Europe, false);
    EXPECT_EQ(europeInInches.width, "1");
    EXPECT_EQ(europeInInches.spacingWidth, "2");
    EXPECT_EQ(europeInInches.across, "3");
    // North American stocks are in inches, so centimetres (true) multiply by 2.54: height 1 gives
    // "2.54" and top 0.5 gives "1.27".
    const LabelStock americaInCentimetres = printing::StockInUnit(stock, TLabelRec::NorthAmerica, true);
    EXPECT_EQ(americaInCentimetres.height, "2.54");
    EXPECT_EQ(americaInCentimetres.spacingTop, "1.27");
    // Asking for the file's own unit returns the stock unchanged.
    EXPECT_EQ(printing::StockInUnit(stock, TLabelRec::Europe, true), stock);
    EXPECT_EQ(printing::StockInUnit(stock, TLabelRec::NorthAmerica, false), stock);
}

TEST(LabelStocks, ApplyingAStockTakesTheFirstWhenNoneIsNamedAndTurnsCustomWhenItCannot)
{
    StockFolder folder(twoStocks);
    TLabelRec label;
    label.StockName.clear();
    // With no name set, the first listed stock, "Small", is taken and no message comes back.
    EXPECT_TRUE(printing::ApplyStock(label, folder.path()).isEmpty());
    EXPECT_EQ(label.StockName, "Small");
    // The type stays the North American one whose file was read.
    EXPECT_EQ(label.LabelTypeOption, TLabelRec::NorthAmerica);
    EXPECT_EQ(label.ShapeOption, TLabelRec::Round);
    // A landscape stock gives orientation option 1.
    EXPECT_EQ(label.OrientationOption, 1);
    EXPECT_EQ(label.LabelWidth, "1.5");
    EXPECT_EQ(label.Down, "5");
    // In centimetres the North American inches are converted.
    label.UnitsOption = 1;
    EXPECT_TRUE(printing::ApplyStock(label, folder.path()).isEmpty());
    // 1.5 inches times 2.54 is 3.81.
    EXPECT_EQ(label.LabelWidth, "3.81");
    // A stock the file does not have: the message, and the definition keeps its values as "Custom".
    label.StockName = QStringLiteral("Gone");
    EXPECT_EQ(printing::ApplyStock(label, folder.path()), "Error! Could not read Label Parameters.");
    EXPECT_EQ(label.LabelTypeOption, TLabelRec::CustomLabels);
    EXPECT_EQ(label.LabelWidth, "3.81");
    // "Custom" reads nothing.
    EXPECT_TRUE(printing::ApplyStock(label, QStringLiteral("/nowhere")).isEmpty());
    // A file that lists no stock leaves nothing to take.
    StockFolder noIndex("[Small]\r\nWidth=1\r\n");
    // A default definition reads the North American file, as the path in the message shows.
    TLabelRec unnamed;
    unnamed.StockName.clear();
    // The file exists, but with no name listed the file-read message is returned.
    EXPECT_EQ(printing::ApplyStock(unnamed, noIndex.path()),
              "Error! Could not read Label File: " + noIndex.path() + "/av_na.ini");
    EXPECT_EQ(unnamed.LabelTypeOption, TLabelRec::CustomLabels);
}

// Every stock the program ships: listed, readable, and its labels on the sheet. The first label's
// margin plus the pitches of the others plus one label stays within the paper, across and down, with
// the paper as the stock orients it, and neighbouring labels do not overlap.
TEST(LabelStocks, EveryShippedStockFitsOnItsSheet)
{
    // The two shipped files with their paper in portrait, each in its file's unit as the
    // conversion test shows: inches for North America, centimetres for Europe.
    const struct
    {
        int type;
        QSizeF paper; // portrait, in the file's unit
    } files[] = {{TLabelRec::NorthAmerica, {8.5, 11}}, {TLabelRec::Europe, {21, 29.7}}};
    for (const auto& file : files) {
        const printing::StockNames stocks = printing::ListStocks(programFolder, file.type);
        ASSERT_TRUE(stocks.error.isEmpty()) << stocks.error.toStdString();
        // Each file must ship at least 25 stocks; a failure names the file.
        EXPECT_GE(stocks.names.size(), 25) << printing::StockFileName(file.type).toStdString();
        int round = 0;
        for (const QString& name : stocks.names) {
            // Every failure inside the loop carries the stock's name.
            SCOPED_TRACE(name.toStdString());
            QString error;
            const std::optional<LabelStock> stock =
                printing::ReadStock(programFolder, file.type, name, &error);
            ASSERT_TRUE(stock) << error.toStdString();
            // A landscape stock turns the paper, so 8.5 by 11 becomes 11 by 8.5.
            const QSizeF sheet = stock->landscape ? file.paper.transposed() : file.paper;
            // Stock texts are normalised, so ParseNumberText reads them as numbers.
            const auto number = [](const QString& text) { return printing::ParseNumberText(text); };
            const double width = number(stock->width);
            const double height = number(stock->height);
            const double pitchX = number(stock->spacingWidth);
            const double pitchY = number(stock->spacingHeight);
            const double left = number(stock->spacingLeft);
            const double top = number(stock->spacingTop);
            const int across = stock->across.toInt();
            const int down = stock->down.toInt();
            EXPECT_GT(width, 0);
            EXPECT_GT(height, 0);
            EXPECT_GE(across, 1);
            EXPECT_GE(down, 1);
            // With figures like those of the test stock Small, this is 0.25 + 3 × 2 + 1.5 = 7.75
            // across, within an 11-wide landscape sheet. The 1e-9 allows for rounding in the
            // parsed texts.
            EXPECT_LE(left + (across - 1) * pitchX + width, sheet.width() + 1e-9);
            EXPECT_LE(top + (down - 1) * pitchY + height, sheet.height() + 1e-9);
            // A pitch smaller than the label would overlap its neighbour; with a single label the
            // pitch plays no part.
            if (across > 1) {
                EXPECT_GE(pitchX, width - 1e-9);
            }
            if (down > 1) {
                EXPECT_GE(pitchY, height - 1e-9);
            }
            // A round label needs equal width and height, and each file must ship at least two of
            // them.
            if (stock->shape == TLabelRec::Round) {
                EXPECT_DOUBLE_EQ(width, height);
                ++round;
            }
        }
        EXPECT_GE(round, 2) << "round labels";
    }
    // A new definition names a stock of the North American file.
    EXPECT_TRUE(printing::ListStocks(programFolder, TLabelRec::NorthAmerica)
                    .names.contains(TLabelRec::DefaultStockName));
}
