/*
 * Checks how the account list is read from and written to users.lst, and how each account's
 * private folder is named, made and removed. Tests write bytes through the Installation helper,
 * either an older-layout file built by oldUsersFile or one saved by TUserList::Save. They then
 * load the file with TUserList::Load or ParseUsersFile and compare fields, load state and files on
 * disk. The numbering tests work on TUserList in memory; the folder tests pass account records to
 * CreateUserFolders, RemoveUserFolders, UserFolderName and UserFolder.
 */
#include "Installation.h"
#include "security/PasswordHash.h"
#include "security/UserFolders.h"
#include "security/UsersFileFormat.h"

#include <gtest/gtest.h>
#include <QFileInfo>

namespace {

using security::AccountsFileState;
using security::TUserList;
using security::TUserRec;

// Non-ASCII characters are written as single bytes such as \xFC and must come back as the matching
// characters, as the second expected record shows.
const QList<OldAccount> threeOldAccounts = {
    {1, "Anna Berg", "anna", "tulip", "data0001", 0, 0},
    {2, "Bernd M\xFCller", "bernd", "Z\xFCrich", "data0002", 1, 1},
    {3, "Carla", "carla", "", "data0003", 0, 2},
};

TEST(UsersFile, AnOlderFileIsReadFieldByField)
{
    Installation install;
    install.write(install.inRoot("users.lst"), oldUsersFile(threeOldAccounts));
    TUserList users;
    ASSERT_EQ(users.Load(install.dataRoot(), install.programFolder()), AccountsFileState::Read);
    ASSERT_EQ(users.count(), 3);
    EXPECT_EQ(users.at(0), (TUserRec{1, "Anna Berg", "anna", "tulip", "data0001", 0, 0}));
    EXPECT_EQ(users.at(1), (TUserRec{2, "Bernd Müller", "bernd", "Zürich", "data0002", 1, 1}));
    EXPECT_EQ(users.at(2), (TUserRec{3, "Carla", "carla", "", "data0003", 0, 2}));
}

TEST(UsersFile, TheProgramFolderStandsInForADataRootWithoutAccounts)
{
    Installation install;
    install.write(install.programFolder() + "/users.lst", oldUsersFile(threeOldAccounts.mid(0, 1)));
    TUserList users;
    EXPECT_EQ(users.Load(install.dataRoot(), install.programFolder()), AccountsFileState::Read);
    EXPECT_EQ(users.count(), 1);
    // Written back into the data root, where it is read from then on.
    ASSERT_TRUE(users.Save(install.dataRoot()));
    EXPECT_TRUE(QFileInfo::exists(install.inRoot("users.lst")));
    // The program-folder copy is emptied afterwards, yet one account is still read, so the
    // data-root file wins once it exists.
    install.write(install.programFolder() + "/users.lst", oldUsersFile({}));
    EXPECT_EQ(install.accounts().count(), 1);
}

TEST(UsersFile, AnythingButOneWholeListGivesNoAccounts)
{
    const QByteArray whole = oldUsersFile(threeOldAccounts);
    // An empty file counts as Damaged, unlike no file at all, which gives Missing at the end of
    // the test.
    QList<QByteArray> damaged = {QByteArray(),          QByteArray("\x01"),
                                 QByteArray("\x00", 1), whole + QByteArray("\x00", 1),
                                 whole + "x",           "\x02" + whole.mid(1)};
    // Adds every proper prefix of the whole list, from one byte up to one byte short, so no cut
    // point may still parse.
    for (qsizetype cut = 1; cut < whole.size(); ++cut)
        damaged.append(whole.left(cut));
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        Installation install;
        install.write(install.inRoot("users.lst"), bytes);
        TUserList users;
        EXPECT_EQ(users.Load(install.dataRoot(), install.programFolder()), AccountsFileState::Damaged);
        EXPECT_EQ(users.count(), 0);
    }
    Installation install;
    TUserList users;
    EXPECT_EQ(users.Load(install.dataRoot(), install.programFolder()), AccountsFileState::Missing);
}

