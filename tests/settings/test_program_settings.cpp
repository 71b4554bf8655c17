/*
 * Tests LoadProgramSettings and SaveProgramSettings on options.dat files in a "program" folder and
 * a "shared" folder. Saved settings are read back unchanged, and the file's byte layout is checked
 * item by item. The data root is stored relative inside the program folder, empty for the default
 * root, and as a full path elsewhere. When the data root differs from the program folder, its own
 * options.dat supplies the security items. Short files and out-of-range values fall back to
 * defaults, and SameFolder compares paths as they resolve on disk.
 */
#include "settings/FileAccess.h"
#include "settings/ProgramSettings.h"
#include "settings/ScrambledText.h"
#include "SettingsFolder.h"

using settings::LoadProgramSettings;
using settings::ProgramSettings;
using settings::SaveProgramSettings;

namespace {

// A scrambled text item as the files hold it: its length, then its bytes.
QByteArray scrambled(const QString& text)
{
    // The length prefix is a single byte, the same form the layout test checks at the root item.
    const QByteArray bytes = settings::ToCp1252(settings::ScrambleText(text));
    return QByteArray(1, static_cast<char>(bytes.size())) + bytes;
}

// Each test gets two fresh subfolders of the SettingsFolderTest folder: one for the program's own
// file and one to serve as a separate data root.
class ProgramSettingsTest : public SettingsFolderTest
{
protected:
    void SetUp() override
    {
        programFolder = makeSubfolder("program");
        sharedRoot = makeSubfolder("shared");
    }

