/*
 * Checks the three small fixed-size settings files: window placement in wnd.dat, the colour scheme
 * in color.lst and sort settings in a file named after each table. The SettingsFolderTest fixture
 * saves each one into a temporary folder and loads it back; hand-written bytes cover short, long,
 * out-of-range and differently cased files. Two window-placement steps are also tested without
 * files: DecideWindowPlacement chooses whether to keep, restore or maximize the window, and
 * FitToScreen clamps stored bounds to an available screen area.
 */
#include "settings/ColorScheme.h"
#include "settings/SortSettings.h"
#include "settings/WindowPlacement.h"
#include "SettingsFolder.h"

using settings::ColorSlots;
using settings::DefaultColorSlots;
using settings::PlacementDecision;
using settings::SortSettings;
using settings::WindowPlacement;

namespace {

using Action = PlacementDecision::Action;

class WindowPlacementTest : public SettingsFolderTest
{
};

TEST_F(WindowPlacementTest, MaximizedWindowIsTwentyZeroBytesAndOpensMaximized)
{
    settings::SaveWindowPlacement(folder(), WindowPlacement::maximized());
    EXPECT_EQ(bytesOf("wnd.dat"), QByteArray(20, '\0'));
    const PlacementDecision decision = settings::LoadWindowPlacement(folder());
    EXPECT_EQ(decision.action, Action::Maximize);
    EXPECT_EQ(decision.rightPaneWidth(), 0);
}

TEST_F(WindowPlacementTest, NormalWindowRoundTripsAsFiveLittleEndianValues)
{
    const WindowPlacement placement{-8, 1921, 1024, 768, 300};
    settings::SaveWindowPlacement(folder(), placement);
    // Five 32-bit little-endian values in stored order: -8 is F8 FF FF FF, 1921 is 0x0781, 1024 is
    // 0x0400, 768 is 0x0300 and 300 is 0x012C.
    EXPECT_EQ(bytesOf("wnd.dat"), Bytes({0xF8, 0xFF, 0xFF, 0xFF, 0x81, 0x07, 0,    0,    0x00, 0x04,
                                         0,    0,    0x00, 0x03, 0,    0,    0x2C, 0x01, 0,    0}));
    EXPECT_EQ(settings::ReadWindowPlacement(folder()), placement);
    const PlacementDecision decision = settings::LoadWindowPlacement(folder());
    EXPECT_EQ(decision.action, Action::Restore);
    EXPECT_EQ(decision.placement, placement);
    EXPECT_EQ(decision.rightPaneWidth(), 300);
}

TEST_F(WindowPlacementTest, MissingOrShortFileChangesNothing)
{
    EXPECT_EQ(settings::ReadWindowPlacement(folder()), std::nullopt);
    EXPECT_EQ(settings::LoadWindowPlacement(folder()).action, Action::Keep);
    // 19 bytes are one short of the 20 needed, so the file is treated as if it were missing.
    writeBytes("wnd.dat", QByteArray(19, '\0'));
    EXPECT_EQ(settings::ReadWindowPlacement(folder()), std::nullopt);
    EXPECT_EQ(settings::LoadWindowPlacement(folder()).action, Action::Keep);
}

TEST_F(WindowPlacementTest, SaveIntoAMissingFolderIsIgnored)
{
    settings::SaveWindowPlacement(pathOf("gone"), {1, 2, 3, 4, 5});
    EXPECT_FALSE(exists("gone/wnd.dat"));
}

struct DecisionCase
{
    WindowPlacement stored;
    Action action;
    qint32 rightPaneWidth;
};

void PrintTo(const DecisionCase& c, std::ostream* out)
{
    *out << c.stored.width << 'x' << c.stored.height << " pane " << c.stored.rightPaneWidth;
}

class PlacementDecisions : public ::testing::TestWithParam<DecisionCase>
{
};

TEST_P(PlacementDecisions, FollowWidthHeightAndPane)
{
    const PlacementDecision decision = settings::DecideWindowPlacement(GetParam().stored);
    EXPECT_EQ(decision.action, GetParam().action);
    EXPECT_EQ(decision.rightPaneWidth(), GetParam().rightPaneWidth);
}

// Restore needs a positive width, height and pane. Width, height and pane all zero means maximize,
// whatever the first two values are. Any other mix, such as a zero pane or a negative width, keeps
// the window as it is, and only Restore reports a pane width.
INSTANTIATE_TEST_SUITE_P(Cases, PlacementDecisions,
                         ::testing::Values(DecisionCase{{10, 20, 800, 600, 350}, Action::Restore, 350},
                                           DecisionCase{{-5, -5, 1, 1, 1}, Action::Restore, 1},
                                           DecisionCase{{10, 20, 0, 0, 0}, Action::Maximize, 0},
                                           DecisionCase{{0, 0, 800, 0, 350}, Action::Keep, 0},
                                           DecisionCase{{0, 0, 800, 600, 0}, Action::Keep, 0},
                                           DecisionCase{{0, 0, -800, 600, 350}, Action::Keep, 0},
                                           DecisionCase{{0, 0, 0, 0, -1}, Action::Keep, 0}));

TEST(PlacementOnScreen, StoredBoundsAreFittedToTheAvailableArea)
{
    const QRect screen(0, 30, 1024, 738); // a panel above
    constexpr qint32 huge = 2147483647;
    constexpr qint32 lowest = -2147483647 - 1;
    struct Case
    {
        const char* name;
        WindowPlacement stored;
        WindowPlacement fitted;
    } cases[] = {
        {"inside", {40, 60, 700, 520, 300}, {40, 60, 700, 520, 300}},
        {"huge", {huge, huge, huge, huge, huge}, {30, 0, 1024, 738, 1024}},
        {"the lowest values", {lowest, lowest, 800, 600, 350}, {30, 0, 800, 600, 350}},
        {"hanging off the right", {100, 900, 400, 300, 200}, {100, 624, 400, 300, 200}},
        {"a pane wider than the window", {40, 60, 500, 400, 900}, {40, 60, 500, 400, 500}},
    };
    // The first value is fitted against the area's top and height, the second against its left and
    // width. With 900 + 400 past 1024, the left edge moves to 1024 - 400 = 624. Sizes are capped
    // at 1024 by 738 and the pane at the window width, and the extreme values must clamp without
    // wrapping.
    for (const Case& c : cases)
        EXPECT_EQ(settings::FitToScreen(c.stored, screen), c.fitted) << c.name;
}

class ColorSchemeTest : public SettingsFolderTest
{
};

TEST_F(ColorSchemeTest, MissingFileGivesTheDefaults)
{
    EXPECT_EQ(settings::LoadColorScheme(folder()), DefaultColorSlots);
    EXPECT_EQ(DefaultColorSlots[0], 6);
    EXPECT_EQ(DefaultColorSlots[19], 12);
    EXPECT_EQ(DefaultColorSlots[26], 1);
}

TEST_F(ColorSchemeTest, RoundTripsAsExactly27Bytes)
{
    ColorSlots colors{};
    for (int slot = 0; slot < settings::ColorSlotCount; ++slot)
        colors[static_cast<std::size_t>(slot)] = static_cast<quint8>((slot * 5) % 16);
    settings::SaveColorScheme(folder(), colors);
    const QByteArray bytes = bytesOf("color.lst");
    ASSERT_EQ(bytes.size(), 27);
    EXPECT_EQ(bytes[1], 5);
    EXPECT_EQ(settings::LoadColorScheme(folder()), colors);
}

TEST_F(ColorSchemeTest, ShortFileGivesTheDefaults)
{
    // 26 bytes are one short of the 27 slots, so nothing from the file is used.
    writeBytes("color.lst", QByteArray(26, '\x02'));
    EXPECT_EQ(settings::LoadColorScheme(folder()), DefaultColorSlots);
}

TEST_F(ColorSchemeTest, LongerFileUsesItsFirst27Bytes)
{
    writeBytes("color.lst", QByteArray(27, '\x03') + QByteArray(10, '\x09'));
    ColorSlots expected;
    expected.fill(3);
    EXPECT_EQ(settings::LoadColorScheme(folder()), expected);
}

TEST_F(ColorSchemeTest, IndexOutsideThePaletteKeepsTheSlotDefault)
{
    QByteArray bytes(27, '\x02');
    // 16 and 255 lie outside palette indexes 0 to 15, so only these two slots keep their defaults
    // while slot 2 takes the file's value.
    bytes[3] = 16;
    bytes[4] = static_cast<char>(0xFF);
    writeBytes("color.lst", bytes);
    const ColorSlots loaded = settings::LoadColorScheme(folder());
    EXPECT_EQ(loaded[2], 2);
    EXPECT_EQ(loaded[3], DefaultColorSlots[3]);
    EXPECT_EQ(loaded[4], DefaultColorSlots[4]);
}

TEST_F(ColorSchemeTest, SaveIntoAMissingFolderIsIgnored)
{
    settings::SaveColorScheme(pathOf("gone"), DefaultColorSlots);
    EXPECT_FALSE(exists("gone/color.lst"));
}

TEST(SortSettingsFileName, ReplacesTheThreeCharactersAfterTheFirstDot)
{
    // The three characters after the first dot become "idx", or fewer if the name ends sooner:
    // "a.b" gives "a.idx", "my.table.dbf" gives "my.idxle.dbf", and a name without a dot gives an
    // empty name.
    const std::pair<QString, QString> cases[] = {
        {"data.dbf", "data.idx"},
        {"DATA.DBF", "DATA.idx"},
        {"data_12.dbf", "data_12.idx"},
        {"a.b", "a.idx"},
        {"a.", "a.idx"},
        {"my.table.dbf", "my.idxle.dbf"},
        {"nodot", ""},
    };
    for (const auto& [table, expected] : cases)
        EXPECT_EQ(settings::SortSettingsFileName(table), expected) << table.toStdString();
}

class SortSettingsTest : public SettingsFolderTest
{
};

TEST_F(SortSettingsTest, RoundTripsAsExactlyFourBytes)
{
    const SortSettings sort{3, true, 7, false};
    settings::SaveSortSettings(folder(), QStringLiteral("data.dbf"), sort);
    // One byte per field in declaration order, with the flags stored as 0 or 1.
    EXPECT_EQ(bytesOf("data.idx"), Bytes({3, 1, 7, 0}));
    EXPECT_EQ(settings::LoadSortSettings(folder(), QStringLiteral("data.dbf")), sort);
}

TEST_F(SortSettingsTest, MissingOrShortFileIsAllZero)
{
    EXPECT_EQ(settings::LoadSortSettings(folder(), QStringLiteral("data.dbf")), SortSettings{});
    writeBytes("data.idx", Bytes({3, 1, 7}));
    EXPECT_EQ(settings::LoadSortSettings(folder(), QStringLiteral("data.dbf")), SortSettings{});
}

TEST_F(SortSettingsTest, FileIsFoundWithoutCase)
{
    writeBytes("DATA_2.IDX", Bytes({4, 0, 5, 1}));
    EXPECT_EQ(settings::LoadSortSettings(folder(), QStringLiteral("data_2.dbf")),
              (SortSettings{4, false, 5, true}));
}

TEST_F(SortSettingsTest, TableNameWithoutADotHasNoFile)
{
    settings::SaveSortSettings(folder(), QStringLiteral("nodot"), {3, true, 7, true});
    // With an empty file name nothing is written, and loading gives the all-zero settings.
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_EQ(settings::LoadSortSettings(folder(), QStringLiteral("nodot")), SortSettings{});
}

} // namespace
