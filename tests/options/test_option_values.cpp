/*
 * Tests the plain functions behind the options window: the font style text, the label check, the
 * colour element names, and moving an OptionValues snapshot back into a session and its files.
 * OptionsOf copies the session's settings into values, and the test edits them. StoreOptions then
 * writes them to the session and to the settings, database and config folders, and reports which
 * saves succeeded. DateFields pairs each date format that has a form field with that field's
 * caption.
 */
#include "options/OptionValues.h"
#include "settings/DatabaseSettings.h"
#include "settings/FieldTexts.h"
#include "store/Session.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

TEST(OptionTexts, FontStyleNamesTheFlagsInOrder)
{
    const struct
    {
        bool bold, italic, underline, strikeOut;
        const char* text;
    } cases[] = {
        {false, false, false, false, "Regular"},
        {true, false, false, false, "Bold "},
        {true, true, false, false, "Bold Italic "},
        {false, false, true, true, "Underline Strikeout"},
        {true, true, true, true, "Bold Italic Underline Strikeout"},
    };
    // Flags are named in the order Bold, Italic, Underline, Strikeout. The expected texts keep a
    // trailing space after Bold or Italic when nothing follows, and give "Regular" when no flag is
    // set.
    for (const auto& [bold, italic, underline, strikeOut, text] : cases) {
        settings::FontSpec font;
        font.bold = bold;
        font.italic = italic;
        font.underline = underline;
        font.strikeOut = strikeOut;
        EXPECT_EQ(options::FontStyleText(font), QString::fromLatin1(text));
    }
}

TEST(OptionTexts, NewLabelsMustShowSomethingAndDifferFromTheOthersInAnyCase)
{
    const QStringList labels{"Description", "Country", "Cost"};
    const struct
    {
        int index;
        const char* text;
        options::LabelProblem problem;
    } cases[] = {
        {1, "Land", options::LabelProblem::None},
        {1, "COUNTRY", options::LabelProblem::None}, // its own label in another case
        {1, "cost", options::LabelProblem::Duplicate},
        {0, "Country", options::LabelProblem::Duplicate},
        {2, "", options::LabelProblem::Empty},
        {2, "  \t", options::LabelProblem::Empty},
        {2, " Price ", options::LabelProblem::None},
    };
    // Comparison with the other labels ignores case and skips the label at index, so row 1 may
    // take "COUNTRY". Text that is empty after trimming is Empty, yet " Price " passes with its
    // spaces.
    for (const auto& [index, text, problem] : cases)
        EXPECT_EQ(options::CheckNewLabel(labels, index, QString::fromLatin1(text)), problem) << text;
}

TEST(OptionTexts, TwentySevenColourElementsInSlotOrder)
{
    EXPECT_EQ(options::ColorElementNames[0], QStringLiteral("TofC - Record Button Text"));
    // Slot 22 is the one that other tests recolour with palette index 8.
    EXPECT_EQ(options::ColorElementNames[22], QStringLiteral("DW   - Currency Text (<0)"));
    EXPECT_EQ(options::ColorElementNames[26], QStringLiteral("DW   - Window Background"));
}

namespace {

// Builds a session rooted in the temporary folder, with the settings and database folders both at
// data/DATA and config kept apart. Both folders are created so that stores can write there.
store::Session sessionIn(const QTemporaryDir& home)
{
    store::Session session;
    store::Folders& folders = session.folders;
    folders.program = home.filePath(QStringLiteral("program"));
    folders.config = home.filePath(QStringLiteral("config"));
    folders.dataRoot = home.filePath(QStringLiteral("data"));
    folders.defaultDataRoot = folders.dataRoot;
    folders.publicDatabase = folders.dataRoot + QStringLiteral("/DATA");
    folders.settings = folders.publicDatabase;
    folders.database = folders.publicDatabase;
    QDir().mkpath(folders.publicDatabase);
    QDir().mkpath(folders.config);
    session.program.dataRoot = folders.dataRoot;
    // programAsStored starts equal to program, so a later comparison shows whether storing kept
    // them in step.
    session.programAsStored = session.program;
    session.captions = QStringList{"Description", "Date Issued", "Purchased"};
    // Each pair is a format and the caption index of its field: fields 1 and 2 are "Date Issued"
    // and "Purchased".
    session.dateFormats = {{settings::MonthDayYear, 1}, {settings::MonthDayYear, 2}};
    return session;
}

} // namespace

