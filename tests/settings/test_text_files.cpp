/*
 * Tests the small text settings files. Lines are read with CR LF, LF or CR each ending one line,
 * and the bytes are read as Windows-1252. Captions, date formats, picture stretch, page order
 * (.tab) and the shut.dat markers are each checked for their exact bytes, their round trip and
 * their handling of bad lines. Each Save function writes Windows-1252 lines ending in CR LF and
 * returns false when the folder is missing. Each Load function gives an empty result for a missing
 * file.
 */
#include "settings/FieldTexts.h"
#include "settings/PageOrder.h"
#include "settings/PictureStretch.h"
#include "settings/ShutdownMarker.h"
#include "settings/TextFile.h"
#include "SettingsFolder.h"

namespace {

// A file's bytes and what reading it must give.
template <typename Expected>
struct ContentCase
{
    // The raw bytes written to the file before reading.
    QByteArray content;
    Expected expected;
};

template <typename Expected>
void PrintTo(const ContentCase<Expected>& c, std::ostream* out)
{
    // Prints the bytes, so a failing case shows the file content that caused it.
    PrintTo(c.content, out);
}

// Shared by the line-ending and shutdown-marker cases, which differ only in what reading yields.
template <typename Expected>
class ContentTest : public SettingsFolderTest, public ::testing::WithParamInterface<ContentCase<Expected>>
{
};

using LinesCase = ContentCase<QStringList>;
using LineEnds = ContentTest<QStringList>;

TEST_P(LineEnds, AreEachReadAsOneLineEnd)
{
    writeBytes("lines.txt", GetParam().content);
    EXPECT_EQ(settings::ReadTextLines(pathOf("lines.txt")), GetParam().expected);
}

// Only CR followed by LF is one end, so "a\n\rb" holds an empty line. A final line end adds no
// empty last line, so "\r\n" gives one empty line and "" gives none.
INSTANTIATE_TEST_SUITE_P(Cases, LineEnds,
                         ::testing::Values(LinesCase{"a\r\nb\r\n", {"a", "b"}}, LinesCase{"a\nb", {"a", "b"}},
                                           LinesCase{"a\rb\r", {"a", "b"}},
                                           LinesCase{"a\r\n\r\nb", {"a", "", "b"}},
                                           LinesCase{"a\n\rb", {"a", "", "b"}}, LinesCase{"", {}},
                                           LinesCase{"\r\n", {""}}, LinesCase{"one", {"one"}},
                                           LinesCase{"Z\xFCrich\r\n", {"Zürich"}}));

class TextFilesTest : public SettingsFolderTest
{
};

TEST_F(TextFilesTest, MissingFileReadsAsNothing)
{
    // nullopt tells a missing file apart from an empty one, which reads as an empty list.
    EXPECT_EQ(settings::ReadTextLines(pathOf("none.txt")), std::nullopt);
}

TEST_F(TextFilesTest, CaptionsRoundTripWithCrLfInWindows1252)
{
    const QStringList captions = {"Stamp Description:", "Country:", "Zürich Nr.:"};
    ASSERT_TRUE(settings::SaveCaptions(folder(), captions));
    // Every line, the last one included, ends in CR LF, and ü is written as the single byte 0xFC.
    EXPECT_EQ(bytesOf("labels.dat"), QByteArray("Stamp Description:\r\nCountry:\r\nZ\xFCrich Nr.:\r\n"));
    EXPECT_EQ(settings::LoadCaptions(folder()), captions);
}

TEST_F(TextFilesTest, MissingCaptionsFileGivesAnEmptyList)
{
    EXPECT_TRUE(settings::LoadCaptions(folder()).isEmpty());
}

// The existing upper-case name is reused, so saving leaves one file rather than adding a
// lower-case labels.dat beside it.
TEST_F(TextFilesTest, CaptionsFileIsFoundWithoutCaseAndRewrittenInPlace)
{
    writeBytes("LABELS.DAT", "Old:\n");
    EXPECT_EQ(settings::LoadCaptions(folder()), QStringList{"Old:"});
    ASSERT_TRUE(settings::SaveCaptions(folder(), {"New:"}));
    EXPECT_EQ(filesInFolder(), QStringList{"LABELS.DAT"});
    EXPECT_EQ(bytesOf("LABELS.DAT"), QByteArray("New:\r\n"));
}

TEST_F(TextFilesTest, SavingCaptionsOrDateFormatsReportsFailure)
{
    EXPECT_FALSE(settings::SaveCaptions(pathOf("gone"), {"A:"}));
    EXPECT_FALSE(settings::SaveDateFormats(pathOf("gone"), {1}));
    EXPECT_STREQ(settings::SaveOptionsFailedMessage, "Could not Save Options to a File!");
}

TEST_F(TextFilesTest, DateFormatsRoundTripAsDecimalLines)
{
    // DayMonthYear is stored as 1 and YearOnly as 3, each on its own line.
    ASSERT_TRUE(settings::SaveDateFormats(folder(), {settings::DayMonthYear, settings::YearOnly}));
    EXPECT_EQ(bytesOf("date.dat"), QByteArray("1\r\n3\r\n"));
    EXPECT_EQ(settings::LoadDateFormats(folder()), (QList<int>{1, 3}));
}

TEST_F(TextFilesTest, DateFormatLinesThatAreNoFormatReadAsTheFirstFormat)
{
    // Each line gives one entry. "x", "7" and "-1" are not formats and become 0, " 3 " is read as
    // 3 once trimmed, and the empty last line becomes 0, giving six entries.
    writeBytes("date.dat", "2\nx\n7\n-1\n 3 \n\n");
    EXPECT_EQ(settings::LoadDateFormats(folder()), (QList<int>{2, 0, 0, 0, 3, 0}));
}

TEST_F(TextFilesTest, MissingDateFormatsFileGivesAnEmptyList)
{
    EXPECT_TRUE(settings::LoadDateFormats(folder()).isEmpty());
}

TEST_F(TextFilesTest, PictureStretchRoundTripsByFieldNumber)
{
    const QMap<int, bool> stretch{{10, true}, {28, false}};
    ASSERT_TRUE(settings::SavePictureStretch(folder(), stretch));
    // Lines are written in field-number order as "field=0" or "field=1".
    EXPECT_EQ(bytesOf("stretch.dat"), QByteArray("10=1\r\n28=0\r\n"));
    EXPECT_EQ(settings::LoadPictureStretch(folder()), stretch);
    EXPECT_TRUE(settings::LoadPictureStretch(pathOf("gone")).isEmpty());
    EXPECT_FALSE(settings::SavePictureStretch(pathOf("gone"), stretch));
}

TEST_F(TextFilesTest, PictureStretchLinesThatAreNoSettingAreSkipped)
{
    // Only "10=1" and " 28 = 0 " are kept. "x=1" has no number, "28=2" has no valid value, "0=1"
    // names field 0 and "12" has no '='.
    writeBytes("stretch.dat", "10=1\nx=1\n28=2\n0=1\n12\n 28 = 0 \n");
    EXPECT_EQ(settings::LoadPictureStretch(folder()), (QMap<int, bool>{{10, true}, {28, false}}));
}

TEST(TabOrderFileName, ReplacesEverythingAfterTheFirstDot)
{
    const std::pair<QString, QString> cases[] = {
        {"data.dbf", "data.tab"}, {"data_7.DBF", "data_7.tab"}, {"a.b.c", "a.tab"}, {"nodot", "nodottab"}};
    for (const auto& [table, expected] : cases)
        EXPECT_EQ(settings::TabOrderFileName(table), expected) << table.toStdString();
}

const QStringList formOrder = {"Part 1", "Part 2", "Part 3", "Part 4"};

TEST_F(TextFilesTest, DraggedPageOrderIsSavedAndRestoredWithItsFirstPageActive)
{
    const QStringList dragged = {"Part 3", "Part 1", "Part 2", "Part 4"};
    ASSERT_TRUE(settings::SavePageOrder(folder(), "data.dbf", dragged));
    // Each page is saved as one character of its position in the form order: Part 3, Part 1, Part
    // 2, Part 4 give "3124".
    EXPECT_EQ(bytesOf("data.tab"), QByteArray("3124\r\n"));

    const QString line = settings::ReadPageOrder(folder(), "data.dbf");
    EXPECT_EQ(line, QStringLiteral("3124"));
    const QList<int> order = settings::RestorePageOrder(formOrder, line);
    // The result lists form indexes in display order, so "3124" gives 2, 0, 1, 3.
    EXPECT_EQ(order, (QList<int>{2, 0, 1, 3}));
    EXPECT_EQ(formOrder[order.first()], QStringLiteral("Part 3")) << "the active page";
}

TEST_F(TextFilesTest, MissingTabOrderFileReadsEmptyAndKeepsTheFormOrder)
{
    EXPECT_EQ(settings::ReadPageOrder(folder(), "data.dbf"), QString());
    // An empty line keeps the form's own order.
    EXPECT_EQ(settings::RestorePageOrder(formOrder, {}), (QList<int>{0, 1, 2, 3}));
}

struct PageOrderCase
{
    QStringList captions;
    QString line;
    QList<int> order;
};

void PrintTo(const PageOrderCase& c, std::ostream* out)
{
    *out << '"' << c.line.toStdString() << '"' << " over " << c.captions.size() << " pages";
}

class PageOrders : public ::testing::TestWithParam<PageOrderCase>
{
};

TEST_P(PageOrders, MoveTheFirstMatchingPageToEachPosition)
{
    EXPECT_EQ(settings::RestorePageOrder(GetParam().captions, GetParam().line), GetParam().order);
}

// Each character takes one position in turn. "43" moves Part 4 to position 0 and Part 3 to
// position 1. A character that matches no page, such as "x" or "9", still takes its position. In
// "xx1" over two pages, Part 1 ends up last.
INSTANTIATE_TEST_SUITE_P(Cases, PageOrders,
                         ::testing::Values(PageOrderCase{formOrder, "4321", {3, 2, 1, 0}},
                                           PageOrderCase{formOrder, "1234", {0, 1, 2, 3}},
                                           PageOrderCase{formOrder, "9", {0, 1, 2, 3}},
                                           PageOrderCase{formOrder, "43", {3, 2, 0, 1}},
                                           PageOrderCase{formOrder, "1x4", {0, 1, 3, 2}},
                                           PageOrderCase{formOrder, "123456", {0, 1, 2, 3}},
                                           PageOrderCase{{"Part 1", "Part 2"}, "xx1", {1, 0}},
                                           PageOrderCase{{}, "21", {}}));

TEST_F(TextFilesTest, ShutdownMarkersAreExactlyFourBytes)
{
    settings::WriteRunningMarker(folder());
    // Each marker is exactly four bytes with no line end.
    EXPECT_EQ(bytesOf("shut.dat"), QByteArray("#10*"));
    EXPECT_FALSE(settings::WasClosedNormally(folder()));
    settings::WriteCleanMarker(folder());
    EXPECT_EQ(bytesOf("shut.dat"), QByteArray("@a$)"));
    EXPECT_TRUE(settings::WasClosedNormally(folder()));
}

using MarkerCase = ContentCase<bool>;
using ShutdownMarkers = ContentTest<bool>;

TEST_P(ShutdownMarkers, CompareTheFirstLineExactly)
{
    writeBytes("shut.dat", GetParam().content);
    EXPECT_EQ(settings::WasClosedNormally(folder()), GetParam().expected);
}

// Only the first line counts and must match exactly. A second line is ignored, but a different
// case or a trailing space fails, and an empty file reads as not closed normally.
INSTANTIATE_TEST_SUITE_P(Cases, ShutdownMarkers,
                         ::testing::Values(MarkerCase{"@a$)", true}, MarkerCase{"@a$)\r\nmore", true},
                                           MarkerCase{"#10*", false}, MarkerCase{"", false},
                                           MarkerCase{"@A$)", false}, MarkerCase{"@a$) ", false}));

TEST_F(TextFilesTest, MissingOrUnreadableMarkerGivesNoWarning)
{
    // A missing marker gives no warning, and neither does a folder standing in the file's place
    // that cannot be read.
    EXPECT_TRUE(settings::WasClosedNormally(folder()));
    ASSERT_TRUE(QDir(folder()).mkdir("shut.dat")) << "a folder in the file's place cannot be read";
    EXPECT_TRUE(settings::WasClosedNormally(folder()));
}

TEST_F(TextFilesTest, MarkerWriteFailuresAreIgnored)
{
    settings::WriteRunningMarker(pathOf("gone"));
    settings::WriteCleanMarker(pathOf("gone"));
    // The writes fail silently and do not create the missing folder.
    EXPECT_FALSE(exists("gone/shut.dat"));
}

} // namespace
