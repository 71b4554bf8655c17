/*
 * Checks the label definition record, the way its lines are encoded into entries, the stored form
 * of the label template list, and its conversion into run settings. Each line maps to an entry
 * whose value is the field plus a hundred times the line number, and the list file stores each
 * value twenty higher. Several tests read the saved bytes directly. Records written by earlier
 * versions lack the final tail group, so writeEarlierRecord builds that shorter form by hand and
 * the loader must find where each record ends. Cut files check what loading keeps, and the last
 * test traces metric sizes, counts and caps through LabelRunSettingsOf.
 */
#include "printing/LabelSettings.h"
#include "printing/LabelStocks.h"
#include "printing/TLabelList.h"
#include "printing/TLabelRec.h"
#include "settings/LittleEndian.h"
#include "settings/StreamError.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"
#include "TestFiles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QTemporaryDir>

using printing::LabelEntry;
using printing::TLabelList;
using printing::TLabelRec;

namespace {

// Sets every stored field away from the defaults in NewRecordHasTheDefaults, the tail group from
// OrientationOption to RecordsPerLabel included. Equality after a round trip therefore proves each
// field was both written and read. Centimetre units and a 21 by 29.7 page feed the conversions in
// the last test.
TLabelRec filledLabel(const QString& name)
{
    TLabelRec label(name);
    label.SetLines({{0, false}, {5, true}, {3, false}});
    label.LabelTypeOption = TLabelRec::CustomLabels;
    label.ShapeOption = TLabelRec::Round;
    label.StockName = QStringLiteral("Mine");
    label.LabelWidth = QStringLiteral("2.5");
    label.LabelHeight = QStringLiteral("1.25");
    label.SpacingWidth = QStringLiteral("2.75");
    label.SpacingHeight = QStringLiteral("1.5");
    label.SpacingLeft = QStringLiteral("0.25");
    label.SpacingTop = QStringLiteral("0.5");
    label.Across = QStringLiteral("3");
    label.Down = QStringLiteral("7");
    label.StartLabel = QStringLiteral("4");
    label.BodyLeft = QStringLiteral("0.1");
    label.BodyTop = QStringLiteral("0.3");
    label.BodyFontName = QStringLiteral("Courier");
    label.BodyFontStyle = TLabelRec::Italic | TLabelRec::Underline;
    label.BodyFontSize = 12;
    label.HeaderFooterLines = {QStringLiteral("From the collection of"), QString(),
                               QStringLiteral("J. Smith")};
    label.HeaderFooterLeft = QStringLiteral("0.15");
    label.HeaderFooterTop = QStringLiteral("0.05");
    label.HeaderFooterFontName = QStringLiteral("Times");
    label.HeaderFooterFontStyle = TLabelRec::Bold;
    label.HeaderFooterFontSize = 7;
    label.LogoFile = QStringLiteral("/home/collector/logo.bmp");
    label.LogoLeft = QStringLiteral("1.8");
    label.LogoTop = QStringLiteral("0.1");
    label.OrientationOption = 1;
    label.UnitsOption = 1;
    label.HeaderFooterFontColor = 0x0000ff;
    label.BodyFontColor = 0x008000;
    label.PageWidth = QStringLiteral("21");
    label.PageHeight = QStringLiteral("29.7");
    label.PageSizeOption = TLabelRec::A4;
    label.RecordsPerLabel = 2;
    return label;
}

// Writes the given number of low bytes of the value in little-endian order, for fields one or four
// bytes wide.
void writeRaw(settings::ValueWriter& writer, quint32 value, int bytes)
{
    writer.WriteRaw(settings::ToLittleEndian(value, bytes));
}

// A record as files of earlier versions hold it: it ends after the logo, before the tail group.
void writeEarlierRecord(settings::ValueWriter& writer, const QString& name, QList<qint32> storedEntries)
{
    // The record runs as a current one does up to the logo and then stops. The storedEntries are
    // written exactly as given, so callers pass values that are already twenty higher.
    writer.WriteShortString(name);
    writer.WriteListBegin();
    for (qint32 value : storedEntries)
        writeRaw(writer, static_cast<quint32>(value), 4);
    writer.WriteListEnd();
    writeRaw(writer, TLabelRec::CustomLabels, 4);
    writeRaw(writer, TLabelRec::Rectangle, 4);
    // Thirteen short strings, ending with the body font name. None of them is checked after
    // loading; they only have to be the right count so the fields after them line up.
    for (const char* text :
         {"Old stock", "2", "1", "2.2", "1.1", "0.3", "0.4", "3", "9", "1", "0.2", "0.2", "Arial"})
        writer.WriteShortString(QString::fromLatin1(text));
    writeRaw(writer, 0, 1);
    writeRaw(writer, 9, 4);
    writer.WriteListBegin();
    writer.WriteShortString(QStringLiteral("Old header"));
    writer.WriteListEnd();
    for (const char* text : {"0.1", "0.1", "Arial"})
        writer.WriteShortString(QString::fromLatin1(text));
    writeRaw(writer, 0, 1);
    writeRaw(writer, 7, 4);
    // The logo file, left and top close the record. The tail group that a current record writes
    // next is left out.
    for (const char* text : {"", "2.0", "0.2"})
        writer.WriteShortString(QString::fromLatin1(text));
}

// The tail group's values of a new record.
void expectTailDefaults(const TLabelRec& label)
{
    // A freshly built record, checked so that the expected RecordsPerLabel of 1 is also what the
    // constructor gives.
    const TLabelRec defaults;
    EXPECT_EQ(label.OrientationOption, 0);
    EXPECT_EQ(label.UnitsOption, 0);
    EXPECT_EQ(label.HeaderFooterFontColor, 0);
    EXPECT_EQ(label.BodyFontColor, 0);
    EXPECT_TRUE(label.PageWidth.isEmpty());
    EXPECT_TRUE(label.PageHeight.isEmpty());
    EXPECT_EQ(label.PageSizeOption, TLabelRec::Letter);
    EXPECT_EQ(label.RecordsPerLabel, 1);
    EXPECT_EQ(defaults.RecordsPerLabel, 1);
}

} // namespace