// The account numbered 256 sits between two others, and its low byte is zero; the parser must
// still go on to the third record.
TEST(UsersFile, ANumberWhoseLowByteIsZeroIsNotTakenForTheEndOfTheList)
{
    const QByteArray bytes = oldUsersFile({{1, "One", "one", "", "data0001"},
                                           {256, "Two hundred fifty-six", "x256", "", "data0256"},
                                           {3, "Three", "three", "", "data0003"}});
    const auto accounts =
        security::ParseUsersFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    ASSERT_TRUE(accounts);
    ASSERT_EQ(accounts->size(), 3u);
    EXPECT_EQ((*accounts)[1].number, 256);
    EXPECT_EQ((*accounts)[2].userId, "three");
}

TEST(UsersFile, WrittenInTheOlderLayoutExceptThePassword)
{
    Installation install;
    TUserList users;
    ASSERT_TRUE(
        users.AddUser("Anna Berg", "anna", TUserRec::AccessReadOnly, TUserRec::StatusNotActive, "tulip"));
    ASSERT_TRUE(users.AddUser("Carla", "carla", TUserRec::AccessNone, TUserRec::StatusActive, ""));
    ASSERT_TRUE(users.Save(install.dataRoot()));
    const QByteArray bytes = install.read(install.inRoot("users.lst"));

    // What an older copy finds: every field where it was, a hash where the password was.
    const TUserList read = install.accounts();
    ASSERT_EQ(read.count(), 2);
    const TUserRec& anna = read.at(0);
    EXPECT_EQ(anna.Number, 1);
    EXPECT_EQ(anna.Name, "Anna Berg");
    EXPECT_EQ(anna.UserID, "anna");
    EXPECT_EQ(anna.DataDir, "data0001");
    EXPECT_EQ(anna.Status, TUserRec::StatusNotActive);
    EXPECT_EQ(anna.Access, TUserRec::AccessReadOnly);
    // The stored password is a hash that matches only the exact text, so changing the case of one
    // letter fails.
    EXPECT_TRUE(security::IsPasswordHash(anna.Password));
    EXPECT_TRUE(security::PasswordMatches(anna.Password, "tulip"));
    EXPECT_FALSE(security::PasswordMatches(anna.Password, "Tulip"));
    EXPECT_EQ(read.at(1).Password, "") << "an empty password has nothing to hide";
    // Each text is preceded by its length in one byte: 9 for the name, 4 for the ID, the hash's
    // own length for the password, and 8 for the folder.
    const QByteArray expectedStart = QByteArray("\x01\x01\x00", 3) + char(9) + scrambled("Anna Berg") +
                                     char(4) + scrambled("anna") + char(anna.Password.size()) +
                                     scrambled(anna.Password.toLatin1()) + char(8) + scrambled("data0001") +
                                     QByteArray("\x01\x01", 2);
    EXPECT_TRUE(bytes.startsWith(expectedStart));
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x00\x02\x00", 3)));
}