    QString programFolder;
    QString sharedRoot;
};

TEST_F(ProgramSettingsTest, MissingFileGivesDefaultsAndReportsNotRead)
{
    ProgramSettings loaded;
    // Set away from its default of 1 first, so the comparison shows that a failed load still
    // resets every field.
    loaded.passwordMode = 0;
    // False means no file was read. The data root still becomes the default root passed as the
    // third argument.
    EXPECT_FALSE(LoadProgramSettings(loaded, programFolder, programFolder));
    ProgramSettings expected;
    expected.dataRoot = programFolder;
    EXPECT_EQ(loaded, expected);
}

struct ProgramCase
{
    const char* name;
    ProgramSettings settings;
};

// Lets gtest name a failing case by its label instead of dumping the struct.
void PrintTo(const ProgramCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProgramSettingsRoundTrip : public ProgramSettingsTest, public ::testing::WithParamInterface<ProgramCase>
{
};

// The case's dataRoot is replaced by the program folder so that each case saves to one file only.
TEST_P(ProgramSettingsRoundTrip, ReadsBackWhatWasWritten)
{
    ProgramSettings saved = GetParam().settings;
    saved.dataRoot = programFolder;
    SaveProgramSettings(saved, programFolder, programFolder);
    ProgramSettings loaded;
    EXPECT_TRUE(LoadProgramSettings(loaded, programFolder, programFolder));
    EXPECT_EQ(loaded, saved);
}

// Fields in order: passwordMode, publicAccess, dataRoot, usersCount, supervisorPassword. The
// non-ASCII password checks that text outside ASCII survives the scrambled form.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramSettingsRoundTrip,
                         ::testing::Values(ProgramCase{"defaults", {}},
                                           ProgramCase{"passwords",
                                                       {0, 3, {}, 1, QStringLiteral("Sesam Zürich")}},
                                           ProgramCase{"read only", {1, 2, {}, 0, {}}},
                                           ProgramCase{"multi user", {1, 1, {}, 1, QStringLiteral("x")}}));

TEST_F(ProgramSettingsTest, LayoutIsFiveItemsWithScrambledTexts)
{
    const QString outside = QDir::cleanPath(folder() + QStringLiteral("/../elsewhere"));
    // A root outside the program folder is stored as a full path, so its length is known. The file
    // then holds passwordMode (2 bytes), publicAccess (2), a length byte and the root, usersCount
    // (2), and a length byte with the 2 bytes of "pw".
    SaveProgramSettings({0, 2, outside, 1, QStringLiteral("pw")}, programFolder, programFolder);
    const QByteArray bytes = bytesOf("program/options.dat");
    const qsizetype rootLength = outside.toUtf8().size();
    ASSERT_EQ(bytes.size(), 2 + 2 + 1 + rootLength + 2 + 1 + 2);
    // The two-byte values are little-endian: passwordMode 0 is 0,0 and publicAccess 2 is 2,0.
    EXPECT_EQ(bytes.left(4), Bytes({0, 0, 2, 0}));
    EXPECT_EQ(static_cast<quint8>(bytes[4]), rootLength);
    EXPECT_FALSE(bytes.contains(outside.toUtf8())) << "the folder is stored scrambled";
    // The bytes after the root are usersCount 1 as 1,0, then the password's length byte 2.
    EXPECT_EQ(bytes.mid(5 + rootLength, 3), Bytes({1, 0, 2}));
    EXPECT_FALSE(bytes.endsWith("pw"));
}

// The data root as the file stores it, unscrambled by a loader that is told nothing of the folders.
QString storedRoot(const QString& settingsFolder)
{
    // The sentinel default root shows when the stored root was empty, because an empty root loads
    // as the default.
    ProgramSettings read;
    LoadProgramSettings(read, settingsFolder, QStringLiteral("/default-root"));
    if (read.dataRoot == QStringLiteral("/default-root"))
        return {};
    // Mapping the loaded path back relative to the settings folder recovers the stored text: "."
    // for the folder itself and "../shared" for a sibling.
    return QDir(settingsFolder).relativeFilePath(read.dataRoot);
}

TEST_F(ProgramSettingsTest, DataRootIsStoredRelativeInsideTheFilesFolderEmptyForTheDefaultElseAbsolute)
{
    const QString defaultRoot = makeSubfolder("xdg-data/stamp-tessary");
    struct Case
    {
        const char* name;
        QString dataRoot;
        QString stored; // as a loader reads it back relative to the program folder, "" for the default
    } cases[] = {
        {"the folder itself", programFolder, QStringLiteral(".")},
        {"a folder inside it", makeSubfolder("program/collection"), QStringLiteral("collection")},
        {"the default data root", defaultRoot, QString()},
        {"a shared folder", sharedRoot, QStringLiteral("../shared")},
    };
    for (const Case& c : cases) {
        SaveProgramSettings({1, 0, c.dataRoot, 0, {}}, programFolder, defaultRoot);
        EXPECT_EQ(storedRoot(programFolder), c.stored) << c.name;
        ProgramSettings loaded;
        EXPECT_TRUE(LoadProgramSettings(loaded, programFolder, defaultRoot)) << c.name;
        // The loaded root matches the saved one after cleanPath, so stored relative roots resolve
        // against the program folder.
        EXPECT_EQ(loaded.dataRoot, QDir::cleanPath(c.dataRoot)) << c.name;
    }
}

TEST_F(ProgramSettingsTest, ACopiedProgramFolderKeepsItsOwnDataRoot)
{
    const QString collection = makeSubfolder("program/collection");
    // The root is stored relative ("collection"), so a copy of options.dat points into its own
    // folder.
    SaveProgramSettings({1, 0, collection, 0, {}}, programFolder, programFolder);
    const QString copy = makeSubfolder("copy");
    makeSubfolder("copy/collection");
    ASSERT_TRUE(QFile::copy(pathOf("program/options.dat"), pathOf("copy/options.dat")));
    ProgramSettings loaded;
    EXPECT_TRUE(LoadProgramSettings(loaded, copy, copy));
    EXPECT_EQ(loaded.dataRoot, pathOf("copy/collection"));
}

// The hand-built file holds passwordMode 1, publicAccess 0, the root as a full path, usersCount 0
// and an empty password.
TEST_F(ProgramSettingsTest, AbsoluteDataRootsOfEarlierFilesStillRead)
{
    // Files written before relative roots name the folder in full.
    writeBytes("program/options.dat", Bytes({1, 0, 0, 0}) + scrambled(sharedRoot) + Bytes({0, 0, 0}));
    ProgramSettings loaded;
    EXPECT_TRUE(LoadProgramSettings(loaded, programFolder, programFolder));
    EXPECT_EQ(loaded.dataRoot, sharedRoot);
}

TEST_F(ProgramSettingsTest, SaveWithAnotherDataRootWritesTheSameSecurityItemsIntoBothFiles)
{
    // The data root differs from the program folder, so the save writes options.dat into both
    // folders.
    SaveProgramSettings({0, 3, sharedRoot, 1, QStringLiteral("boss")}, programFolder, programFolder);
    ASSERT_TRUE(exists("shared/options.dat"));
    ProgramSettings program;
    ProgramSettings shared;
    LoadProgramSettings(program, programFolder, programFolder);
    LoadProgramSettings(shared, sharedRoot, sharedRoot);
    // The shared file records the shared folder as its own root, and the program file loads to the
    // same values.
    EXPECT_EQ(shared, (ProgramSettings{0, 3, sharedRoot, 1, QStringLiteral("boss")}));
    EXPECT_EQ(program, shared);
}

TEST_F(ProgramSettingsTest, SettingsOutsideTheProgramFolderAreWrittenIntoAFolderMadeForThem)
{
    const QString config = pathOf("xdg-config/stamp-tessary");
    const QString defaultRoot = makeSubfolder("xdg-data/stamp-tessary");
    // The config folder does not exist yet, so saving must create it before writing.
    SaveProgramSettings({1, 2, defaultRoot, 0, {}}, config, defaultRoot);
    ProgramSettings loaded;
    EXPECT_TRUE(LoadProgramSettings(loaded, config, defaultRoot));
    EXPECT_EQ(loaded, (ProgramSettings{1, 2, defaultRoot, 0, {}}));
}

TEST_F(ProgramSettingsTest, SaveWithTheProgramFolderAsDataRootWritesOneFile)
{
    SaveProgramSettings({0, 3, programFolder, 1, {}}, programFolder, programFolder);
    EXPECT_TRUE(exists("program/options.dat"));
    EXPECT_FALSE(exists("shared/options.dat"));
}

TEST_F(ProgramSettingsTest, DataRootFileReplacesTheSecurityItemsButNotTheDataRoot)
{
    // The program file names the shared root; the second save then writes other security items
    // into the shared folder's own file.
    SaveProgramSettings({1, 0, sharedRoot, 0, {}}, programFolder, programFolder);
    // Then another installation that shares the data root wrote its security settings there.
    SaveProgramSettings({0, 2, makeSubfolder("elsewhere"), 1, QStringLiteral("shared secret")}, sharedRoot,
                        sharedRoot);

    ProgramSettings loaded;
    EXPECT_TRUE(LoadProgramSettings(loaded, programFolder, programFolder));
    // The security items come from the shared file, but the root stays the one the program file
    // named, not "elsewhere".
    EXPECT_EQ(loaded, (ProgramSettings{0, 2, sharedRoot, 1, QStringLiteral("shared secret")}));
}

TEST_F(ProgramSettingsTest, DataRootWithoutItsOwnFileKeepsTheProgramFolderItems)
{
    SaveProgramSettings({0, 1, sharedRoot, 1, QStringLiteral("pw")}, programFolder, programFolder);
    // With the shared file gone, loading falls back to the items of the program file.
    QFile::remove(pathOf("shared/options.dat"));
    ProgramSettings loaded;
    EXPECT_TRUE(LoadProgramSettings(loaded, programFolder, programFolder));
    EXPECT_EQ(loaded, (ProgramSettings{0, 1, sharedRoot, 1, QStringLiteral("pw")}));
}

TEST_F(ProgramSettingsTest, DataRootThatCannotBeWrittenStillSavesTheProgramFolderFile)
{
    const QString missingRoot = pathOf("not-there");
    // Writing into the missing root fails, but the program file is still written and keeps that
    // root.
    SaveProgramSettings({0, 1, missingRoot, 0, {}}, programFolder, programFolder);
    ProgramSettings loaded;
    EXPECT_TRUE(LoadProgramSettings(loaded, programFolder, programFolder));
    EXPECT_EQ(loaded.dataRoot, missingRoot);
}

TEST_F(ProgramSettingsTest, EmptyDataRootMeansTheDefaultDataRoot)
{
    // passwordMode 0, publicAccess 1, root length 0, usersCount 1 and password length 0. The empty
    // root loads as the default root passed, here sharedRoot.
    writeBytes("program/options.dat", Bytes({0, 0, 1, 0, 0, 1, 0, 0}));
    ProgramSettings loaded;
    EXPECT_TRUE(LoadProgramSettings(loaded, programFolder, sharedRoot));
    EXPECT_EQ(loaded.dataRoot, sharedRoot);
    EXPECT_EQ(loaded.publicAccess, 1);
    EXPECT_EQ(loaded.usersCount, 1);
}

TEST_F(ProgramSettingsTest, ShortFileKeepsWhatItHoldsAndDefaultsTheRest)
{
    SaveProgramSettings({0, 2, programFolder, 1, QStringLiteral("pw")}, programFolder, programFolder);
    const QByteArray whole = bytesOf("program/options.dat");
    // Every prefix of the file is loaded, from empty up to one byte short. Each returns true and
    // keeps only the items it holds whole. For example, a cut of 3 keeps passwordMode 0 but
    // defaults publicAccess.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        writeBytes("program/options.dat", whole.left(cut));
        ProgramSettings loaded;
        EXPECT_TRUE(LoadProgramSettings(loaded, programFolder, programFolder)) << cut;
        EXPECT_EQ(loaded.passwordMode, cut >= 2 ? 0 : 1) << cut;
        EXPECT_EQ(loaded.publicAccess, cut >= 4 ? 2 : 0) << cut;
        // The root is the program folder both when stored (".") and as the default, so it matches
        // at every cut.
        EXPECT_EQ(loaded.dataRoot, programFolder) << cut;
        // The password is the last item, so no shorter cut holds it whole.
        EXPECT_EQ(loaded.supervisorPassword, QString()) << cut;
    }
}

