/*
 * Keeps the accounts of one data root in memory. Each account is converted between TUserRec and
 * the byte-level StoredAccount that UsersFileFormat parses and formats, with every text passed
 * through Windows-1252. Load fills the list, the lookup and edit methods work only on that copy,
 * and Save hashes the passwords and writes the list back to the data root. UpdateAccounts joins
 * these into one read, change and write under a lock file, so each copy of the program changes the
 * file as it stands at that moment.
 */
#include "TUserList.h"

#include "LogIn.h"
#include "PasswordHash.h"
#include "settings/FileAccess.h"
#include "UsersFileFormat.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>

namespace security {

namespace {

// Another copy holds the lock only while it reads and writes the file.
constexpr int lockWaitMilliseconds = 10000;
constexpr int manyAccounts = 9999;

QString inFolder(const QString& folder, const char* name)
{
    return settings::LocateFile(folder + QLatin1Char('/') + QLatin1String(name));
}

TUserRec fromStored(const StoredAccount& stored)
{
    const auto text = [](const std::string& bytes) {
        return settings::FromCp1252(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    };
    // The braces follow TUserRec's field order: Number, Name, UserID, Password, DataDir, then
    // Status before Access.
    return {stored.number,        text(stored.name), text(stored.userId), text(stored.password),
            text(stored.dataDir), stored.status,     stored.access};
}

StoredAccount toStored(const TUserRec& user)
{
    const auto bytes = [](const QString& text) { return settings::ToCp1252(text).toStdString(); };
    return {user.Number,         bytes(user.Name), bytes(user.UserID), bytes(user.Password),
            bytes(user.DataDir), user.Status,      user.Access};
}

// What is there under the accounts file's name is kept aside when it is not an accounts file.
void keepDamagedFile(const QString& dataRoot)
{
    const QString path = inFolder(dataRoot, TUserList::FileName);
    const std::optional<QByteArray> bytes = settings::ReadWholeFile(path);
    if (!bytes ||
        ParseUsersFile(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size()))))
        return;
    const QString kept = inFolder(dataRoot, TUserList::DamagedFileName);
    // The old copy is removed first because QFile::copy does not overwrite an existing target, so
    // the latest damaged file is the one kept.
    QFile::remove(kept);
    QFile::copy(path, kept);
}

} // namespace

AccountsFileState TUserList::Load(const QString& dataRoot, const QString& programFolder)
{
    // Cleared first, so a missing or damaged file leaves the list empty rather than holding
    // accounts from an earlier load.
    m_users.clear();
    std::optional<QByteArray> bytes = settings::ReadWholeFile(inFolder(dataRoot, FileName));
    // The program folder is tried only when the data root's file cannot be read at all. A damaged
    // file in the data root reports Damaged without falling back. Save always writes to the data
    // root, so the first save after a fallback creates the file there.
    if (!bytes)
        bytes = settings::ReadWholeFile(inFolder(programFolder, FileName));
    if (!bytes)
        return AccountsFileState::Missing;
    const auto accounts =
        ParseUsersFile(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
    if (!accounts)
        return AccountsFileState::Damaged;
    for (const StoredAccount& account : *accounts)
        m_users.append(fromStored(account));
    return AccountsFileState::Read;
}

bool TUserList::Save(const QString& dataRoot)
{
    std::vector<StoredAccount> accounts;
    try {
        for (TUserRec& user : m_users) {
            // Passwords are replaced inside m_users itself. If hashing throws part way, the
            // accounts before the failing one already hold their new form, and nothing is written.
            user.Password = SealPassword(user.Password);
            accounts.push_back(toStored(user));
        }
    } catch (const PasswordHashError&) {
        return false;
    }
    // Must run while the old bytes are still under the accounts name, before commit replaces them.
    keepDamagedFile(dataRoot);
    const std::string bytes = FormatUsersFile(accounts);
    QSaveFile file(inFolder(dataRoot, FileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The write result is not checked here: QSaveFile remembers a failed write, and commit then
    // returns false, dropping the temporary file and leaving the old one.
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return file.commit();
}

int TUserList::FindByName(const QString& name) const
{
    for (int i = 0; i < count(); ++i)
        if (m_users[i].Name == name)
            return i;
    return -1;
}

int TUserList::FindByID(const QString& userId) const
{
    for (int i = 0; i < count(); ++i)
        if (m_users[i].UserID == userId)
            return i;
    return -1;
}

bool TUserList::AddUser(const QString& name, const QString& userId, quint8 access, quint8 status,
                        const QString& password)
{
    // The number is taken before the name check. A duplicate user ID is not refused here; callers
    // check it with FindByID.
    const quint16 number = NextNumber();
    if (FindByName(name) >= 0 || number == 0)
        return false;
    m_users.append({number, name, userId, password, DefaultDataDir(number), status, access});
    return true;
}

void TUserList::DeleteUser(int index)
{
    if (index >= 0 && index < count())
        m_users.removeAt(index);
}

QString TUserList::NameFault(const QString& name, const QString& userId, quint16 number) const
{
    if (userId == SupervisorID)
        return QString::fromLatin1(UserIdInUseWarning);
    for (const TUserRec& other : m_users) {
        // The account being checked is skipped by number, so its own name and ID do not count
        // against it. A new account passes 0, which NextNumber never hands out.
        if (other.Number == number)
            continue;
        if (other.Name == name)
            return QString::fromLatin1(NameInUseWarning);
        if (other.UserID == userId)
            return QString::fromLatin1(UserIdInUseWarning);
    }
    return {};
}

quint16 TUserList::NextNumber() const
{
    QSet<int> used;
    for (const TUserRec& user : m_users)
        used.insert(user.Number);
    // Example: with accounts 1, 2 and 4, the candidate count + 1 = 4 is taken, so the scan gives
    // 3. With 255 accounts numbered 1 to 255, the candidate 256 has low byte 0, so the scan skips
    // it and returns 257.
    const auto usable = [&](int number) { return (number & 0xFF) != 0 && !used.contains(number); };
    if (count() < manyAccounts && usable(count() + 1))
        return static_cast<quint16>(count() + 1);
    for (int number = 1; number <= MaxNumber; ++number)
        if (usable(number))
            return static_cast<quint16>(number);
    return 0;
}

QString TUserList::DefaultDataDir(quint16 number)
{
    // The width is a minimum: 7 gives "data0007", 12345 gives "data12345".
    return QStringLiteral("data%1").arg(number, 4, 10, QLatin1Char('0'));
}

AccountsUpdate UpdateAccounts(const QString& dataRoot, const QString& programFolder,
                              const std::function<bool(TUserList&)>& change)
{
    QLockFile lock(dataRoot + QLatin1Char('/') + QLatin1String(TUserList::LockFileName));
    // The lock is released when lock goes out of scope, on every return below.
    if (!lock.tryLock(lockWaitMilliseconds))
        return AccountsUpdate::Failed;
    TUserList users;
    // The result is ignored: a missing or damaged file gives change an empty list, and Save then
    // keeps the damaged bytes aside before writing.
    users.Load(dataRoot, programFolder);
    if (!change(users))
        return AccountsUpdate::Unchanged;
    return users.Save(dataRoot) ? AccountsUpdate::Written : AccountsUpdate::Failed;
}

} // namespace security
