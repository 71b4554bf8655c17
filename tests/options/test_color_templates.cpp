/*
 * Checks the colour template list, which holds named sets of colour slot bytes that TColorList
 * keeps in memory, writes to one file in a folder and reads back. Each test builds a list through
 * Add, or writes the bytes directly, then loads a fresh list with Load and compares names, order
 * and slots. The expected file layout is spelled out byte by byte. Damaged files and slot bytes
 * outside the palette are expected to load as far as they can be read.
 */
#include "options/TColorList.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Builds a template whose every slot holds the same palette index, so a single value identifies it
// in comparisons.
settings::ColorSlots allOf(quint8 index)
{
    settings::ColorSlots colors;
    colors.fill(index);
    return colors;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An empty array stands for a file that could not be opened, and it never equals the non-empty
    // expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ColorTemplates, SavedTemplatesReadBackInOrderWithTheirColours)
{
    QTemporaryDir folder;
    TColorList list;
    settings::ColorSlots mixed = settings::DefaultColorSlots;
    // One slot moved off the defaults shows that a single slot, and not just the whole scheme,
    // survives the round trip.
    mixed[22] = 8;
    ASSERT_TRUE(list.Add({QStringLiteral("Maroon losses"), mixed}));
    ASSERT_TRUE(list.Add({QStringLiteral("Dark"), allOf(15)}));
    ASSERT_TRUE(list.Save(folder.path()));

    TColorList read;
    read.Load(folder.path());
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Items(0), (TColorRec{QStringLiteral("Maroon losses"), mixed}));
    EXPECT_EQ(read.Items(1), (TColorRec{QStringLiteral("Dark"), allOf(15)}));
}

TEST(ColorTemplates, FileIsAListOfShortNamesEachFollowedByTheRawSlotBytes)
{
    QTemporaryDir folder;
    TColorList list;
    ASSERT_TRUE(list.Add({QStringLiteral("Ab"), allOf(3)}));
    ASSERT_TRUE(list.Save(folder.path()));
    // list-begin, length byte, name bytes, 27 slot bytes, list-end
    QByteArray expected("\x01\x02"
                        "Ab",
                        4);
    // For "Ab" that makes 1 + 1 + 2 + 27 + 1 = 32 bytes in all.
    expected += QByteArray(settings::ColorSlotCount, '\x03');
    expected += '\x00';
    EXPECT_EQ(fileBytes(folder.filePath(TColorList::FileName)), expected);
}

TEST(ColorTemplates, NamesAreUniqueExactlyAndMustFitTheFile)
{
    TColorList list;
    EXPECT_TRUE(list.Add({QStringLiteral("Album"), allOf(1)}));
    EXPECT_FALSE(list.Add({QStringLiteral("Album"), allOf(2)}));
    EXPECT_TRUE(list.Add({QStringLiteral("album"), allOf(2)})); // letter case makes another name
    // An empty name and a 256-character name are both refused, since a length byte can hold at
    // most 255.
    EXPECT_FALSE(list.Add({QString(), allOf(2)}));
    EXPECT_FALSE(list.Add({QString(256, QLatin1Char('x')), allOf(2)}));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0).Colors, allOf(1)); // the refused template changed nothing
    EXPECT_EQ(list.IndexOfName(QStringLiteral("album")), 1);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("ALBUM")), -1);
}

TEST(ColorTemplates, DeleteRemovesOneEntryAndIgnoresIndexesOutOfRange)
{
    TColorList list;
    for (const char* name : {"One", "Two", "Three"})
        list.Add({QString::fromLatin1(name), allOf(0)});
    list.Delete(1);
    list.Delete(-1);
    list.Delete(5);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0).Name, QStringLiteral("One"));
    EXPECT_EQ(list.Items(1).Name, QStringLiteral("Three"));
}

TEST(ColorTemplates, MissingOrDamagedFilesGiveWhatCanBeRead)
{
    QTemporaryDir folder;
    TColorList list;
    list.Load(folder.path());
    EXPECT_EQ(list.Count(), 0);

    list.Add({QStringLiteral("Whole"), allOf(4)});
    list.Add({QStringLiteral("Cut"), allOf(5)});
    ASSERT_TRUE(list.Save(folder.path()));
    QFile file(folder.filePath(TColorList::FileName));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // With 27 slots the file is 1 + 33 + 31 + 1 = 66 bytes. Keeping 56 leaves "Cut" with 18 of its
    // 27 slot bytes and no end marker, so only "Whole" is expected back.
    file.resize(file.size() - 10); // the second template loses its last stored and the list end
    file.close();
    TColorList read;
    read.Load(folder.path());
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.Items(0).Name, QStringLiteral("Whole"));
}

TEST(ColorTemplates, SlotBytesOutsideThePaletteKeepTheirDefault)
{
    QTemporaryDir folder;
    // Begin marker, name length 1 and the name "X"; after that every slot holds 2 except the first
    // and the last.
    QByteArray bytes("\x01\x01X", 3);
    QByteArray stored(settings::ColorSlotCount, '\x02');
    stored[0] = '\x10'; // 16: no palette colour
    stored[26] = '\xff';
    bytes += stored;
    bytes += '\x00';
    QFile file(folder.filePath(TColorList::FileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    TColorList read;
    read.Load(folder.path());
    ASSERT_EQ(read.Count(), 1);
    // Slots 0 (16) and 26 (255) lie outside the palette and are expected to fall back to the
    // default, while the valid 2 in slot 1 is kept.
    EXPECT_EQ(read.Items(0).Colors[0], settings::DefaultColorSlots[0]);
    EXPECT_EQ(read.Items(0).Colors[1], 2);
    EXPECT_EQ(read.Items(0).Colors[26], settings::DefaultColorSlots[26]);
}