// The tail group is checked through expectTailDefaults, so the same expectations also serve the
// test of earlier-version records.
TEST(LabelDefinition, NewRecordHasTheDefaults)
{
    const TLabelRec label(QStringLiteral("Album"));
    EXPECT_EQ(label.Name, "Album");
    EXPECT_TRUE(label.Entries.isEmpty());
    EXPECT_EQ(label.LabelTypeOption, TLabelRec::NorthAmerica);
    EXPECT_EQ(label.ShapeOption, TLabelRec::RoundRect);
    EXPECT_EQ(label.StockName, TLabelRec::DefaultStockName);
    for (const QString& text : {label.LabelWidth, label.LabelHeight, label.SpacingWidth, label.SpacingHeight,
                                label.SpacingLeft, label.SpacingTop, label.Across, label.Down})
        EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(label.StartLabel, "1");
    EXPECT_EQ(label.BodyLeft, "0.5");
    EXPECT_EQ(label.BodyTop, "0.5");
    EXPECT_EQ(label.BodyFontName, "Arial");
    EXPECT_EQ(label.BodyFontStyle, TLabelRec::Bold);
    EXPECT_EQ(label.BodyFontSize, 10);
    EXPECT_TRUE(label.HeaderFooterLines.isEmpty());
    EXPECT_EQ(label.HeaderFooterLeft, "0.2");
    EXPECT_EQ(label.HeaderFooterTop, "0.2");
    EXPECT_EQ(label.HeaderFooterFontName, "Arial");
    EXPECT_EQ(label.HeaderFooterFontStyle, 0);
    EXPECT_EQ(label.HeaderFooterFontSize, 8);
    EXPECT_TRUE(label.LogoFile.isEmpty());
    EXPECT_EQ(label.LogoLeft, "2.0");
    EXPECT_EQ(label.LogoTop, "0.2");
    expectTailDefaults(label);
}