TEST(UsersFile, NextAccountNumbers)
{
    struct Case
    {
        QList<quint16> numbers;
        quint16 next;
    };
    // The next number is count + 1 when that is free, otherwise the lowest free number from 1. For
    // {2, 3}, count + 1 = 3 is taken, so 1 is returned; for {5, 6, 7}, 4 is free and returned.
    const Case cases[] = {
        {{}, 1},        {{1, 2, 3}, 4}, {{2, 3}, 1}, // account 1 deleted: 3 is still in use
        {{1, 3}, 2},                                 // 3 = count + 1 is taken
        {{5, 6, 7}, 4},                              // count + 1 free
    };
    for (const Case& c : cases) {
        TUserList users;
        for (quint16 number : c.numbers) {
            ASSERT_TRUE(users.AddUser(QString::number(number), QString::number(number), 0, 0, {}));
            // AddUser assigns its own number, so it is overwritten here to build each case's set.
            users[users.count() - 1].Number = number;
        }
        EXPECT_EQ(users.NextNumber(), c.next)
            << testing::PrintToString(std::vector<quint16>(c.numbers.begin(), c.numbers.end()));
    }

    // The count + 1 of 255 accounts would be 256, which an older copy reads as the end of the list.
    TUserList many;
    for (int i = 0; i < 255; ++i)
        ASSERT_TRUE(many.AddUser(QString::number(i), QString::number(i), 0, 0, {}));
    EXPECT_EQ(many.at(254).Number, 255);
    // The accounts hold 1 to 255, so count + 1 = 256 is skipped and, with every lower number
    // taken, 257 follows.
    EXPECT_EQ(many.NextNumber(), 257);
}

TEST(UsersFile, AddUserRefusesATakenNameAndFindsByExactText)
{
    TUserList users;
    ASSERT_TRUE(users.AddUser("Anna", "anna", 0, 0, {}));
    EXPECT_FALSE(users.AddUser("Anna", "other", 0, 0, {}));
    // Names and IDs compare by exact text, so a name differing only in case is accepted, and
    // FindByID with a third casing finds nothing.
    ASSERT_TRUE(users.AddUser("anna", "ANNA", 0, 0, {}));
    EXPECT_EQ(users.FindByName("anna"), 1);
    EXPECT_EQ(users.FindByID("anna"), 0);
    EXPECT_EQ(users.FindByID("ANNA"), 1);
    EXPECT_EQ(users.FindByID("Anna"), -1);
    // The folder is "data" followed by the account number in four digits, here 2.
    EXPECT_EQ(users.at(1).DataDir, "data0002");
}

TEST(UsersFile, DeletingAnAccountThenAddingReusesTheFreeNumberAndFolder)
{
    TUserList users;
    for (const char* name : {"one", "two", "three"})
        ASSERT_TRUE(users.AddUser(name, name, 0, 0, {}));
    // Deleting removes the row, so the new account lands at index 2. Here count + 1 = 3 is still
    // held by "three", so the freed number 1 and its folder data0001 are reused.
    users.DeleteUser(users.FindByName("one"));
    ASSERT_TRUE(users.AddUser("four", "four", 0, 0, {}));
    EXPECT_EQ(users.at(2).Number, 1);
    EXPECT_EQ(users.at(2).DataDir, "data0001");
}

TEST(UsersFile, ADamagedFileIsKeptAsideWhenANewOneIsWritten)
{
    Installation install;
    // The first 30 bytes of a valid list, which Load reports as Damaged.
    const QByteArray damaged = oldUsersFile(threeOldAccounts).left(30);
    install.write(install.inRoot("users.lst"), damaged);
    TUserList users;
    ASSERT_EQ(users.Load(install.dataRoot(), install.programFolder()), AccountsFileState::Damaged);
    ASSERT_TRUE(users.AddUser("New", "new", 0, 0, {}));
    ASSERT_TRUE(users.Save(install.dataRoot()));
    // The first save moves the damaged bytes to users.bad before writing the new list.
    EXPECT_EQ(install.read(install.inRoot("users.bad")), damaged);
    EXPECT_EQ(install.accounts().count(), 1);
    // A sound file is not kept aside again.
    ASSERT_TRUE(users.Save(install.dataRoot()));
    EXPECT_EQ(install.read(install.inRoot("users.bad")), damaged);
}

