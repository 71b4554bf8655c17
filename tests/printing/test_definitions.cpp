/*
 * Checks the report definition record and the report template list against the form they are
 * stored in. Most tests build a TReportRec, often filled by filledDefinition, save it into a
 * temporary folder with SaveCurrent or the list's Save, and read it back. The result is then
 * compared with sameDefinition or with the raw bytes that fileBytes returns. Other tests cut a
 * saved file short to pin down what loading keeps when data ends early. The rest cover the
 * constructor defaults, the entry accessors, name lookup and deleting.
 */
#include "printing/TReportList.h"
#include "printing/TReportRec.h"
#include "settings/StreamError.h"
#include "settings/ValueWriter.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using printing::TReportList;
using printing::TReportRec;

namespace {

// Reads the whole named file of the temporary folder, so a test can compare the bytes a save wrote
// or write back a shortened copy.
QByteArray fileBytes(const QTemporaryDir& dir, const QString& name)
{
    return readFile(dir.filePath(name));
}

// Sets every field to a value unlike its default from NewRecordHasTheDefaults, so a round trip
// that skipped a field or read one into another shows up. The entries are field 3 at width 150 and
// field 7 at width 0, the second marked in-line.
TReportRec filledDefinition(const QString& name)
{
    TReportRec report(name);
    report.AddEntry(3, 150);
    report.AddEntry(7, 0);
    report.SetInLine(1, true);
    report.FieldNamesOption = 1;
    report.LayoutOption = 1;
    report.GridOption = 1;
    report.TotalsOption = 1;
    report.Reserved = QStringLiteral("kept");
    report.FontName = QStringLiteral("Courier");
    report.FontStyle = TReportRec::Bold | TReportRec::StrikeOut;
    report.FontSize = 12;
    report.MarginLeft = QStringLiteral("0.5");
    report.MarginRight = QStringLiteral("0.75");
    report.MarginTop = QStringLiteral("1.25");
    report.MarginBottom = QStringLiteral("2");
    report.PageHeight = QStringLiteral("14");
    report.PageWidth = QStringLiteral("8.5");
    report.PageSizeOption = TReportRec::Legal;
    report.OrientationOption = 1;
    report.Title = QStringLiteral("Insurance list");
    report.TitleOption = 1;
    report.PageNumberOption = TReportRec::PageNumbersAtTop;
    report.UnitsOption = 1;
    report.FontColor = 0x0000ff;
    return report;
}

// Compares every stored field, the name included. A field added to the record and its file must be
// added here too, or the round-trip tests pass without checking it.
bool sameDefinition(const TReportRec& a, const TReportRec& b)
{
    return a.Name == b.Name && a.Entries == b.Entries && a.FieldNamesOption == b.FieldNamesOption &&
           a.LayoutOption == b.LayoutOption && a.GridOption == b.GridOption &&
           a.TotalsOption == b.TotalsOption && a.Reserved == b.Reserved && a.FontName == b.FontName &&
           a.FontStyle == b.FontStyle && a.FontSize == b.FontSize && a.MarginLeft == b.MarginLeft &&
           a.MarginRight == b.MarginRight && a.MarginTop == b.MarginTop && a.MarginBottom == b.MarginBottom &&
           a.PageHeight == b.PageHeight && a.PageWidth == b.PageWidth &&
           a.PageSizeOption == b.PageSizeOption && a.OrientationOption == b.OrientationOption &&
           a.Title == b.Title && a.TitleOption == b.TitleOption && a.PageNumberOption == b.PageNumberOption &&
           a.UnitsOption == b.UnitsOption && a.FontColor == b.FontColor;
}

} // namespace

// A record built with only a name. Later tests rely on these values being what shows through after
// a missing or truncated file.
TEST(ReportDefinition, NewRecordHasTheDefaults)
{
    const TReportRec report(QStringLiteral("named"));
    EXPECT_EQ(report.Name, "named");
    EXPECT_TRUE(report.Entries.isEmpty());
    EXPECT_EQ(report.FieldNamesOption, 0);
    EXPECT_EQ(report.LayoutOption, 0);
    EXPECT_EQ(report.GridOption, 0);
    EXPECT_EQ(report.TotalsOption, 0);
    EXPECT_EQ(report.Reserved, "20");
    EXPECT_EQ(report.FontName, "Arial");
    EXPECT_EQ(report.FontStyle, 0);
    EXPECT_EQ(report.FontSize, 10);
    EXPECT_EQ(report.MarginLeft, "1");
    EXPECT_EQ(report.MarginBottom, "1");
    EXPECT_EQ(report.PageHeight, "8.5");
    EXPECT_EQ(report.PageWidth, "11");
    EXPECT_EQ(report.PageSizeOption, TReportRec::Letter);
    EXPECT_EQ(report.OrientationOption, 0);
    EXPECT_EQ(report.PageNumberOption, TReportRec::PageNumbersAtBottom);
    EXPECT_EQ(report.UnitsOption, 0);
    EXPECT_EQ(report.FontColor, 0);
}