TEST(LabelDefinition, EntriesAreFieldPlusHundredTimesTheLineStoredTwentyHigher)
{
    // Field 0, then field 5 in-line, then field 3.
    TLabelRec label(QStringLiteral("Lines"));
    label.SetLines({{0, false}, {5, true}, {3, false}});
    QList<qint32> values;
    for (const LabelEntry& entry : label.Entries)
        values.append(entry.value());
    EXPECT_EQ(values, (QList<qint32>{100, 105, 203}));
    EXPECT_EQ(label.Lines(), (QList<TLabelRec::Line>{{0, false}, {5, true}, {3, false}}));

    QTemporaryDir dir;
    TLabelList list;
    list.Append(std::make_unique<TLabelRec>(label));
    list.Save(dir.path());
    const QByteArray bytes = readFile(dir.filePath("label.dat"));
    // List begin, the name "Lines", the entries' list begin, then the three stored values.
    ASSERT_GE(bytes.size(), 20);
    EXPECT_EQ(bytes.left(8), QByteArray("\x01\x05Lines\x01", 8));
    // Each entry is four bytes, starting at offset 8, and reads back as the entry value plus
    // twenty: 100, 105 and 203 become 120, 125 and 223.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(settings::FromLittleEndian(bytes.mid(8 + 4 * i, 4)), QList<quint32>({120, 125, 223}).at(i));
}

TEST(LabelDefinition, LinesNumberFromOneAndAFirstInLineLineStillStartsOne)
{
    TLabelRec label;
    label.SetLines({{7, true}, {2, true}, {4, false}, {9, false}, {1, true}});
    QList<qint32> values;
    for (const LabelEntry& entry : label.Entries)
        values.append(entry.value());
    EXPECT_EQ(values, (QList<qint32>{107, 102, 204, 309, 301}));
    // Stored entries below line 1 are in-line from the start: the first is compared with line 0.
    label.Entries = {LabelEntry::fromValue(4), LabelEntry::fromValue(106)};
    EXPECT_EQ(label.Lines(), (QList<TLabelRec::Line>{{4, true}, {6, false}}));
}

TEST(LabelTemplates, EveryFieldRoundTripsInSavingOrder)
{
    QTemporaryDir dir;
    TLabelList list;
    list.Append(std::make_unique<TLabelRec>(filledLabel(QStringLiteral("Stock book"))));
    list.Append(std::make_unique<TLabelRec>(QStringLiteral("Plain")));
    list.Save(dir.path());
    TLabelList loaded;
    loaded.Load(dir.path());
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Item(0), filledLabel(QStringLiteral("Stock book")));
    EXPECT_EQ(loaded.Item(1), TLabelRec(QStringLiteral("Plain")));
    EXPECT_EQ(loaded.Find(QStringLiteral("Plain")), 1);
    EXPECT_EQ(loaded.Find(QStringLiteral("plain")), -1);
    EXPECT_FALSE(loaded.NameFree(QString()));
    EXPECT_FALSE(loaded.NameFree(QStringLiteral("Stock book")));
    loaded.Delete(7);
    loaded.Delete(0);
    EXPECT_EQ(loaded.Item(0).Name, "Plain");
    TLabelRec copy;
    copy.CopyFrom(filledLabel(QStringLiteral("Copied")));
    EXPECT_EQ(copy, filledLabel(QStringLiteral("Copied")));
}