TEST(StoreOptions, EveryValueReachesTheRunAndItsFiles)
{
    QTemporaryDir home;
    store::Session session = sessionIn(home);
    session.tableFileName = QStringLiteral("mint.dbf");
    options::OptionValues values = options::OptionsOf(session);
    values.database.menusAndSpeedBars = 2;
    values.database.hintMessages = 1;
    values.database.displayTipsOnStartup = false;
    values.database.fonts[1].name = QStringLiteral("DejaVu Serif");
    values.colors[22] = 8;
    values.captions[0] = QStringLiteral("Design");
    values.dateFormats = {settings::YearOnly, settings::DayMonthYear};
    values.program.usersCount = 1;

    // values holds every edit, and the outcome flags report whether captions, date formats and
    // database settings reached their files.
    const options::StoreOutcome outcome = options::StoreOptions(session, values);
    EXPECT_TRUE(outcome.captionsSaved && outcome.dateFormatsSaved && outcome.settingsSaved);
    EXPECT_EQ(session.database.menusAndSpeedBars, 2);
    EXPECT_EQ(session.colors[22], 8);
    EXPECT_EQ(session.captions[0], QStringLiteral("Design"));
    // Only the formats change, and they keep the order given.
    EXPECT_EQ(session.dateFormatNumbers(), (QList<int>{settings::YearOnly, settings::DayMonthYear}));
    EXPECT_EQ(session.dateFormats[1].fieldIndex, 2); // the fields stay whose they were
    EXPECT_EQ(session.programAsStored, session.program);

    const store::Folders& folders = session.folders;
    settings::DatabaseSettings stored;
    ASSERT_TRUE(settings::LoadDatabaseSettings(stored, folders.settings));
    EXPECT_EQ(stored.menusAndSpeedBars, 2);
    EXPECT_EQ(stored.hintMessages, 1);
    EXPECT_FALSE(stored.displayTipsOnStartup);
    EXPECT_EQ(stored.fonts[1].name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(stored.lastTableFileName, QStringLiteral("mint.dbf")); // the run's table, not the window's
    EXPECT_EQ(settings::LoadColorScheme(folders.database)[22], 8);
    EXPECT_EQ(settings::LoadCaptions(folders.settings)[0], QStringLiteral("Design"));
    EXPECT_EQ(settings::LoadDateFormats(folders.settings),
              (QList<int>{settings::YearOnly, settings::DayMonthYear}));
    // Reading program settings takes the default data root as well as the config folder.
    settings::ProgramSettings program;
    ASSERT_TRUE(settings::LoadProgramSettings(program, folders.config, folders.defaultDataRoot));
    EXPECT_EQ(program.usersCount, 1);
}

TEST(StoreOptions, FilesThatCannotBeWrittenAreReported)
{
    QTemporaryDir home;
    store::Session session = sessionIn(home);
    // Pointing settings at a folder that was never created makes the caption and date format
    // writes fail, so both flags are expected to be false.
    session.folders.settings = home.filePath(QStringLiteral("no/such/folder"));
    const options::StoreOutcome outcome = options::StoreOptions(session, options::OptionsOf(session));
    EXPECT_FALSE(outcome.captionsSaved);
    EXPECT_FALSE(outcome.dateFormatsSaved);
}

TEST(StoreOptions, DateFieldsAreTheFoundOnesWithTheirCaptions)
{
    QTemporaryDir home;
    store::Session session = sessionIn(home);
    // Field index -1 marks a format with no field on the form. It must be left out, and
    // formatIndex keeps the position in dateFormats, so "Purchased" stays at 1.
    session.dateFormats.append({settings::MonthDayYear, -1}); // a format the form has no field for
    const QList<options::DateFieldEntry> fields = options::DateFields(session, session.captions);
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].caption, QStringLiteral("Date Issued"));
    EXPECT_EQ(fields[1].caption, QStringLiteral("Purchased"));
    EXPECT_EQ(fields[1].formatIndex, 1);
}