// SaveCurrent and LoadCurrent work on the single current-definition file in the given folder, and
// sameDefinition checks that every field of the filled record survives the trip.
TEST(ReportDefinition, CurrentDefinitionRoundTripsThroughRepDat)
{
    QTemporaryDir dir;
    const TReportRec saved = filledDefinition(QString());
    saved.SaveCurrent(dir.path());
    TReportRec loaded;
    loaded.AddEntry(9, 9); // cleared by loading
    loaded.LoadCurrent(dir.path());
    EXPECT_TRUE(sameDefinition(saved, loaded));
}

// Worked numbers for the byte list below: field 3 and width 150 are stored as 23 and 170, each
// twenty higher. The in-line field 7 with width 0 becomes 127 and 20, so the in-line mark adds a
// further 100 to the stored field.
TEST(ReportDefinition, EntriesAreStoredTwentyHigherWithTheInLineMark)
{
    QTemporaryDir dir;
    TReportRec report;
    report.AddEntry(3, 150);
    report.AddEntry(7, 0);
    report.SetInLine(1, true);
    report.SaveCurrent(dir.path());
    // The list of entries ends the file: list begin, 23 170, 127 20, list end.
    const QByteArray bytes = fileBytes(dir, TReportRec::FileName);
    EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("01"
                                                   "1700"
                                                   "aa00"
                                                   "7f00"
                                                   "1400"
                                                   "00")))
        << bytes.toHex().toStdString();
}

// Pins the exact bytes of a default record named "N", assembled in the order the fields are
// written. Moving or resizing any field changes the comparison, and comparing hex strings makes a
// failure print readable bytes.
TEST(ReportDefinition, FileLayoutFollowsTheFieldOrder)
{
    QTemporaryDir dir;
    TReportRec report(QStringLiteral("N"));
    report.SaveCurrent(dir.path());
    const QByteArray expected = QByteArray::fromHex("014e") + // name
                                QByteArray::fromHex("00000000"
                                                    "00000000"
                                                    "00000000"
                                                    "00000000") + // options
                                QByteArray::fromHex("023230") +   // "20"
                                QByteArray::fromHex("05") +
                                "Arial" + QByteArray::fromHex("00") + // font, style
                                QByteArray::fromHex("0a000000") +     // size
                                QByteArray::fromHex("0131"
                                                    "0131"
                                                    "0131"
                                                    "0131") + // margins
                                QByteArray::fromHex("03382e35"
                                                    "023131") + // height, width
                                QByteArray::fromHex("00000000"
                                                    "00000000") + // size, orientation
                                QByteArray::fromHex("00") +       // title
                                QByteArray::fromHex("00000000"
                                                    "02000000") + // title, numbers
                                QByteArray::fromHex("00"
                                                    "00000000") + // units, colour
                                QByteArray::fromHex("0100");      // no entries
    EXPECT_EQ(fileBytes(dir, TReportRec::FileName).toHex(), expected.toHex());
}

// The title is set before loading and checked afterwards, so the test shows that a load finding no
// file changes nothing but the entries.
TEST(ReportDefinition, MissingRepDatKeepsWhatTheRecordHeld)
{
    QTemporaryDir dir;
    TReportRec report;
    report.Title = QStringLiteral("kept");
    report.AddEntry(1, 200);
    report.LoadCurrent(dir.path());
    EXPECT_EQ(report.Title, "kept");
    EXPECT_TRUE(report.Entries.isEmpty()); // loading starts by emptying the entries
}

// Forty bytes reach past the options and the font name but stop before the title. Everything after
// the cut keeps the fresh record's defaults: PageNumberOption stays at the bottom although the
// saved record had it at the top.
TEST(ReportDefinition, TruncatedRepDatKeepsTheValuesReadBeforeTheCut)
{
    QTemporaryDir dir;
    filledDefinition(QString()).SaveCurrent(dir.path());
    const QByteArray whole = fileBytes(dir, TReportRec::FileName);
    // Cut inside the margins: the options and font were read, the rest keeps the defaults.
    writeFile(dir.filePath(TReportRec::FileName), whole.left(40));
    TReportRec report;
    report.LoadCurrent(dir.path());
    EXPECT_EQ(report.LayoutOption, 1);
    EXPECT_EQ(report.FontName, "Courier");
    EXPECT_EQ(report.Title, "");
    EXPECT_EQ(report.PageNumberOption, TReportRec::PageNumbersAtBottom);
}