TEST(LabelTemplates, EntriesAndLinesThatLookLikeTheEndOfTheirListComeBack)
{
    // Field 4 on line 10 is stored as 1024, whose first byte is zero like the end of the list; an empty
    // header/footer line would be a zero length.
    TLabelRec tall(QStringLiteral("Ten lines"));
    QList<TLabelRec::Line> lines;
    for (int field = 13; field > 4; --field)
        lines.append({field, false});
    lines.append({4, false});
    lines.append({16, false});
    tall.SetLines(lines);
    ASSERT_EQ(tall.Entries.at(9).value(), 1004);
    // Empty first and last lines put a zero length at both ends of the header/footer list.
    tall.HeaderFooterLines = {QString(), QStringLiteral("Album 3"), QString()};
    QTemporaryDir dir;
    TLabelList list;
    list.Append(std::make_unique<TLabelRec>(tall));
    // A second record after the tall one shows the reader carried on from the right place instead
    // of ending the list early.
    list.Append(std::make_unique<TLabelRec>(QStringLiteral("After")));
    list.Save(dir.path());
    list.Load(dir.path());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(0), tall);
    EXPECT_EQ(list.Item(1).Name, "After");
}

TEST(LabelTemplates, RecordsOfEarlierVersionsTakeTheTailDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("label.dat");
    // Two records without the tail group, a current one, and one more of the earlier kind at the end:
    // each is told from what follows it.
    {
        settings::ValueWriter writer(path);
        writer.WriteListBegin();
        writeEarlierRecord(writer, QStringLiteral("Old one"), {120, 125, 223});
        writeEarlierRecord(writer, QStringLiteral("B"), {121});
        // With the current record third, one earlier record is followed by another earlier one,
        // one by a current record, and the last by the list end.
        filledLabel(QStringLiteral("New")).Write(writer);
        writeEarlierRecord(writer, QStringLiteral("A"), {});
        writer.WriteListEnd();
        writer.Commit();
    }
    TLabelList list;
    list.Load(dir.path());
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(0).Name, "Old one");
    EXPECT_EQ(list.Item(0).Lines(), (QList<TLabelRec::Line>{{0, false}, {5, true}, {3, false}}));
    // The header/footer lines and logo fields of an earlier record load as usual; only the missing
    // tail takes the defaults.
    EXPECT_EQ(list.Item(0).HeaderFooterLines, QStringList{"Old header"});
    EXPECT_EQ(list.Item(0).LogoLeft, "2.0");
    expectTailDefaults(list.Item(0));
    EXPECT_EQ(list.Item(1).Name, "B");
    EXPECT_EQ(list.Item(1).Lines(), (QList<TLabelRec::Line>{{1, false}}));
    expectTailDefaults(list.Item(1));
    EXPECT_EQ(list.Item(2), filledLabel(QStringLiteral("New")));
    EXPECT_EQ(list.Item(3).Name, "A");
    expectTailDefaults(list.Item(3));
}

TEST(LabelTemplates, DataEndingInsideTheTailKeepWhatWasRead)
{
    QTemporaryDir dir;
    TLabelList list;
    list.Append(std::make_unique<TLabelRec>(filledLabel(QStringLiteral("First"))));
    list.Append(std::make_unique<TLabelRec>(filledLabel(QStringLiteral("Cut"))));
    list.Save(dir.path());
    const QByteArray whole = readFile(dir.filePath("label.dat"));
    // The cut record's tail: orientation (4), units (1), two colours (8), page width "21" (3), then the
    // file ends inside the page height.
    const qsizetype tail = whole.size() - 1 - (4 + 1 + 4 + 4 + 3 + 5 + 4 + 4);
    // Keeping 4+1+4+4+3 tail bytes plus 2 leaves only the page height's length and one character.
    // Page height, page size and RecordsPerLabel therefore fall back to their defaults, while the
    // earlier tail fields keep the saved values.
    writeFile(dir.filePath("label.dat"), whole.left(tail + 4 + 1 + 4 + 4 + 3 + 2));
    list.Load(dir.path());
    ASSERT_EQ(list.Count(), 2);
    const TLabelRec& cut = list.Item(1);
    EXPECT_EQ(cut.Name, "Cut");
    EXPECT_EQ(cut.OrientationOption, 1);
    EXPECT_EQ(cut.UnitsOption, 1);
    EXPECT_EQ(cut.BodyFontColor, 0x008000);
    EXPECT_EQ(cut.PageWidth, "21");
    EXPECT_TRUE(cut.PageHeight.isEmpty());
    EXPECT_EQ(cut.PageSizeOption, TLabelRec::Letter);
    EXPECT_EQ(cut.RecordsPerLabel, 1);
    // Cut before the tail of the second record: its name and entries are not enough, it is left out.
    writeFile(dir.filePath("label.dat"), whole.left(whole.size() / 2 + 20));
    list.Load(dir.path());
    EXPECT_EQ(list.Count(), 1);
    // A missing file is an empty list; one that cannot be written is reported and the old one stays.
    list.Load(dir.filePath("nowhere"));
    EXPECT_EQ(list.Count(), 0);
    list.Append(std::make_unique<TLabelRec>(QStringLiteral("X")));
    EXPECT_THROW(list.Save(dir.filePath("nowhere")), settings::StreamError);
}

