/*
 * Tests store::LocateProgramFolders and the start-up steps LoadInstallation and EnsureDataRoot.
 * Each test builds a small folder tree inside a temporary directory. It passes an environment made
 * from scratch, with HOME under that directory and XDG variables only when asked for. The result
 * is compared with the expected ProgramFolders, which PrintTo makes readable in failure output.
 */
#include "settings/ProgramSettings.h"
#include "store/ProgramFolders.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace store {
// Declared in namespace store so googletest finds it by argument-dependent lookup. It prints
// program, config, default data root and, when set, the portable mark.
void PrintTo(const ProgramFolders& folders, std::ostream* out)
{
    *out << "{" << folders.program.toStdString() << ", " << folders.config.toStdString() << ", "
         << folders.defaultDataRoot.toStdString() << (folders.portable ? ", portable}" : "}");
}
} // namespace store

namespace {

using store::ProgramFolders;

class ProgramFoldersTest : public ::testing::Test
{
protected:
    // cleanPath removes trailing slashes and dot segments, so expected paths compare equal with
    // the paths the code returns.
    QString path(const QString& relative) const { return QDir::cleanPath(m_dir.filePath(relative)); }
    QString folder(const QString& relative) const
    {
        // Makes the folder with any missing parents and returns its cleaned path.
        EXPECT_TRUE(QDir().mkpath(path(relative)));
        return path(relative);
    }
    void touch(const QString& relative) const
    {
        QFile file(path(relative));
        // Opening for writing creates an empty file. A failing ASSERT here only leaves this
        // helper.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment environment(const QString& dataHome, const QString& configHome) const
    {
        // Starts empty rather than from the real environment, so the machine's own XDG settings
        // cannot change the result.
        QProcessEnvironment result;
        result.insert(QStringLiteral("HOME"), path("home"));
        // A null QString, as the default {} gives, leaves the variable unset.
        if (!dataHome.isNull())
            result.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        if (!configHome.isNull())
            result.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        return result;
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(ProgramFoldersTest, TheProgramFolderIsTheOneWithTheTemplates)
{
    const QString built = folder("build/bin");
    touch("build/bin/data.dbf");
    // The folder that holds data.dbf is taken as the program folder.
    EXPECT_EQ(store::LocateProgramFolders(built, environment({}, {})).program, built);

    // An installed program finds its templates in the shared folder beside its executable.
    const QString installed = folder("prefix/bin");
    // prefix/bin has no data.dbf. The result is prefix/share/stamp-tessary even with a trailing
    // slash on the argument.
    EXPECT_EQ(store::LocateProgramFolders(installed + "/", environment({}, {})).program,
              path("prefix/share/stamp-tessary"));
}

TEST_F(ProgramFoldersTest, WithoutDataBesideIt_SettingsAndDataLiveInTheXdgFolders)
{
    const QString program = folder("program");
    touch("program/data.dbf");
    struct Case
    {
        const char* name;
        QString dataHome;
        QString configHome;
        ProgramFolders expected;
    } cases[] = {
        {"set",
         path("xdg/data"),
         path("xdg/config"),
         {program, path("xdg/config/stamp-tessary"), path("xdg/data/stamp-tessary"), false}},
        {"unset",
         {},
         {},
         {program, path("home/.config/stamp-tessary"), path("home/.local/share/stamp-tessary"), false}},
        {"relative, so ignored",
         QStringLiteral("xdg/data"),
         QStringLiteral("xdg/config"),
         {program, path("home/.config/stamp-tessary"), path("home/.local/share/stamp-tessary"), false}},
    };
    // Set absolute XDG paths get a stamp-tessary subfolder. Unset or relative ones fall back to
    // HOME/.config and HOME/.local/share.
    for (const Case& c : cases)
        EXPECT_EQ(store::LocateProgramFolders(program, environment(c.dataHome, c.configHome)), c.expected)
            << c.name;
}

TEST_F(ProgramFoldersTest, AProgramFolderWithDataOrSettingsBesideItKeepsThem)
{
    // Any one of these beside the program is enough to make the program folder serve as config and
    // data root, even with XDG_DATA_HOME set.
    for (const char* beside : {"DATA", "data", "options.dat"}) {
        // A new temporary directory each pass, so one marker does not carry over to the next case.
        QTemporaryDir run;
        const QString program = run.path();
        QFile(program + "/data.dbf").open(QIODevice::WriteOnly);
        if (QString(beside).endsWith(".dat"))
            QFile(program + "/" + beside).open(QIODevice::WriteOnly);
        else
            QDir(program).mkdir(beside);
        const ProgramFolders found = store::LocateProgramFolders(program, environment(path("xdg/data"), {}));
        EXPECT_EQ(found, (ProgramFolders{program, program, program, true})) << beside;
    }
}

TEST_F(ProgramFoldersTest, TheDefaultDataRootIsMadeOnTheFirstStartANamedOneMustExist)
{
    const ProgramFolders installation{folder("program"), path("config"), path("data/stamp-tessary"), false};
    store::Session session;
    // With no saved settings the load reports false. It still fills the folders: the public
    // database is DATA under the default data root, and settings and database start there.
    EXPECT_FALSE(store::LoadInstallation(session, installation));
    EXPECT_EQ(session.folders.program, installation.program);
    EXPECT_EQ(session.folders.config, installation.config);
    EXPECT_EQ(session.folders.dataRoot, installation.defaultDataRoot);
    EXPECT_EQ(session.folders.publicDatabase, path("data/stamp-tessary/DATA"));
    EXPECT_EQ(session.folders.settings, session.folders.publicDatabase);
    EXPECT_EQ(session.folders.database, session.folders.publicDatabase);
    // The default data root is created when missing.
    EXPECT_TRUE(store::EnsureDataRoot(session));
    EXPECT_TRUE(QDir(installation.defaultDataRoot).exists());

    settings::SaveProgramSettings({1, 0, path("network/share"), 0, {}}, installation.config,
                                  installation.defaultDataRoot);
    // The saved settings name another data root, which now replaces the default.
    EXPECT_TRUE(store::LoadInstallation(session, installation));
    EXPECT_EQ(session.folders.dataRoot, path("network/share"));
    EXPECT_FALSE(store::EnsureDataRoot(session)) << "a folder the collector named is not made up";
    EXPECT_FALSE(QDir(path("network/share")).exists());
}

} // namespace