// Indexes past the last entry answer zero or false instead of failing, and SetInLine on such an
// index changes nothing. EntryCount is the only way to tell a real zero from a missing entry.
TEST(ReportDefinition, EntryAccessorsAnswerZeroPastTheEnd)
{
    TReportRec report;
    report.AddEntry(4, 300);
    EXPECT_EQ(report.EntryCount(), 1);
    EXPECT_EQ(report.FieldIndex(0), 4);
    EXPECT_EQ(report.Width(0), 300);
    EXPECT_EQ(report.FieldIndex(1), 0);
    EXPECT_EQ(report.Width(5), 0);
    EXPECT_FALSE(report.IsInLine(3));
    report.SetInLine(3, true); // nothing happens
    EXPECT_EQ(report.EntryCount(), 1);
    report.ClearEntries();
    EXPECT_EQ(report.EntryCount(), 0);
}

// CopyFrom takes the name as well as the layout, so the copy matches the source on every field
// sameDefinition checks.
TEST(ReportDefinition, CopyTakesEverythingWithTheName)
{
    TReportRec copy;
    const TReportRec source = filledDefinition(QStringLiteral("source"));
    copy.CopyFrom(source);
    EXPECT_TRUE(sameDefinition(copy, source));
}

// Three named records saved together come back at the same positions, and each is compared with
// the record at its own index.
TEST(ReportTemplates, ListRoundTripsInSavingOrder)
{
    QTemporaryDir dir;
    TReportList list;
    for (const char* name : {"Insurance", "Want list", "Sheet"})
        list.Append(std::make_unique<TReportRec>(filledDefinition(QString::fromLatin1(name))));
    list.Save(dir.path());
    TReportList loaded;
    loaded.Load(dir.path());
    ASSERT_EQ(loaded.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(sameDefinition(loaded.Item(i), list.Item(i))) << i;
}

// Cutting the last twenty bytes leaves the third record incomplete, since a filled record is much
// longer than that. Loading drops that record whole and keeps the two complete ones before it.
TEST(ReportTemplates, FileCutInTheThirdRecordLoadsTheFirstTwo)
{
    QTemporaryDir dir;
    TReportList list;
    for (const char* name : {"One", "Two", "Three"})
        list.Append(std::make_unique<TReportRec>(filledDefinition(QString::fromLatin1(name))));
    list.Save(dir.path());
    const QByteArray whole = fileBytes(dir, TReportList::FileName);
    writeFile(dir.filePath(TReportList::FileName), whole.left(whole.size() - 20));
    TReportList loaded;
    loaded.Load(dir.path());
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Item(0).Name, "One");
    EXPECT_EQ(loaded.Item(1).Name, "Two");
}

// Find matches names with case, so "mint" does not find "Mint", and NameFree follows the same rule
// and turns down an empty name. Delete ignores indexes outside 0 to Count() - 1; deleting index 0
// moves the rest down by one.
TEST(ReportTemplates, FindComparesNamesExactlyAndDeleteIgnoresBadIndexes)
{
    TReportList list;
    list.Append(std::make_unique<TReportRec>(QStringLiteral("Mint")));
    list.Append(std::make_unique<TReportRec>(QStringLiteral("Used")));
    EXPECT_EQ(list.Find(QStringLiteral("Used")), 1);
    EXPECT_EQ(list.Find(QStringLiteral("mint")), -1);
    EXPECT_TRUE(list.NameFree(QStringLiteral("mint")));
    EXPECT_FALSE(list.NameFree(QStringLiteral("Mint")));
    EXPECT_FALSE(list.NameFree(QString()));
    list.Delete(7);
    list.Delete(-1);
    EXPECT_EQ(list.Count(), 2);
    list.Delete(0);
    EXPECT_EQ(list.Item(0).Name, "Used");
}

// A 300-character name comes back as its first 255 characters. The name is all ASCII, so
// characters and stored bytes are equal in number.
TEST(ReportTemplates, LongNameIsStoredCutTo255Bytes)
{
    QTemporaryDir dir;
    TReportList list;
    list.Append(std::make_unique<TReportRec>(QString(300, QLatin1Char('x'))));
    list.Save(dir.path());
    TReportList loaded;
    loaded.Load(dir.path());
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Item(0).Name, QString(255, QLatin1Char('x')));
}

// Loading a path that holds no file gives an empty list and no error. Saving into a folder that
// does not exist throws StreamError instead of failing quietly.
TEST(ReportTemplates, UnwritableFileIsReportedAndMissingFileIsAnEmptyList)
{
    QTemporaryDir dir;
    TReportList list;
    list.Load(dir.filePath("missing"));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list.Save(dir.filePath("missing/folder")), settings::StreamError);
}