TEST_F(ProgramSettingsTest, OutOfRangeChoicesGiveTheDefaults)
{
    // passwordMode 9, publicAccess 4 and usersCount 2 are each out of range. They load as the
    // defaults 1, 0 and 0, while 3 for publicAccess and 1 for usersCount load as saved elsewhere.
    writeBytes("program/options.dat", Bytes({9, 0, 4, 0, 0, 2, 0, 0}));
    ProgramSettings loaded;
    EXPECT_TRUE(LoadProgramSettings(loaded, programFolder, programFolder));
    EXPECT_EQ(loaded.passwordMode, 1);
    EXPECT_EQ(loaded.publicAccess, 0);
    EXPECT_EQ(loaded.usersCount, 0);
}

TEST_F(ProgramSettingsTest, FoldersAreComparedAsTheyAreOnDisk)
{
    // A trailing slash and a path through ".." name the same folder; a folder that does not exist
    // matches nothing.
    EXPECT_TRUE(settings::SameFolder(programFolder, programFolder + QStringLiteral("/")));
    EXPECT_TRUE(settings::SameFolder(programFolder, sharedRoot + QStringLiteral("/../program")));
    EXPECT_FALSE(settings::SameFolder(programFolder, sharedRoot));
    EXPECT_FALSE(settings::SameFolder(programFolder, pathOf("not-there")));
}

} // namespace