// UnitsOption 1 means centimetres, and each measurement is divided by 2.54 into inches, e.g. the
// label width of 2.5 becomes 2.5 / 2.54.
TEST(LabelRunSettings, MeasurementsInInchesAndCountsAsWholeNumbers)
{
    TLabelRec label = filledLabel(QStringLiteral("Metric"));
    // "1,005" with a group separator reads as 1005. "x" for Across gives 0, which the sheet then
    // reports as a problem.
    label.StartLabel = QStringLiteral("1,005");
    label.Across = QStringLiteral("x");
    // The zero copies passed here come out as one in run.copies.
    const printing::LabelRunSettings run = printing::LabelRunSettingsOf(label, 0, true);
    EXPECT_DOUBLE_EQ(run.sheet.width, 2.5 / 2.54);
    EXPECT_DOUBLE_EQ(run.sheet.pitchY, 1.5 / 2.54);
    EXPECT_DOUBLE_EQ(run.bodyTop, 0.3 / 2.54);
    EXPECT_DOUBLE_EQ(run.logoLeft, 1.8 / 2.54);
    EXPECT_EQ(run.sheet.across, 0);
    EXPECT_EQ(run.sheet.down, 7);
    EXPECT_EQ(run.startLabel, 1005);
    EXPECT_EQ(run.copies, 1);
    EXPECT_EQ(run.paperCode, 9);
    // OrientationOption 1 makes the run landscape, and pageSize() swaps the 21 by 29.7 page, so
    // its width is the 29.7.
    EXPECT_TRUE(run.landscape);
    EXPECT_NEAR(run.pageSize().width(), 29.7 / 2.54, 1e-9);
    EXPECT_FALSE(run.sheet.problem().isEmpty());
    EXPECT_EQ(run.bodyFont.name, "Courier");
    // The stored colour 0x0000ff comes out as qRgb red, so the low byte of the stored value is the
    // red part.
    EXPECT_EQ(run.headerFooterFont.color, qRgb(0xff, 0, 0));
    const struct
    {
        const char* start;
        int expected;
    } starts[] = {{"", 1}, {"abc", 1}, {"0", 1}, {"-3", 1}, {"12", 12}};
    for (const auto& c : starts) {
        label.StartLabel = QString::fromLatin1(c.start);
        EXPECT_EQ(printing::LabelRunSettingsOf(label).startLabel, c.expected) << c.start;
    }
    label.RecordsPerLabel = 500;
    // RecordsPerLabel is capped at 99.
    EXPECT_EQ(printing::LabelRunSettingsOf(label).recordsPerLabel, 99);
    label.PageSizeOption = TLabelRec::Custom;
    // With a Custom page size the paper code changes. paper still takes its height from the
    // record's 29.7 page height, without the landscape swap that pageSize() applies.
    EXPECT_EQ(printing::LabelRunSettingsOf(label).paperCode, 256);
    EXPECT_NEAR(printing::LabelRunSettingsOf(label).paper.height(), 29.7 / 2.54, 1e-9);
}