TEST(UsersFile, AFileThatCannotBeWrittenStaysAsItWas)
{
    Installation install;
    const QByteArray old = oldUsersFile(threeOldAccounts);
    install.write(install.inRoot("users.lst"), old);
    // The data root is made read-only so Save cannot replace users.lst. Write permission is
    // restored before any check so the folder can still be cleaned up. A process that can write
    // anyway, such as one running as root, skips the test.
    QFile::setPermissions(install.dataRoot(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TUserList users = install.accounts();
    users.DeleteUser(0);
    const bool saved = users.Save(install.dataRoot());
    QFile::setPermissions(install.dataRoot(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (saved)
        GTEST_SKIP() << "the folder stays writable for this user (root)";
    EXPECT_EQ(install.read(install.inRoot("users.lst")), old);
}

TEST(UserFolders, PrivateFoldersAreMadeAndRemovedWithTheirBackups)
{
    Installation install;
    TUserList users;
    ASSERT_TRUE(users.AddUser("Anna", "anna", 0, 0, {}));
    ASSERT_TRUE(users.AddUser("Bernd", "bernd", 0, 0, {}));
    const TUserRec anna = users.at(0);
    ASSERT_TRUE(security::CreateUserFolders(install.dataRoot(), anna));
    ASSERT_TRUE(QFileInfo(install.inRoot("data0001/BACKUP")).isDir());
    install.write(install.inRoot("data0001/anna.dbf"), "table");
    install.write(install.inRoot("data0001/BACKUP/anna.dbf"), "backup");

    users.DeleteUser(0);
    // RemoveUserFolders gets the remaining accounts and removes the whole folder, its files and
    // its BACKUP subfolder included.
    security::RemoveUserFolders(install.dataRoot(), anna, users);
    EXPECT_FALSE(QFileInfo::exists(install.inRoot("data0001")));
}

TEST(UserFolders, AFolderNameFromTheFileIsUsedOnlyWhenItIsPlainAndPrivate)
{
    struct Case
    {
        const char* dataDir;
        const char* used;
    };
    // A stored folder name is used only when it is a single plain name that is not DATA in any
    // case. Paths with / or \, "..", and an empty name all fall back to "data" plus the number,
    // here data0007.
    const Case cases[] = {
        {"data0007", "data0007"},     {"Anna's", "Anna's"}, {"DATA", "data0007"}, {"data", "data0007"},
        {"../elsewhere", "data0007"}, {"a\\b", "data0007"}, {"..", "data0007"},   {"", "data0007"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(security::UserFolderName({7, "n", "i", "", c.dataDir, 0, 0}), c.used) << c.dataDir;

    // The public database folder is never removed with an account that names it.
    Installation install;
    install.write(install.inRoot("DATA/data.dbf"), "public");
    security::RemoveUserFolders(install.dataRoot(), {7, "n", "i", "", "DATA", 0, 0}, {});
    EXPECT_EQ(install.read(install.inRoot("DATA/data.dbf")), "public");
}

TEST(UserFolders, AFolderTwoAccountsShareStaysWhenOneOfThemIsDeleted)
{
    Installation install;
    const TUserRec first{1, "First", "first", "", "shared", 0, 0};
    TUserList others;
    ASSERT_TRUE(others.AddUser("Second", "second", 0, 0, {}));
    // The other account names the same folder in another case, so folders are compared without
    // regard to case and this one stays.
    others[0].DataDir = "SHARED";
    ASSERT_TRUE(security::CreateUserFolders(install.dataRoot(), first));
    install.write(install.inRoot("shared/table.dbf"), "theirs");
    security::RemoveUserFolders(install.dataRoot(), first, others);
    EXPECT_EQ(install.read(install.inRoot("shared/table.dbf")), "theirs");
}

TEST(UserFolders, TheFolderIsFoundWithoutRegardToCase)
{
    Installation install;
    ASSERT_TRUE(QDir().mkpath(install.inRoot("DATA0003")));
    // The result is the folder as it exists on disk, in its own case, not the lower-case name
    // stored in the record.
    EXPECT_EQ(security::UserFolder(install.dataRoot(), {3, "n", "i", "", "data0003", 0, 0}),
              install.inRoot("DATA0003"));
}

} // namespace
