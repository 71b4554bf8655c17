/*
 * Checks reading the hints file: the tip count on its first line, the lines of one numbered tip
 * under its bracketed heading, Windows-1252 decoding, and the choice of the first tip to show.
 * HintsFileTest writes each case's content to the same path in a temporary folder before reading
 * it, so each case overwrites the one before. The last test reads the file shipped in the program
 * folder and expects every announced tip to have text.
 */
#include "options/HintsFile.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

class HintsFileTest : public ::testing::Test
{
protected:
    // Truncates and rewrites the file at path on each call; the QFile closes when it goes out of
    // scope, before the caller reads.
    QString write(const QByteArray& content)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir folder;
    // Declared after folder because members are built in declaration order, so the temporary
    // folder exists when its path is taken.
    const QString path = folder.filePath(hints::FileName);
};

} // namespace

TEST_F(HintsFileTest, CountIsTheFirstLineAsAWholeNumber)
{
    const struct
    {
        const char* content;
        int count;
    } cases[] = {
        {"5\r\n[1]\r\ntip\r\n", 5},
        {"12", 12},
        {"five\r\n[1]\r\ntip\r\n", 0},
        {"3.5\r\n", 0},
        {"\r\n[1]\r\n", 0},
        {"-2\r\n", 0},
        {"", 0},
    };
    for (const auto& [content, count] : cases) {
        write(content);
        // Anything that is not a plain non-negative whole number gives 0, while a missing file
        // gives no value at all.
        EXPECT_EQ(hints::ReadTipCount(path), std::optional<int>(count)) << content;
    }
    QFile::remove(path);
    EXPECT_EQ(hints::ReadTipCount(path), std::nullopt);
}

TEST_F(HintsFileTest, TipIsTheLinesAfterItsHeadingUpToTheNextBracketLine)
{
    write("4\r\nignored before the first heading\r\n[1]\r\nFirst line\r\nsecond line\r\n[2]\r\nTwo\r\n"
          "[note] ends tip two\r\n[3] \r\nnot a heading of 3\r\n[4]\r\nLast\nwith LF\r\n");
    const struct
    {
        int count;
        int number;
        bool found;
        QStringList lines;
    } cases[] = {
        {4, 1, true, {"First line", "second line"}},
        {4, 2, true, {"Two"}},
        {4, 3, false, {}}, // "[3] " with its trailing space is not the heading
        {4, 4, true, {"Last", "with LF"}},
        {4, 9, true, {"Last", "with LF"}}, // a number past the count asks for the last tip
        {2, 4, true, {"Two"}},
        {0, 1, false, {}}, // "[0]"
    };
    for (const auto& [count, number, found, lines] : cases) {
        // Every lookup is expected to open the file, and found and lines then depend on count and
        // number. A number above count is read as count, so count 2 with number 4 returns tip two.
        const hints::TipLookup tip = hints::ReadTip(path, count, number);
        EXPECT_TRUE(tip.opened);
        EXPECT_EQ(tip.found, found) << number;
        EXPECT_EQ(tip.lines, lines) << number;
    }
    QFile::remove(path);
    EXPECT_FALSE(hints::ReadTip(path, 4, 1).opened);
}

TEST_F(HintsFileTest, TextIsReadAsWindows1252)
{
    write("1\r\n[1]\r\nCatalogue \xe9"
          "dition \x80 5\r\n");
    // The bytes 0xE9 and 0x80 are expected to become é and the euro sign, as Windows-1252 maps
    // them.
    EXPECT_EQ(hints::ReadTip(path, 1, 1).lines,
              QStringList{QStringLiteral("Catalogue \u00e9dition \u20ac 5")});
}

TEST(HintsFirstTip, IsOneOfTheTipsBeforeTheLast)
{
    EXPECT_EQ(hints::FirstTip(0, 7), 0);
    EXPECT_EQ(hints::FirstTip(1, 7), 1);
    EXPECT_EQ(hints::FirstTip(2, 7), 1);
    QSet<int> seen;
    // With five tips, the first tip shown is expected to lie in 1..4 for every random value, and
    // all four values should appear across 0..99.
    for (int random = 0; random < 100; ++random) {
        const int tip = hints::FirstTip(5, random);
        EXPECT_GE(tip, 1);
        EXPECT_LE(tip, 4);
        seen.insert(tip);
    }
    EXPECT_EQ(seen.size(), 4);
}

TEST(HintsShipped, EveryAnnouncedTipIsThereWithText)
{
    const QString path = QStringLiteral(TESSARY_PROGRAM_DIR "/") + hints::FileName;
    const std::optional<int> count = hints::ReadTipCount(path);
    ASSERT_TRUE(count);
    // The shipped file must announce at least 40 tips, and each tip from 1 to the count must be
    // found with some non-blank text.
    EXPECT_GE(*count, 40);
    for (int number = 1; number <= *count; ++number) {
        const hints::TipLookup tip = hints::ReadTip(path, *count, number);
        ASSERT_TRUE(tip.found) << number;
        EXPECT_FALSE(tip.lines.join(QString()).trimmed().isEmpty()) << number;
    }
}
